#pragma once
// Process-wide objects of the editor that every part reaches.
#include "platform/ui/Messages.h"
#include "zorvane/geo/RadioDatabase.h"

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
    CWynRadioDB m_radioDB;                           // the radio database, loaded at start
    bool m_bRadioDbLoaded = false;                   // the last load succeeded
};

// The globals, made on the first call.
CAppGlobals* GetAppGlobals();
// Deletes the globals (the document's destructor does this); the next call makes new ones.
void DestroyAppGlobals();

} // namespace zorvane
