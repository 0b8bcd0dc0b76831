/*
 * Describes the Global Weather page: edits, checks, radio buttons and drop-down lists bound to
 * columns of the Weather Globals table, and passes it to LessonPage with a
 * CWeatherGlobalsRecordSet. The drop-down lists take their choices from lookup tables of the
 * sortie database; the constructor registers, for each lookup, a factory that makes its recordset
 * together with the IDs of the lists that lookup fills.
 */
#include "LessonPages.h"
#include "PageLayout.h"

namespace kettleby {
namespace {

using namespace layout;

// The lists the page fills.
constexpr int kWindshearModel = 1224;
// Each ID is used both in the layout and in an AddLookupList call in the constructor, so a change
// must be made in both places.
constexpr int kWindshearIntensity = 1225;
constexpr int kMicroburstModel = 1227;
constexpr int kMicroburstIntensity = 1228;
constexpr int kMicroburstPosition = 1230;
constexpr int kTurbulenceIntensity = 1307;

// Drop-downs are bound with LookupColumn rather than EditColumn. The three intensity lists
// (windshear, microburst, turbulence) are separate controls on separate columns but take their
// choices from one lookup table.
PageTable GlobalWeatherTable()
{
    return {140, "Global Weather", 360, 260, {
        Group("Weather Mode", 7, 7, 100, 55),
        {Radio(1231, "Automatic", 15, 19, true), RadioColumn("Weather Mode")},
        Radio(1232, "Manual", 15, 32), Radio(1233, "Off", 15, 45),
        Group("Surface Winds", 7, 67, 100, 30),
        Label("Altitude", 15, 79), {Edit(1240, 58, 79, 42), EditColumn("Surface Wind Altitude AGL")},
        Group("Cruise Winds", 7, 102, 100, 62),
        Label("Altitude", 15, 114), {Edit(1221, 58, 114, 42), EditColumn("Cruise Wind Altitude MSL")},
        Label("Direction", 15, 130), {Edit(1222, 58, 130, 42), EditColumn("Cruise Wind Direction")},
        Label("Speed", 15, 146), {Edit(1223, 58, 146, 42), EditColumn("Cruise Wind Speed - knots")},
        Group("Moon", 7, 169, 100, 62),
        Label("Azimuth", 15, 181), {Edit(1304, 58, 181, 42), EditColumn("Moon Azimuth")},
        Label("Elevation", 15, 197), {Edit(1305, 58, 197, 42), EditColumn("Moon Elevation")},
        Label("Phase", 15, 213), {Edit(1306, 58, 213, 42), EditColumn("Moon Phase")},
        Group("Windshear", 115, 7, 130, 62),
        Label("Model", 123, 19), {DropDown(kWindshearModel, 165, 19, 72), LookupColumn("Windshear Model")},
        Label("Intensity", 123, 35), {DropDown(kWindshearIntensity, 165, 35, 72), LookupColumn("Windshear Intensity")},
        {Check(1226, "Enable", 123, 53), CheckColumn("Windshear Enable")},
        Group("Microburst", 115, 74, 130, 78),
        Label("Model", 123, 86), {DropDown(kMicroburstModel, 165, 86, 72), LookupColumn("Microburst Model")},
        Label("Intensity", 123, 102), {DropDown(kMicroburstIntensity, 165, 102, 72), LookupColumn("Microburst Intensity")},
        Label("Position", 123, 118), {DropDown(kMicroburstPosition, 165, 118, 72), LookupColumn("Microburst Position")},
        {Check(1229, "Enable", 123, 136), CheckColumn("Microburst Enable")},
        Group("Turbulence", 115, 157, 130, 45),
        Label("Intensity", 123, 169), {DropDown(kTurbulenceIntensity, 165, 169, 72), LookupColumn("Turbulence Intensity")},
        {Check(1308, "Enable", 123, 186), CheckColumn("Turbulence Enable")},
    }};
}

} // namespace

CGlobalWeatherPage::CGlobalWeatherPage() : LessonPage(GlobalWeatherTable(), std::make_unique<CWeatherGlobalsRecordSet>())
{
    // A factory is passed rather than a recordset, so a lookup recordset exists only when the
    // lambda is called.
    AddLookupList([] { return std::make_unique<CMicroburstModelRecordSet>(); }, {kMicroburstModel});
    AddLookupList([] { return std::make_unique<CMicroburstPositionRecordSet>(); }, {kMicroburstPosition});
    // This one lookup, the microburst windshear intensity table, fills three lists: microburst,
    // windshear and turbulence intensity.
    AddLookupList([] { return std::make_unique<CMicroburstWindshearIntensityRecordSet>(); },
                  {kMicroburstIntensity, kWindshearIntensity, kTurbulenceIntensity});
    AddLookupList([] { return std::make_unique<CWindshearModelRecordSet>(); }, {kWindshearModel});
}

} // namespace kettleby
