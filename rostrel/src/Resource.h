#pragma once
// Resource and command identifiers of Rostrel.

namespace rostrel {

constexpr int IDD_ABOUTBOX = 100;
constexpr int IDS_ABOUTBOX = 101; // "&About Rostrel...": the context-menu item, when not empty
constexpr int IDD_ROSTREL_DIALOG = 102;
constexpr int IDR_MAINFRAME = 128; // the program icon

constexpr int IDC_LIST = 1000;
constexpr int IDC_GETSCHEDEVENTS = 1001;
constexpr int IDC_GETORGANIZATIONS = 1002;
constexpr int IDC_GETPRODSYL = 1003;
constexpr int IDC_SERVERABOUT = 1004;
constexpr int IDC_CLEARLIST = 1005;
constexpr int IDC_ISINSTRUCTOR = 1006;

// Command of the About item.
constexpr int IDM_ABOUTBOX = 0x10;

} // namespace rostrel
