/*
 * Drives a serial panel from a worker thread. The driver object builds the key map, opens a stop
 * pipe and starts the worker. The worker loads and draws the current page, then runs a cycle: it
 * reads input bytes and hands each to the key or entry handler, refreshes cached comms values, and
 * waits up to one period on the pipe. ShowPage clears and refills the text and key lookups
 * together with the widgets they point into. While a dialog is open, bytes edit a numeric entry
 * that is written to the comms cache when confirmed.
 */
#include "jub/PanelDriver.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include "jub/CommsValueCache.h"
#include "jub/PanelProtocol.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"

namespace {

// StopThread writes this word into the pipe. A read that yields any other word drops it and goes
// on waiting.
constexpr std::int32_t kStopWord = 1;

// Takes the stop word from the pipe when it is there, waiting at most timeoutMs for it.
bool StopRequested(CPanelState& state, int timeoutMs = 0)
{
    // Once the stop is seen it is latched in m_bStopSeen, so later calls answer true without
    // reading. Without an open read end there is nothing to wait for.
    if (state.m_bStopSeen || !state.g_hPipeRead)
        return state.m_bStopSeen;
    // With timeoutMs 0 the deadline has already passed after the first read, so the call is a
    // single non-blocking check that returns false when the pipe is empty.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::int32_t word = 0;
        // The read end is non-blocking (see StartThread), so an empty pipe returns at once and
        // falls through to the deadline check instead of hanging here.
        ssize_t n = ::read(state.g_hPipeRead.Get(), &word, sizeof word);
        if (n == static_cast<ssize_t>(sizeof word) && word == kStopWord)
            return state.m_bStopSeen = true;
        if (n < 0 && errno == EINTR)
            continue;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{state.g_hPipeRead.Get(), POLLIN, 0};
        // Only a poll time-out ends the wait. Readiness or an error loops back to read again, and
        // the time left is recomputed each round.
        if (::poll(&p, 1, static_cast<int>(left.count())) == 0)
            return false;
    }
}

// One output to the panel. Once a stop is asked for, nothing more is sent, so that a panel
// that no longer reads cannot hold the stop up with write time-outs.
void Send(CPanelState& state, const std::string& bytes)
{
    // The zero-wait check may consume the stop word itself. It latches the word, so the rest of
    // the cycle sends nothing and the worker's end-of-cycle check still returns true.
    if (state.g_pSerialPort && !StopRequested(state))
        state.g_pSerialPort->Write(bytes);
}

// The parts are joined by plain concatenation, so any separator has to be part of g_strPagePath or
// fileName.
std::string PagePath(const CPanelState& state, const std::string& fileName) { return platform::ToFileSystemPath(state.g_strPagePath + fileName); }

// Clears the lookups together with the widgets they point into, so no text item or key event
// outlives its widget.
void ClearPage(CPanelState& state)
{
    state.g_textItems.clear();
    state.g_keyEvents.clear();
    state.g_widgets.clear();
}

bool IsKeyAction(const CPanelEvent& event)
{
    // Only these five event kinds are registered under a key. A widget with any other event is
    // drawn, but no key reaches it.
    return event.IsPageLink() || event.IsCommsDialog() || event.IsToggle() || event.IsCommand() || event.IsSelect();
}

// The written entry when the cursor has moved and the number lies in the range.
void StoreEntry(CPanelState& state)
{
    // The range check uses the number parsed from the start of the entry, but the raw text is what
    // gets written. For example, with min 0 and max 100, "50" is stored and "150" is not. A cursor
    // still at 0 means nothing was typed.
    double value = platform::LeadingDouble(state.g_strEntry);
    if (state.g_nCursor > 0 && state.g_dEntryMin <= value && value <= state.g_dEntryMax)
        g_commsCache.WriteCommsVariable(state.g_strDialogSymbol, state.g_strEntry);
}

void LeaveEntry(CPanelState& state)
{
    state.g_strEntry.clear();
    state.g_bEntryActive = false;
    state.g_nCursor = 0;
    state.g_strDialogSymbol.clear();
    state.g_dialogLines.clear();
    // Redrawing the current page replaces the dialog rows and rebuilds the lookups.
    ShowPage(state, state.g_strCurrentPage);
}

