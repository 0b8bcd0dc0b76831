#pragma once
// The editor's application object and its start and stop order.
#include <functional>
#include <memory>

#include "platform/ui/Command.h"

namespace zorvane {

class CMainFrame;
class CEditorAuditHost;

class CZorvaneApp : public platform::ui::CommandTarget {
public:
    // Reads the settings, makes the globals and loads the radio database (the Qt application
    // exists already).
    CZorvaneApp();
    // Writes the settings.
    ~CZorvaneApp() override;
    CZorvaneApp(const CZorvaneApp&) = delete;
    CZorvaneApp& operator=(const CZorvaneApp&) = delete;

    // Makes the document and creates and shows the main window; false when the catalogue
    // library is missing or the window could not be made. The frame's audit and refresh
    // commands then make the real dialogs over the document.
    bool InitInstance();
    void OnAppAbout();

private:
    std::unique_ptr<CEditorAuditHost> m_pAuditHost; // what the audit and refresh dialogs use
};

// The editor's whole run: the Qt application first, then the application object, then
// InitInstance and the event loop. `started` (tests) runs once the main window shows.
int RunEditor(int argc, char** argv, const std::function<void()>& started = {});

} // namespace zorvane
