#include "jub/PanelDriver.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include "jub/CommsValueCache.h"
#include "jub/PanelProtocol.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"

CPanelScreen g_screen;
std::vector<const CPanelText*> g_textItems;
std::multimap<std::string, const CPanelEvent*> g_keyEvents;
std::map<unsigned char, std::string> g_keyNames;
std::string g_strPagePath;
std::string g_strCurrentPage;
std::string g_strPreviousPage;
int g_nRefreshRate = 0;
std::unique_ptr<CSerialPort> g_pSerialPort;
int g_hPipeRead = -1, g_hPipeWrite = -1;
bool g_bEntryActive = false;
std::string g_strEntry;
int g_nCursor = 0;
int g_nPromptLength = 0;
std::list<std::string> g_dialogLines;
std::string g_strDialogSymbol;
double g_dEntryMin = 0.0, g_dEntryMax = 0.0;

namespace {

constexpr std::int32_t kStopWord = 1;

// The stop word, once it has come through the pipe. Worker only.
bool g_bStopSeen = false;

void CloseDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Takes the stop word from the pipe when it is there, waiting at most timeoutMs for it.
bool StopRequested(int timeoutMs = 0)
{
    if (g_bStopSeen || g_hPipeRead < 0)
        return g_bStopSeen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::int32_t word = 0;
        ssize_t n = ::read(g_hPipeRead, &word, sizeof word);
        if (n == static_cast<ssize_t>(sizeof word) && word == kStopWord)
            return g_bStopSeen = true;
        if (n < 0 && errno == EINTR)
            continue;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{g_hPipeRead, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) == 0)
            return false;
    }
}

// One output to the panel. Once a stop is asked for, nothing more is sent, so that a panel
// that no longer reads cannot hold the stop up with write time-outs.
void Send(const std::string& bytes)
{
    if (g_pSerialPort && !StopRequested())
        g_pSerialPort->Write(bytes);
}

std::string PagePath(const std::string& fileName) { return platform::ToFileSystemPath(g_strPagePath + fileName); }

void ClearPage()
{
    g_textItems.clear();
    g_keyEvents.clear();
    g_widgets.clear();
}

bool IsKeyAction(const CPanelEvent& event)
{
    return event.IsPageLink() || event.IsCommsDialog() || event.IsToggle() || event.IsCommand() || event.IsSelect();
}

// The written entry when the cursor has moved and the number lies in the range.
void StoreEntry()
{
    double value = platform::LeadingDouble(g_strEntry);
    if (g_nCursor > 0 && g_dEntryMin <= value && value <= g_dEntryMax)
        g_commsCache.WriteCommsVariable(g_strDialogSymbol, g_strEntry);
}

void LeaveEntry()
{
    g_strEntry.clear();
    g_bEntryActive = false;
    g_nCursor = 0;
    g_strDialogSymbol.clear();
    g_dialogLines.clear();
    ShowPage(g_strCurrentPage);
}

// Inserts at the cursor when it lies inside the text (the cursor stays), else appends.
void InsertAtCursor(const std::string& text, bool moveCursorToEnd)
{
    if (g_nCursor >= 0 && static_cast<std::size_t>(g_nCursor) < g_strEntry.size()) {
        g_strEntry.insert(static_cast<std::size_t>(g_nCursor), text);
        if (moveCursorToEnd)
            g_nCursor = static_cast<int>(g_strEntry.size());
    } else {
        g_strEntry += text;
        g_nCursor = static_cast<int>(g_strEntry.size());
    }
}

void LowerThreadPriority()
{
    // The worker runs below the framework's threads, as on the station.
    errno = 0;
    int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    if (errno == 0 && nice < 19)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nice + 2);
}

} // namespace

void BuildKeyMap()
{
    g_keyNames.clear();
    for (char c = '0'; c <= '9'; ++c)
        g_keyNames[static_cast<unsigned char>(c)] = std::string(1, c);
    for (int f = 1; f <= 5; ++f)
        g_keyNames[static_cast<unsigned char>(0x10 + f)] = std::string(1, 'F').append(std::to_string(f));
}

