// Every control of the twelve lesson pages reaches its own column and comes back from it, driven
// as a user drives it: a click on the box or button, arrow keys or a click on a list entry, typed
// text, then OK; and a value stored in the column shows in the control. The control table below
// is written from the pages' control tables, and its columns are checked against the lesson
// tables' column lists, so a control bound to the wrong column, or to none, cannot pass.
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "EditorTestSupport.h"
#include "LessonSheet.h"

namespace {

using Columns = std::map<std::string, std::string>;
// Stands for SQL NULL in a Columns map: ReadRow gives it for a NULL cell, and WriteColumns binds
// NULL when it meets it.
constexpr const char* kNull = "<null>";

// Decides how Act drives a control and what Expected says it shows.
enum class Kind { Check, Radio, List, Edit };

// One control of a page. The user's action on it (a click on the box or button, picking entry,
// typing value) stores value in column, and the also columns; a column holding value shows it.
// The column holds start before; given are the other columns the control needs to be enabled.
struct Control {
    // ControlsOf, OnPage and the coverage test all match on this string, so it must equal
    // LessonPage::Caption() and Page::caption exactly.
    std::string page; // the tab's caption
    Kind kind;
    // Passed to LessonPage::Item; the coverage test requires it to be unique within a page, not
    // across pages.
    int id;
    std::string column;
    // The text the column must hold after the action; for an Edit it is also the text typed.
    std::string value;
    std::string entry; // a list's entry, picked and shown
    // Written into the column before the baseline is taken; it must differ from value or the
    // action changes nothing, and OK with no action must leave it as is.
    std::string start;
    // Written after the baseline so the control is enabled; these columns are not counted as
    // changed by the action.
    Columns given;
    // Columns the same action also writes, with their values; they count as edited by the control
    // in the coverage test.
    Columns also;

