/*
 * Builds the Reposition page and enables its edit fields by the chosen reposition type. The table
 * binds two lookup lists, the reposition and formation types, and ten edit fields. The constructor
 * fills both lists from their lookup tables and watches the type list. After each load the stored
 * type switches the fields the same way a new selection does, with kFieldGroups deciding which
 * fields a type number enables.
 */
#include "LessonPages.h"
#include "PageLayout.h"
#include "platform/Numbers.h"

namespace kettleby {
namespace {

using namespace layout;

constexpr int kRepositionType = 1033;
constexpr int kFormationType = 1044;
constexpr int kAirspeed = 1034;
constexpr int kAltitude = 1035;
constexpr int kHeading = 1036;
constexpr int kLatitude = 1037;
constexpr int kLongitude = 1038;
constexpr int kActiveAirport = 1039;
constexpr int kNavaid = 1040;
constexpr int kDistance = 1041;
constexpr int kRadial = 1042;
constexpr int kActiveRunway = 1043;

// The fields each reposition type uses (by the rows of [Reposition_Select]).
struct FieldGroup {
    std::vector<int> ids;
    bool (*usedBy)(int index);
};
// Type 20 enables airspeed, altitude, heading, latitude and longitude, and 21 the same first three
// with navaid, distance and radial. Type 22 enables only the formation type, 0 disables every
// field, and any other number enables the active airport and runway.
const FieldGroup kFieldGroups[] = {
    {{kAirspeed, kAltitude, kHeading}, [](int i) { return i == 20 || i == 21; }},
    {{kLatitude, kLongitude}, [](int i) { return i == 20; }},
    {{kNavaid, kDistance, kRadial}, [](int i) { return i == 21; }},
    {{kActiveAirport, kActiveRunway}, [](int i) { return i != 0 && (i < 20 || i > 22); }},
    {{kFormationType}, [](int i) { return i == 22; }},
};

// The edit fields from the top; a wider gap follows the last field of each kind of place.
struct Field {
    int id;
    const char* label;
    const char* column;
    bool lastOfPlace;
};
const Field kFields[] = {
    {kActiveAirport, "Active Airport", "Active Airport", false},
    {kActiveRunway, "Active Runway", "Active Runway", true},
    {kLatitude, "Latitude", "Reposition Latitude", false},
    {kLongitude, "Longitude", "Reposition Longitude", true},
    {kNavaid, "Navaid ID", "Reposition Navaid ID", false},
    {kDistance, "Distance", "Reposition Navaid Distance", false},
    {kRadial, "Radial", "Reposition Navaid Radial", true},
    {kAirspeed, "Airspeed", "Reposition Airspeed", false},
    {kAltitude, "Altitude", "Reposition Altitude MSL", false},
    {kHeading, "Heading", "Reposition Heading", false},
};

PageTable RepositionTable()
{
    PageTable page{133, "Reposition", 360, 265, {
        Label("Reposition Type", 7, 5, 120),
        {{kRepositionType, ControlKind::SimpleCombo, "", 7, 17, 125, 115}, LookupColumn("Reposition Command")},
        Label("Formation Type", 7, 137, 120),
        {{kFormationType, ControlKind::SimpleCombo, "", 7, 149, 125, 80}, LookupColumn("Formation Command")},
    }};
    // Fields start level with the type list, and with gaps of 16 and 24 Active Airport stands at
    // 17, Active Runway at 33 and Latitude at 57.
    int y = 17;
    for (const Field& field : kFields) {
        page.rows.push_back(Label(field.label, 150, y, 60));
        page.rows.push_back({Edit(field.id, 215, y, 80), EditColumn(field.column)});
        y += field.lastOfPlace ? 24 : 16;
    }
    return page;
}

} // namespace

CRepositionPage::CRepositionPage() : LessonPage(RepositionTable(), std::make_unique<CRepositionRecordSet>())
{
    AddLookupList([] { return std::make_unique<CRepositionSelectRecordSet>(); }, {kRepositionType});
    AddLookupList([] { return std::make_unique<CFormationSelectRecordSet>(); }, {kFormationType});
    OnSelChange(kRepositionType, [this] {
        const int index = GetCurSel(kRepositionType);
        // A selection of -1 (nothing chosen) leaves the fields as they are.
        if (index >= 0)
            UpdateRepositionControls(index);
    });
}

void CRepositionPage::UpdateRepositionControls(int index)
{
    for (const FieldGroup& group : kFieldGroups) {
        for (int id : group.ids)
            EnableItem(id, group.usedBy(index));
    }
}

void CRepositionPage::AfterLoad()
{
    // The list's offset is 0, so the stored number equals the position the selection handler
    // passes. With no row the fields take type 0 and all are disabled.
    UpdateRepositionControls(RowFound() ? platform::LeadingWholeInt(Set().GetText("Reposition Command")) : 0);
}

} // namespace kettleby
