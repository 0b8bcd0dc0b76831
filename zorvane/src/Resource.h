#pragma once
// Resource and command identifiers of the editor.

namespace zorvane {

// Menu, accelerators, tool bar and icon of the main frame; the document-template string.
constexpr int IDR_MAINFRAME = 128;
constexpr char kDocTemplateString[] = "Zorvane\n\nZorvane\n\n\nZorvane.Document\nZorvane Document";

// Commands.
constexpr int ID_VIEW_GAZETTA = 32784;
constexpr int ID_PROJECT_OPEN = 32783;
constexpr int ID_PROJECT_NEW = 32786;
constexpr int ID_PROJECT_SAVE = 32787;
constexpr int ID_PROJECT_SAVE_AS = 32788;
constexpr int ID_RADIO_DATABASE_OPEN = 32790;
constexpr int ID_AUDIT_CHART_SET = 32792;
constexpr int ID_REFRESH_IDENTS = 32793;

// Status-bar panes.
constexpr int ID_INDICATOR_RADIODB = 129;
constexpr int ID_INDICATOR_PIXEL = 59136;
constexpr int ID_INDICATOR_LATLON = 59137;

// Dialog bar (empty child template 142, control id 142).
constexpr int IDD_DIALOGBAR = 142;

// About dialog.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDC_ABOUT_VERSION = 1146;
constexpr int IDC_PLUGIN_LIST = 1056;
constexpr int IDC_ABOUT_PLUGIN = 1057;
constexpr int IDC_PLUGIN_LABEL = 1058;

// Templates of the modeless audit and refresh dialogs.
constexpr int IDD_AUDIT_CHARTS = 162;
constexpr int IDD_REFRESH_IDENTS = 161;

// Audit dialog controls: the start button, the status, the scroll bar, and per row (1..4) the
// Edit button, the area and chart names and the message.
constexpr int IDC_AUDIT_START = 1113;
constexpr int IDC_AUDIT_STATUS = 1118;
constexpr int IDC_AUDIT_SCROLL = 1117;
constexpr int IDC_AUDIT_EDIT[4] = {1055, 1056, 1057, 1058};
constexpr int IDC_AUDIT_AREA[4] = {1119, 1120, 1121, 1125};
constexpr int IDC_AUDIT_CHART[4] = {1122, 1123, 1124, 1126};
constexpr int IDC_AUDIT_MESSAGE[4] = {1112, 1114, 1115, 1116};

// Refresh dialog controls: the status text and the list of changed charts.
constexpr int IDC_REFRESH_STATUS = 1147;
constexpr int IDC_REFRESH_CHANGED = 1089;

} // namespace zorvane