    // Returns a modified copy, so calls chain, as in List(...).Given(...).Also(...).
    Control Given(Columns columns) const
    {
        Control control = *this;
        control.given = std::move(columns);
        return control;
    }
    Control Also(Columns columns) const
    {
        Control control = *this;
        control.also = std::move(columns);
        return control;
    }
};

// A box cleared at "0" that one click turns to "1".
Control Check(const std::string& page, int id, const std::string& column)
{
    return {page, Kind::Check, id, column, "1", "", "0", {}, {}};
}
// A radio button: its group's column holds value when it is the chosen button.
Control Radio(const std::string& page, int id, const std::string& column, const std::string& value,
              const std::string& start = "-1")
{
    // The default start "-1" is no button's value, so a click on any button of the group is a
    // change.
    return {page, Kind::Radio, id, column, value, "", start, {}, {}};
}
// Note the order: entry (what is picked) comes before value (what is stored), the reverse of the
// struct's fields.
Control List(const std::string& page, int id, const std::string& column, const std::string& entry,
             const std::string& value, const std::string& start = "-1")
{
    return {page, Kind::List, id, column, value, entry, start, {}, {}};
}
Control Edit(const std::string& page, int id, const std::string& column, const std::string& value = "")
{
    // Without a value, the text typed is "T" plus the id, e.g. "T1051" for control 1051, so each
    // control writes text no other one does.
    return {page, Kind::Edit, id, column, value.empty() ? "T" + std::to_string(id) : value, "", "", {}, {}};
}

// Pairs a tab caption with the SQL table its controls edit; it is also the test's parameter.
struct Page {
    const char* caption;
    const char* table;
};
// One parameterised test runs per entry; the captions must match the Control::page strings below.
const Page kPages[] = {
    {"Configuration", "Aircraft Config"}, {"Global Weather", "Weather Globals"}, {"Map Settings", "Maps"},
    {"Reposition", "Reposition"}, {"Symbol Display", "Symbol Display"}, {"Threat Control", "Threats"},
    {"Weather Area 1", "Weather Area 1"}, {"Weather Area 2", "Weather Area 2"}, {"Weather Area 3", "Weather Area 3"},
    {"Weather Area 4", "Weather Area 4"}, {"Recorded Files", "Recordings"}, {"Malfunctions", "Malfunctions"},
};

// ---- the lesson tables' columns --------------------------------------------------------------

std::vector<std::string> Numbered(int n, const std::vector<std::string>& names, const std::string& before,
                                  const std::string& after)
{
    // Numbered(2, {"Speed"}, "Threat ", " ") gives {"Threat 2 Speed"}.
    std::vector<std::string> columns;
    for (const std::string& name : names)
        columns.push_back(before + std::to_string(n) + after + name);
    return columns;
}

// Every column of a page's table but [Lesson ID] and [Base ID].
std::vector<std::string> TableColumns(const std::string& table)
{
    // A table not named here yields no columns, so every control of its page then fails the
    // coverage test as naming an unknown column.
    if (table == "Aircraft Config")
        return {"Master Light Level", "Master Light Level Activate", "External Power", "Wheel Chocks", "Number of Pilots",
                "Overspeed Mute", "Gear Warning Mute", "Left Fuel Quantity", "Right Fuel Quantity", "Chatter Rate",
                "Quickstart", "Display Propeller", "Rear Seat View"};
    if (table == "Weather Globals")
        return {"Surface Wind Altitude AGL", "Cruise Wind Altitude MSL", "Weather Mode", "Windshear Model",
                "Windshear Intensity", "Windshear Enable", "Microburst Model", "Microburst Intensity",
                "Microburst Position", "Microburst Enable", "Cruise Wind Direction", "Cruise Wind Speed - knots",
                "Turbulence Enable", "Turbulence Intensity", "Moon Azimuth", "Moon Elevation", "Moon Phase"};
    if (table == "Maps")
        return {"Approach Plot Scale", "Area Map Auto Center", "Area Map Auto Scale", "Area Map Center Airport ID",
                "Area Map Center On Aircraft", "Area Map Center On Airport", "Area Map Scale",
                "Area Map Spider Web Airport ID", "Area Map Spider Web Navaid ID", "Area Map Spider Web Type",
                "Plotara Init Data"};
    if (table == "Reposition")
        return {"Active Airport", "Active Runway", "Reposition Airspeed", "Reposition Altitude MSL", "Reposition Command",
                "Reposition Heading", "Reposition Latitude", "Reposition Longitude", "Reposition Navaid Distance",
                "Reposition Navaid ID", "Reposition Navaid Radial", "Formation Command"};
    // Every symbol column carries the "Symbol Display " prefix, matching the names built in
    // AllControls.
    if (table == "Symbol Display") {
        std::vector<std::string> columns;
        for (const char* name : {"ILS", "ILS Text", "VOR", "VOR Text", "NDB", "NDB Text", "Airports", "Airport Text",
                                 "Markers", "Waypoints", "Jet Routes", "Victor Routes", "Lead Aircraft", "Wing Aircraft",
                                 "LatLon Grid", "Mouse LatLon", "Weather Areas", "Decimal Degrees", "Obstacles Text",
                                 "Lines Text", "Lines", "Obstacles", "Practice Areas Text", "Practice Areas"})
            columns.push_back(std::string("Symbol Display ") + name);
        return columns;
    }
    if (table == "Threats") {
        std::vector<std::string> columns;
        // Two threats of ten columns each, then four ground-hazard columns: 24 in all.
        for (int n = 1; n <= 2; ++n) {
            for (const std::string& column :
                 Numbered(n, {"Aircraft Type", "Bearing", "Relative Altitude", "Distance", "Time", "Vertical Start Position",
                              "Speed", "Vertical Closure Rate", "Display on NACWS", "Enable"},
                          "Threat ", " "))
                columns.push_back(column);
        }
        for (const char* column : {"Ground Hazard Vehicle Type", "Ground Hazard Path", "Ground Hazard Enable", "Ground Hazard Pause"})
            columns.push_back(column);
        return columns;
    }
    // rfind(prefix, 0) == 0 tests for a prefix; substr(13) takes what follows "Weather Area ", so
    // table "Weather Area 3" gives columns such as "Cirrus 3".
    if (table.rfind("Weather Area ", 0) == 0) {
        std::vector<std::string> columns;
        for (const char* name :
             {"Use Weather Area", "Weather Area Radius", "Active Airport", "Active Runway", "Field Pressure Hg",
              "Field Temperature F", "RVR Feet", "Visibility sm", "Time of Day", "Upper Cloud Top", "Upper Cloud Bottom",
              "Upper Cloud Type", "Lower Cloud Top", "Lower Cloud Bottom", "Lower Cloud Type", "Cirrus", "Scud", "Fog Type",
              "Fog Top", "Surface Wind Direction", "Surface Wind Speed", "Wind Gust Speed", "Wind Gust Variation",
              "Precipitation Type", "Precipitation Intensity", "Lightning", "Hail", "Runway Condition Rating",
              "Runway Contamination", "Blowing Contaminant", "Runway Skidmarks", "Ice Quantity", "Ice Time",
              "Turbulence Intensity", "Turbulence Enable"})
            columns.push_back(std::string(name) + " " + table.substr(13));
        return columns;
    }
    // Ten demo files plus one formation lead file.
    if (table == "Recordings") {
        std::vector<std::string> columns;
        for (int n = 1; n <= 10; ++n)
            columns.push_back("Demo File " + std::to_string(n));
        columns.push_back("Formation Lead File 1");
        return columns;
    }
    if (table == "Malfunctions") {
        std::vector<std::string> columns;
        // Five malfunctions of ten columns each, 50 in all, although only the first three have
        // controls.
        for (int n = 1; n <= 5; ++n) {
            for (const std::string& column :
                 Numbered(n, {"Label", "Description", "Activation", "Preselect 1 Type", "Preselect 1 Operator",
                              "Preselect 1 Value", "Preselect Logical", "Preselect 2 Type", "Preselect 2 Operator",
                              "Preselect 2 Value"},
                          "Malfunction ", " "))
                columns.push_back(column);
        }
        return columns;
    }
    return {};
}

// The columns no control of the page edits.
std::set<std::string> ColumnsWithoutControl(const std::string& table)
{
    // Columns excluded from the coverage test: none may be edited by a control, and none needs
    // one.
    if (table.rfind("Weather Area ", 0) == 0) {
        // The area number, as in TableColumns: "Weather Area 2" gives "2".
        const std::string n = table.substr(13);
        return {"RVR Feet " + n, "Turbulence Intensity " + n};
    }
    if (table == "Malfunctions") {
        std::set<std::string> columns;
        for (const std::string& column : TableColumns(table)) {
            // Malfunctions 4 and 5 have no controls because AddMalfunctions builds only three.
            if (column.rfind("Malfunction 4 ", 0) == 0 || column.rfind("Malfunction 5 ", 0) == 0)
                columns.insert(column);
        }
        return columns;
    }
    return {};
}

// ---- the pages' controls ---------------------------------------------------------------------

void AddThreat(std::vector<Control>& controls, int n, int first)
{
    // Ten controls with ids first to first+9, in the order of the threat's columns; threat 1 at
    // 1197 takes 1197 to 1206 and threat 2 at 1207 takes 1207 to 1216, so the hazard controls
    // start at 1217.
    const std::string page = "Threat Control";
    const std::string threat = "Threat " + std::to_string(n) + " ";
    // Lists store a code, here "2", not the entry text; the test checks that picking the entry
    // writes exactly that code.
    controls.push_back(List(page, first, threat + "Aircraft Type", "Business Jet", "2"));
    controls.push_back(Edit(page, first + 1, threat + "Bearing"));
    controls.push_back(Edit(page, first + 2, threat + "Relative Altitude"));
    controls.push_back(Edit(page, first + 3, threat + "Distance"));
    controls.push_back(Edit(page, first + 4, threat + "Time"));
    controls.push_back(List(page, first + 5, threat + "Vertical Start Position", "Below", "2"));
    controls.push_back(Edit(page, first + 6, threat + "Speed"));
    controls.push_back(Edit(page, first + 7, threat + "Vertical Closure Rate"));
    controls.push_back(Check(page, first + 8, threat + "Display on NACWS"));
    controls.push_back(Check(page, first + 9, threat + "Enable"));
}

void AddWeatherAreas(std::vector<Control>& controls)
{
    // One row per field; ids[n-1] is the control's id on the page of area n.
    struct Field {
        Kind kind;
        const char* column; // before " N"
        const char* entry;
        const char* value;
        const char* start;
        int ids[4];
    };
    const Field fields[] = {
        {Kind::Check, "Use Weather Area", "", "", "", {1060, 1097, 1130, 1163}},
        {Kind::Edit, "Active Airport", "", "", "", {1061, 1099, 1131, 1164}},
        {Kind::Edit, "Active Runway", "", "", "", {1062, 1098, 1132, 1165}},
        {Kind::Edit, "Weather Area Radius", "", "", "", {1063, 1100, 1133, 1166}},
        {Kind::List, "Time of Day", "Dusk", "3", "0", {1064, 1101, 1134, 1167}}, // one above the position
        {Kind::Edit, "Visibility sm", "", "", "", {1065, 1102, 1135, 1168}},
        {Kind::Edit, "Field Temperature F", "", "", "", {1066, 1103, 1136, 1169}},
        {Kind::Edit, "Field Pressure Hg", "", "", "", {1067, 1104, 1137, 1170}},
        {Kind::Edit, "Turbulence Enable", "", "", "", {1078, 1105, 1138, 1171}}, // the "Turbulence" field
        {Kind::Edit, "Surface Wind Direction", "", "", "", {1079, 1106, 1139, 1172}},
        {Kind::Edit, "Surface Wind Speed", "", "", "", {1080, 1107, 1140, 1173}},
        {Kind::Edit, "Wind Gust Variation", "", "", "", {1081, 1108, 1141, 1174}},
        {Kind::Edit, "Wind Gust Speed", "", "", "", {1082, 1109, 1142, 1175}},
        {Kind::List, "Upper Cloud Type", "Stratus", "2", "-1", {1068, 1110, 1143, 1176}},
        {Kind::Edit, "Upper Cloud Top", "", "", "", {1069, 1111, 1144, 1177}},
        {Kind::Edit, "Upper Cloud Bottom", "", "", "", {1070, 1112, 1145, 1178}},
        {Kind::List, "Lower Cloud Type", "Stratus", "2", "-1", {1071, 1113, 1146, 1179}},
        {Kind::Edit, "Lower Cloud Top", "", "", "", {1072, 1114, 1147, 1180}},
        {Kind::Edit, "Lower Cloud Bottom", "", "", "", {1073, 1115, 1148, 1181}},
        {Kind::Check, "Cirrus", "", "", "", {1076, 1116, 1149, 1182}},
        {Kind::Check, "Scud", "", "", "", {1077, 1117, 1150, 1183}},
        {Kind::List, "Fog Type", "Patchy Fog", "2", "-1", {1074, 1118, 1151, 1184}},
        {Kind::Edit, "Fog Top", "", "", "", {1075, 1119, 1152, 1185}},
        {Kind::List, "Precipitation Type", "Snow", "2", "-1", {1083, 1120, 1153, 1186}},
        {Kind::List, "Precipitation Intensity", "Heavy", "3", "0", {1084, 1121, 1154, 1187}}, // one above
        {Kind::Check, "Lightning", "", "", "", {1085, 1122, 1155, 1188}},
        {Kind::Check, "Hail", "", "", "", {1087, 1123, 1156, 1189}},
        {Kind::Edit, "Runway Condition Rating", "", "", "", {1088, 1124, 1157, 1190}},
        {Kind::List, "Runway Contamination", "Standing Water", "2", "-1", {1086, 1125, 1158, 1191}},
        {Kind::Check, "Blowing Contaminant", "", "", "", {1089, 1126, 1159, 1192}},
        {Kind::Check, "Runway Skidmarks", "", "", "", {1090, 1127, 1160, 1193}},
        {Kind::List, "Ice Quantity", "Light", "2", "-1", {1091, 1128, 1161, 1194}},
        {Kind::List, "Ice Time", "5 Minutes", "2", "-1", {1092, 1129, 1162, 1195}},
    };
    // 33 fields on each of four pages give 132 controls; with the two columns in
    // ColumnsWithoutControl this covers all 35 columns of each area table.
    for (int area = 1; area <= 4; ++area) {
        const std::string page = "Weather Area " + std::to_string(area);
        for (const Field& field : fields) {
            const int id = field.ids[area - 1];
            // The parentheses make the right side a std::string; field.column + " " alone would
            // add two pointers and not compile.
            const std::string column = field.column + (" " + std::to_string(area));
            switch (field.kind) {
            case Kind::Check: controls.push_back(Check(page, id, column)); break;
            case Kind::Edit: controls.push_back(Edit(page, id, column)); break;
            case Kind::List: controls.push_back(List(page, id, column, field.entry, field.value, field.start)); break;
            // No weather field is a radio; the case keeps the switch complete over Kind.
            case Kind::Radio: break;
            }
        }
    }
}

void AddMalfunctions(std::vector<Control>& controls)
{
    // activation is indexed by button, and that index is the value the button stores.
    struct Ids {
        int activation[3]; // OFF, Armed via Pre-select, Active on Load
        int malfunction, firstType, firstOperator, firstValue, logical, secondType, secondOperator, secondValue;
    };
    const Ids malfunctions[] = {
        {{1249, 1251, 1252}, 1248, 1246, 1253, 1256, 1257, 1258, 1259, 1260},
        {{1254, 1255, 1261}, 1250, 1247, 1262, 1263, 1264, 1265, 1266, 1267},
        {{1281, 1282, 1283}, 1280, 1279, 1284, 1285, 1286, 1287, 1288, 1289},
    };
    const std::string page = "Malfunctions";
    // Only malfunctions 1 to 3; 4 and 5 are in ColumnsWithoutControl.
    for (int n = 1; n <= 3; ++n) {
        const Ids& ids = malfunctions[n - 1];
        const std::string prefix = "Malfunction " + std::to_string(n) + " ";
        for (int button = 0; button < 3; ++button)
            controls.push_back(Radio(page, ids.activation[button], prefix + "Activation", std::to_string(button)));
        // The list and the comparisons are enabled by the activation; the second comparison also by
        // the logical list.
        const Columns active = {{prefix + "Activation", "2"}};
        const Columns armed = {{prefix + "Activation", "1"}};
        const Columns both = {{prefix + "Activation", "1"}, {prefix + "Preselect Logical", "1"}};
        // Picking a label needs Activation at "2", and stores the code INST_PITOT in Label and the
        // entry's text in Description; the start ENG_FIRE differs, so the pick is a change.
        controls.push_back(List(page, ids.malfunction, prefix + "Label", "Pitot Tube Blocked", "INST_PITOT", "ENG_FIRE")
                               .Given(active)
                               .Also({{prefix + "Description", "Pitot Tube Blocked"}}));
        controls.push_back(List(page, ids.firstType, prefix + "Preselect 1 Type", "Time", "2").Given(armed));
        controls.push_back(List(page, ids.firstOperator, prefix + "Preselect 1 Operator", "=", "2").Given(armed));
        controls.push_back(Edit(page, ids.firstValue, prefix + "Preselect 1 Value").Given(armed));
        controls.push_back(List(page, ids.logical, prefix + "Preselect Logical", "OR", "2").Given(armed));
        controls.push_back(List(page, ids.secondType, prefix + "Preselect 2 Type", "Time", "2").Given(both));
        controls.push_back(List(page, ids.secondOperator, prefix + "Preselect 2 Operator", "=", "2").Given(both));
        controls.push_back(Edit(page, ids.secondValue, prefix + "Preselect 2 Value").Given(both));
    }
}

// Every control of every page; within a page, this order is the order in which the parameterised
// test drives them.
std::vector<Control> AllControls()
{
    std::vector<Control> controls;
    const std::string config = "Configuration";
    for (const Control& control : {
             // Number of Pilots starts at "0", a value neither of its buttons stores.
             Check(config, 1045, "External Power"), Check(config, 1046, "Wheel Chocks"),
             Radio(config, 1047, "Number of Pilots", "1", "0"), Radio(config, 1048, "Number of Pilots", "2", "0"),
             Radio(config, 1055, "Chatter Rate", "0"), Radio(config, 1056, "Chatter Rate", "1"),
             Radio(config, 1057, "Chatter Rate", "2"), Radio(config, 1058, "Chatter Rate", "3"),
             Check(config, 1049, "Overspeed Mute"), Check(config, 1050, "Gear Warning Mute"),
             Edit(config, 1051, "Left Fuel Quantity"), Edit(config, 1052, "Right Fuel Quantity"),
             Edit(config, 1053, "Master Light Level"), Check(config, 1054, "Master Light Level Activate"),
             Check(config, 1059, "Quickstart"), Check(config, 1301, "Display Propeller"),
             Check(config, 1302, "Rear Seat View")})
        controls.push_back(control);

    const std::string weather = "Global Weather";
    for (const Control& control : {
             Radio(weather, 1231, "Weather Mode", "0"), Radio(weather, 1232, "Weather Mode", "1"),
             Radio(weather, 1233, "Weather Mode", "2"), Edit(weather, 1240, "Surface Wind Altitude AGL"),
             Edit(weather, 1221, "Cruise Wind Altitude MSL"), Edit(weather, 1222, "Cruise Wind Direction"),
             Edit(weather, 1223, "Cruise Wind Speed - knots"),
             List(weather, 1224, "Windshear Model", "Crosswind Shear", "2"),
             List(weather, 1225, "Windshear Intensity", "Severe", "2"), Check(weather, 1226, "Windshear Enable"),
             List(weather, 1227, "Microburst Model", "Model 3 - Gust Front", "2"),
             List(weather, 1228, "Microburst Intensity", "Severe", "2"),
             List(weather, 1230, "Microburst Position", "Overhead Field", "2"), Check(weather, 1229, "Microburst Enable"),
             List(weather, 1307, "Turbulence Intensity", "Severe", "2"), Check(weather, 1308, "Turbulence Enable"),
             Edit(weather, 1304, "Moon Azimuth"), Edit(weather, 1305, "Moon Elevation"), Edit(weather, 1306, "Moon Phase")})
        controls.push_back(control);

    // Map centre: each button sets its own flag and clears the other two (all clear before).
    // Spider web: the buttons' codes are 0, 1, 3, 4, 5 ("2" selects none and is kept).
    const std::string maps = "Map Settings";
    for (const Control& control : {
             Edit(maps, 1003, "Approach Plot Scale"), Check(maps, 1005, "Area Map Auto Scale"),
             Edit(maps, 1004, "Area Map Scale"), Radio(maps, 1011, "Area Map Auto Center", "1", "0"),
             Radio(maps, 1012, "Area Map Center On Aircraft", "1", "0"),
             Radio(maps, 1013, "Area Map Center On Airport", "1", "0"), Edit(maps, 1006, "Area Map Center Airport ID"),
             Radio(maps, 1007, "Area Map Spider Web Type", "0", "2"), Radio(maps, 1008, "Area Map Spider Web Type", "1", "2"),
             Radio(maps, 1010, "Area Map Spider Web Type", "3", "2"), Radio(maps, 1015, "Area Map Spider Web Type", "4", "2"),
             Radio(maps, 1299, "Area Map Spider Web Type", "5", "2"),
             Edit(maps, 1009, "Area Map Spider Web Airport ID", "KXYZ"), // upper case, at most 4
             Edit(maps, 1300, "Area Map Spider Web Navaid ID", "ABC"),   // upper case, at most 3
             Edit(maps, 1303, "Plotara Init Data")})
        controls.push_back(control);

    // The reposition type enables the fields it uses: 20 latitude and longitude, 21 navaid, 22
    // formation, others the active airport and runway.
    const std::string reposition = "Reposition";
    const Columns latLon = {{"Reposition Command", "20"}};
    const Columns navaid = {{"Reposition Command", "21"}};
    // 5 is not 20, 21 or 22, so it enables the active airport and runway.
    const Columns airport = {{"Reposition Command", "5"}};
    for (const Control& control : {
             // Reposition Command has no given columns, so it must be enabled in the baseline row.
             List(reposition, 1033, "Reposition Command", "Takeoff Position", "2"),
             List(reposition, 1044, "Formation Command", "Fingertip Right", "2").Given({{"Reposition Command", "22"}}),
             Edit(reposition, 1039, "Active Airport").Given(airport), Edit(reposition, 1043, "Active Runway").Given(airport),
             Edit(reposition, 1037, "Reposition Latitude").Given(latLon),
             Edit(reposition, 1038, "Reposition Longitude").Given(latLon),
             Edit(reposition, 1040, "Reposition Navaid ID").Given(navaid),
             Edit(reposition, 1041, "Reposition Navaid Distance").Given(navaid),
             Edit(reposition, 1042, "Reposition Navaid Radial").Given(navaid),
             Edit(reposition, 1034, "Reposition Airspeed").Given(latLon),
             Edit(reposition, 1035, "Reposition Altitude MSL").Given(latLon),
             Edit(reposition, 1036, "Reposition Heading").Given(latLon)})
        controls.push_back(control);

    // Ids and names are paired explicitly, so the table need not follow id or column order (1032
    // precedes 1031 here).
    const std::pair<int, const char*> symbols[] = {
        {1016, "ILS"}, {1017, "ILS Text"}, {1018, "VOR"}, {1019, "VOR Text"}, {1020, "NDB"}, {1021, "NDB Text"},
        {1022, "Airports"}, {1023, "Airport Text"}, {1024, "Markers"}, {1025, "Waypoints"}, {1026, "Jet Routes"},
        {1027, "Victor Routes"}, {1028, "Lead Aircraft"}, {1029, "Wing Aircraft"}, {1030, "LatLon Grid"},
        {1032, "Weather Areas"}, {1031, "Mouse LatLon"}, {1290, "Decimal Degrees"}, {1291, "Obstacles"},
        {1292, "Obstacles Text"}, {1293, "Practice Areas"}, {1294, "Practice Areas Text"}, {1295, "Lines"},
        {1296, "Lines Text"},
    };
    for (const auto& [id, name] : symbols)
        controls.push_back(Check("Symbol Display", id, std::string("Symbol Display ") + name));

    AddThreat(controls, 1, 1197);
    AddThreat(controls, 2, 1207);
    const std::string threats = "Threat Control";
    controls.push_back(List(threats, 1217, "Ground Hazard Vehicle Type", "Tug", "2"));
    // The hazard-path file of the fixture lists Alpha (path 3), then Zulu (path 7).
    controls.push_back(List(threats, 1218, "Ground Hazard Path", "Alpha", "3", "7"));
    controls.push_back(Check(threats, 1219, "Ground Hazard Enable"));
    controls.push_back(Check(threats, 1220, "Ground Hazard Pause"));

    AddWeatherAreas(controls);

    // Demo file n has id 1240 + n, i.e. 1241 to 1250; the lead file is 1252, an id the
    // Malfunctions page also uses, which passes because ids need only be unique per page.
    for (int n = 1; n <= 10; ++n)
        controls.push_back(Edit("Recorded Files", 1240 + n, "Demo File " + std::to_string(n)));
    controls.push_back(Edit("Recorded Files", 1252, "Formation Lead File 1"));

    AddMalfunctions(controls);
    return controls;
}

// Rebuilds the whole table on each call and keeps the page's controls in their table order.
std::vector<Control> ControlsOf(const std::string& caption)
{
    std::vector<Control> controls;
    for (const Control& control : AllControls()) {
        if (control.page == caption)
            controls.push_back(control);
    }
    return controls;
}

// For each page: ids are unique, every column a control edits or needs exists, no column is both
// edited and without control, and every column is edited or without control.
TEST(BindingTableTest, EveryColumnOfThePagesTablesHasItsControls)
{
    const std::vector<Control> controls = AllControls();
    for (const Page& page : kPages) {
        const std::vector<std::string> columns = TableColumns(page.table);
        const std::set<std::string> known(columns.begin(), columns.end());
        const std::set<std::string> without = ColumnsWithoutControl(page.table);
        std::set<std::string> edited;
        std::set<int> ids;
        for (const Control& control : controls) {
            if (control.page != page.caption)
                continue;
            // insert().second is false when the id was already seen on this page.
            EXPECT_TRUE(ids.insert(control.id).second) << page.caption << ": control " << control.id << " twice";
            edited.insert(control.column);
            for (const auto& [column, value] : control.also)
                edited.insert(column);
            // given columns must exist but do not count as edited, so a control cannot cover a
            // column only by needing it.
            for (const auto& [column, value] : control.given)
                EXPECT_EQ(known.count(column), 1u) << page.table << " has no column " << column;
        }
        for (const std::string& column : edited) {
            EXPECT_EQ(known.count(column), 1u) << page.table << " has no column " << column;
            EXPECT_EQ(without.count(column), 0u) << column << " has no control";
        }
        // The sum is zero only when the column is neither edited nor listed as without control.
        for (const std::string& column : columns)
            EXPECT_NE(edited.count(column) + without.count(column), 0u) << page.caption << ": no control for " << column;
    }
}

// ---- driving the pages -----------------------------------------------------------------------

class BindingsTest : public testing::TestWithParam<Page> {
protected:
    void SetUp() override
    {
        testsupport::QtApp();
        // The hazard-path file, found in the Windows directory by its bare name.
        platform::SettingsKey(platform::SettingsHive::LocalMachine, "Software\\Veltraco\\Platform")
            .WriteString("WindowsDirectory", files.File(""));
        // The file gives Zulu the Value 7 and Alpha the Value 3, the codes control 1218 expects.
        platform::testing::WriteBytes(files.File("hazardpaths.ini"),
                                      "[HEADER]\nNumber of Paths=2\n[Path 1]\nValue=7\nAirport=KAAA\nName=Zulu\n"
                                      "[Path 2]\nValue=3\nAirport=KBBB\nName=Alpha\n");
    }

