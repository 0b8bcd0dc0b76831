/*
 * Defines one recordset type per table of the sortie database, plus one for the malfunction
 * description table. Each sortie recordset takes its table name and typed columns from a TableDef
 * in SortieTables and gets its file from the sortie path shared through CSortieDbLocation, which
 * is resolved from the settings when the first one is constructed in a run. The malfunction
 * recordset reads its path from the machine settings each time its default database name is asked
 * for. BaseCriteria and LessonCriteria build the filters that pick one base's or one lesson's rows
 * by the key columns.
 */
#pragma once
// The recordset classes of the sortie editor: one per table, each opening its own connection to
// its database file. Fields are reached by column name (see SortieTables.cpp for the columns).
#include <string>

#include "SortieDbLocation.h"
#include "SortieTables.h"
#include "platform/dao/Criteria.h"
#include "platform/dao/Recordset.h"

namespace kettleby {

// A recordset on a table of the sortie database.
class SortieTableRecordset : public platform::dao::Recordset, public CSortieDbLocation {
public:
    // Base classes are built in declaration order, so Recordset is constructed first and
    // CSortieDbLocation second; only the second constructor reads the sortie path settings, and
    // only on the first recordset of a run.
    explicit SortieTableRecordset(const TableDef& table) : Recordset(table.name, table.fields) {}
    // When the settings could not be read, GetSortieDbPath is empty and DatabaseFileToOpen throws
    // a DaoException carrying SQLITE_CANTOPEN, so the open fails rather than falling back to a
    // default file.
    std::string GetDefaultDBName() const override { return DatabaseFileToOpen(GetSortieDbPath()); }
};

// The template argument is the accessor function of one table, so each alias below is a distinct
// type bound to that table; the accessor builds its TableDef once and returns the same object on
// every call.
template <const TableDef& (*Definition)()>
class SortieRecordset : public SortieTableRecordset {
public:
    SortieRecordset() : SortieTableRecordset(Definition()) {}
};

// Area is checked only at construction: tables::WeatherArea throws std::out_of_range outside 1 to
// 4, so CWeatherAreaRecordSet<5> compiles but throws when one is made.
template <int Area>
class CWeatherAreaRecordSet : public SortieTableRecordset {
public:
    CWeatherAreaRecordSet() : SortieTableRecordset(tables::WeatherArea(Area)) {}
};

// Lesson tables.
using CSortieRecordSet = SortieRecordset<tables::SortieTable>;
using CAircraftConfigRecordSet = SortieRecordset<tables::AircraftConfig>;
using CWeatherGlobalsRecordSet = SortieRecordset<tables::WeatherGlobals>;
using CAreaMapRecordSet = SortieRecordset<tables::Maps>;
using CRepositionRecordSet = SortieRecordset<tables::Reposition>;
using CSymbolDisplayRecordSet = SortieRecordset<tables::SymbolDisplay>;
using CThreatsRecordSet = SortieRecordset<tables::Threats>;
using CWeatherArea1RecordSet = CWeatherAreaRecordSet<1>;
using CWeatherArea2RecordSet = CWeatherAreaRecordSet<2>;
using CWeatherArea3RecordSet = CWeatherAreaRecordSet<3>;
using CWeatherArea4RecordSet = CWeatherAreaRecordSet<4>;
using CRecordingsRecordSet = SortieRecordset<tables::Recordings>;
using CMalfunctionsRecordSet = SortieRecordset<tables::Malfunctions>;

using CBasesRecordSet = SortieRecordset<tables::Bases>;
using CDatabaseVersionRecordSet = SortieRecordset<tables::DatabaseVersion>;

// Lookup tables.
using CCloudTypeRecordSet = SortieRecordset<tables::CloudType>;
using CFogTypeRecordSet = SortieRecordset<tables::FogType>;
using CIcingQuantityRecordSet = SortieRecordset<tables::IcingQuantity>;
using CIcingTimeRecordSet = SortieRecordset<tables::IcingTime>;
using CPrecipitationIntensityRecordSet = SortieRecordset<tables::PrecipitationIntensity>;
using CPrecipitationTypeRecordSet = SortieRecordset<tables::PrecipitationType>;
using CRunwayConditionRecordSet = SortieRecordset<tables::RunwayCondition>;
using CTimeOfDayRecordSet = SortieRecordset<tables::TimeOfDay>;
using CMicroburstModelRecordSet = SortieRecordset<tables::MicroburstModel>;
using CMicroburstPositionRecordSet = SortieRecordset<tables::MicroburstPosition>;
using CMicroburstWindshearIntensityRecordSet = SortieRecordset<tables::MicroburstWindshearIntensity>;
using CWindshearModelRecordSet = SortieRecordset<tables::WindshearModel>;
using CRepositionSelectRecordSet = SortieRecordset<tables::RepositionSelect>;
using CFormationSelectRecordSet = SortieRecordset<tables::FormationSelect>;
using CThreatTypeRecordSet = SortieRecordset<tables::ThreatType>;
using CThreatStartPositionRecordSet = SortieRecordset<tables::ThreatStartPosition>;
using CGroundHazardTypeRecordSet = SortieRecordset<tables::GroundHazardType>;
using CMalfPreselectBooleanRecordSet = SortieRecordset<tables::MalfPreselectBoolean>;
using CMalfPreselectOperatorRecordSet = SortieRecordset<tables::MalfPreselectOperator>;
using CMalfPreselectTypeRecordSet = SortieRecordset<tables::MalfPreselectType>;

// The malfunction descriptions, on the malfunction database (its path is read at every open).
class CMalfDocRecordSet : public platform::dao::Recordset {
public:
    // MalfDesc() returns the same static definition on both calls, so name and fields come from
    // one object; this class does not derive from CSortieDbLocation, so making one leaves the
    // sortie path state untouched.
    CMalfDocRecordSet() : Recordset(tables::MalfDesc().name, tables::MalfDesc().fields) {}
    // Unreadable machine settings make DatabaseFileToOpen throw instead of opening the default
    // malfunction file.
    std::string GetDefaultDBName() const override { return DatabaseFileToOpen(ReadMalfunctionDbPathSetting()); }
};

// Column names the editor's code uses.
inline constexpr const char* kBaseId = "Base ID";
// These names must match the key columns spelled in SortieTables.cpp exactly; Bases has Base ID
// but no Lesson ID, so only BaseCriteria applies to it.
inline constexpr const char* kLessonId = "Lesson ID";

// The rows of one base, and of one lesson of a base.
inline platform::dao::Criteria BaseCriteria(const std::string& base)
{
    // Only Base ID is compared, so in a lesson table this matches every lesson row of that base;
    // for base "B1" it picks all of B1's lessons.
    return platform::dao::Criteria().Equals(kBaseId, base);
}
inline platform::dao::Criteria LessonCriteria(const std::string& base, const std::string& lesson)
{
    // Both equalities are chained, so a row must match base and lesson together; the same lesson
    // ID under another base is not selected.
    return platform::dao::Criteria().Equals(kBaseId, base).Equals(kLessonId, lesson);
}

} // namespace kettleby
