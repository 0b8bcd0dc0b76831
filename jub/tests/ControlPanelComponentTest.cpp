// The component end to end: loaded from libJub.so by the framework host, configured from the
// settings store and driving a simulated panel on a pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <utility>

#include "PanelFixture.h"
#include "framework/SimulationStore.h"
#include "platform/Module.h"
#include "platform/Profile.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/OversizedFiles.h"
#include "platform/testing/TestPaths.h"

namespace jubtest {
namespace {

using framework::Scope;

class ComponentTest : public PanelTest {
protected:
    void StartOnMainPage()
    {
        Configure();
        StartComponent();
        ASSERT_TRUE(WaitForPage("MAIN"));
    }
};

TEST_F(ComponentTest, DrawsTheFirstPage)
{
    StartOnMainPage();
    simpanel::PanelScreen s = m_panel->Screen();
    EXPECT_EQ(s.Row(1), Centred("MAIN"));
    // Reverse-video key label, then the marker of the event type, then the static text.
    struct Row {
        int row;
        std::string text, mask;
    } rows[] = {
        {2, "1-> VALUES", "R........."},
        {3, "2 ? ALTITUDE", "R..........."},
        {4, "F1 + GEAR", "RR......."},
        {5, "F2 + RESET", "RR........"},
        {6, "3 + MODE ONE", "R..........."},
        {8, "   PLAIN", "........"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(s.Row(r.row).substr(0, r.text.size()), r.text) << "row " << r.row;
        EXPECT_EQ(s.ReverseMask(r.row).substr(0, r.mask.size()), r.mask) << "row " << r.row;
    }
    EXPECT_FALSE(s.CursorShown());
    EXPECT_EQ(m_host.Component()->Name(), "Simulation Control Panel");
    EXPECT_FALSE(m_host.Component()->BuildDate().empty());
}

TEST_F(ComponentTest, RefreshesValuesInEachFormatAndColumn)
{
    framework::SetVariable(Scope::Simulation, "Rpm", "2400");
    framework::SetVariable(Scope::Simulation, "Egt", "3.14159");
    framework::SetVariable(Scope::Simulation, "Gear", "1");
    framework::SetVariable(Scope::Simulation, "Starter", "1");
    framework::SetVariable(Scope::Simulation, "Callsign", "ABC");
    framework::SetVariable(Scope::Simulation, "Fuel", "77", 2);
    StartOnMainPage();
    m_panel->Press("1");
    ASSERT_TRUE(WaitForPage("VALUES"));

    // Anchor column 30 for every item.
    struct Value {
        int row, column;
        std::string text;
    } values[] = {
        {2, 25, " 2400"},  // 'd': anchor - width
        {3, 24, "   3.1"}, // 'f' shorter than width + precision + 1: anchor - length
        {4, 24, "  DOWN"}, // 'a': padded to the precision, anchor - length
        {5, 25, "CRANK"},  // 'h': anchor - length
        {6, 28, "ABC"},    // 's': ends at the anchor
        {7, 30, "ABC"},    // any other letter: starts at the anchor
        {8, 26, "  77"},   // an array element
    };
    for (const auto& v : values)
        EXPECT_TRUE(WaitForText(v.row, v.column, v.text));

    // Values follow the simulation on every cycle; a long 'f' value starts at anchor - w.
    framework::SetVariable(Scope::Simulation, "Egt", "123456.75");
    framework::SetVariable(Scope::Simulation, "Rpm", "-5");
    EXPECT_TRUE(WaitForText(3, 22, "123456.8"));
    EXPECT_TRUE(WaitForText(2, 25, "   -5"));
}

TEST_F(ComponentTest, FollowsPageLinksAndRedrawsOnUnknownKeys)
{
    StartOnMainPage();
    m_panel->Press("1");
    ASSERT_TRUE(WaitForPage("VALUES"));
    m_panel->Press("\x15"); // F5
    ASSERT_TRUE(WaitForPage("MAIN"));

    // A key with no name, or one bound to nothing on the page, and CR outside an entry.
    for (const char* key : {"A", "\r"}) {
        int pages = m_panel->Screen().PagesDrawn();
        m_panel->Press(key);
        EXPECT_TRUE(m_panel->WaitFor([&](const simpanel::PanelScreen& s) { return s.PagesDrawn() > pages; }, kDeadline))
            << "no redraw for " << int(key[0]);
        EXPECT_EQ(m_panel->Screen().Row(1), Centred("MAIN"));
    }
}

TEST_F(ComponentTest, ToggleFlipsTheVariable)
{
    StartOnMainPage();
    ASSERT_TRUE(WaitForText(4, 30, "UP"));
    m_panel->Press("\x11"); // F1
    ASSERT_TRUE(WaitForText(4, 30, "DN"));
    EXPECT_EQ(framework::ReadVariable(Scope::Simulation, "Gear"), "1");
    m_panel->Press("\x11");
    ASSERT_TRUE(WaitForText(4, 30, "UP"));
    EXPECT_EQ(framework::ReadVariable(Scope::Simulation, "Gear"), "0");
}

TEST_F(ComponentTest, CommandAndSelections)
{
    StartOnMainPage();
    m_panel->Press("\x12"); // F2: command, page stays
    EXPECT_TRUE(WaitForWrite("Reset", "7"));

    // Modal selection: written, the page stays.
    PressAndWait("3");
    EXPECT_TRUE(WaitForWrite("Mode", "1"));
    EXPECT_TRUE(WaitForPage("MAIN"));

    // Non-modal selection: written, back to the page before.
    m_panel->Press("1");
    ASSERT_TRUE(WaitForPage("VALUES"));
    m_panel->Press("5");
    EXPECT_TRUE(WaitForWrite("Mode", "2"));
    EXPECT_TRUE(WaitForPage("MAIN"));
}

TEST_F(ComponentTest, NumericEntryEditsAndWritesInsideTheRange)
{
    StartOnMainPage();
    m_panel->Press("2");
    ASSERT_TRUE(WaitForText(14, 3, "ALTITUDE FT"));
    EXPECT_TRUE(WaitForText(15, 3, "    Min:0       Max:2000"));
    EXPECT_TRUE(WaitForText(16, 1, "          >"));
    EXPECT_TRUE(m_panel->Screen().CursorShown());

    for (const char* key : {"1", "2", "<", "3", "4"})
        PressAndWait(key);
    EXPECT_TRUE(WaitForText(16, 1, "          >1432"));
    // The cursor stands on the 4 (the insertion left it in place).
    EXPECT_TRUE(m_panel->WaitFor(
        [](const simpanel::PanelScreen& s) { return s.CursorRow() == 16 && s.CursorColumn() == 13; }, kDeadline));

    m_panel->Press("\r");
    EXPECT_TRUE(WaitForWrite("Altitude", "1432"));
    EXPECT_TRUE(WaitForText(3, 27, " 1432"));
    EXPECT_FALSE(m_panel->Screen().CursorShown());

    // Outside the range nothing is written.
    framework::ClearWriteJournal();
    m_panel->Press("2");
    ASSERT_TRUE(WaitForText(16, 1, "          >"));
    for (const char* key : {"5", "0", "0", "0"})
        PressAndWait(key);
    PressAndWait("\r");
    EXPECT_TRUE(WaitForPage("MAIN"));
    EXPECT_FALSE(Wrote("Altitude"));
}

TEST_F(ComponentTest, SwappedRangeAndKeysThatArriveTogether)
{
    StartOnMainPage();
    // Min 10 and Max 0 accept 0 to 10; the dialog key, the digits and CR in one read.
    m_panel->Press("45\r");
    EXPECT_TRUE(WaitForWrite("Level", "5"));

    // A link and a command on the next page in one read: neither is lost.
    m_panel->Press("16");
    EXPECT_TRUE(WaitForWrite("Reset", "9"));
    EXPECT_TRUE(WaitForPage("VALUES"));

    // Typed together, the digits of an entry come out as typed one by one.
    m_panel->Press("\x15");
    ASSERT_TRUE(WaitForPage("MAIN"));
    m_panel->Press("2");
    ASSERT_TRUE(WaitForText(16, 1, "          >"));
    m_panel->Press("12<34");
    EXPECT_TRUE(WaitForText(16, 1, "          >1432"));
}

TEST_F(ComponentTest, StopsPromptlyAndRestoresTheLine)
{
    StartOnMainPage();
    EXPECT_NE(ReadLineSettings(m_panel->TerminalDescriptor()), m_lineBefore);
    auto took = StopComponent();
    EXPECT_LT(took, kDeadline);
    EXPECT_EQ(ReadLineSettings(m_panel->TerminalDescriptor()), m_lineBefore);
    // Nothing more is sent, also when the framework calls the update callback.
    auto count = m_panel->ReceivedCount();
    framework::RunUpdateCycle();
    EXPECT_EQ(m_panel->ReceivedCount(), count);
}

// The framework cannot remove an update callback: it goes on calling it after the stop, also
// once the host has freed the library, which the component keeps loaded for it.
TEST_F(ComponentTest, TheUpdateCallbackStaysHarmlessAfterStopAndUnload)
{
    StartOnMainPage();
    ASSERT_EQ(framework::UpdateCallbacks().size(), 1u);
    const UpdateCallback callback = framework::UpdateCallbacks().front();
    StopComponent();
    Unload();
    ASSERT_EQ(framework::UpdateCallbacks().size(), 1u);
    EXPECT_NE(platform::ModulePathOf(reinterpret_cast<const void*>(callback)).find("libJub.so"), std::string::npos)
        << "the library was unloaded under its callback";
    for (int i = 0; i < 3; ++i)
        framework::RunUpdateCycle();

    // Loaded again, the component starts as before.
    StartComponent();
    EXPECT_TRUE(WaitForPage("MAIN"));
    EXPECT_EQ(framework::UpdateCallbacks().size(), 1u);
}

TEST_F(ComponentTest, StopsWhenThePanelNoLongerReads)
{
    StartOnMainPage();
    m_panel->PauseReading(true);
    FillTerminalOutput(); // the component's writes now wait for their time-outs
    const long long read = IoOf(m_worker).bytesRead;
    m_panel->Press("A"); // a redraw, once the worker has read the key
    ASSERT_TRUE(WaitForWorkerIo([&](const ThreadIo& io) { return io.bytesRead > read; }));
    auto took = StopComponent();
    EXPECT_LT(took, kDeadline);
    EXPECT_EQ(ReadLineSettings(m_panel->TerminalDescriptor()), m_lineBefore);
    m_panel->PauseReading(false);
}

TEST_F(ComponentTest, StopsAfterAnEmptyFirstPage)
{
    // The worker ends at once; the stop word must still find the pipe open.
    WritePage("Empty.xml", R"(<JubPage Title="EMPTY"/>)");
    Configure({{"MainPageFile", "Empty.xml"}});
    ASSERT_TRUE(m_host.Load("Jub.dll", kConfigKey)) << m_host.LastError();
    const std::set<pid_t> before = ThreadIds();
    ASSERT_TRUE(m_host.Configure()); // starts the worker
    ASSERT_TRUE(WaitUntilOnlyThreads(before)) << "the worker has not ended on its own";
    StopComponent();
    EXPECT_EQ(m_panel->ReceivedCount(), 0u);
    EXPECT_EQ(ReadLineSettings(m_panel->TerminalDescriptor()), m_lineBefore);
}

// Configurations that do not start the panel leave the line as it was and register nothing.
TEST_F(ComponentTest, ConfigurationsThatDoNotStart)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> changes;
    } cases[] = {
        {"empty port", {{"SerialPort", ""}}},
        {"missing main page", {{"MainPageFile", "Missing.xml"}}},
        {"main page is a folder", {{"MainPageFile", ""}}},
    };
    const std::size_t callbacks = framework::UpdateCallbacks().size();
    for (const auto& c : cases) {
        Configure(c.changes);
        StartComponent();
        EXPECT_EQ(framework::UpdateCallbacks().size(), callbacks) << c.what;
        EXPECT_EQ(ReadLineSettings(m_panel->TerminalDescriptor()), m_lineBefore) << c.what;
        Unload();
    }
    // Without the configuration key the component stays idle.
    platform::SettingsKey key(platform::SettingsHive::LocalMachine, std::string("Software\\Veltraco\\OrxSuite\\") + kConfigKey);
    for (const auto& name : key.ValueNames())
        key.DeleteValue(name);
    StartComponent();
    EXPECT_EQ(framework::UpdateCallbacks().size(), callbacks);
    EXPECT_EQ(m_panel->ReceivedCount(), 0u);
}

// The panel is an 8-bit device: page texts reach it in Windows-1252, whatever the page file's
// encoding, and the title is centred by its characters.
TEST_F(ComponentTest, PageTextsReachThePanelInWindows1252)
{
    const char* pages[] = {
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        "<JubPage Title=\"OIL 90\xB0\"><JubWidget><JubText x=\"1\" y=\"2\" StaticText=\"TEMP \xB0" "C\"/>"
        "</JubWidget></JubPage>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<JubPage Title=\"OIL 90\xC2\xB0\"><JubWidget><JubText x=\"1\" y=\"2\" StaticText=\"TEMP \xC2\xB0" "C\"/>"
        "</JubWidget></JubPage>",
    };
    for (const char* page : pages) {
        WritePage("Main.xml", page);
        Configure();
        StartComponent();
        EXPECT_TRUE(WaitForPage("OIL 90\xB0")); // 7 characters: 12 blanks before it
        EXPECT_TRUE(WaitForText(2, 4, "TEMP \xB0" "C")); // after the blank marker
        Unload();
    }
}

TEST_F(ComponentTest, StartsWhenALineSettingCannotBeApplied)
{
    Configure({{"ByteSize", "4"}});
    testing::internal::CaptureStderr();
    StartComponent();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("byte size 4 cannot be applied"), std::string::npos) << said;
    EXPECT_TRUE(WaitForPage("MAIN"));
}

