#pragma once
// The editor's private window messages (all posted, never sent). Parameters are
// (area, chart) or (0, 0).
#include "platform/ui/Messages.h"

namespace zorvane {

constexpr unsigned WM_PROJECT_CLEARED = platform::ui::kUserMessage + 2; // document -> chart dialog
constexpr unsigned WM_PROJECT_OPENED = platform::ui::kUserMessage + 3;  // document -> chart dialog
constexpr unsigned WM_SELECT_CHART = platform::ui::kUserMessage + 4;    // lists, audit, refresh -> chart dialog
constexpr unsigned WM_CHART_SELECTED = platform::ui::kUserMessage + 5;  // chart dialog -> main window -> audit
constexpr unsigned WM_CHARTS_CHANGED = platform::ui::kUserMessage + 6;  // chart and list dialogs -> main window -> audit
constexpr unsigned WM_AUDIT_NEXT = platform::ui::kUserMessage + 7;      // audit dialog -> itself
constexpr unsigned WM_AUDIT_START = platform::ui::kUserMessage + 11;    // audit dialog -> itself
constexpr unsigned WM_REFRESH_NEXT = platform::ui::kUserMessage + 12;   // refresh dialog -> itself
constexpr unsigned WM_AUDIT_CLOSED = platform::ui::kUserMessage + 13;   // audit dialog -> main window

} // namespace zorvane