// Inserts at the cursor when it lies inside the text (the cursor stays), else appends.
void InsertAtCursor(CPanelState& state, const std::string& text, bool moveCursorToEnd)
{
    // Example: entry "12" with the cursor at 1 and text "5" gives "152", and the cursor stays at 1
    // unless moveCursorToEnd is set. With the cursor at 2 (the end) the result is "125" and the
    // cursor moves to 3.
    if (state.g_nCursor >= 0 && static_cast<std::size_t>(state.g_nCursor) < state.g_strEntry.size()) {
        state.g_strEntry.insert(static_cast<std::size_t>(state.g_nCursor), text);
        if (moveCursorToEnd)
            state.g_nCursor = static_cast<int>(state.g_strEntry.size());
    } else {
        state.g_strEntry += text;
        state.g_nCursor = static_cast<int>(state.g_strEntry.size());
    }
}

void LowerThreadPriority()
{
    // The worker runs below the framework's threads, as on the station.
    errno = 0;
    // getpriority may return -1 as a real value, so errno is reset before the call and checked
    // after it to tell failure apart. A thread already at nice 19 is left unchanged.
    int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    if (errno == 0 && nice < 19)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nice + 2);
}

} // namespace

// Maps input bytes to key names: '0'..'9' to themselves, and bytes 0x11..0x15 to "F1".."F5".
// KeyStep treats any byte missing from this map as an unknown key.
void BuildKeyMap(CPanelState& state)
{
    state.g_keyNames.clear();
    for (char c = '0'; c <= '9'; ++c)
        state.g_keyNames[static_cast<unsigned char>(c)] = std::string(1, c);
    for (int f = 1; f <= 5; ++f)
        state.g_keyNames[static_cast<unsigned char>(0x10 + f)] = std::string(1, 'F').append(std::to_string(f));
}

CPanelDriver::CPanelDriver() { BuildKeyMap(m_state); }

CPanelDriver::~CPanelDriver()
{
    // Clears the shared comms cache and the page lookups. The worker is not stopped here.
    g_commsCache.ClearCache();
    ClearPage(m_state);
}

void CPanelDriver::StartThread()
{
    // A worker that is still joinable makes a second start a no-op.
    if (m_thread.joinable())
        return;
    int fds[2];
    // O_CLOEXEC keeps both ends out of child processes. If the pipe cannot be made, no worker
    // starts.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    m_state.g_hPipeRead.Reset(fds[0]);
    m_state.g_hPipeWrite.Reset(fds[1]);
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    // Resets the latch, so a restarted driver is not stopped at once by the previous stop word.
    m_state.m_bStopSeen = false;
    try {
        // The worker shares m_state by reference with this object until StopThread joins it.
        m_thread = std::thread(PanelThreadProc, std::ref(m_state), m_nThreadParam);
        m_bRunning = true;
    } catch (const std::system_error&) {
        // no worker: StopThread still closes the pipe
    }
}

void CPanelDriver::StopThread()
{
    // Only a started worker is signalled and joined. Otherwise only the pipe ends and the port are
    // released.
    if (m_thread.joinable()) {
        const std::int32_t word = kStopWord;
        ssize_t n;
        do
            n = ::write(m_state.g_hPipeWrite.Get(), &word, sizeof word);
        while (n < 0 && errno == EINTR);
        // A worker waiting in poll wakes at once. One that is mid-cycle finishes the cycle without
        // sending more, then returns.
        m_thread.join();
    }
    // Both ends stay open until the worker has ended: writing to a pipe without a reader
    // would raise SIGPIPE.
    m_state.g_hPipeWrite.Reset();
    m_state.g_hPipeRead.Reset();
    // The port is released only after the join, so the worker never uses a released port.
    m_state.g_pSerialPort.reset(); // gives the line its previous settings back
    m_bRunning = false;
}

// Examples: rate 5 gives 200 ms and rate 10 gives 100 ms. Any rate outside 1..10, including 0,
// falls back to 200 ms, which also avoids dividing by zero.
int CyclePeriodMs(int refreshRate) { return refreshRate >= 1 && refreshRate <= 10 ? 1000 / refreshRate : 200; }


int PanelThreadProc(CPanelState& state, int /*param*/)
{
    LowerThreadPriority();
    // The period is taken once, so a later change of g_nRefreshRate does not reach a running
    // worker.
    const int period = CyclePeriodMs(state.g_nRefreshRate);

    // A first page with no widgets ends the worker at once; StopThread still joins it.
    LoadPageFile(PagePath(state, state.g_strCurrentPage), state);
    if (state.g_widgets.empty())
        return 0; // nothing is shown; the stop closes the pipe
    ShowPage(state, state.g_strCurrentPage);

    for (;;) {
        std::string input;
        // Without a port, input stays empty and each cycle only refreshes values and waits.
        if (state.g_pSerialPort)
            state.g_pSerialPort->Read(input);
        if (!input.empty()) {
            // Bytes that came together are keys pressed one after the other.
            for (char byte : input) {
                // The flag is checked per byte, so a key that opens a dialog sends the following
                // bytes of the same read to EntryStep.
                if (state.g_bEntryActive)
                    EntryStep(state, byte);
                else
                    KeyStep(state, byte);
            }
        } else if (state.g_bEntryActive) {
            // A cycle with no input redraws the entry line. That also sets the prompt length
            // RefreshValues uses for the cursor column.
            SendEntryLine(state);
        }
        RefreshValues(state);
        // The pipe wait is the cycle's sleep, so a stop ends it at once rather than after a full
        // period.
        if (StopRequested(state, period))
            return 0;
    }
}

