#pragma once
// Resource identifiers of the sortie editor.

namespace kettleby {

constexpr int IDR_MAINFRAME = 128; // menu, icon, document strings
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDC_ABOUT_BUILD = 1297;
constexpr int IDC_ABOUT_DBVERSION = 1298;

constexpr int IDD_KETTLEBY_FORM = 101;
constexpr int IDC_DEFAULT_BUTTON = 1000;
constexpr int IDC_BASE_LIST = 1001;
constexpr int IDC_LESSON_LIST = 1002;
constexpr int IDC_ADD_EDIT = 1014;
constexpr int IDC_DELETE_BASE = 1234;
constexpr int IDC_DELETE_LESSON = 1235;
constexpr int IDC_BASE_NAME = 1236;
constexpr int IDC_LESSON_DESCRIPTION_TEXT = 1237;

constexpr int IDD_ADD_BASE = 141;
constexpr int IDC_BASE_IDENT = 1232;
constexpr int IDC_BASE_DESCRIPTION = 1233;
constexpr int IDD_ADD_LESSON = 142;
constexpr int IDC_LESSON_TITLE = 1238;
constexpr int IDC_LESSON_DESCRIPTION = 1239;

constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_NUM = 59138;
constexpr int ID_INDICATOR_SCRL = 59139;

// The title the single-instance check and the About box use.
inline constexpr const char* kAppTitle = "Sortie Editor";

} // namespace kettleby
