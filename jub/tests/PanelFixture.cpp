/*
 * Each test gets a panel session of its own. SetUp makes a temporary folder with both page files,
 * defines the framework variables, and opens a simulated panel whose terminal it sets to a cooked
 * line and records. Configure writes the component's settings, and StartComponent loads the
 * component and takes the one thread its configuration started as m_worker, which WaitForWorkerIo
 * needs. The worker is watched from outside, through the kernel's per-thread entries under
 * /proc/self/task. The wait helpers poll the screen, the write journal or those counters until
 * kDeadline, and TearDown unloads the component before the panel and the folder go.
 */
#include "PanelFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>
#include <vector>

#include "framework/SimulationStore.h"

namespace jubtest {

using framework::Scope;

// Key 1 links to Values.xml, and 2 and 4 open dialogs, Level's with Min 10 above Max 0. F1 toggles
// Gear, F2 writes 7 to Reset, and 3 is a modal selection of Mode 1. The last widget has no event.
const char kMainPage[] = R"(<?xml version="1.0"?>
<JubPage Title="MAIN">
  <JubWidget>
    <JubText x="1" y="2" X="32" Y="2" StaticText="VALUES"/>
    <JubEvent ButtonLabel="1" Name="Values.xml" Type="PageLink" Scope="Panel"/>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="3" X="32" Y="3" StaticText="ALTITUDE" Type="d" Width="5">
      <CommsDisplay Name="Altitude"/>
    </JubText>
    <JubEvent ButtonLabel="2" Type="CommsDialog" Scope="Panel">
      <CommsDialogue Title="ALTITUDE FT" Symbol="Altitude" Min="0" Max="2000" Type="4"/>
    </JubEvent>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="4" X="32" Y="4" StaticText="GEAR" Type="a" Width="0=UP,1=DN" Precision="2">
      <CommsDisplay Name="Gear"/>
    </JubText>
    <JubEvent ButtonLabel="F1" Type="Toggle" Scope="Panel">
      <Toggle Symbol="Gear"/>
    </JubEvent>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="5" X="32" Y="5" StaticText="RESET"/>
    <JubEvent ButtonLabel="F2" Type="Command" Scope="Panel">
      <Command Symbol="Reset" Value="7"/>
    </JubEvent>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="6" X="32" Y="6" StaticText="MODE ONE" Type="d">
      <CommsDisplay Name="Mode"/>
    </JubText>
    <JubEvent ButtonLabel="3" Type="Select" Scope="Panel">
      <Select Symbol="Mode" Value="1" Modal="True"/>
    </JubEvent>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="7" X="32" Y="7" StaticText="LEVEL"/>
    <JubEvent ButtonLabel="4" Type="CommsDialog" Scope="Panel">
      <CommsDialogue Title="LEVEL" Symbol="Level" Min="10" Max="0" Type="4"/>
    </JubEvent>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="8" X="32" Y="8" StaticText="PLAIN"/>
  </JubWidget>
</JubPage>
)";

// Covers the 'd', 'f', 'a', 'h' and 's' letters and 'q', which shows its value unchanged. Key 5 is
// a selection without Modal, 6 writes 9 to Reset and F5 links back to Main.xml.
const char kValuesPage[] = R"(<?xml version="1.0"?>
<JubPage Title="VALUES">
  <JubWidget>
    <JubText x="1" y="2" X="30" Y="2" StaticText="RPM" Type="d" Width="5"><CommsDisplay Name="Rpm"/></JubText>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="3" X="30" Y="3" StaticText="EGT" Type="f" Width="6" Precision="1"><CommsDisplay Name="Egt"/></JubText>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="4" X="30" Y="4" StaticText="GEAR" Type="a" Width="0=UP,1=DOWN" Precision="6"><CommsDisplay Name="Gear"/></JubText>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="5" X="30" Y="5" StaticText="STARTER" Type="h" Width="0=OFF,1=CRANK" Precision="5"><CommsDisplay Name="Starter"/></JubText>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="6" X="30" Y="6" StaticText="CALLSIGN" Type="s"><CommsDisplay Name="Callsign"/></JubText>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="7" X="30" Y="7" StaticText="RAW" Type="q"><CommsDisplay Name="Callsign"/></JubText>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="8" X="30" Y="8" StaticText="FUEL 3" Type="d" Width="4"><CommsDisplay Name="Fuel[2]"/></JubText>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="9" X="30" Y="9" StaticText="MODE TWO"/>
    <JubEvent ButtonLabel="5" Type="Select" Scope="Panel"><Select Symbol="Mode" Value="2"/></JubEvent>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="10" X="30" Y="10" StaticText="RESET"/>
    <JubEvent ButtonLabel="6" Type="Command" Scope="Panel"><Command Symbol="Reset" Value="9"/></JubEvent>
  </JubWidget>
  <JubWidget>
    <JubText x="1" y="11" X="30" Y="11" StaticText="MAIN"/>
    <JubEvent ButtonLabel="F5" Name="Main.xml" Type="PageLink" Scope="Panel"/>
  </JubWidget>
</JubPage>
)";

