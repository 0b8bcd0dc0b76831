#pragma once
// A fresh folder per test with its own sortie and malfunction databases (made from the schema
// scripts) and its own settings store; the editor's sortie path points at the new database.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "SampleDatabases.h"
#include "SortieDbLocation.h"
#include "SortieTables.h"
#include "platform/Settings.h"
#include "platform/testing/TempFolder.h"

namespace testsupport {

class SortieFiles {
public:
    explicit SortieFiles(bool withSamples = true)
    {
        // Private to the user: the editor's tests also take it as the runtime folder.
        std::filesystem::permissions(m_folder.Path(), std::filesystem::perms::owner_all);
        setenv("VELTRACO_SETTINGS_DIR", m_folder.File("settings").c_str(), 1);
        kettleby::schema::CreateSortieDatabase(SortieDb(), withSamples);
        kettleby::schema::CreateMalfunctionDatabase(MalfDb());
        kettleby::CSortieDbLocation::SetSortieDbPath(SortieDb());
        SetMalfunctionDb(MalfDb());
    }
    ~SortieFiles() { unsetenv("VELTRACO_SETTINGS_DIR"); }
    SortieFiles(const SortieFiles&) = delete;
    SortieFiles& operator=(const SortieFiles&) = delete;

    std::string SortieDb() const { return m_folder.File("sortie.mdb"); }
    std::string MalfDb() const { return m_folder.File("kwill-malf.mdb"); }
    std::string File(const std::string& name) const { return m_folder.File(name); }
    void Sql(const std::string& sql) const { kettleby::schema::RunSql(SortieDb(), sql); }
    // Runs SQL where the function `name` (which answers its argument) exists, as in another
    // program. The editor has no such function: an index over it makes the engine refuse the
    // editor every write that must change the index, as an unknown function.
    void SqlWithFunction(const std::string& name, const std::string& sql) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(SortieDb().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const auto identity = [](sqlite3_context* context, int, sqlite3_value** values) {
            sqlite3_result_value(context, values[0]);
        };
        EXPECT_EQ(sqlite3_create_function(db, name.c_str(), 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, identity,
                                          nullptr, nullptr),
                  SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // The malfunction database path lives in the machine-wide settings, which the program never
    // writes: the test writes that store's file.
    void SetMalfunctionDb(const std::string& path) const
    {
        std::filesystem::create_directories(m_folder.File("settings/machine"));
        std::ofstream(m_folder.File("settings/machine/orxsuite.ini"))
            << "[Malfunctions]\nMalfDBCount=n:1\nMalfDB1=s:" << path << "\n";
    }

    // The first column of the first row on the sortie database, read with plain SQLite:
    // "<null>" for NULL, "<none>" without a row.
    std::string Query(const std::string& sql) const
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(SortieDb().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        std::string result = "<none>";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            result = std::string("<error: ") + sqlite3_errmsg(db) + ">";
        else if (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            result = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }

private:
    platform::testing::TempFolder m_folder;
};

// Every row of a table as text (its bytes as stored), for before/after comparisons.
inline std::string Dump(const SortieFiles& files, const std::string& table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(files.SortieDb().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string dump;
    sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\" ORDER BY rowid").c_str(), -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            dump += text ? reinterpret_cast<const char*>(text) : "<null>";
            dump += "|";
        }
        dump += "\n";
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return dump;
}

// Every table of the sortie database by its name.
inline std::map<std::string, std::string> DumpAll(const SortieFiles& files)
{
    std::map<std::string, std::string> dumps;
    for (const kettleby::TableDef* table : kettleby::tables::SortieDatabaseTables())
        dumps[table->name] = Dump(files, table->name);
    return dumps;
}

} // namespace testsupport
