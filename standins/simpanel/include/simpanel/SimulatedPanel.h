#pragma once
// A control panel simulated on a pseudo-terminal: the component opens the terminal side as its
// serial port; the panel reads what the component sends from the master side into a screen
// model of 16 rows by 32 columns, and writes key presses back.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/FileDescriptor.h"

namespace simpanel {

// The panel's screen: rows 1 to 16, columns 1 to 32 (a 0 in a cursor move means 1). Understood:
//   ESC [ E        a new page: clears the screen, cursor home
//   ESC [ y;x H    ESC [ y;x f   cursor move
//   ESC [ 7;m      reverse video on; ESC [ 0;m  off
//   ESC [ J        erases from the cursor to the end of the screen
//   ESC [ 4t       cursor shown; ESC [ 5t  hidden
//   CR, LF         column 1; next row
// Characters written outside the screen are dropped.
class PanelScreen {
public:
    static constexpr int kRows = 16;
    static constexpr int kColumns = 32;

    PanelScreen() { Clear(); }
    void Feed(std::string_view bytes);

    // The row's 32 characters, and a mask with 'R' under reverse-video characters and '.'
    // under the others.
    std::string Row(int row) const;
    std::string ReverseMask(int row) const;
    std::string Text() const; // every row, each followed by a line feed, trailing blanks cut

    int CursorRow() const { return m_row; }
    int CursorColumn() const { return m_column; }
    bool CursorShown() const { return m_cursorShown; }
    int PagesDrawn() const { return m_pages; }
    // True once the page last begun has ended (its end, or a cursor command after it).
    bool PageComplete() const { return m_pageComplete; }
    long long CursorMoves() const { return m_moves; }
    // ESC [4t and ESC [5t seen so far: every refresh cycle ends with one.
    long long CursorCommands() const { return m_cursorCommands; }

private:
    void Clear();
    void Control(char final, const std::string& params);
    void Put(char c);

    char m_cells[kRows][kColumns];
    bool m_reverse[kRows][kColumns];
    int m_row = 1, m_column = 1;
    bool m_reverseOn = false, m_cursorShown = false;
    int m_pages = 0;
    bool m_pageComplete = false;
    long long m_moves = 0;
    long long m_cursorCommands = 0;

    enum class State { Text, Escape, Sequence } m_state = State::Text;
    std::string m_params;
};

class SimulatedPanel {
public:
    // Opens the pseudo-terminal; throws std::runtime_error when it cannot.
    SimulatedPanel();
    ~SimulatedPanel();
    SimulatedPanel(const SimulatedPanel&) = delete;
    SimulatedPanel& operator=(const SimulatedPanel&) = delete;

    // The device to configure as the component's serial port.
    const std::string& DevicePath() const { return m_path; }
    // A descriptor of the terminal side, kept open to look at its line settings.
    int TerminalDescriptor() const { return m_terminal.Get(); }

    // Key bytes to the component.
    bool Press(std::string_view keys);
    // The panel stops reading (its input fills up) and starts again.
    void PauseReading(bool paused);
    // Closes the master side: the line hangs up.
    void HangUp();

    PanelScreen Screen() const;
    std::string Received() const; // every byte so far
    std::size_t ReceivedCount() const;
    // Waits until the screen satisfies the condition; false at the deadline.
    bool WaitFor(const std::function<bool(const PanelScreen&)>& condition, std::chrono::milliseconds deadline);
    // Waits until more bytes than now have arrived and the screen satisfies the condition.
    bool WaitForNew(const std::function<bool(const PanelScreen&)>& condition, std::chrono::milliseconds deadline);

private:
    void ReadLoop();
    void Wake(); // the reader looks at the state again

    platform::FileDescriptor m_master;
    platform::FileDescriptor m_terminal;
    platform::FileDescriptor m_wakeRead, m_wakeWrite;
    std::string m_path;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    PanelScreen m_screen;
    std::string m_received;
    bool m_paused = false;
    bool m_hungUp = false;
    bool m_masterReleased = false;
    bool m_stop = false;
    std::thread m_reader;
};

} // namespace simpanel
