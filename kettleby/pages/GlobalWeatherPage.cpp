#include "LessonPages.h"
#include "PageLayout.h"

namespace kettleby {
namespace {

using namespace layout;

platform::ui::DialogTemplate GlobalWeatherTemplate()
{
    return {140, "Global Weather", 360, 260, true, {
        Group("Weather Mode", 7, 7, 100, 55),
        Radio(1231, "Automatic", 15, 19, true), Radio(1232, "Manual", 15, 32), Radio(1233, "Off", 15, 45),
        Group("Surface Winds", 7, 67, 100, 30),
        Label("Altitude", 15, 79), Edit(1240, 58, 79, 42),
        Group("Cruise Winds", 7, 102, 100, 62),
        Label("Altitude", 15, 114), Edit(1221, 58, 114, 42), Label("Direction", 15, 130), Edit(1222, 58, 130, 42),
        Label("Speed", 15, 146), Edit(1223, 58, 146, 42),
        Group("Moon", 7, 169, 100, 62),
        Label("Azimuth", 15, 181), Edit(1304, 58, 181, 42), Label("Elevation", 15, 197), Edit(1305, 58, 197, 42),
        Label("Phase", 15, 213), Edit(1306, 58, 213, 42),
        Group("Windshear", 115, 7, 130, 62),
        Label("Model", 123, 19), DropDown(1224, 165, 19, 72), Label("Intensity", 123, 35), DropDown(1225, 165, 35, 72),
        Check(1226, "Enable", 123, 53),
        Group("Microburst", 115, 74, 130, 78),
        Label("Model", 123, 86), DropDown(1227, 165, 86, 72), Label("Intensity", 123, 102), DropDown(1228, 165, 102, 72),
        Label("Position", 123, 118), DropDown(1230, 165, 118, 72), Check(1229, "Enable", 123, 136),
        Group("Turbulence", 115, 157, 130, 45),
        Label("Intensity", 123, 169), DropDown(1307, 165, 169, 72), Check(1308, "Enable", 123, 186),
    }};
}

} // namespace

CGlobalWeatherPage::CGlobalWeatherPage() : LessonPage(GlobalWeatherTemplate(), std::make_unique<CWeatherGlobalsRecordSet>())
{
    AddLookupList([] { return std::make_unique<CMicroburstModelRecordSet>(); }, {1227});
    AddLookupList([] { return std::make_unique<CMicroburstPositionRecordSet>(); }, {1230});
    AddLookupList([] { return std::make_unique<CMicroburstWindshearIntensityRecordSet>(); }, {1228, 1225, 1307});
    AddLookupList([] { return std::make_unique<CWindshearModelRecordSet>(); }, {1224});

    BindRadio(1231, "Weather Mode");
    BindEdit(1240, "Surface Wind Altitude AGL");
    BindEdit(1221, "Cruise Wind Altitude MSL");
    BindEdit(1222, "Cruise Wind Direction");
    BindEdit(1223, "Cruise Wind Speed - knots");
    BindLookup(1224, "Windshear Model");
    BindLookup(1225, "Windshear Intensity");
    BindCheck(1226, "Windshear Enable");
    BindLookup(1227, "Microburst Model");
    BindLookup(1228, "Microburst Intensity");
    BindLookup(1230, "Microburst Position");
    BindCheck(1229, "Microburst Enable");
    BindLookup(1307, "Turbulence Intensity");
    BindCheck(1308, "Turbulence Enable");
    BindEdit(1304, "Moon Azimuth");
    BindEdit(1305, "Moon Elevation");
    BindEdit(1306, "Moon Phase");
}

} // namespace kettleby