// A user's settings file that cannot be read (here over the size limit) may hold the component's
// configuration: the machine's does not stand in for it, the panel stays idle and its line as it
// was, and standard error says which file could not be read.
TEST_F(ComponentTest, SettingsThatCannotBeReadLeaveThePanelIdle)
{
    Configure();
    const std::filesystem::path user = m_folder / "settings" / "user" / "orxsuite.ini";
    std::filesystem::create_directories(m_folder / "settings" / "machine");
    std::filesystem::rename(user, m_folder / "settings" / "machine" / "orxsuite.ini");
    platform::testing::MakeFileOfSize(user.string(), platform::kIniFileLimit + 1,
                                      "[" + std::string(kConfigKey) + "]\n");
    const std::size_t callbacks = framework::UpdateCallbacks().size();
    testing::internal::CaptureStderr();
    StartComponent();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("'" + user.string() + "' cannot be read"), std::string::npos) << said;
    EXPECT_EQ(framework::UpdateCallbacks().size(), callbacks);
    EXPECT_EQ(m_panel->ReceivedCount(), 0u);
    EXPECT_EQ(ReadLineSettings(m_panel->TerminalDescriptor()), m_lineBefore);
}

// The framework's host program running the component, with its commands from the test; ended
// when it has run for longer than the limit.
class HostProgram {
public:
    explicit HostProgram(int limitSeconds)
    {
        using platform::testing::ShellWord;
        const std::filesystem::path bin = platform::testing::BinDir();
        const std::string command = "timeout " + std::to_string(limitSeconds) + " " + ShellWord(bin / "jubhost") +
                                    " --period 10 " + ShellWord(bin / "libJub.so") + " " + kConfigKey;
        m_input = ::popen(command.c_str(), "w");
    }
    ~HostProgram() { Quit(); }
    HostProgram(const HostProgram&) = delete;
    HostProgram& operator=(const HostProgram&) = delete;

