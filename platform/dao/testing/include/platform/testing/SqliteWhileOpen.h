#pragma once
// Test support: another program at work on a database, through plain SQLite.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

#include "platform/testing/OtherUser.h"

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

// As WhileOpen, the connection in another process: another program in the middle of its work,
// holding the engine's locks on the file there.
inline void WhileOpenInAnotherProcess(const std::string& file, const std::string& sql,
                                      const std::function<void()>& then)
{
    const bool ran = WhileChildHolds(
        [&] {
            sqlite3* db = nullptr;
            return sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                   sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        },
        then);
    EXPECT_TRUE(ran) << "another process could not run " << sql;
}

} // namespace platform::testing
