#pragma once
// Control ids and templates of the georeference pages (two points, circle, scale line).
namespace zorvane::geopage {

enum : int {
    IDD_TWO_POINT = 146,
    IDD_CIRCLE = 145,
    IDD_SCALE_LINE = 148,

    IDC_ARROW_UP = 1055,
    IDC_ARROW_DOWN = 1056,
    IDC_ARROW_LEFT = 1057,
    IDC_ARROW_RIGHT = 1058,

    IDC_POINT1_X = 1061,
    IDC_POINT1_Y = 1062,
    IDC_POINT2_X = 1063,
    IDC_POINT2_Y = 1064,
    IDC_POINT3_X = 1065,
    IDC_POINT3_Y = 1066,
    IDC_RADIO_POINT1 = 1069,
    IDC_RADIO_POINT2 = 1070,
    IDC_RADIO_POINT3 = 1071,
    IDC_RADIO_GEOREF = 1072,

    // Two points.
    IDC_POINT1_IDENT = 1077,
    IDC_POINT1_LAT = 1071,
    IDC_POINT1_LON = 1081,
    IDC_POINT2_IDENT = 1079,
    IDC_POINT2_LAT = 1067,
    IDC_POINT2_LON = 1068,
    IDC_ROTATION_STATIC = 1148,

    // Circle and scale line.
    IDC_DISTANCE = 1067,
    IDC_CIRCLE_UNITS = 1068,
    IDC_SCALE_UNITS = 1099,
    IDC_GEOREF_X = 1078,
    IDC_GEOREF_Y = 1080,
    IDC_CIRCLE_IDENT = 1088,
    IDC_SCALE_IDENT = 1097,
    IDC_GEOREF_LAT = 1084,
    IDC_GEOREF_LON = 1087,
    IDC_ROTATION = 1091,
    IDC_ROTATION_SPIN = 1093,
};

// The recalculation timer of every point page.
inline constexpr int kRecalcTimer = 103;

} // namespace zorvane::geopage