    bool Started() const { return m_input != nullptr; }
    void Send(const char* commands)
    {
        std::fputs(commands, m_input);
        std::fflush(m_input);
    }
    // Its exit code; -1 when it did not end by itself.
    int Quit()
    {
        if (!m_input)
            return -1;
        Send("quit\n");
        const int status = ::pclose(std::exchange(m_input, nullptr));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    FILE* m_input = nullptr;
};

// The host program with a main page that is not a regular file: the page is not found, as a
// missing one is not, at once; the panel gets nothing and its line is left as it was.
TEST_F(ComponentTest, HostProgramRefusesAMainPageThatIsNotARegularFile)
{
    Configure({{"MainPageFile", "Entry.xml"}});
    platform::testing::ForEachNotRegularFile((m_pages / "Entry.xml").string(), [&](const char* what) {
        HostProgram host(5);
        ASSERT_TRUE(host.Started());
        host.Send("configure\n");
        EXPECT_EQ(host.Quit(), 0) << what;
        EXPECT_EQ(m_panel->ReceivedCount(), 0u) << what;
        EXPECT_EQ(ReadLineSettings(m_panel->TerminalDescriptor()), m_lineBefore) << what;
    });

    // The same program with the main page there draws it.
    Configure();
    HostProgram host(static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(kDeadline).count()));
    ASSERT_TRUE(host.Started());
    host.Send("configure\n");
    EXPECT_TRUE(WaitForPage("MAIN"));
    EXPECT_EQ(host.Quit(), 0);
}

TEST_F(ComponentTest, PagePathWithTrailingBackslash)
{
    Configure({{"PagePath", m_pages.string() + "\\"}});
    StartComponent();
    ASSERT_TRUE(WaitForPage("MAIN"));
    m_panel->Press("1");
    EXPECT_TRUE(WaitForPage("VALUES"));
}

} // namespace
} // namespace jubtest