void ShowPage(CPanelState& state, const std::string& fileName)
{
    ClearPage(state);
    g_commsCache.ClearCache();
    LoadPageFile(PagePath(state, fileName), state);
    // A requested file that yields no widgets reloads the current page, leaving the current and
    // previous names unchanged. Only a successful load shifts the current page into previous.
    if (state.g_widgets.empty()) {
        g_commsCache.ClearCache();
        LoadPageFile(PagePath(state, state.g_strCurrentPage), state);
    } else {
        // Example: going from "main" to "setup" sets previous to "main". Redrawing the current
        // page, as LeaveEntry and unknown keys do, makes previous equal to current.
        state.g_strPreviousPage = state.g_strCurrentPage;
        state.g_strCurrentPage = fileName;
    }

    // The stored pointers refer to each widget's own text and event, and they stay valid only
    // until the next ClearPage.
    for (const auto& widget : state.g_widgets) {
        if (widget->HasText())
            state.g_textItems.push_back(&widget->GetText());
        const CPanelEvent& event = widget->GetEvent();
        if (IsKeyAction(event))
            state.g_keyEvents.emplace(event.GetButtonLabel(), &event); // after those already under the label
    }

    // The screen holds the title line first, then one line per widget in file order, all sent
    // before the end-of-page sequence.
    BuildScreen(state, state.g_widgets);
    for (const std::string& line : state.g_screen.m_lines)
        Send(state, line);
    Send(state, panel::EndOfPage());
}

void BuildScreen(CPanelState& state, const std::vector<std::unique_ptr<CPanelWidget>>& widgets)
{
    state.g_screen.m_lines.clear();
    state.g_screen.m_lines.push_back(panel::TitleLine(state.g_screen.Title()));
    for (const auto& widget : widgets)
        state.g_screen.m_lines.push_back(widget->RenderWidgetLine());
}

void RefreshValues(CPanelState& state)
{
    // Only items bound to a comms name, with a non-empty cached value and a non-empty formatted
    // text, are sent. Each goes to its own row at the column ValueColumn computes.
    for (const CPanelText* item : state.g_textItems) {
        if (!item->HasComms())
            continue;
        std::string cached;
        if (!g_commsCache.ReadCachedValue(item->GetCommsName(), cached) || cached.empty())
            continue;
        std::string text = item->FormatValue(cached);
        if (text.empty())
            continue;
        Send(state, panel::ValueOutput(item->GetPosition().second, panel::ValueColumn(*item, text), text));
    }
    if (state.g_bEntryActive) {
        // The sum is taken in long long, so a large cursor cannot overflow int, and it is clamped
        // to INT32_MAX.
        long long column = static_cast<long long>(state.g_nPromptLength) + state.g_nCursor;
        Send(state, panel::EntryCursor(column > INT32_MAX ? INT32_MAX : static_cast<int>(column)));
    } else {
        Send(state, panel::IdleCursor());
    }
}

void ShowDialog(CPanelState& state)
{
    Send(state, panel::DialogStart());
    int index = 0;
    // Lines are numbered from 0. DialogLine positions only the first three.
    for (const std::string& line : state.g_dialogLines)
        Send(state, panel::DialogLine(index++, line));
    // The flag is set after drawing, and from here on EntryStep receives the bytes.
    state.g_bEntryActive = true;
}

void SendEntryLine(CPanelState& state)
{
    Send(state, panel::EntryLine(state.g_strEntry));
    state.g_nPromptLength = panel::kPromptLength;
}

