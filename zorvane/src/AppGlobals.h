#pragma once
// Process-wide objects of the editor that every part reaches (EditorSingletons.h holds them).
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

} // namespace zorvane
