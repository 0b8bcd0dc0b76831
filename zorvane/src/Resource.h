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

// Chart dialog (child template 147) in the dialog bar.
constexpr int IDD_CHART_DIALOG = 147;
constexpr int IDC_AREA_COMBO = 1028;
constexpr int IDC_ADD_AREA = 1030;
constexpr int IDC_EDIT_AREAS = 1032;
constexpr int IDC_CHART_COMBO = 1142;
constexpr int IDC_ADD_CHART = 1039;
constexpr int IDC_EDIT_CHARTS = 1041;
constexpr int IDC_CHART_FILE = 1037;
constexpr int IDC_CHART_FILE_LABEL = 1051;
constexpr int IDC_BROWSE_CHART_FILE = 1052;
constexpr int IDC_METHOD_NONE = 1131;
constexpr int IDC_METHOD_TWO_POINTS = 1133;
constexpr int IDC_METHOD_SCALE_LINE = 1134;
constexpr int IDC_METHOD_CIRCLE = 1135;
constexpr int IDC_METHOD_EMBEDDED = 1136;
constexpr int IDC_UNDO_CHART = 1085;
constexpr int IDC_PAGE_TABS = 1137;

// Georeference pages: templates and the arrow buttons they share.
constexpr int IDD_PAGE_CIRCLE = 145;
constexpr int IDD_PAGE_TWO_POINTS = 146;
constexpr int IDD_PAGE_SCALE_LINE = 148;
constexpr int IDD_PAGE_BOUNDARIES = 149;
constexpr int IDC_ARROW_UP = 1055;
constexpr int IDC_ARROW_DOWN = 1056;
constexpr int IDC_ARROW_LEFT = 1057;
constexpr int IDC_ARROW_RIGHT = 1058;

// Map-boundaries page: per corner (rows NW, NE, SE, SW) a radio button, X, Y, latitude and
// longitude.
constexpr int IDC_CORNER_NW = 1073;
constexpr int IDC_CORNER_NE = 1074;
constexpr int IDC_CORNER_SE = 1075;
constexpr int IDC_CORNER_SW = 1076;
constexpr int IDC_NW_X = 1082, IDC_NE_X = 1090, IDC_SE_X = 1092, IDC_SW_X = 1094;
constexpr int IDC_NW_Y = 1096, IDC_NE_Y = 1098, IDC_SE_Y = 1100, IDC_SW_Y = 1102;
constexpr int IDC_NW_LAT = 1103, IDC_NE_LAT = 1104, IDC_SE_LAT = 1105, IDC_SW_LAT = 1106;
constexpr int IDC_NW_LON = 1107, IDC_NE_LON = 1108, IDC_SE_LON = 1109, IDC_SW_LON = 1110;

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
