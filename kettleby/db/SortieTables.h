#pragma once
// The tables of the sortie and malfunction databases that the editor binds: each table's name
// and its columns in exchange order, with their kinds. The recordset classes are made from these.
#include <string>
#include <vector>

#include "platform/dao/Recordset.h"

namespace kettleby {

struct TableDef {
    std::string name;
    std::vector<platform::dao::FieldInfo> fields;
};

// The thirteen tables that make up one lesson, in the order lessons are added and deleted.
namespace tables {
const TableDef& SortieTable();
const TableDef& AircraftConfig();
const TableDef& WeatherGlobals();
const TableDef& Maps();
const TableDef& Reposition();
const TableDef& SymbolDisplay();
const TableDef& Threats();
const TableDef& WeatherArea(int area); // 1 to 4
const TableDef& Recordings();
const TableDef& Malfunctions();

const TableDef& Bases();
const TableDef& DatabaseVersion();

// Lookup tables: [Ordinal] and one text column.
const TableDef& CloudType();
const TableDef& FogType();
const TableDef& IcingQuantity();
const TableDef& IcingTime();
const TableDef& PrecipitationIntensity();
const TableDef& PrecipitationType();
const TableDef& RunwayCondition();
const TableDef& TimeOfDay();
const TableDef& MicroburstModel();
const TableDef& MicroburstPosition();
const TableDef& MicroburstWindshearIntensity();
const TableDef& WindshearModel();
const TableDef& RepositionSelect();
const TableDef& FormationSelect();
const TableDef& ThreatType();
const TableDef& ThreatStartPosition();
const TableDef& GroundHazardType();
const TableDef& MalfPreselectBoolean();
const TableDef& MalfPreselectOperator();
const TableDef& MalfPreselectType();

// The malfunction database's one table.
const TableDef& MalfDesc();

// Every table of the sortie database (35), lesson tables first.
std::vector<const TableDef*> SortieDatabaseTables();
} // namespace tables

} // namespace kettleby
