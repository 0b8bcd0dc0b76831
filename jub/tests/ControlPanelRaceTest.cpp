// Races between the framework's threads, the panel's worker and the line, end to end through
// libJub.so; run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <thread>

#include "PanelFixture.h"
#include "framework/SimulationStore.h"

namespace jubtest {
namespace {

using framework::Scope;

class RaceTest : public PanelTest {};

TEST_F(RaceTest, HostTicksEveryMillisecondWhileKeysChangePages)
{
    Configure();
    StartComponent(1ms);
    ASSERT_TRUE(WaitForPage("MAIN"));
    std::atomic<bool> stop{false};
    std::thread simulation([&] {
        for (long n = 0; !stop; ++n) {
            framework::SetVariable(Scope::Simulation, "Rpm", std::to_string(n % 3000));
            framework::SetVariable(Scope::Simulation, "Gear", std::to_string(n % 2));
            std::this_thread::sleep_for(1ms);
        }
    });
    for (int round = 0; round < 10; ++round) {
        m_panel->Press("1");
        ASSERT_TRUE(WaitForPage("VALUES"));
        m_panel->Press("\x15");
        ASSERT_TRUE(WaitForPage("MAIN"));
        m_panel->Press("\x11" "1\x15" "2" "\x1b"); // a toggle, there and back, a dialog cancelled
    }
    stop = true;
    simulation.join();
    EXPECT_LT(StopComponent(), kDeadline);
}

TEST_F(RaceTest, StopDuringPageLoads)
{
    // A page large enough that loading it takes a while.
    std::string big = R"(<JubPage Title="BIG">)";
    for (int i = 0; i < 400; ++i)
        big += R"(<JubWidget><JubText x="1" y="2" X="30" Y="2" StaticText="ROW" Type="d"><CommsDisplay Name="Rpm"/></JubText>)"
               R"(<JubEvent ButtonLabel="F5" Name="Main.xml" Type="PageLink"/></JubWidget>)";
    WritePage("Big.xml", big + "</JubPage>");
    WritePage("Main.xml", R"(<JubPage Title="MAIN"><JubWidget><JubText x="1" y="2" StaticText="BIG"/>)"
                          R"(<JubEvent ButtonLabel="1" Name="Big.xml" Type="PageLink"/></JubWidget></JubPage>)");
    Configure();
    for (int round = 0; round < 5; ++round) {
        StartComponent();
        ASSERT_TRUE(WaitForPage("MAIN"));
        m_panel->Press("1");
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 7));
        EXPECT_LT(StopComponent(), kDeadline);
        Unload();
        EXPECT_EQ(ReadLineSettings(m_panel->TerminalDescriptor()), m_lineBefore);
    }
}

TEST_F(RaceTest, StopRightAfterStart)
{
    Configure();
    for (int round = 0; round < 10; ++round) {
        StartComponent(1ms);
        EXPECT_LT(StopComponent(), kDeadline);
        Unload();
        EXPECT_EQ(ReadLineSettings(m_panel->TerminalDescriptor()), m_lineBefore);
    }
}

// The framework goes on calling the update callback while the component stops and its library
// is freed and loaded again.
TEST_F(RaceTest, UpdatesGoOnThroughStopAndUnload)
{
    Configure();
    std::atomic<bool> stop{false};
    std::thread framework([&] {
        while (!stop) {
            framework::SetVariable(Scope::Simulation, "Altitude", "1200");
            framework::RunUpdateCycle();
        }
    });
    for (int round = 0; round < 5; ++round) {
        StartComponent(1ms);
        EXPECT_TRUE(WaitForPage("MAIN")); // no ASSERT: the framework thread must be joined
        EXPECT_TRUE(WaitForText(3, 27, " 1200"));
        EXPECT_LT(StopComponent(), kDeadline);
        Unload();
    }
    stop = true;
    framework.join();
}

TEST_F(RaceTest, LineHangsUp)
{
    Configure();
    StartComponent(1ms);
    ASSERT_TRUE(WaitForPage("MAIN"));
    m_panel->HangUp();
    // The worker goes on against a dead line until it is stopped: of two more write calls
    // counted, the second was made after the hang-up.
    const long long writes = IoOf(m_worker).writeCalls;
    EXPECT_TRUE(WaitForWorkerIo([&](const ThreadIo& io) { return io.writeCalls >= writes + 2; }));
    EXPECT_LT(StopComponent(), kDeadline);
}

} // namespace
} // namespace jubtest
