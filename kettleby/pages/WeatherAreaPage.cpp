/*
 * Builds the four Weather Area pages from one field table. Each page's controls, labels, units and
 * column bindings come from kFields, its identifiers from that area's row of kAreaIds, and its
 * recordset from the area number. Column names are the field's column plus a space and the area
 * number. The constructor fills the eight lookup lists, finding each list's identifier by its
 * column name, and the four numbered page classes only fix the area.
 */
#include <stdexcept>

#include "LessonPages.h"
#include "PageLayout.h"

namespace kettleby {
namespace {

using namespace layout;

// Check, Edit and List bind by their plain rules, while ListFromOne is a lookup list whose stored
// number is one above its position.
enum class Kind { Check, Edit, List, ListFromOne };

// One control of a weather-area page: its column (before " N"), its label or text and unit, and
// where it stands (label at labelX, the control at x).
struct AreaField {
    Kind kind;
    const char* column;
    const char* text;
    const char* unit;
    // labelX is unused for check boxes, which carry their own text. cx is the control's width, and
    // a label's width comes from the gap between labelX and x.
    int labelX, x, y, cx;
};

// In the order of the identifier table below.
const AreaField kFields[] = {
    {Kind::Check, "Use Weather Area", "Use Weather Area", "", 0, 7, 5, 100},
    {Kind::Edit, "Active Airport", "Airport", "", 15, 58, 29, 50},
    {Kind::Edit, "Active Runway", "Runway", "", 15, 58, 45, 50},
    {Kind::Edit, "Weather Area Radius", "Radius", "", 15, 58, 61, 50},
    // Stored one above the list position.
    {Kind::ListFromOne, "Time of Day", "Time of Day", "", 9, 58, 84, 60},
    {Kind::Edit, "Visibility sm", "Visibility", "miles", 9, 58, 100, 38},
    {Kind::Edit, "Field Temperature F", "Temperature", "\xC2\xB0" "F", 9, 58, 116, 38},
    {Kind::Edit, "Field Pressure Hg", "Altimeter", "Hg", 9, 58, 132, 38},
    // The "Turbulence" field is the [Turbulence Enable] column; [Turbulence Intensity] has no control.
    {Kind::Edit, "Turbulence Enable", "Turbulence", "%", 9, 58, 148, 38},
    {Kind::Edit, "Surface Wind Direction", "Direction", "deg", 15, 58, 184, 38},
    {Kind::Edit, "Surface Wind Speed", "Speed", "kts", 15, 58, 198, 38},
    {Kind::Edit, "Wind Gust Variation", "Variance", "deg", 15, 58, 224, 38},
    {Kind::Edit, "Wind Gust Speed", "Speed", "kts", 15, 58, 238, 38},
    {Kind::List, "Upper Cloud Type", "Type", "", 133, 158, 24, 74},
    {Kind::Edit, "Upper Cloud Top", "Top", "ft MSL", 133, 158, 40, 40},
    {Kind::Edit, "Upper Cloud Bottom", "Bottom", "ft MSL", 133, 158, 54, 40},
    {Kind::List, "Lower Cloud Type", "Type", "", 133, 158, 82, 74},
    {Kind::Edit, "Lower Cloud Top", "Top", "ft MSL", 133, 158, 98, 40},
    {Kind::Edit, "Lower Cloud Bottom", "Bottom", "ft AGL", 133, 158, 112, 40},
    {Kind::Check, "Cirrus", "Cirrus", "", 0, 133, 134, 45},
    {Kind::Check, "Scud", "Scud", "", 0, 185, 134, 45},
    {Kind::List, "Fog Type", "Type", "", 133, 158, 170, 74},
    {Kind::Edit, "Fog Top", "Top", "ft AGL", 133, 158, 186, 40},
    {Kind::List, "Precipitation Type", "Type", "", 251, 292, 17, 56},
    {Kind::ListFromOne, "Precipitation Intensity", "Intensity", "", 251, 292, 33, 56},
    {Kind::Check, "Lightning", "Lightning", "", 0, 251, 50, 45},
    {Kind::Check, "Hail", "Hail", "", 0, 300, 50, 45},
    {Kind::Edit, "Runway Condition Rating", "Cond Rating", "", 251, 298, 84, 50},
    {Kind::List, "Runway Contamination", "Cond", "", 251, 292, 100, 56},
    {Kind::Check, "Blowing Contaminant", "Blowing Contamination", "", 0, 251, 118, 98},
    {Kind::Check, "Runway Skidmarks", "Wet Skidmarks", "", 0, 251, 132, 98},
    {Kind::List, "Ice Quantity", "Quantity", "", 251, 292, 170, 56},
    {Kind::List, "Ice Time", "Time", "", 251, 292, 186, 56},
};
// Each row of kAreaIds holds this many identifiers, paired by position with kFields, so adding or
// moving a field means editing all four rows.
constexpr size_t kFieldCount = std::size(kFields);

// The control identifiers of each area, in the order of kFields.
const int kAreaIds[4][kFieldCount] = {
    {1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1078, 1079, 1080, 1081, 1082, 1068, 1069, 1070, 1071,
     1072, 1073, 1076, 1077, 1074, 1075, 1083, 1084, 1085, 1087, 1088, 1086, 1089, 1090, 1091, 1092},
    {1097, 1099, 1098, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113,
     1114, 1115, 1116, 1117, 1118, 1119, 1120, 1121, 1122, 1123, 1124, 1125, 1126, 1127, 1128, 1129},
    {1130, 1131, 1132, 1133, 1134, 1135, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1143, 1144, 1145, 1146,
     1147, 1148, 1149, 1150, 1151, 1152, 1153, 1154, 1155, 1156, 1157, 1158, 1159, 1160, 1161, 1162},
    {1163, 1164, 1165, 1166, 1167, 1168, 1169, 1170, 1171, 1172, 1173, 1174, 1175, 1176, 1177, 1178, 1179,
     1180, 1181, 1182, 1183, 1184, 1185, 1186, 1187, 1188, 1189, 1190, 1191, 1192, 1193, 1194, 1195},
};

// Finds a field by its column name (without the area number) and returns that area's identifier at
// the same position. A name missing from kFields throws std::logic_error while the page is being
// built.
int Id(int area, const char* column)
{
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (std::string(kFields[i].column) == column)
            return kAreaIds[area - 1][i];
    }
    throw std::logic_error(std::string("no weather-area field ") + column);
}

// The column binding of a field on area N's table.
ColumnBinding ColumnOf(const AreaField& field, int area)
{
    // For area 3, Time of Day becomes Time of Day 3, read and written with offset 1, so a stored 1
    // selects the first item.
    const std::string column = field.column + (" " + std::to_string(area));
    switch (field.kind) {
    case Kind::Check: return CheckColumn(column);
    case Kind::Edit: return EditColumn(column);
    case Kind::List: return LookupColumn(column);
    case Kind::ListFromOne: return LookupColumn(column, 1);
    }
    throw std::logic_error("no weather-area field kind");
}

PageTable WeatherAreaTable(int area)
{
    const std::string number = std::to_string(area);
    // Page identifiers run from 135 to 138 for areas 1 to 4. The group boxes come first in the
    // template, ahead of the controls they frame.
    PageTable page{134 + area, "Weather Area " + number, 360, 265, {
        Group("Area Center", 7, 18, 113, 60),
        Group("Winds", 7, 166, 113, 94), Group("Surface", 11, 175, 105, 38), Group("Gusts", 11, 215, 105, 38),
        Group("Clouds", 125, 5, 115, 148), Group("Upper", 129, 14, 107, 55), Group("Lower", 129, 72, 107, 55),
        Group("Fog", 125, 158, 115, 45), Group("Precipitation", 245, 5, 108, 62), Group("Runway", 245, 72, 108, 80),
        Group("Structural Icing", 245, 158, 108, 45),
    }};
    for (size_t i = 0; i < kFieldCount; ++i) {
        const AreaField& field = kFields[i];
        const int id = kAreaIds[area - 1][i];
        switch (field.kind) {
        case Kind::Check:
            // Only the first field, Use Weather Area, gets the area number in its text, giving Use
            // Weather Area 2 on the second page.
            page.rows.push_back({Check(id, i == 0 ? field.text + (" " + number) : field.text, field.x, field.y, field.cx),
                                 ColumnOf(field, area)});
            break;
        case Kind::Edit:
            // The label fills the space to the left of the control less 2, so for Airport it is 58
            // - 15 - 2 = 41 wide.
            page.rows.push_back(Label(field.text, field.labelX, field.y, field.x - field.labelX - 2));
            page.rows.push_back({Edit(id, field.x, field.y, field.cx), ColumnOf(field, area)});
            break;
        case Kind::List:
        case Kind::ListFromOne:
            page.rows.push_back(Label(field.text, field.labelX, field.y, field.x - field.labelX - 2));
            page.rows.push_back({DropDown(id, field.x, field.y, field.cx), ColumnOf(field, area)});
            break;
        }
        // A unit label follows only fields with a non-empty unit and starts 3 to the right of the
        // control, so Visibility's miles label starts at 58 + 38 + 3 = 99.
        if (*field.unit)
            page.rows.push_back(Label(field.unit, field.x + field.cx + 3, field.y, 32));
    }
    return page;
}

// Each area has its own recordset type, and any other area number throws std::out_of_range.
std::unique_ptr<platform::dao::Recordset> AreaRecordset(int area)
{
    switch (area) {
    case 1: return std::make_unique<CWeatherArea1RecordSet>();
    case 2: return std::make_unique<CWeatherArea2RecordSet>();
    case 3: return std::make_unique<CWeatherArea3RecordSet>();
    case 4: return std::make_unique<CWeatherArea4RecordSet>();
    }
    throw std::out_of_range("weather areas are numbered 1 to 4");
}

} // namespace

