#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "framework/ComponentHost.h"
#include "framework/SimulationStore.h"
#include "platform/Numbers.h"
#include "platform/testing/TestPaths.h"

namespace {

using framework::Scope;
using namespace std::chrono_literals;

class Host : public ::testing::Test {
protected:
    void SetUp() override
    {
        framework::ResetVariables();
        framework::DefineVariable(Scope::Simulation, "COUNT", 4);
        framework::DefineVariable(Scope::Simulation, "KEY", 9);
        framework::DefineVariable(Scope::Simulation, "STOPPED", 8);
    }
    void TearDown() override { framework::ResetVariables(); }

    // Waits (bounded) until the probe's update count reaches n.
    static bool WaitForCount(long n)
    {
        for (int i = 0; i < 2000; ++i) {
            if (platform::LeadingDoubleTruncatedInt(framework::ReadVariable(Scope::Simulation, "COUNT")) >= n)
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
};

TEST_F(Host, LoadsConfiguresUpdatesAndUnloads)
{
    framework::ComponentHost host;
    ASSERT_TRUE(host.Load("HostProbe.dll", "Panels\\Left")) << host.LastError();
    ASSERT_NE(host.Component(), nullptr);
    EXPECT_EQ(host.Component()->Name(), "Probe");
    EXPECT_EQ(host.Component()->ConfigKey(), "Panels\\Left");

    ASSERT_TRUE(host.Configure());
    host.StartUpdates(2ms);
    EXPECT_TRUE(WaitForCount(3));
    host.Unload();

    // The stop operation's write takes effect; the probe's callback stays registered (the
    // framework cannot remove it) and still runs, from the library the probe kept loaded.
    framework::RunUpdateCycle();
    EXPECT_EQ(framework::ReadVariable(Scope::Simulation, "KEY"), "Panels\\Left");
    EXPECT_EQ(framework::ReadVariable(Scope::Simulation, "STOPPED"), "1");
    EXPECT_EQ(framework::UpdateCallbacks().size(), 1u);
    long count = platform::LeadingDoubleTruncatedInt(framework::ReadVariable(Scope::Simulation, "COUNT"));
    framework::RunUpdateCycle();
    framework::RunUpdateCycle();
    EXPECT_GT(platform::LeadingDoubleTruncatedInt(framework::ReadVariable(Scope::Simulation, "COUNT")), count);
}

TEST_F(Host, RefusesWhatIsNoComponent)
{
    framework::ComponentHost host;
    EXPECT_FALSE(host.Load("NoSuchComponent.dll", "k"));
    EXPECT_FALSE(host.LastError().empty());
    EXPECT_FALSE(host.Load("libVeltracoSystem.so", "k")); // a library without the export
    EXPECT_FALSE(host.Configure());
}

TEST_F(Host, ProgramRunsAScript)
{
    using platform::testing::ShellWord;
    const std::filesystem::path bin = platform::testing::BinDir();
    std::string script = "host-script.txt";
    {
        std::ofstream out(script);
        out << "define COUNT 4\ndefine FLAPS 7 2\nset FLAPS[1] 12.5\nconfigure\nwait 50\n"
               "get FLAPS[1]\nget NOTHING\nquit\n";
    }
    std::string command =
        ShellWord(bin / "jubhost") + " --period 5 " + ShellWord(bin / "libHostProbe.so") + " MyKey < " + script;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(output, "FLAPS[1]=12.5\nNOTHING=\n");
}

} // namespace