CPanelDriver::CPanelDriver()
{
    BuildKeyMap();
    // A new panel session: no entry open, no page before the first.
    g_strPreviousPage.clear();
    g_bEntryActive = false;
    g_strEntry.clear();
    g_nCursor = 0;
    g_nPromptLength = 0;
    g_dialogLines.clear();
    g_strDialogSymbol.clear();
    g_dEntryMin = g_dEntryMax = 0.0;
}

CPanelDriver::~CPanelDriver()
{
    g_commsCache.ClearCache();
    ClearPage();
}

void CPanelDriver::StartThread()
{
    if (m_thread.joinable())
        return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    g_hPipeRead = fds[0];
    g_hPipeWrite = fds[1];
    ::fcntl(g_hPipeRead, F_SETFL, ::fcntl(g_hPipeRead, F_GETFL) | O_NONBLOCK);
    g_bStopSeen = false;
    try {
        m_thread = std::thread(PanelThreadProc, m_nThreadParam);
        m_bRunning = true;
    } catch (const std::system_error&) {
        // no worker: StopThread still closes the pipe
    }
}

void CPanelDriver::StopThread()
{
    if (m_thread.joinable()) {
        const std::int32_t word = kStopWord;
        ssize_t n;
        do
            n = ::write(g_hPipeWrite, &word, sizeof word);
        while (n < 0 && errno == EINTR);
        m_thread.join();
    }
    // Both ends stay open until the worker has ended: writing to a pipe without a reader
    // would raise SIGPIPE.
    CloseDescriptor(g_hPipeWrite);
    CloseDescriptor(g_hPipeRead);
    g_pSerialPort.reset(); // gives the line its previous settings back
    m_bRunning = false;
}

int CyclePeriodMs(int refreshRate) { return refreshRate >= 1 && refreshRate <= 10 ? 1000 / refreshRate : 200; }

int PanelThreadProc(int /*param*/)
{
    LowerThreadPriority();
    const int period = CyclePeriodMs(g_nRefreshRate);

    LoadPageFile(PagePath(g_strCurrentPage));
    if (g_widgets.empty())
        return 0; // nothing is shown; the stop closes the pipe
    ShowPage(g_strCurrentPage);

    for (;;) {
        std::string input;
        if (g_pSerialPort)
            g_pSerialPort->Read(input);
        if (!input.empty()) {
            // Bytes that came together are keys pressed one after the other.
            for (char byte : input) {
                if (g_bEntryActive)
                    EntryStep(byte);
                else
                    KeyStep(byte);
            }
        } else if (g_bEntryActive) {
            SendEntryLine();
        }
        RefreshValues();
        if (StopRequested(period))
            return 0;
    }
}

void ShowPage(const std::string& fileName)
{
    ClearPage();
    g_commsCache.ClearCache();
    LoadPageFile(PagePath(fileName));
    if (g_widgets.empty()) {
        g_commsCache.ClearCache();
        LoadPageFile(PagePath(g_strCurrentPage));
    } else {
        g_strPreviousPage = g_strCurrentPage;
        g_strCurrentPage = fileName;
    }

    for (const auto& widget : g_widgets) {
        if (widget->HasText())
            g_textItems.push_back(&widget->GetText());
        const CPanelEvent& event = widget->GetEvent();
        if (IsKeyAction(event))
            g_keyEvents.emplace(event.GetButtonLabel(), &event); // after those already under the label
    }

    BuildScreen(g_widgets);
    for (const std::string& line : g_screen.m_lines)
        Send(line);
    Send(panel::EndOfPage());
}

void BuildScreen(const std::vector<std::unique_ptr<CPanelWidget>>& widgets)
{
    g_screen.m_lines.clear();
    g_screen.m_lines.push_back(panel::TitleLine(g_screen.Title()));
    for (const auto& widget : widgets)
        g_screen.m_lines.push_back(widget->RenderWidgetLine());
}

void RefreshValues()
{
    for (const CPanelText* item : g_textItems) {
        if (!item->HasComms())
            continue;
        std::string cached;
        if (!g_commsCache.ReadCachedValue(item->GetCommsName(), cached) || cached.empty())
            continue;
        std::string text = item->FormatValue(cached);
        if (text.empty())
            continue;
        Send(panel::ValueOutput(item->GetPosition().second, panel::ValueColumn(*item, text), text));
    }
    if (g_bEntryActive) {
        long long column = static_cast<long long>(g_nPromptLength) + g_nCursor;
        Send(panel::EntryCursor(column > INT32_MAX ? INT32_MAX : static_cast<int>(column)));
    } else {
        Send(panel::IdleCursor());
    }
}

