/*
 * Describes the aircraft configuration page as a table of controls, each bound one paired with the
 * Aircraft Config column it shows, and passes that table and a new CAircraftConfigRecordSet to
 * LessonPage.
 */
#include "LessonPages.h"
#include "PageLayout.h"

namespace kettleby {
namespace {

using namespace layout;

PageTable ConfigurationTable()
{
    // Only entries that pair a control with a column are bound; bare Group and Label entries only
    // draw. In each radio group only the first button carries the column, and the remaining
    // buttons of the group are listed bare right after it.
    return {134, "Configuration", 360, 265, {
        Group("Ground Services", 7, 7, 110, 45),
        {Check(1045, "External Power", 15, 20), CheckColumn("External Power")},
        {Check(1046, "Wheel Chocks", 15, 34), CheckColumn("Wheel Chocks")},
        Group("Aircraft Loading", 7, 57, 110, 45),
        {Radio(1047, "1 Pilot", 15, 70, true), RadioColumn("Number of Pilots", 1)}, // "1" is the first button
        Radio(1048, "2 Pilots", 15, 84),
        Group("Radio Chatter", 7, 107, 110, 72),
        {Radio(1055, "Off", 15, 120, true), RadioColumn("Chatter Rate")},
        Radio(1056, "Low", 15, 134), Radio(1057, "Medium", 15, 148), Radio(1058, "High", 15, 162),
        Group("Aural Warning Inhibit", 125, 7, 110, 45),
        {Check(1049, "Overspeed Mute", 133, 20), CheckColumn("Overspeed Mute")},
        {Check(1050, "Gear Warn Mute", 133, 34), CheckColumn("Gear Warning Mute")},
        Group("Fuel Fill", 125, 57, 110, 45),
        Label("Left", 133, 69, 30), {Edit(1051, 165, 69, 60), EditColumn("Left Fuel Quantity")},
        Label("Right", 133, 85, 30), {Edit(1052, 165, 85, 60), EditColumn("Right Fuel Quantity")},
        Group("Master Lighting", 125, 107, 110, 45),
        Label("Level", 133, 119, 30), {Edit(1053, 165, 119, 60), EditColumn("Master Light Level")},
        {Check(1054, "Activate", 133, 136), CheckColumn("Master Light Level Activate")},
        Group("Visual Controls", 243, 7, 110, 45),
        {Check(1301, "Display Propeller", 251, 20), CheckColumn("Display Propeller")},
        {Check(1302, "Rear Seat View", 251, 34), CheckColumn("Rear Seat View")},
        {Check(1059, "Quick Start", 251, 62), CheckColumn("Quickstart")},
    }};
}

} // namespace

// Each page makes its own recordset, and with it its own connection to the sortie database.
CConfigurationPage::CConfigurationPage() : LessonPage(ConfigurationTable(), std::make_unique<CAircraftConfigRecordSet>()) {}

} // namespace kettleby
