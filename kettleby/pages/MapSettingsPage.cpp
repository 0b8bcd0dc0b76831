#include "LessonPages.h"
#include "PageLayout.h"

namespace kettleby {
namespace {

using namespace layout;

// The three flags of the map centre, in the order of its buttons.
const char* const kCenterColumns[] = {"Area Map Auto Center", "Area Map Center On Aircraft", "Area Map Center On Airport"};
// The codes of the spider-web buttons (there is no code 2).
const char* const kSpiderCodes[] = {"0", "1", "3", "4", "5"};
constexpr const char* kCenterAirport = "Area Map Center Airport ID";
constexpr const char* kSpiderAirport = "Area Map Spider Web Airport ID";
constexpr const char* kSpiderType = "Area Map Spider Web Type";
// An airport identifier of exactly four blanks means unset.
constexpr const char* kUnsetAirport = "    ";

// The controls the page exchanges by the rules above.
constexpr int kMapCenter = 1011;     // first of Auto, Aircraft, Airport
constexpr int kSpiderWebType = 1007; // first of Off, Aircraft, Airport, Active Airport, Navaid
constexpr int kCenterAirportEdit = 1006;
constexpr int kSpiderAirportEdit = 1009;

PageTable MapSettingsTable()
{
    const unsigned upper = platform::ui::kUpperCase;
    return {131, "Map Settings", 360, 265, {
        Group("Approach Plot Scale", 7, 7, 110, 30), {Edit(1003, 15, 19, 90), EditColumn("Approach Plot Scale")},
        Group("Area Map", 7, 42, 346, 125),
        Group("Scale", 15, 54, 100, 45),
        {Check(1005, "Auto", 23, 66, 60), CheckColumn("Area Map Auto Scale")},
        {Edit(1004, 23, 80, 80), EditColumn("Area Map Scale")},
        Group("Map Center", 123, 54, 110, 62),
        Radio(kMapCenter, "Auto", 131, 66, true, 45), Radio(1012, "Aircraft", 131, 80, false, 45),
        Radio(1013, "Airport", 131, 94, false, 45), Edit(kCenterAirportEdit, 180, 93, 45),
        Group("Spider Web Center", 241, 54, 106, 106),
        Radio(kSpiderWebType, "Off", 249, 66, true, 60), Radio(1008, "Aircraft", 249, 80, false, 45),
        Radio(1010, "Airport", 249, 94, false, 45), Edit(kSpiderAirportEdit, 296, 93, 45, upper),
        Radio(1015, "Active Airport", 249, 108, false, 70), Radio(1299, "Navaid", 249, 122, false, 45),
        {Edit(1300, 296, 121, 45, upper), EditColumn("Area Map Spider Web Navaid ID", 3)},
        Group("Plotara Initial Data", 7, 175, 346, 30), {Edit(1303, 15, 187, 330), EditColumn("Plotara Init Data", 255)},
    }};
}

} // namespace

CMapSettingsPage::CMapSettingsPage() : LessonPage(MapSettingsTable(), std::make_unique<CAreaMapRecordSet>()) {}

void CMapSettingsPage::DoDataExchange(platform::ui::DataExchange& dx)
{
    LessonPage::DoDataExchange(dx);
    dx.Radio(kMapCenter, m_nMapCenter);
    dx.Text(kCenterAirportEdit, m_strCenterAirport);
    dx.Radio(kSpiderWebType, m_nSpiderWebType);
    dx.Text(kSpiderAirportEdit, m_strSpiderAirport);
    dx.MaxChars(kSpiderAirportEdit, m_strSpiderAirport, 4);
}

void CMapSettingsPage::LoadColumns()
{
    m_nMapCenter = -1;
    for (int i = 2; i >= 0; --i) {
        if (Set().GetText(kCenterColumns[i]) == "1")
            m_nMapCenter = i; // the first flag set wins
    }
    // An unset centre airport shows the base; an unset spider-web airport the centre's.
    m_strCenterAirport = Set().GetText(kCenterAirport);
    if (m_strCenterAirport == kUnsetAirport)
        m_strCenterAirport = Set().GetText(kBaseId);
    m_strSpiderAirport = Set().GetText(kSpiderAirport);
    if (m_strSpiderAirport == kUnsetAirport)
        m_strSpiderAirport = m_strCenterAirport;
    m_nSpiderWebType = -1;
    const std::string type = Set().GetText(kSpiderType);
    for (int i = 0; i < 5; ++i) {
        if (type == kSpiderCodes[i])
            m_nSpiderWebType = i;
    }
}

void CMapSettingsPage::StoreColumns()
{
    // With no button chosen the flags and the type keep their values.
    if (m_nMapCenter >= 0 && m_nMapCenter < 3) {
        for (int i = 0; i < 3; ++i)
            Set().SetText(kCenterColumns[i], i == m_nMapCenter ? "1" : "0");
    }
    Set().SetText(kCenterAirport, m_strCenterAirport);
    Set().SetText(kSpiderAirport, m_strSpiderAirport);
    if (m_nSpiderWebType >= 0 && m_nSpiderWebType < 5)
        Set().SetText(kSpiderType, kSpiderCodes[m_nSpiderWebType]);
}

} // namespace kettleby