// One cloud-type list feeds both the lower and upper cloud drop-downs, and each Id call throws if
// its name is missing from kFields.
CWeatherAreaPage::CWeatherAreaPage(int area) : LessonPage(WeatherAreaTable(area), AreaRecordset(area))
{
    // Every list is filled before the page's own table is opened, in this order.
    AddLookupList([] { return std::make_unique<CCloudTypeRecordSet>(); },
                  {Id(area, "Lower Cloud Type"), Id(area, "Upper Cloud Type")});
    AddLookupList([] { return std::make_unique<CFogTypeRecordSet>(); }, {Id(area, "Fog Type")});
    AddLookupList([] { return std::make_unique<CIcingQuantityRecordSet>(); }, {Id(area, "Ice Quantity")});
    AddLookupList([] { return std::make_unique<CIcingTimeRecordSet>(); }, {Id(area, "Ice Time")});
    AddLookupList([] { return std::make_unique<CPrecipitationIntensityRecordSet>(); },
                  {Id(area, "Precipitation Intensity")});
    AddLookupList([] { return std::make_unique<CPrecipitationTypeRecordSet>(); }, {Id(area, "Precipitation Type")});
    AddLookupList([] { return std::make_unique<CRunwayConditionRecordSet>(); }, {Id(area, "Runway Contamination")});
    // Time of Day is read with offset 1, so its list's first entry corresponds to a stored 1.
    AddLookupList([] { return std::make_unique<CTimeOfDayRecordSet>(); }, {Id(area, "Time of Day")});
}

// Each numbered page fixes its area, which picks the identifiers, column suffix, page identifier
// and recordset.
CWeatherArea1Page::CWeatherArea1Page() : CWeatherAreaPage(1) {}
CWeatherArea2Page::CWeatherArea2Page() : CWeatherAreaPage(2) {}
CWeatherArea3Page::CWeatherArea3Page() : CWeatherAreaPage(3) {}
CWeatherArea4Page::CWeatherArea4Page() : CWeatherAreaPage(4) {}

} // namespace kettleby
