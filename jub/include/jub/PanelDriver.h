#pragma once
// The panel driver: one worker thread that polls the keypad, runs the actions bound to keys,
// edits numeric entries and keeps the panel's screen current. The driver owns the panel's
// state; the worker's steps below act on a state handed to them.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "jub/PanelState.h"

class CPanelDriver {
public:
    // Builds the key map of a fresh panel state.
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
    // Set up before StartThread; the worker's alone while it runs.
    CPanelState& State() { return m_state; }

private:
    CPanelState m_state;
    int m_nThreadParam = 5; // handed to the worker, which ignores it
    std::thread m_thread;
    bool m_bRunning = false;
};

// Key bytes '0'-'9' name "0"-"9"; 0x11-0x15 name "F1"-"F5".
void BuildKeyMap(CPanelState& state);

// The worker. Everything below runs on it.
int PanelThreadProc(CPanelState& state, int param);
// Cycle period in ms for a refresh rate: 1000 / rate for 1 to 10, otherwise 200.
int CyclePeriodMs(int refreshRate);
// Loads the named page (or, when it yields no widget, the page shown again) and draws it.
void ShowPage(CPanelState& state, const std::string& fileName);
void BuildScreen(CPanelState& state, const std::vector<std::unique_ptr<CPanelWidget>>& widgets);
void RefreshValues(CPanelState& state);
void ShowDialog(CPanelState& state);
// One key byte outside entry mode, and one byte in entry mode.
void KeyStep(CPanelState& state, char byte);
void EntryStep(CPanelState& state, char byte);
// Writes the entry line (prompt and entry text).
void SendEntryLine(CPanelState& state);