// Keeps the four flag words and both speeds. The control-character array is left out, so it plays
// no part in comparisons.
LineSettings ReadLineSettings(int fd)
{
    termios t{};
    ::tcgetattr(fd, &t);
    return {t.c_iflag, t.c_oflag, t.c_cflag, t.c_lflag, ::cfgetispeed(&t), ::cfgetospeed(&t)};
}

// Only ORs bits in: CR-to-NL mapping and XON/XOFF on input, NL-to-CR-NL on output, canonical mode
// with echo and signals, and 38400 baud both ways. This differs from the raw line, so a line that
// was not restored shows up in the comparison.
void MakeCooked(int fd)
{
    termios t{};
    ::tcgetattr(fd, &t);
    t.c_iflag |= ICRNL | IXON;
    t.c_oflag |= OPOST | ONLCR;
    t.c_lflag |= ICANON | ECHO | ISIG;
    ::cfsetispeed(&t, B38400);
    ::cfsetospeed(&t, B38400);
    ::tcsetattr(fd, TCSANOW, &t);
}

// Each entry under /proc/self/task is named by a thread id. The error_code form turns a directory
// that cannot be read into an empty set instead of an exception.
std::set<pid_t> ThreadIds()
{
    std::set<pid_t> ids;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ignored))
        ids.insert(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    return ids;
}

