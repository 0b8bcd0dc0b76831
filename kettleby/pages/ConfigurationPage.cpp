#include "LessonPages.h"
#include "PageLayout.h"

namespace kettleby {
namespace {

using namespace layout;

platform::ui::DialogTemplate ConfigurationTemplate()
{
    return {134, "Configuration", 360, 265, true, {
        Group("Ground Services", 7, 7, 110, 45),
        Check(1045, "External Power", 15, 20), Check(1046, "Wheel Chocks", 15, 34),
        Group("Aircraft Loading", 7, 57, 110, 45),
        Radio(1047, "1 Pilot", 15, 70, true), Radio(1048, "2 Pilots", 15, 84),
        Group("Radio Chatter", 7, 107, 110, 72),
        Radio(1055, "Off", 15, 120, true), Radio(1056, "Low", 15, 134), Radio(1057, "Medium", 15, 148),
        Radio(1058, "High", 15, 162),
        Group("Aural Warning Inhibit", 125, 7, 110, 45),
        Check(1049, "Overspeed Mute", 133, 20), Check(1050, "Gear Warn Mute", 133, 34),
        Group("Fuel Fill", 125, 57, 110, 45),
        Label("Left", 133, 69, 30), Edit(1051, 165, 69, 60), Label("Right", 133, 85, 30), Edit(1052, 165, 85, 60),
        Group("Master Lighting", 125, 107, 110, 45),
        Label("Level", 133, 119, 30), Edit(1053, 165, 119, 60), Check(1054, "Activate", 133, 136),
        Group("Visual Controls", 243, 7, 110, 45),
        Check(1301, "Display Propeller", 251, 20), Check(1302, "Rear Seat View", 251, 34),
        Check(1059, "Quick Start", 251, 62),
    }};
}

} // namespace

CConfigurationPage::CConfigurationPage() : LessonPage(ConfigurationTemplate(), std::make_unique<CAircraftConfigRecordSet>())
{
    BindCheck(1045, "External Power");
    BindCheck(1046, "Wheel Chocks");
    BindRadio(1047, "Number of Pilots", 1); // "1" is the first button
    BindRadio(1055, "Chatter Rate");
    BindCheck(1049, "Overspeed Mute");
    BindCheck(1050, "Gear Warning Mute");
    BindEdit(1051, "Left Fuel Quantity");
    BindEdit(1052, "Right Fuel Quantity");
    BindEdit(1053, "Master Light Level");
    BindCheck(1054, "Master Light Level Activate");
    BindCheck(1059, "Quickstart");
    BindCheck(1301, "Display Propeller");
    BindCheck(1302, "Rear Seat View");
}

} // namespace kettleby
