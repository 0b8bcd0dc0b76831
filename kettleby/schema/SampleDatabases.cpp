/*
 * Creates new SQLite databases from the schema scripts and runs SQL on existing ones. Each goes
 * through one open, execute and close, and any failure becomes a std::runtime_error naming the
 * path.
 */
#include "SampleDatabases.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>

namespace kettleby::schema {
namespace {

void Run(const std::string& path, const std::string& sql, int flags)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    char* error = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message prefers the script's error, then the open handle's message, then the text for
    // the return code when no handle exists.
    std::string message = error ? error : (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_free(error);
    // The handle is closed before throwing, so a failed run leaves no connection open.
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error(path + ": " + message);
}

void CreateWith(const std::string& path, const std::string& sql)
{
    if (std::filesystem::exists(path))
        throw std::runtime_error(path + ": the file exists already");
    Run(path, sql, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

} // namespace

void CreateSortieDatabase(const std::string& path, bool withSamples)
{
    // Schema and samples run as one script, with the samples after the tables they fill.
    CreateWith(path, std::string(kSortieSchemaScript) + (withSamples ? kSortieSamplesScript : ""));
}

void CreateMalfunctionDatabase(const std::string& path)
{
    CreateWith(path, kMalfunctionsScript);
}

void RunSql(const std::string& path, const std::string& sql)
{
    Run(path, sql, SQLITE_OPEN_READWRITE);
}

} // namespace kettleby::schema