namespace {

// The threads that run now and are not among those given.
std::vector<pid_t> ThreadsBesides(const std::set<pid_t>& known)
{
    const std::set<pid_t> now = ThreadIds();
    std::vector<pid_t> others;
    // set_difference needs sorted ranges, which the std::set order provides. The result is every
    // id now present that was not known.
    std::set_difference(now.begin(), now.end(), known.begin(), known.end(), std::back_inserter(others));
    return others;
}

// Looks at the condition every few milliseconds until it holds; false at the deadline.
bool PollUntil(const std::function<bool()>& condition)
{
    // Checks come before each 5 ms sleep, so the condition is tried at least once even with a
    // deadline already past. After the last sleep the deadline is tested without another check.
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    do {
        if (condition())
            return true;
        std::this_thread::sleep_for(5ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

} // namespace

// Reads the "name: value" pairs of the thread's io file, taking rchar as bytes read and syscw as
// write calls. If the thread has ended the file does not open, the loop never runs and both counts
// stay 0.
ThreadIo IoOf(pid_t thread)
{
    ThreadIo io;
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/io");
    std::string name;
    long long value = 0;
    while (in >> name >> value) {
        if (name == "rchar:")
            io.bytesRead = value;
        else if (name == "syscw:")
            io.writeCalls = value;
    }
    return io;
}

::testing::AssertionResult WaitUntilOnlyThreads(const std::set<pid_t>& threads)
{
    // others is assigned inside the poll, so the failure message reports the count from the last
    // check.
    std::vector<pid_t> others;
    if (PollUntil([&] { return (others = ThreadsBesides(threads)).empty(); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << others.size() << " more threads still run";
}

void PanelTest::SetUp()
{
    char pattern[] = "/tmp/jub-panel-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern then names the new folder. A failure ends
    // SetUp here.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_folder = pattern;
    m_pages = m_folder / "pages";
    std::filesystem::create_directories(m_pages);
    ::setenv("VELTRACO_SETTINGS_DIR", (m_folder / "settings").c_str(), 1);
    WritePage("Main.xml", kMainPage);
    WritePage("Values.xml", kValuesPage);

    framework::ResetVariables();
    for (const char* name : {"Altitude", "Gear", "Reset", "Mode", "Level", "Rpm", "Starter"})
        framework::DefineVariable(Scope::Simulation, name, 4);
    framework::DefineVariable(Scope::Simulation, "Egt", 7);
    framework::DefineVariable(Scope::Simulation, "Callsign", 9);
    framework::DefineVariable(Scope::Simulation, "Fuel", 4, 4);

    m_panel = std::make_unique<simpanel::SimulatedPanel>();
    // The line is made cooked first and recorded afterwards, so m_lineBefore differs from any raw
    // line the component sets.
    MakeCooked(m_panel->TerminalDescriptor());
    m_lineBefore = ReadLineSettings(m_panel->TerminalDescriptor());
}

void PanelTest::TearDown()
{
    // The component is unloaded first, while the simulated panel it uses still exists. Then the
    // panel, the variables, the environment variable and the folder are removed.
    Unload();
    m_panel.reset();
    framework::ResetVariables();
    ::unsetenv("VELTRACO_SETTINGS_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void PanelTest::WritePage(const std::string& name, const std::string& xml)
{
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the function returns. Binary mode keeps the bytes as given.
    std::ofstream(m_pages / name, std::ios::binary) << xml;
}

void PanelTest::Configure(const std::map<std::string, std::string>& changes)
{
    // Defaults point at the simulated panel's device and the fixture's page folder. A name in
    // changes replaces its default, and an unknown name is added.
    std::map<std::string, std::string> values = {
        {"SerialPort", m_panel->DevicePath()},
        {"BaudRate", "9600"},
        {"ByteSize", "8"},
        {"StopBits", "One"},
        {"Parity", "No"},
        {"MainPageFile", "Main.xml"},
        {"PagePath", m_pages.string()},
        {"BufferSize", "256"},
        {"RefreshRate", "10"},
    };
    for (const auto& [name, value] : changes)
        values[name] = value;
    // The key ends in kConfigKey, the same name the tests give the component.
    platform::SettingsKey key(platform::SettingsHive::LocalMachine, std::string("Software\\Veltraco\\OrxSuite\\") + kConfigKey);
    for (const auto& [name, value] : values)
        ASSERT_TRUE(key.WriteString(name, value));
}

void PanelTest::StartComponent(std::chrono::milliseconds updatePeriod)
{
    ASSERT_TRUE(m_host.Load("Jub.dll", kConfigKey)) << m_host.LastError();
    // Threads are counted around Configure alone, before updates start. Exactly one new thread
    // becomes m_worker; none, or more than one, leaves 0.
    const std::set<pid_t> before = ThreadIds();
    ASSERT_TRUE(m_host.Configure());
    const std::vector<pid_t> started = ThreadsBesides(before);
    m_worker = started.size() == 1 ? started.front() : 0;
    m_host.StartUpdates(updatePeriod);
}

std::chrono::milliseconds PanelTest::StopComponent()
{
    // Only the stop call is timed. With no component loaded the result is close to zero.
    auto start = std::chrono::steady_clock::now();
    if (m_host.Component())
        m_host.Component()->StopComponent();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

void PanelTest::Unload() { m_host.Unload(); }

std::string PanelTest::Centred(const std::string& title)
{
    // The blanks are (32 - bytes) / 2 and the row is padded to 32, so "MAIN" gets 14 blanks on
    // each side. The sum only holds for titles of at most 32 bytes.
    std::string row(static_cast<size_t>((32 - static_cast<int>(title.size())) / 2), ' ');
    row += title;
    row.resize(32, ' ');
    return row;
}

::testing::AssertionResult PanelTest::WaitForPage(const std::string& title)
{
    const std::string row = Centred(title);
    // The whole 32-column row must match, padding included, and the screen must report the page
    // complete.
    if (m_panel->WaitFor([&](const simpanel::PanelScreen& s) { return s.Row(1) == row && s.PageComplete(); }, kDeadline))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "page " << title << " not shown; screen:\n" << m_panel->Screen().Text();
}

::testing::AssertionResult PanelTest::WaitForText(int row, int column, const std::string& text)
{
    auto at = [&](const simpanel::PanelScreen& s) {
        // Columns are counted from 1, so column 1 starts the substring at offset 0.
        return s.Row(row).substr(static_cast<size_t>(column - 1), text.size()) == text;
    };
    if (m_panel->WaitFor(at, kDeadline))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << text << "' not at row " << row << ", column " << column
                                         << "; screen:\n" << m_panel->Screen().Text();
}

::testing::AssertionResult PanelTest::WaitForWrite(const std::string& name, const std::string& value)
{
    const auto written = [&] {
        // The whole journal is scanned on every poll, so a matching write made before the call
        // also counts.
        for (const auto& w : framework::WriteJournal())
            if (w.name == name && w.value == value)
                return true;
        return false;
    };
    if (PollUntil(written))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no write of " << value << " to " << name;
}

::testing::AssertionResult PanelTest::WaitForWorkerIo(const std::function<bool(const ThreadIo&)>& condition)
{
    // Without a worker thread this fails at once, without polling.
    if (m_worker == 0)
        return ::testing::AssertionFailure() << "no worker thread";
    if (PollUntil([&] { return condition(IoOf(m_worker)); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the worker did not get there";
}

bool PanelTest::Wrote(const std::string& name) const
{
    for (const auto& w : framework::WriteJournal())
        if (w.name == name)
            return true;
    return false;
}

void PanelTest::FillTerminalOutput()
{
    // The fixture's own descriptor of the terminal writes into the queue that the component's
    // writes go to (made non-blocking, which only the fixture's descriptor sees).
    int fd = m_panel->TerminalDescriptor();
    int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, ' ');
    // Large blocks fill most of the queue quickly, then 256, 16 and 1 byte writes take the space
    // left until a write fails. Each size stops after at most 65536 writes.
    for (std::size_t size : {4096, 256, 16, 1})
        for (int i = 0; i < 65536 && ::write(fd, block.data(), size) > 0; ++i) {
        }
    ::fcntl(fd, F_SETFL, flags);
}

void PanelTest::PressAndWait(const std::string& key)
{
    // Every cycle ends with the cursor shown or hidden, and a page or dialog drawn for the key
    // adds one: three of them after the key mean that the cycle that read it is over.
    auto before = m_panel->Screen().CursorCommands();
    ASSERT_TRUE(m_panel->Press(key));
    // The count is taken before the press, so three new cursor commands must come after the key.
    ASSERT_TRUE(m_panel->WaitFor([&](const simpanel::PanelScreen& s) { return s.CursorCommands() >= before + 3; },
                                 kDeadline));
}

} // namespace jubtest
