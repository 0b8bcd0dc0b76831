#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// What the host program prints (standard output, and standard error after it when asked) for
// these commands; "<failed>" when it did not end well.
std::string HostOutput(const std::string& commands, bool withErrors = false)
{
    using platform::testing::ShellWord;
    const std::filesystem::path bin = platform::testing::BinDir();
    const std::string script = "host-script.txt";
    std::ofstream(script) << commands;
    const std::string command = ShellWord(bin / "jubhost") + " --period 5 " + ShellWord(bin / "libHostProbe.so") +
                                " MyKey < " + script + (withErrors ? " 2>&1" : "");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "<failed>";
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    return pclose(pipe) == 0 ? output : "<failed>";
}

TEST_F(Host, ProgramRunsAScript)
{
    EXPECT_EQ(HostOutput("define COUNT 4\ndefine FLAPS 7 2\nset FLAPS[1] 12.5\nconfigure\nwait 50\n"
                         "get FLAPS[1]\nget NOTHING\nquit\n"),
              "FLAPS[1]=12.5\nNOTHING=\n");
}

// help lists every command, one a line with its arguments and what it does; a set is said to
// show after the next update cycle, as it is queued.
TEST_F(Host, ProgramListsItsCommands)
{
    std::istringstream help(HostOutput("help\n", true));
    std::vector<std::string> names;
    for (std::string line; std::getline(help, line);) {
        std::istringstream words(line);
        std::string name, word;
        words >> name;
        names.push_back(name);
        int more = 0;
        while (words >> word)
            ++more;
        EXPECT_GE(more, 3) << "says nothing on what it does: " << line;
        if (name == "set") {
            EXPECT_NE(line.find("NAME[INDEX] VALUE"), std::string::npos) << line;
            EXPECT_NE(line.find("queue"), std::string::npos) << line;
            EXPECT_NE(line.find("after the next update cycle"), std::string::npos) << line;
        }
    }
    const std::vector<std::string> expected = {"define",    "define-local", "set",  "set-local", "get", "get-local",
                                               "configure", "wait",         "journal", "help",   "quit"};
    EXPECT_EQ(names, expected);
}

} // namespace
