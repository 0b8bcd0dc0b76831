#include "LessonPages.h"
#include "PageLayout.h"
#include "PageRules.h"

namespace kettleby {
namespace {

using namespace layout;

constexpr int kHazardPath = 1218;
constexpr const char* kHazardPathColumn = "Ground Hazard Path";

// One threat's controls from its first identifier (1197 for threat 1, 1207 for threat 2).
void AddThreat(platform::ui::DialogTemplate& page, int n, int first, int x)
{
    page.controls.push_back(Group("Threat #" + std::to_string(n), x, 5, 172, 198));
    page.controls.push_back(Label("Type", x + 8, 17, 30));
    page.controls.push_back(DropDown(first, x + 60, 17, 104));
    page.controls.push_back(Group("@ Closest point of approach", x + 6, 33, 160, 76));
    const char* const approach[] = {"Bearing", "Relative Altitude", "Distance", "Time"};
    for (int i = 0; i < 4; ++i) {
        page.controls.push_back(Label(approach[i], x + 12, 45 + 15 * i, 70));
        page.controls.push_back(Edit(first + 1 + i, x + 90, 45 + 15 * i, 60));
    }
    page.controls.push_back(Label("Start Position", x + 8, 115, 60));
    page.controls.push_back(DropDown(first + 5, x + 80, 115, 84));
    page.controls.push_back(Label("Speed", x + 8, 131, 60));
    page.controls.push_back(Edit(first + 6, x + 96, 131, 60));
    page.controls.push_back(Label("Vertical Closure Rate", x + 8, 147, 85));
    page.controls.push_back(Edit(first + 7, x + 96, 147, 60));
    page.controls.push_back(Check(first + 8, "Display on NACWS", x + 8, 167, 90));
    page.controls.push_back(Check(first + 9, "Enable", x + 8, 183, 60));
}

platform::ui::DialogTemplate ThreatControlTemplate()
{
    platform::ui::DialogTemplate page{139, "Threat Control", 360, 265, true, {}};
    AddThreat(page, 1, 1197, 7);
    AddThreat(page, 2, 1207, 181);
    for (const ControlSpec& row : {Group("Ground Hazards", 7, 208, 346, 52), Label("Type", 15, 220, 25),
                                   DropDown(1217, 45, 220, 100), Label("Hazard Path", 160, 220, 50),
                                   DropDown(kHazardPath, 215, 220, 130), Check(1219, "Enable", 15, 240, 50),
                                   Check(1220, "Pause", 75, 240, 50)})
        page.controls.push_back(row);
    return page;
}

} // namespace

CThreatControlPage::CThreatControlPage() : LessonPage(ThreatControlTemplate(), std::make_unique<CThreatsRecordSet>())
{
    AddLookupList([] { return std::make_unique<CThreatStartPositionRecordSet>(); }, {1202, 1212});
    AddLookupList([] { return std::make_unique<CThreatTypeRecordSet>(); }, {1197, 1207});
    AddFillStep([this] { FillHazardPaths(); });
    AddLookupList([] { return std::make_unique<CGroundHazardTypeRecordSet>(); }, {1217});

    for (int n = 1; n <= 2; ++n) {
        const int first = n == 1 ? 1197 : 1207;
        const std::string threat = "Threat " + std::to_string(n) + " ";
        BindLookup(first, threat + "Aircraft Type");
        BindEdit(first + 1, threat + "Bearing");
        BindEdit(first + 2, threat + "Relative Altitude");
        BindEdit(first + 3, threat + "Distance");
        BindEdit(first + 4, threat + "Time");
        BindLookup(first + 5, threat + "Vertical Start Position");
        BindEdit(first + 6, threat + "Speed");
        BindEdit(first + 7, threat + "Vertical Closure Rate");
        BindCheck(first + 8, threat + "Display on NACWS");
        BindCheck(first + 9, threat + "Enable");
    }
    BindLookup(1217, "Ground Hazard Vehicle Type");
    BindCheck(1219, "Ground Hazard Enable");
    BindCheck(1220, "Ground Hazard Pause");
}

void CThreatControlPage::FillHazardPaths()
{
    ResetContent(kHazardPath);
    for (const CHazardPathRecord& entry : ReadHazardPaths(HazardPathsFile())) {
        const int index = AddString(kHazardPath, entry.name);
        SetItemData(kHazardPath, index, entry.value);
    }
    SetCurSel(kHazardPath, -1); // chosen by the lesson's row
}

void CThreatControlPage::LoadColumns()
{
    // The item with the stored path number, else the first.
    const std::int32_t stored = rules::Unsigned32FromColumn(Set().GetText(kHazardPathColumn));
    int chosen = GetCount(kHazardPath) > 0 ? 0 : -1;
    for (int i = 0; i < GetCount(kHazardPath); ++i) {
        if (GetItemData(kHazardPath, i) == stored) {
            chosen = i;
            break;
        }
    }
    SetCurSel(kHazardPath, chosen);
}

void CThreatControlPage::StoreColumns()
{
    // An empty list (no hazard-path file, or none that could be read) offered no choice: the
    // stored path stays.
    if (GetCount(kHazardPath) == 0)
        return;
    // With nothing chosen the list answers -1, stored as the largest unsigned 32-bit number.
    Set().SetText(kHazardPathColumn, rules::Unsigned32ToColumn(GetItemData(kHazardPath, GetCurSel(kHazardPath))));
}

} // namespace kettleby
