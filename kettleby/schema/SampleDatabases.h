#pragma once
// Makes new sortie and malfunction databases from the schema scripts (for the sample databases
// and the tests). The editor itself never creates a database.
#include <string>

namespace kettleby::schema {

extern const char* const kSortieSchemaScript;  // sortie.sql: tables, version row, lookup rows
extern const char* const kSortieSamplesScript; // sortie-samples.sql: sample bases and lessons
extern const char* const kMalfunctionsScript;  // malfunctions.sql: tblMalfDesc with sample rows

// Creates the file (it must not exist) and runs the scripts on it; throws std::runtime_error
// with SQLite's message on failure.
void CreateSortieDatabase(const std::string& path, bool withSamples);
void CreateMalfunctionDatabase(const std::string& path);
// Runs SQL on an existing database file (tests change fixtures with it).
void RunSql(const std::string& path, const std::string& sql);

} // namespace kettleby::schema
