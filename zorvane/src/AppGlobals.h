#pragma once
// Process-wide objects of the editor that every part reaches.
#include "platform/ui/Messages.h"

namespace platform::ui {
class DialogBar;
}

namespace zorvane {

class CZorvaneDoc;

class CAppGlobals {
public:
    platform::ui::DialogBar* m_pDialogBar = nullptr; // the main frame's dialog bar
    CZorvaneDoc* m_pDocument = nullptr;              // the one document
    platform::ui::WindowHandle m_hChartDialog;       // the chart dialog
    // GAP: the radio database reader `CWynRadioDB m_radioDB` (library zorvane_geo) joins here
    // once it has landed on main; until then no radio database is loaded.
    bool m_bRadioDbLoaded = false; // the last load succeeded
};

// The globals, made on the first call.
CAppGlobals* GetAppGlobals();
// Deletes the globals (the document's destructor does this); the next call makes new ones.
void DestroyAppGlobals();

} // namespace zorvane
