/*
 * Implements two things: a screen model that parses the panel's control sequences byte by byte
 * with a three-state machine, and a panel that owns a pseudo-terminal pair plus a non-blocking
 * wake pipe. A reader thread polls the wake pipe and the master side. Under m_lock it feeds the
 * bytes it reads into the screen and the received log, then notifies m_changed, which WaitFor and
 * WaitForNew wait on. PauseReading, HangUp and the destructor change flags under the lock and then
 * write to the wake pipe, so the reader sees the change at once instead of after its one-second
 * poll timeout.
 */
#include "simpanel/SimulatedPanel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace simpanel {

// ---- screen model ------------------------------------------------------------------------

void PanelScreen::Clear()
{
    // Only the cells are reset; the cursor and page state are left to the caller.
    std::memset(m_cells, ' ', sizeof m_cells);
    std::memset(m_reverse, 0, sizeof m_reverse);
}

void PanelScreen::Feed(std::string_view bytes)
{
    for (char c : bytes) {
        switch (m_state) {
        case State::Text:
            if (c == '\x1b')
                m_state = State::Escape;
            else if (c == '\r')
                m_column = 1;
            else if (c == '\n')
                ++m_row;
            else
                Put(c);
            break;
        case State::Escape:
            m_params.clear();
            // After ESC, only '[' starts a sequence; any other byte is dropped along with the ESC.
            m_state = c == '[' ? State::Sequence : State::Text;
            break;
        case State::Sequence:
            // Digits and ';' are collected, and the first other byte ends the sequence: ESC [
            // 3;10H calls Control('H', "3;10").
            if ((c >= '0' && c <= '9') || c == ';') {
                m_params += c;
            } else {
                Control(c, m_params);
                m_state = State::Text;
            }
            break;
        }
    }
}

void PanelScreen::Control(char final, const std::string& params)
{
    // Numbers separated by ';' (empty ones dropped).
    int numbers[4] = {0, 0, 0, 0};
    int count = 0;
    std::string digits;
    // The appended ';' flushes the last number. "3;10" gives {3,10} with count 2, ";;5" gives {5}
    // with count 1, and numbers past the fourth are dropped.
    for (char c : params + ";") {
        if (c != ';') {
            digits += c;
        } else if (!digits.empty()) {
            if (count < 4)
                numbers[count++] = std::atoi(digits.c_str());
            digits.clear();
        }
    }
    switch (final) {
    case 'E':
        Clear();
        m_row = m_column = 1;
        m_reverseOn = false;
        ++m_pages;
        m_pageComplete = false;
        break;
    case 'H':
    case 'f':
        // A missing or 0 value means 1, so ESC[0;5H moves to row 1, column 5. Values are not
        // clamped: Put drops characters written outside the screen.
        m_row = count > 0 && numbers[0] > 0 ? numbers[0] : 1;
        m_column = count > 1 && numbers[1] > 0 ? numbers[1] : 1;
        ++m_moves;
        break;
    case 'm':
        for (int i = 0; i < count; ++i)
            m_reverseOn = numbers[i] == 7 ? true : numbers[i] == 0 ? false : m_reverseOn;
        if (count == 0)
            m_reverseOn = false;
        break;
    case 'J':
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                if (r > m_row || (r == m_row && c >= m_column)) {
                    m_cells[r - 1][c - 1] = ' ';
                    m_reverse[r - 1][c - 1] = false;
                }
        break;
    case 't':
        // Any 't' is counted and ends the page, but only 4 and 5 change whether the cursor is
        // shown.
        ++m_cursorCommands;
        m_pageComplete = true;
        if (count > 0 && numbers[0] == 4)
            m_cursorShown = true;
        else if (count > 0 && numbers[0] == 5)
            m_cursorShown = false;
        break;
    default: break;
    }
}

void PanelScreen::Put(char c)
{
    if (m_row >= 1 && m_row <= kRows && m_column >= 1 && m_column <= kColumns) {
        m_cells[m_row - 1][m_column - 1] = c;
        m_reverse[m_row - 1][m_column - 1] = m_reverseOn;
    }
    // The column advances even when off the screen, and nothing wraps, so a 33rd character on a
    // row is dropped.
    ++m_column;
}

std::string PanelScreen::Row(int row) const
{
    if (row < 1 || row > kRows)
        return {};
    return std::string(m_cells[row - 1], kColumns);
}

std::string PanelScreen::ReverseMask(int row) const
{
    std::string mask;
    if (row >= 1 && row <= kRows)
        for (int c = 0; c < kColumns; ++c)
            mask += m_reverse[row - 1][c] ? 'R' : '.';
    return mask;
}

std::string PanelScreen::Text() const
{
    std::string text;
    for (int r = 1; r <= kRows; ++r) {
        std::string row = Row(r);
        // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // row is erased.
        row.erase(row.find_last_not_of(' ') + 1);
        text += row + "\n";
    }
    return text;
}

// ---- panel on a pseudo-terminal ---------------------------------------------------------------

