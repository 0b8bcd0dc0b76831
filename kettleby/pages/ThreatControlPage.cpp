/*
 * Builds the Threat Control page: two identical threat groups side by side and a ground-hazards
 * group, all bound to the threats recordset. Lookup lists fill the start position, aircraft type
 * and hazard type drop-downs. The hazard path list is filled from the hazard paths file instead.
 * Because it has no column binding, the page loads and stores its selection itself, matching items
 * by their path number.
 */
#include "LessonPages.h"
#include "PageLayout.h"
#include "PageRules.h"

namespace kettleby {
namespace {

using namespace layout;

// A threat's controls, in identifier order from its first: threat 1 from 1197, threat 2 from 1207.
enum ThreatControl { kType, kBearing, kRelativeAltitude, kDistance, kTime, kStartPosition, kSpeed, kClosureRate,
                     kDisplay, kEnable };
// Adds the control's enum position to the threat's first identifier, so threat 2's speed (6) is
// 1213 and threat 1 ends with enable at 1206.
int ThreatId(int n, ThreatControl control)
{
    return (n == 1 ? 1197 : 1207) + control;
}

constexpr int kHazardType = 1217;
constexpr int kHazardPath = 1218;
constexpr const char* kHazardPathColumn = "Ground Hazard Path";

// Appends one threat's group, shifted right by x. Every column name starts with "Threat N ", so
// threat 2's bearing binds Threat 2 Bearing.
void AddThreat(PageTable& page, int n, int x)
{
    const std::string threat = "Threat " + std::to_string(n) + " ";
    auto id = [n](ThreatControl control) { return ThreatId(n, control); };
    page.rows.insert(page.rows.end(), {
        Group("Threat #" + std::to_string(n), x, 5, 172, 198),
        Label("Type", x + 8, 17, 30), {DropDown(id(kType), x + 60, 17, 104), LookupColumn(threat + "Aircraft Type")},
        Group("@ Closest point of approach", x + 6, 33, 160, 76),
        Label("Bearing", x + 12, 45, 70), {Edit(id(kBearing), x + 90, 45, 60), EditColumn(threat + "Bearing")},
        Label("Relative Altitude", x + 12, 60, 70),
        {Edit(id(kRelativeAltitude), x + 90, 60, 60), EditColumn(threat + "Relative Altitude")},
        Label("Distance", x + 12, 75, 70), {Edit(id(kDistance), x + 90, 75, 60), EditColumn(threat + "Distance")},
        Label("Time", x + 12, 90, 70), {Edit(id(kTime), x + 90, 90, 60), EditColumn(threat + "Time")},
        Label("Start Position", x + 8, 115, 60),
        {DropDown(id(kStartPosition), x + 80, 115, 84), LookupColumn(threat + "Vertical Start Position")},
        Label("Speed", x + 8, 131, 60), {Edit(id(kSpeed), x + 96, 131, 60), EditColumn(threat + "Speed")},
        Label("Vertical Closure Rate", x + 8, 147, 85),
        {Edit(id(kClosureRate), x + 96, 147, 60), EditColumn(threat + "Vertical Closure Rate")},
        {Check(id(kDisplay), "Display on NACWS", x + 8, 167, 90), CheckColumn(threat + "Display on NACWS")},
        {Check(id(kEnable), "Enable", x + 8, 183, 60), CheckColumn(threat + "Enable")},
    });
}

PageTable ThreatControlTable()
{
    PageTable page{139, "Threat Control", 360, 265, {}};
    // Threat 1 stands at x 7 and threat 2 at 181, just past the first group's 172-unit width.
    AddThreat(page, 1, 7);
    AddThreat(page, 2, 181);
    page.rows.insert(page.rows.end(), {
        Group("Ground Hazards", 7, 208, 346, 52), Label("Type", 15, 220, 25),
        {DropDown(kHazardType, 45, 220, 100), LookupColumn("Ground Hazard Vehicle Type")},
        Label("Hazard Path", 160, 220, 50),
        DropDown(kHazardPath, 215, 220, 130), // its own rule: the chosen path's number
        {Check(1219, "Enable", 15, 240, 50), CheckColumn("Ground Hazard Enable")},
        {Check(1220, "Pause", 75, 240, 50), CheckColumn("Ground Hazard Pause")},
    });
    return page;
}

} // namespace

CThreatControlPage::CThreatControlPage() : LessonPage(ThreatControlTable(), std::make_unique<CThreatsRecordSet>())
{
    AddLookupList([] { return std::make_unique<CThreatStartPositionRecordSet>(); },
                  {ThreatId(1, kStartPosition), ThreatId(2, kStartPosition)});
    AddLookupList([] { return std::make_unique<CThreatTypeRecordSet>(); }, {ThreatId(1, kType), ThreatId(2, kType)});
    // The path list is filled by a step of its own, registered between the lookup lists, instead
    // of from a lookup table.
    AddFillStep([this] { FillHazardPaths(); });
    AddLookupList([] { return std::make_unique<CGroundHazardTypeRecordSet>(); }, {kHazardType});
}

void CThreatControlPage::FillHazardPaths()
{
    // Clearing first keeps a refill from repeating entries. Each item carries its path number as
    // item data, which LoadColumns compares and StoreColumns writes.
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
    // An empty list has no first item, so it is left with no selection (-1).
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
