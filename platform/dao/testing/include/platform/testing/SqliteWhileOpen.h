#pragma once
// Test support: another program at work on a database, through plain SQLite.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

namespace platform::testing {

// Runs the SQL on a connection that stays open while then runs, as another program in the middle
// of its work would (a transaction left open keeps its journal or log beside the file).
inline void WhileOpen(const std::string& file, const std::string& sql, const std::function<void()>& then = [] {})
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    then();
    sqlite3_close(db);
}

} // namespace platform::testing
