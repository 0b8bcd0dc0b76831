#include "LessonPages.h"
#include "PageLayout.h"
#include "platform/Numbers.h"

namespace kettleby {
namespace {

using namespace layout;

constexpr int kRepositionType = 1033;
constexpr int kFormationType = 1044;

// The fields each reposition type uses (by the rows of [Reposition_Select]).
struct FieldGroup {
    std::vector<int> ids;
    bool (*usedBy)(int index);
};
const FieldGroup kFieldGroups[] = {
    {{1034, 1035, 1036}, [](int i) { return i == 20 || i == 21; }}, // airspeed, altitude, heading
    {{1037, 1038}, [](int i) { return i == 20; }},                   // latitude, longitude
    {{1040, 1041, 1042}, [](int i) { return i == 21; }},             // navaid, distance, radial
    {{1039, 1043}, [](int i) { return i != 0 && (i < 20 || i > 22); }}, // active airport, runway
    {{kFormationType}, [](int i) { return i == 22; }},
};

platform::ui::DialogTemplate RepositionTemplate()
{
    platform::ui::DialogTemplate page{133, "Reposition", 360, 265, true, {
        Label("Reposition Type", 7, 5, 120), {kRepositionType, ControlKind::SimpleCombo, "", 7, 17, 125, 115},
        Label("Formation Type", 7, 137, 120), {kFormationType, ControlKind::SimpleCombo, "", 7, 149, 125, 80},
    }};
    const std::pair<int, const char*> fields[] = {
        {1039, "Active Airport"}, {1043, "Active Runway"}, {1037, "Latitude"}, {1038, "Longitude"},
        {1040, "Navaid ID"}, {1041, "Distance"}, {1042, "Radial"}, {1034, "Airspeed"}, {1035, "Altitude"},
        {1036, "Heading"},
    };
    int y = 17;
    for (const auto& [id, label] : fields) {
        page.controls.push_back(Label(label, 150, y, 60));
        page.controls.push_back(Edit(id, 215, y, 80));
        y += (id == 1043 || id == 1038 || id == 1042) ? 24 : 16; // a gap after each kind of place
    }
    return page;
}

} // namespace

CRepositionPage::CRepositionPage() : LessonPage(RepositionTemplate(), std::make_unique<CRepositionRecordSet>())
{
    AddLookupList([] { return std::make_unique<CRepositionSelectRecordSet>(); }, {kRepositionType});
    AddLookupList([] { return std::make_unique<CFormationSelectRecordSet>(); }, {kFormationType});
    BindLookup(kRepositionType, "Reposition Command");
    BindLookup(kFormationType, "Formation Command");
    BindEdit(1039, "Active Airport");
    BindEdit(1043, "Active Runway");
    BindEdit(1037, "Reposition Latitude");
    BindEdit(1038, "Reposition Longitude");
    BindEdit(1040, "Reposition Navaid ID");
    BindEdit(1041, "Reposition Navaid Distance");
    BindEdit(1042, "Reposition Navaid Radial");
    BindEdit(1034, "Reposition Airspeed");
    BindEdit(1035, "Reposition Altitude MSL");
    BindEdit(1036, "Reposition Heading");
    OnSelChange(kRepositionType, [this] {
        const int index = GetCurSel(kRepositionType);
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
    UpdateRepositionControls(RowFound() ? platform::LeadingWholeInt(Set().GetText("Reposition Command")) : 0);
}

} // namespace kettleby
