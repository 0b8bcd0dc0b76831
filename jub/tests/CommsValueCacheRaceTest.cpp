// The update callback refreshes the cache on the framework's thread while the panel's worker
// registers, reads and clears; run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "framework/CommsShared.h"
#include "framework/ComponentHost.h"
#include "framework/SimulationStore.h"
#include "jub/CommsValueCache.h"

namespace {

using framework::Scope;

// Registered as the update callback, so refreshes run on whichever thread runs the update cycle.
void OnUpdate() { g_commsCache.RefreshCache(); }

// "V<n>" and "V<n>[<element>]", built by appending (GCC 12 warns falsely on "literal" + string).
std::string VariableName(long n)
{
    std::string name = "V";
    name += std::to_string(n);
    return name;
}

std::string ElementName(long n, int element)
{
    std::string name = VariableName(n);
    name += '[';
    name += std::to_string(element);
    name += ']';
    return name;
}

TEST(CacheRace, RefreshRunsBesideRegistrationReadAndClear)
{
    framework::ResetVariables();
    // Eight simulation variables of type 4 with four elements each, so every V0 to V7 and index 0
    // to 3 read below exists.
    for (int i = 0; i < 8; ++i)
        framework::DefineVariable(Scope::Simulation, VariableName(i), 4, 4);
    CCommsShared::AddUpdateCallback(OnUpdate);

    std::atomic<bool> stop{false};
    // Each pass writes element n % 4 of variable n % 8 and runs a cycle, so refreshes keep
    // overlapping the main loop.
    std::thread framework([&] {
        long n = 0;
        while (!stop) {
            framework::SetVariable(Scope::Simulation, VariableName(n % 8), std::to_string(n), n % 4);
            framework::RunUpdateCycle();
            ++n;
        }
    });

    std::string out;
    int seen = 0;
    for (int round = 0; round < 300; ++round) {
        for (int i = 0; i < 8; ++i) {
            const std::string name = ElementName(i, round % 4);
            g_commsCache.WatchVariable(name, round % 2 ? 'd' : 's');
            g_commsCache.WatchTypedVariable(name, 4);
        }
        for (int i = 0; i < 8; ++i)
            seen += g_commsCache.ReadCachedValue(ElementName(i, round % 4), out);
        g_commsCache.WriteCommsVariable("V1", "3");
        // Clearing every tenth round makes later rounds register the names again while refreshes
        // continue.
        if (round % 10 == 9)
            g_commsCache.ClearCache();
    }
    // The framework thread is joined before the final clear and reset, so no refresh runs during
    // teardown.
    stop = true;
    framework.join();
    g_commsCache.ClearCache();
    framework::ResetVariables();
    // Each read follows its name's registration on the same thread, so all 300 × 8 reads must
    // succeed whatever the refreshes did in between.
    EXPECT_EQ(seen, 300 * 8);
}

} // namespace
