#pragma once
// The state of one panel session, owned by the panel driver: the page shown, what the screen
// shows, the keys, the page files, the port, the control pipe and the numeric entry.
//
// While the worker runs, only the worker touches it (and the serial port through it); the
// framework's thread sets it up before the start and clears it after the stop.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "jub/PageReader.h"
#include "jub/SerialPort.h"
#include "platform/FileDescriptor.h"

// The lines last built for the panel, under the title of the page shown.
class CPanelScreen {
public:
    explicit CPanelScreen(const std::string& title) : m_title(title) {}
    CPanelScreen(const CPanelScreen&) = delete;
    CPanelScreen& operator=(const CPanelScreen&) = delete;

    const std::string& Title() const { return m_title; }
    std::list<std::string> m_lines;

private:
    const std::string& m_title;
};

// The page (g_strPageTitle, g_widgets) comes from CPanelPage, which the page reader fills.
struct CPanelState : CPanelPage {
    CPanelState() = default;
    CPanelState(const CPanelState&) = delete;
    CPanelState& operator=(const CPanelState&) = delete;

    CPanelScreen g_screen{g_strPageTitle};
    std::vector<const CPanelText*> g_textItems;                  // of the page shown, not owned
    std::multimap<std::string, const CPanelEvent*> g_keyEvents; // key name -> events, page order
    std::map<unsigned char, std::string> g_keyNames;            // key byte -> key name
    std::string g_strPagePath;                                  // ends with a backslash
    std::string g_strCurrentPage;
    std::string g_strPreviousPage;
    int g_nRefreshRate = 0;
    std::unique_ptr<CSerialPort> g_pSerialPort;
    platform::FileDescriptor g_hPipeRead, g_hPipeWrite; // the control pipe; empty when closed
    bool g_bEntryActive = false;
    std::string g_strEntry;
    int g_nCursor = 0;       // position in g_strEntry; may lie beyond its end
    int g_nPromptLength = 0; // 12 once the entry line has been written
    std::list<std::string> g_dialogLines;
    std::string g_strDialogSymbol;
    double g_dEntryMin = 0.0, g_dEntryMax = 0.0;

    // The stop word, once it has come through the pipe. Worker only.
    bool m_bStopSeen = false;
};
