#pragma once
// A control panel session for the tests: page files and settings in a temporary folder, the
// framework's variables, a simulated panel on a pseudo-terminal and the component loaded from
// libJub.so by the framework host.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/types.h>
#include <termios.h>

#include "simpanel/SimulatedPanel.h"
#include "framework/ComponentHost.h"
#include "platform/Settings.h"

namespace jubtest {

using namespace std::chrono_literals;

// Generous: the tests run on loaded two-core machines and under ThreadSanitizer.
constexpr std::chrono::milliseconds kDeadline = 20s;

constexpr char kConfigKey[] = "JubTest";

// The main page: links, a dialog, a toggle, a command and selections.
extern const char kMainPage[];
// Values in every format, a non-modal selection and a link back.
extern const char kValuesPage[];

// The line settings of a terminal, for comparing before and after.
struct LineSettings {
    tcflag_t iflag, oflag, cflag, lflag;
    speed_t ispeed, ospeed;
    bool operator==(const LineSettings&) const = default;
};
LineSettings ReadLineSettings(int fd);
// A cooked line at 38400 baud, unlike the raw line the component sets.
void MakeCooked(int fd);

// The component's worker is seen from outside as a thread of this process: its end, and what
// it has done on its descriptors so far, as the kernel counts it.
std::set<pid_t> ThreadIds();
struct ThreadIo {
    long long bytesRead = 0;  // every byte read: keys, stop words and page files
    long long writeCalls = 0; // failed ones too
};
ThreadIo IoOf(pid_t thread);
// Waits until no thread is left but the ones given.
::testing::AssertionResult WaitUntilOnlyThreads(const std::set<pid_t>& threads);

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a page file into the page folder.
    void WritePage(const std::string& name, const std::string& xml);
    // The settings the component reads; values given here replace the defaults.
    void Configure(const std::map<std::string, std::string>& changes = {});
    // Loads the component, configures it and starts the host's update cycles; m_worker is the
    // thread that the configuration started, 0 when it started none that is still there.
    void StartComponent(std::chrono::milliseconds updatePeriod = 10ms);
    // The component's stop operation, timed.
    std::chrono::milliseconds StopComponent();
    void Unload();

    // Waits for the page with this title to be drawn.
    ::testing::AssertionResult WaitForPage(const std::string& title);
    ::testing::AssertionResult WaitForText(int row, int column, const std::string& text);
    ::testing::AssertionResult WaitForWrite(const std::string& name, const std::string& value);
    bool Wrote(const std::string& name) const;
    // Waits until what the worker has done on its descriptors satisfies the condition.
    ::testing::AssertionResult WaitForWorkerIo(const std::function<bool(const ThreadIo&)>& condition);
    // Presses a key and waits until the panel has had the component's answer to it (a redraw,
    // or the cycle's refresh), so that the next key comes in another read.
    void PressAndWait(const std::string& key);
    // Fills the terminal's output queue, as a panel that stopped reading would leave it.
    void FillTerminalOutput();
    static std::string Centred(const std::string& title);

    std::filesystem::path m_folder;
    std::filesystem::path m_pages;
    std::unique_ptr<simpanel::SimulatedPanel> m_panel;
    framework::ComponentHost m_host;
    LineSettings m_lineBefore{};
    pid_t m_worker = 0;
};

} // namespace jubtest