SimulatedPanel::SimulatedPanel()
{
    // grantpt and unlockpt must succeed before the terminal side can be opened by name.
    m_master.Reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!m_master || ::grantpt(m_master.Get()) != 0 || ::unlockpt(m_master.Get()) != 0)
        throw std::runtime_error("no pseudo-terminal");
    char name[128];
    if (::ptsname_r(m_master.Get(), name, sizeof name) != 0)
        throw std::runtime_error("no pseudo-terminal name");
    m_path = name;
    // Held open so that the line stays up while the component closes and reopens its side.
    m_terminal.Reset(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    int wake[2];
    if (!m_terminal || ::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot open the pseudo-terminal");
    m_wakeRead.Reset(wake[0]);
    m_wakeWrite.Reset(wake[1]);
    ::fcntl(m_master.Get(), F_SETFL, ::fcntl(m_master.Get(), F_GETFL) | O_NONBLOCK);
    m_reader = std::thread([this] { ReadLoop(); });
}

SimulatedPanel::~SimulatedPanel()
{
    {
        std::lock_guard guard(m_lock);
        m_stop = true;
    }
    Wake();
    if (m_reader.joinable())
        m_reader.join();
}

void SimulatedPanel::Wake()
{
    // The pipe is non-blocking and the write result is ignored: a full pipe already holds a
    // pending wake.
    char wake = 1;
    (void)!::write(m_wakeWrite.Get(), &wake, 1);
}

void SimulatedPanel::ReadLoop()
{
    for (;;) {
        bool reading;
        int master;
        {
            std::lock_guard guard(m_lock);
            if (m_stop)
                return;
            // Acknowledges the hang-up so HangUp can close the master; from here on the master is
            // no longer polled.
            if (m_hungUp && !m_masterReleased) {
                m_masterReleased = true;
                m_changed.notify_all();
            }
            // The flags and descriptor are copied under the lock and the poll runs outside it, so
            // Press and Screen are not held up during the poll.
            reading = !m_paused && !m_hungUp;
            master = m_master.Get();
        }
        pollfd fds[2] = {{m_wakeRead.Get(), POLLIN, 0}, {master, POLLIN, 0}};
        // When paused or hung up, only the wake pipe is polled, and unread output stays in the
        // terminal buffer until it fills. Any poll failure other than EINTR ends the thread.
        if (::poll(fds, reading ? 2 : 1, 1000) < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN) {
            char drain[64];
            // Every pending wake byte is drained so the next poll blocks again; the non-blocking
            // read stops at EAGAIN.
            while (::read(m_wakeRead.Get(), drain, sizeof drain) > 0) {
            }
        }
        // POLLHUP and POLLERR also lead to a read, so the error path below runs.
        if (!reading || !(fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char buffer[4096];
        ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
            std::lock_guard guard(m_lock);
            m_screen.Feed(std::string_view(buffer, static_cast<size_t>(n)));
            m_received.append(buffer, static_cast<size_t>(n));
            m_changed.notify_all();
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // No terminal side open at the moment: wait a little instead of spinning.
            pollfd wake{m_wakeRead.Get(), POLLIN, 0};
            ::poll(&wake, 1, 10);
        }
    }
}

bool SimulatedPanel::Press(std::string_view keys)
{
    std::lock_guard guard(m_lock);
    if (m_hungUp)
        return false;
    // True only when one write took all the bytes; the non-blocking master may take fewer.
    return ::write(m_master.Get(), keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
}

void SimulatedPanel::PauseReading(bool paused)
{
    {
        std::lock_guard guard(m_lock);
        m_paused = paused;
    }
    Wake();
}

void SimulatedPanel::HangUp()
{
    std::unique_lock guard(m_lock);
    if (m_hungUp)
        return;
    m_hungUp = true;
    // The reader lets go of the master before the descriptor is closed.
    Wake();
    // The wait releases m_lock so the reader can set m_masterReleased; the master is closed only
    // after that.
    m_changed.wait(guard, [this] { return m_masterReleased; });
    m_master.Reset();
}

PanelScreen SimulatedPanel::Screen() const
{
    std::lock_guard guard(m_lock);
    // Returns a copy, taken under the lock, as one consistent snapshot.
    return m_screen;
}

std::string SimulatedPanel::Received() const
{
    std::lock_guard guard(m_lock);
    return m_received;
}

std::size_t SimulatedPanel::ReceivedCount() const
{
    std::lock_guard guard(m_lock);
    return m_received.size();
}

bool SimulatedPanel::WaitFor(const std::function<bool(const PanelScreen&)>& condition,
                             std::chrono::milliseconds deadline)
{
    std::unique_lock guard(m_lock);
    // The condition is checked before waiting and again after each notify, so a screen that
    // already matches returns true at once.
    return m_changed.wait_for(guard, deadline, [&] { return condition(m_screen); });
}

bool SimulatedPanel::WaitForNew(const std::function<bool(const PanelScreen&)>& condition,
                                std::chrono::milliseconds deadline)
{
    std::unique_lock guard(m_lock);
    // The count is taken under the lock, so only bytes that arrive after this call count as new.
    const std::size_t before = m_received.size();
    return m_changed.wait_for(guard, deadline,
                              [&] { return m_received.size() > before && condition(m_screen); });
}

} // namespace simpanel
