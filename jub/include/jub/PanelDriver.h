#pragma once
// The panel driver: one worker thread that polls the keypad, runs the actions bound to keys,
// edits numeric entries and keeps the panel's screen current.
//
// The panel state below is one per loaded library. While the worker runs, only the worker
// touches it (and the serial port); the framework's thread sets it up before the start and
// clears it after the stop. The value cache is shared with the update callback under its lock.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "jub/PageReader.h"
#include "jub/SerialPort.h"

// The lines last built for the panel; the page title is g_strPageTitle.
class CPanelScreen {
public:
    const std::string& Title() const { return g_strPageTitle; }
    std::list<std::string> m_lines;
};

extern CPanelScreen g_screen;
extern std::vector<const CPanelText*> g_textItems;                  // of the page shown, not owned
extern std::multimap<std::string, const CPanelEvent*> g_keyEvents; // key name -> events, page order
extern std::map<unsigned char, std::string> g_keyNames;            // key byte -> key name
extern std::string g_strPagePath;                                  // ends with a backslash
extern std::string g_strCurrentPage;
extern std::string g_strPreviousPage;
extern int g_nRefreshRate;
extern std::unique_ptr<CSerialPort> g_pSerialPort;
extern int g_hPipeRead, g_hPipeWrite; // the control pipe; -1 when closed
extern bool g_bEntryActive;
extern std::string g_strEntry;
extern int g_nCursor;       // position in g_strEntry; may lie beyond its end
extern int g_nPromptLength; // 12 once the entry line has been written
extern std::list<std::string> g_dialogLines;
extern std::string g_strDialogSymbol;
extern double g_dEntryMin, g_dEntryMax;

class CPanelDriver {
public:
    // Builds the key map and starts a fresh panel session (no entry, no previous page).
    CPanelDriver();
    // Clears the value cache and the page; call after StopThread.
    virtual ~CPanelDriver();
    CPanelDriver(const CPanelDriver&) = delete;
    CPanelDriver& operator=(const CPanelDriver&) = delete;

    // Opens the control pipe, then starts the worker.
    void StartThread();
    // Sends the stop word, waits for the worker, closes the pipe and deletes the serial port.
    void StopThread();

    bool IsRunning() const { return m_bRunning; }

private:
    int m_nThreadParam = 5; // handed to the worker, which ignores it
    std::thread m_thread;
    bool m_bRunning = false;
};

// Key bytes '0'-'9' name "0"-"9"; 0x11-0x15 name "F1"-"F5".
void BuildKeyMap();

// The worker. Everything below runs on it.
int PanelThreadProc(int param);
// Cycle period in ms for a refresh rate: 1000 / rate for 1 to 10, otherwise 200.
int CyclePeriodMs(int refreshRate);
// Loads the named page (or, when it yields no widget, the page shown again) and draws it.
void ShowPage(const std::string& fileName);
void BuildScreen(const std::vector<std::unique_ptr<CPanelWidget>>& widgets);
void RefreshValues();
void ShowDialog();
// One key byte outside entry mode, and one byte in entry mode.
void KeyStep(char byte);
void EntryStep(char byte);
// Writes the entry line (prompt and entry text).
void SendEntryLine();