    // The lesson's row of the table, column by column.
    Columns ReadRow(const std::string& table) const
    {
        // Opens its own read-only connection on each call, so it sees what the sheet has
        // committed, and closes it before returning.
        sqlite3* db = nullptr;
        sqlite3_open_v2(files.SortieDb().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        // Table and column names contain spaces, so they are double-quoted; every test works on
        // the one row of lesson L1 at base KVLT.
        const std::string sql = "SELECT * FROM \"" + table + "\" WHERE \"Base ID\"='KVLT' AND \"Lesson ID\"='L1'";
        Columns row;
        // On a failed prepare or no matching row the map stays empty, and a later at() on it
        // throws.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const unsigned char* text = sqlite3_column_text(statement, i);
                // Keys are the result's column names; every cell is read as text, NULL as kNull.
                row[sqlite3_column_name(statement, i)] = text ? reinterpret_cast<const char*>(text) : kNull;
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return row;
    }
    void WriteColumns(const std::string& table, const Columns& columns) const
    {
        sqlite3* db = nullptr;
        // One UPDATE per column, with the value bound as a parameter so quotes in it need no
        // escaping.
        sqlite3_open(files.SortieDb().c_str(), &db);
        for (const auto& [column, value] : columns) {
            sqlite3_stmt* statement = nullptr;
            const std::string sql =
                "UPDATE \"" + table + "\" SET \"" + column + "\"=? WHERE \"Base ID\"='KVLT' AND \"Lesson ID\"='L1'";
            ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            // kNull binds SQL NULL; any other text is bound as text, which SQLITE_TRANSIENT has
            // SQLite copy.
            if (value == kNull)
                sqlite3_bind_null(statement, 1);
            else
                sqlite3_bind_text(statement, 1, value.c_str(), -1, SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
            // Exactly one row must change, so the lesson's row must exist once.
            EXPECT_EQ(sqlite3_changes(db), 1) << table;
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
    }

    // Runs the lesson's sheet, clicks the page's tab, acts on the page and clicks the button.
    void OnPage(const std::string& caption, const std::function<void(kettleby::LessonPage&)>& act, const char* button)
    {
        // The sheet's key is base KVLT and lesson L1, the same row that ReadRow and WriteColumns
        // touch.
        kettleby::CLessonSheet sheet({"Lesson: L1 at KVLT", "KVLT", "L1", kettleby::LessonCriteria("KVLT", "L1")});
        // Registered before Run, which shows the sheet modally; the callback then acts inside it.
        testsupport::OnNextModal([&](QWidget* window) {
            testsupport::ClickTab(window, caption);
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                kettleby::LessonPage& page = sheet.Page(i);
                // act runs only on the page with this caption that has a window; pages without one
                // are skipped.
                if (page.Caption() == caption && page.HasWindow() && act)
                    act(page);
            }
            testsupport::Press(window, button);
            // A sheet still shown after the button is a failure, and Cancel closes it so Run can
            // return.
            if (window->isVisible()) {
                ADD_FAILURE() << caption << ": the sheet stayed open after " << button;
                testsupport::Press(window, "Cancel");
            }
        });
        sheet.Run();
    }

    static void Act(kettleby::LessonPage& page, const Control& control)
    {
        // A null Item means the page has no such id; a disabled one means the given columns do not
        // enable it.
        QWidget* widget = page.Item(control.id);
        ASSERT_NE(widget, nullptr) << control.page << " has no control " << control.id;
        ASSERT_TRUE(widget->isEnabled()) << control.page << ": control " << control.id << " is disabled";
        switch (control.kind) {
        case Kind::Check:
        case Kind::Radio: {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            ASSERT_NE(button, nullptr) << control.id;
            // The click goes through mouse events at x 6, on the indicator rather than the label,
            // so the widget toggles as it does for a user.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); // on the box
            break;
        }
        case Kind::Edit: {
            auto* edit = qobject_cast<QLineEdit*>(widget);
            ASSERT_NE(edit, nullptr) << control.id;
            EXPECT_TRUE(testsupport::TypeOver(edit, control.value)) << control.page << ": control " << control.id;
            break;
        }
        // List controls are either always-shown lists or combo boxes; Pick handles both.
        case Kind::List: Pick(widget, control); break;
        }
    }
    static void Pick(QWidget* widget, const Control& control)
    {
        const QString entry = QString::fromStdString(control.entry);
        if (auto* list = qobject_cast<QListWidget*>(widget)) {
            // A list that is always shown: a click on the entry.
            const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << control.id << " lists " << control.entry << " once";
            EXPECT_TRUE(testsupport::ClickEntry(list, list->row(found.first()))) << control.id << ": " << control.entry;
            return;
        }
        auto* combo = qobject_cast<QComboBox*>(widget);
        ASSERT_NE(combo, nullptr) << control.id;
        // findText returns -1 when the entry is absent, which the assert below catches.
        const int target = combo->findText(entry, Qt::MatchExactly);
        ASSERT_GE(target, 0) << control.id << " does not list " << control.entry;
        ASSERT_TRUE(testsupport::ChooseComboEntry(combo, target)) << control.id;
        // Checks that the combo really moved to the entry, not just that the choose helper
        // reported success.
        ASSERT_EQ(combo->currentIndex(), target) << control.id;
    }
    // What the control shows, in the terms of the table: "checked", the entry, the text.
    static std::string Shown(kettleby::LessonPage& page, const Control& control)
    {
        QWidget* widget = page.Item(control.id);
        // qobject_cast returns null for a null widget or another type, so each branch is tried in
        // turn; anything else yields "<no control>".
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->isChecked() ? "checked" : "clear";
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            return edit->text().toStdString();
        if (auto* list = qobject_cast<QListWidget*>(widget)) {
            QListWidgetItem* current = list->currentItem();
            // An item that is current but not selected counts as no choice.
            return current && current->isSelected() ? current->text().toStdString() : "<none>";
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            return combo->currentIndex() < 0 ? "<none>" : combo->itemText(combo->currentIndex()).toStdString();
        return "<no control>";
    }
    // What Shown should return once the control's value is stored: a radio shows "checked" when
    // its own value is in the column.
    static std::string Expected(const Control& control)
    {
        switch (control.kind) {
        case Kind::Check:
        case Kind::Radio: return "checked";
        case Kind::List: return control.entry;
        case Kind::Edit: return control.value;
        }
        // Not reached for any Kind; it keeps every path returning.
        return {};
    }

    // Lists each column of after that is new or differs from before; columns only in before are
    // ignored. Before {A:"0", B:"x"} and after {A:"1", B:"x"} give {A:"1"}.
    static Columns Changed(const Columns& before, const Columns& after)
    {
        Columns changed;
        for (const auto& [column, value] : after) {
            const auto was = before.find(column);
            if (was == before.end() || was->second != value)
                changed[column] = value;
        }
        return changed;
    }

    // Each fixture gets its own sortie files; prompts.messages is checked empty at the end of the
    // test.
    testsupport::SortieFiles files;
    platform::ScriptedPromptSink prompts;
};

TEST_P(BindingsTest, EachControlStoresItsOwnColumnAndShowsIt)
{
    const Page& page = GetParam();
    // A caption that matches no control would otherwise pass with nothing driven.
    const std::vector<Control> controls = ControlsOf(page.caption);
    ASSERT_FALSE(controls.empty());

    // Every control in its state before; confirming that changes nothing more.
    Columns starts;
    // Radios of one group share a column; the last start written wins, and every group here gives
    // its buttons the same start.
    for (const Control& control : controls)
        starts[control.column] = control.start;
    WriteColumns(page.table, starts);
    // Confirming without acting must write back what it read; the check below requires each start
    // to survive.
    OnPage(page.caption, {}, "OK");
    const Columns baseline = ReadRow(page.table);
    for (const auto& [column, start] : starts)
        EXPECT_EQ(baseline.at(column), start) << column;

    for (const Control& control : controls) {
        SCOPED_TRACE(std::string(page.caption) + ": control " + std::to_string(control.id) + " and [" + control.column + "]");
        // The user's action stores the value in its column and changes no other column.
        WriteColumns(page.table, baseline);
        WriteColumns(page.table, control.given);
        const Columns before = ReadRow(page.table);
        OnPage(page.caption, [&](kettleby::LessonPage& shown) { Act(shown, control); }, "OK");
        // The action must change exactly the control's column and its also columns, no more and no
        // fewer.
        Columns stored = control.also;
        stored[control.column] = control.value;
        EXPECT_EQ(Changed(before, ReadRow(page.table)), stored);

        // The value stored in the column shows in the control.
        WriteColumns(page.table, baseline);
        WriteColumns(page.table, control.given);
        // Writing stored puts the value and the also columns back, and the page must then show
        // them.
        WriteColumns(page.table, stored);
        std::string shown;
        // Cancel, so reading the shown value writes nothing back.
        OnPage(page.caption, [&](kettleby::LessonPage& onPage) { shown = Shown(onPage, control); }, "Cancel");
        EXPECT_EQ(shown, Expected(control));
    }
    EXPECT_TRUE(prompts.messages.empty());
}

// Keeps only letters and digits, so "Weather Area 1" becomes "WeatherArea1", a name gtest accepts.
std::string PageName(const testing::TestParamInfo<Page>& info)
{
    std::string name;
    for (const char* c = info.param.caption; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    }
    return name;
}

// One test instance per kPages entry, named by PageName.
INSTANTIATE_TEST_SUITE_P(LessonPages, BindingsTest, testing::ValuesIn(kPages), PageName);

} // namespace
