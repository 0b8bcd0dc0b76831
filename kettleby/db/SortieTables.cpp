/*
 * Builds the TableDef of each table the editor binds, giving the table name and its columns in
 * exchange order with their field types. Each public accessor keeps its definition in a
 * function-local static made on its first call, so repeated calls return the same object and
 * callers may keep the reference. Repeated column groups (two threats, ten demo files, five
 * malfunctions, four weather areas) come from name templates in small builders, and the lookup
 * tables share one two-column shape. SortieDatabaseTables gathers the 35 sortie database
 * definitions; the malfunction description table is left out of that list.
 */
#include "SortieTables.h"

#include <stdexcept>

namespace kettleby::tables {
namespace {

using platform::dao::FieldInfo;
using platform::dao::FieldType;

// Every column made here is Text, in the order the names are given; Texts({"Lesson ID", "Base
// ID"}) gives two Text fields with Lesson ID first.
std::vector<FieldInfo> Texts(std::initializer_list<std::string> names)
{
    std::vector<FieldInfo> fields;
    for (const std::string& name : names)
        fields.push_back({name, FieldType::Text});
    return fields;
}

// Adds Text columns after those already present, so the order of Append calls in a builder fixes
// the exchange order.
void Append(std::vector<FieldInfo>& fields, std::initializer_list<std::string> names)
{
    for (const std::string& name : names)
        fields.push_back({name, FieldType::Text});
}

// A lookup table has exactly two columns: Ordinal, which is Long unless the caller passes another
// type (CloudType passes Text), then the named text column.
TableDef Lookup(std::string table, std::string textColumn, FieldType ordinal = FieldType::Long)
{
    return {std::move(table), {{"Ordinal", ordinal}, {std::move(textColumn), FieldType::Text}}};
}

// For threat n the ten columns are named "Threat n " plus the field, e.g. "Threat 2 Speed"; with
// the two keys and four ground hazard columns that makes 2 + 20 + 4 = 26 columns.
TableDef MakeThreats()
{
    TableDef table{"Threats", Texts({"Lesson ID", "Base ID"})};
    for (int n = 1; n <= 2; ++n) {
        const std::string t = "Threat " + std::to_string(n) + " ";
        Append(table.fields, {t + "Aircraft Type", t + "Bearing", t + "Relative Altitude", t + "Distance", t + "Time",
                              t + "Vertical Start Position", t + "Speed", t + "Vertical Closure Rate",
                              t + "Display on NACWS", t + "Enable"});
    }
    // The ground hazard columns come once per row, after both threat groups.
    Append(table.fields, {"Ground Hazard Vehicle Type", "Ground Hazard Path", "Ground Hazard Enable", "Ground Hazard Pause"});
    return table;
}

// No range check here; WeatherArea does it. The suffix is a space and the area number, so area 3
// names the table "Weather Area 3" and gives columns such as "Fog Top 3": 35 suffixed columns
// after the two keys, 37 in all.
TableDef MakeWeatherArea(int area)
{
    const std::string n = " " + std::to_string(area);
    // The key columns keep their plain names, without the area suffix, so BaseCriteria and
    // LessonCriteria work the same on all four area tables.
    TableDef table{"Weather Area" + n, Texts({"Lesson ID", "Base ID"})};
    for (const char* name :
         {"Use Weather Area", "Weather Area Radius", "Active Airport", "Active Runway", "Field Pressure Hg",
          "Field Temperature F", "RVR Feet", "Visibility sm", "Time of Day", "Upper Cloud Top", "Upper Cloud Bottom",
          "Upper Cloud Type", "Lower Cloud Top", "Lower Cloud Bottom", "Lower Cloud Type", "Cirrus", "Scud", "Fog Type",
          "Fog Top", "Surface Wind Direction", "Surface Wind Speed", "Wind Gust Speed", "Wind Gust Variation",
          "Precipitation Type", "Precipitation Intensity", "Lightning", "Hail", "Runway Condition Rating",
          "Runway Contamination", "Blowing Contaminant", "Runway Skidmarks", "Ice Quantity", "Ice Time",
          "Turbulence Intensity", "Turbulence Enable"})
        table.fields.push_back({name + n, FieldType::Text});
    return table;
}

// Ten columns "Demo File 1" to "Demo File 10", then "Formation Lead File 1", after the keys: 13
// columns.
TableDef MakeRecordings()
{
    TableDef table{"Recordings", Texts({"Lesson ID", "Base ID"})};
    for (int n = 1; n <= 10; ++n)
        Append(table.fields, {"Demo File " + std::to_string(n)});
    Append(table.fields, {"Formation Lead File 1"});
    return table;
}

// Five groups of ten columns named "Malfunction n " plus the field, e.g. "Malfunction 5 Preselect
// 2 Value"; with the keys that makes 52 columns.
TableDef MakeMalfunctions()
{
    TableDef table{"Malfunctions", Texts({"Lesson ID", "Base ID"})};
    for (int n = 1; n <= 5; ++n) {
        const std::string m = "Malfunction " + std::to_string(n) + " ";
        Append(table.fields, {m + "Label", m + "Description", m + "Activation", m + "Preselect 1 Type",
                              m + "Preselect 1 Operator", m + "Preselect 1 Value", m + "Preselect Logical",
                              m + "Preselect 2 Type", m + "Preselect 2 Operator", m + "Preselect 2 Value"});
    }
    return table;
}

// The types here are mixed: Long for MalfDescID, Short for the numeric codes and positions, Text
// for the rest. CMalfDescRecord keeps four of these texts: mfEffects, mfCause, mfTitle and
// mfLabel.
TableDef MakeMalfDesc()
{
    const FieldType L = FieldType::Long, S = FieldType::Short, T = FieldType::Text;
    return {"tblMalfDesc",
            {{"MalfDescID", L}, {"mfPgTitle", T}, {"mfTitle", T}, {"mfPopTitle", T}, {"mfFPTitle0", T},
             {"mfFPTitle1", T}, {"mfFPTitle2", T}, {"mfType", S}, {"mfLabel", T}, {"mfElmt", S}, {"mfVLabel", T},
             {"mfVElmt", S}, {"mfVDataType", S}, {"mfVMax0", T}, {"mfVMax1", T}, {"mfVMin0", T}, {"mfVMin1", T},
             {"mfVDefault0", T}, {"mfVDefault1", T}, {"mfVUnits0", T}, {"mfVUnits1", T}, {"MalfDescPageNumber", T},
             {"mfCause", T}, {"mfEffects", T}, {"mfPagePosn0", S}, {"mfPagePosn1", S}, {"mfPopPosn", S},
             {"mfATA", T}}};
}

} // namespace

// Each use defines an accessor whose table lives in a function-local static, initialized once on
// first call (thread-safe in C++11 and later) and kept until program exit. The argument list is
// variadic, so a braced initializer holding commas passes through as one argument.
#define KETTLEBY_TABLE(Function, ...)                                                                              \
    const TableDef& Function()                                                                                     \
    {                                                                                                              \
        static const TableDef table = __VA_ARGS__;                                                                 \
        return table;                                                                                              \
    }

// Column order varies from table to table (here Base ID comes before Lesson ID), and every listed
// column is Text. Among the lookups, only CloudType has a Text Ordinal, and only the three
// malfunction preselect lookups name their text column something other than "Text".
KETTLEBY_TABLE(SortieTable, {"Sortie Table", Texts({"Base ID", "Lesson ID", "Miscellaneous Notes", "Part Task ID",
                                                     "Sortie Description"})})
KETTLEBY_TABLE(AircraftConfig,
               {"Aircraft Config",
                Texts({"Lesson ID", "Base ID", "Master Light Level", "Master Light Level Activate", "External Power",
                       "Wheel Chocks", "Number of Pilots", "Overspeed Mute", "Gear Warning Mute", "Left Fuel Quantity",
                       "Right Fuel Quantity", "Chatter Rate", "Quickstart", "Display Propeller", "Rear Seat View"})})
KETTLEBY_TABLE(WeatherGlobals,
               {"Weather Globals",
                Texts({"Lesson ID", "Base ID", "Surface Wind Altitude AGL", "Cruise Wind Altitude MSL", "Weather Mode",
                       "Windshear Model", "Windshear Intensity", "Windshear Enable", "Microburst Model",
                       "Microburst Intensity", "Microburst Position", "Microburst Enable", "Cruise Wind Direction",
                       "Cruise Wind Speed - knots", "Turbulence Enable", "Turbulence Intensity", "Moon Azimuth",
                       "Moon Elevation", "Moon Phase"})})
KETTLEBY_TABLE(Maps, {"Maps", Texts({"Approach Plot Scale", "Area Map Auto Center", "Area Map Auto Scale",
                                     "Area Map Center Airport ID", "Area Map Center On Aircraft",
                                     "Area Map Center On Airport", "Area Map Scale", "Area Map Spider Web Airport ID",
                                     "Area Map Spider Web Navaid ID", "Area Map Spider Web Type", "Base ID",
                                     "Lesson ID", "Plotara Init Data"})})
KETTLEBY_TABLE(Reposition,
               {"Reposition", Texts({"Active Airport", "Active Runway", "Base ID", "Lesson ID", "Reposition Airspeed",
                                     "Reposition Altitude MSL", "Reposition Command", "Reposition Heading",
                                     "Reposition Latitude", "Reposition Longitude", "Reposition Navaid Distance",
                                     "Reposition Navaid ID", "Reposition Navaid Radial", "Formation Command"})})
KETTLEBY_TABLE(SymbolDisplay,
               {"Symbol Display",
                Texts({"Lesson ID", "Base ID", "Symbol Display ILS", "Symbol Display ILS Text", "Symbol Display VOR",
                       "Symbol Display VOR Text", "Symbol Display NDB", "Symbol Display NDB Text",
                       "Symbol Display Airports", "Symbol Display Airport Text", "Symbol Display Markers",
                       "Symbol Display Waypoints", "Symbol Display Jet Routes", "Symbol Display Victor Routes",
                       "Symbol Display Lead Aircraft", "Symbol Display Wing Aircraft", "Symbol Display LatLon Grid",
                       "Symbol Display Mouse LatLon", "Symbol Display Weather Areas", "Symbol Display Decimal Degrees",
                       "Symbol Display Obstacles Text", "Symbol Display Lines Text", "Symbol Display Lines",
                       "Symbol Display Obstacles", "Symbol Display Practice Areas Text",
                       "Symbol Display Practice Areas"})})
KETTLEBY_TABLE(Threats, MakeThreats())
KETTLEBY_TABLE(Recordings, MakeRecordings())
KETTLEBY_TABLE(Malfunctions, MakeMalfunctions())
KETTLEBY_TABLE(Bases, {"Bases", Texts({"Base ID", "Base Name"})})
KETTLEBY_TABLE(DatabaseVersion, {"DatabaseVersion", Texts({"Version"})})
KETTLEBY_TABLE(CloudType, Lookup("wx_cloudType", "Text", FieldType::Text))
KETTLEBY_TABLE(FogType, Lookup("wx_fogType", "Text"))
KETTLEBY_TABLE(IcingQuantity, Lookup("wx_icing_quantity", "Text"))
KETTLEBY_TABLE(IcingTime, Lookup("wx_icing_time", "Text"))
KETTLEBY_TABLE(PrecipitationIntensity, Lookup("wx_precipIntensity", "Text"))
KETTLEBY_TABLE(PrecipitationType, Lookup("wx_precipType", "Text"))
KETTLEBY_TABLE(RunwayCondition, Lookup("wx_runway_conditions", "Text"))
KETTLEBY_TABLE(TimeOfDay, Lookup("wx_timeOfDay", "Text"))
KETTLEBY_TABLE(MicroburstModel, Lookup("microburst_model", "Text"))
KETTLEBY_TABLE(MicroburstPosition, Lookup("microburst_position", "Text"))
KETTLEBY_TABLE(MicroburstWindshearIntensity, Lookup("microburst_windshear_intensity", "Text"))
KETTLEBY_TABLE(WindshearModel, Lookup("windshear_model", "Text"))
KETTLEBY_TABLE(RepositionSelect, Lookup("Reposition_Select", "Text"))
KETTLEBY_TABLE(FormationSelect, Lookup("Formation_Select", "Text"))
KETTLEBY_TABLE(ThreatType, Lookup("nacws_type", "Text"))
KETTLEBY_TABLE(ThreatStartPosition, Lookup("nacws_vert_pos", "Text"))
KETTLEBY_TABLE(GroundHazardType, Lookup("vis_ground_hazard_type", "Text"))
KETTLEBY_TABLE(MalfPreselectBoolean, Lookup("malf_preselect_boolean", "Preselect Boolean"))
KETTLEBY_TABLE(MalfPreselectOperator, Lookup("malf_preselect_operator", "Preselect Operator"))
KETTLEBY_TABLE(MalfPreselectType, Lookup("malf_preselect_type", "Preselect Type"))
KETTLEBY_TABLE(MalfDesc, MakeMalfDesc())

#undef KETTLEBY_TABLE

const TableDef& WeatherArea(int area)
{
    // All four area definitions are built together on the first call to WeatherArea, whatever area
    // is asked for.
    static const TableDef areas[] = {MakeWeatherArea(1), MakeWeatherArea(2), MakeWeatherArea(3), MakeWeatherArea(4)};
    // The check comes before indexing: 0, 5 and negative numbers all throw std::out_of_range.
    if (area < 1 || area > 4)
        throw std::out_of_range("weather areas are numbered 1 to 4");
    // Areas count from 1 and the array from 0: area 1 gives areas[0], area 4 gives areas[3].
    return areas[area - 1];
}

// Counts: 13 lesson tables (the four weather areas included) first, then Bases and
// DatabaseVersion, then the 20 lookups, 35 in all. MalfDesc is left out because it is a table of
// the malfunction database.
std::vector<const TableDef*> SortieDatabaseTables()
{
    // The pointers address the static definitions, so they stay valid after the vector is gone;
    // calling this also builds any definition not made yet.
    return {&SortieTable(),       &AircraftConfig(),
            &WeatherGlobals(),    &Maps(),
            &Reposition(),        &SymbolDisplay(),
            &Threats(),           &WeatherArea(1),
            &WeatherArea(2),      &WeatherArea(3),
            &WeatherArea(4),      &Recordings(),
            &Malfunctions(),      &Bases(),
            &DatabaseVersion(),   &CloudType(),
            &FogType(),           &IcingQuantity(),
            &IcingTime(),         &PrecipitationIntensity(),
            &PrecipitationType(), &RunwayCondition(),
            &TimeOfDay(),         &MicroburstModel(),
            &MicroburstPosition(), &MicroburstWindshearIntensity(),
            &WindshearModel(),    &RepositionSelect(),
            &FormationSelect(),   &ThreatType(),
            &ThreatStartPosition(), &GroundHazardType(),
            &MalfPreselectBoolean(), &MalfPreselectOperator(),
            &MalfPreselectType()};
}

} // namespace kettleby::tables