void KeyStep(CPanelState& state, char byte)
{
    auto name = state.g_keyNames.find(static_cast<unsigned char>(byte));
    // Byte 0, bytes of 0x80 and above (negative as signed char) and unmapped bytes all redraw the
    // page.
    if (static_cast<signed char>(byte) <= 0 || name == state.g_keyNames.end()) {
        ShowPage(state, state.g_strCurrentPage); // an unknown key redraws the page
        return;
    }

    // The events are copied out: a page change below replaces the page they belong to.
    std::vector<const CPanelEvent*> events;
    // Every event under the key's name runs, in the order it was registered.
    auto [first, last] = state.g_keyEvents.equal_range(name->second);
    for (auto it = first; it != last; ++it)
        events.push_back(it->second);
    if (events.empty())
        return;

    bool pageChange = false, dialog = false;
    std::string nextPage;
    // A later page link, select or dialog overrides an earlier target. A dialog flag set earlier
    // still opens the dialog over whatever page ends up shown.
    for (const CPanelEvent* event : events) {
        if (event->IsPageLink()) {
            nextPage = event->GetName();
            pageChange = true;
        } else if (event->IsCommsDialog()) {
            auto lines = event->GetDialogLines();
            state.g_dialogLines.assign(lines.begin(), lines.end());
            state.g_strDialogSymbol = event->GetSymbol();
            state.g_dEntryMax = event->GetMaxValue();
            state.g_dEntryMin = event->GetMinValue();
            // Swapping keeps a usable range when the page file gives min above max.
            if (state.g_dEntryMax < state.g_dEntryMin)
                std::swap(state.g_dEntryMin, state.g_dEntryMax);
            nextPage = state.g_strCurrentPage;
            pageChange = dialog = true;
        } else if (event->IsToggle()) {
            std::string value;
            if (g_commsCache.ReadCachedValue(event->GetSymbol(), value)) {
                // Only cached values 0 and 1 are flipped. Other values, or no cached value, leave
                // the variable as it is.
                long long setting = platform::LeadingWhole(value);
                if (setting == 0)
                    g_commsCache.WriteCommsVariable(event->GetSymbol(), "1");
                else if (setting == 1)
                    g_commsCache.WriteCommsVariable(event->GetSymbol(), "0");
            }
        } else if (event->IsSelect()) {
            g_commsCache.WriteCommsVariable(event->GetSymbol(), event->GetValue());
            // A modal select stays on the current page; any other select returns to the previous
            // page.
            nextPage = event->IsModal() ? state.g_strCurrentPage : state.g_strPreviousPage;
            pageChange = true;
        } else if (event->IsCommand()) {
            g_commsCache.WriteCommsVariable(event->GetSymbol(), event->GetValue());
        }
    }
    // The page is shown only after every event has run, because ShowPage frees the widgets the
    // copied pointers refer to. The dialog is drawn after it, so it lands on the fresh page.
    if (pageChange)
        ShowPage(state, nextPage);
    if (dialog)
        ShowDialog(state);
}

void EntryStep(CPanelState& state, char byte)
{
    switch (byte) {
    // Enter stores the entry if it is valid, then closes the dialog.
    case '\r':
        StoreEntry(state);
        LeaveEntry(state);
        break;
    // Escape or 'Z' closes the dialog without storing.
    case '\x1b':
    case 'Z':
        LeaveEntry(state);
        break;
    case ' ':
        // Deletes the character before the cursor. For example, "123" with the cursor at 2 becomes
        // "13" with the cursor at 1. A cursor past the end removes the last character instead.
        if (state.g_nCursor > 0) {
            --state.g_nCursor;
            if (static_cast<std::size_t>(state.g_nCursor) < state.g_strEntry.size())
                state.g_strEntry.erase(static_cast<std::size_t>(state.g_nCursor), 1);
            else if (!state.g_strEntry.empty())
                state.g_strEntry.pop_back();
            ShowDialog(state);
        }
        break;
    // Stores the entry, then clears it and redraws the dialog, staying in entry mode for another
    // value.
    case '"':
    case 'Y':
        StoreEntry(state);
        state.g_strEntry.clear();
        state.g_nCursor = 0;
        ShowDialog(state);
        break;
    case '<':
    case 'D':
        if (!state.g_strEntry.empty() && state.g_nCursor > 0)
            --state.g_nCursor;
        break;
    case '>':
    case 'E':
        // The cursor may move past the end of the text. InsertAtCursor then appends and puts the
        // cursor back at the end.
        if (!state.g_strEntry.empty() && state.g_nCursor < INT32_MAX)
            ++state.g_nCursor;
        break;
    case 'F':
    case 'H':
        // A minus sign is accepted only as the first character of an empty entry.
        if (state.g_strEntry.empty()) {
            state.g_strEntry.assign(1, '-');
            ++state.g_nCursor;
        }
        break;
    case 'X':
        // The decimal point moves the cursor to the end of the entry.
        InsertAtCursor(state, ".", true);
        break;
    default:
        // Any other byte, letters included, is inserted as typed. The range check in StoreEntry is
        // the only check on the content.
        InsertAtCursor(state, std::string(1, byte), false);
        break;
    }
}