void ShowDialog()
{
    Send(panel::DialogStart());
    int index = 0;
    for (const std::string& line : g_dialogLines)
        Send(panel::DialogLine(index++, line));
    g_bEntryActive = true;
}

void SendEntryLine()
{
    Send(panel::EntryLine(g_strEntry));
    g_nPromptLength = panel::kPromptLength;
}

void KeyStep(char byte)
{
    auto name = g_keyNames.find(static_cast<unsigned char>(byte));
    if (static_cast<signed char>(byte) <= 0 || name == g_keyNames.end()) {
        ShowPage(g_strCurrentPage); // an unknown key redraws the page
        return;
    }

    // The events are copied out: a page change below replaces the page they belong to.
    std::vector<const CPanelEvent*> events;
    auto [first, last] = g_keyEvents.equal_range(name->second);
    for (auto it = first; it != last; ++it)
        events.push_back(it->second);
    if (events.empty())
        return;

    bool pageChange = false, dialog = false;
    std::string nextPage;
    for (const CPanelEvent* event : events) {
        if (event->IsPageLink()) {
            nextPage = event->GetName();
            pageChange = true;
        } else if (event->IsCommsDialog()) {
            auto lines = event->GetDialogLines();
            g_dialogLines.assign(lines.begin(), lines.end());
            g_strDialogSymbol = event->GetSymbol();
            g_dEntryMax = event->GetMaxValue();
            g_dEntryMin = event->GetMinValue();
            if (g_dEntryMax < g_dEntryMin)
                std::swap(g_dEntryMin, g_dEntryMax);
            nextPage = g_strCurrentPage;
            pageChange = dialog = true;
        } else if (event->IsToggle()) {
            std::string value;
            if (g_commsCache.ReadCachedValue(event->GetSymbol(), value)) {
                long long state = platform::LeadingInteger(value);
                if (state == 0)
                    g_commsCache.WriteCommsVariable(event->GetSymbol(), "1");
                else if (state == 1)
                    g_commsCache.WriteCommsVariable(event->GetSymbol(), "0");
            }
        } else if (event->IsSelect()) {
            g_commsCache.WriteCommsVariable(event->GetSymbol(), event->GetValue());
            nextPage = event->IsModal() ? g_strCurrentPage : g_strPreviousPage;
            pageChange = true;
        } else if (event->IsCommand()) {
            g_commsCache.WriteCommsVariable(event->GetSymbol(), event->GetValue());
        }
    }
    if (pageChange)
        ShowPage(nextPage);
    if (dialog)
        ShowDialog();
}

void EntryStep(char byte)
{
    switch (byte) {
    case '\r':
        StoreEntry();
        LeaveEntry();
        break;
    case '\x1b':
    case 'Z':
        LeaveEntry();
        break;
    case ' ':
        if (g_nCursor > 0) {
            --g_nCursor;
            if (static_cast<std::size_t>(g_nCursor) < g_strEntry.size())
                g_strEntry.erase(static_cast<std::size_t>(g_nCursor), 1);
            else if (!g_strEntry.empty())
                g_strEntry.pop_back();
            ShowDialog();
        }
        break;
    case '"':
    case 'Y':
        StoreEntry();
        g_strEntry.clear();
        g_nCursor = 0;
        ShowDialog();
        break;
    case '<':
    case 'D':
        if (!g_strEntry.empty() && g_nCursor > 0)
            --g_nCursor;
        break;
    case '>':
    case 'E':
        if (!g_strEntry.empty() && g_nCursor < INT32_MAX)
            ++g_nCursor;
        break;
    case 'F':
    case 'H':
        if (g_strEntry.empty()) {
            g_strEntry.assign(1, '-');
            ++g_nCursor;
        }
        break;
    case 'X':
        InsertAtCursor(".", true);
        break;
    default:
        InsertAtCursor(std::string(1, byte), false);
        break;
    }
}
