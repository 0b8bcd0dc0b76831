#pragma once
// Test support: the stand-in training-records server on a database of its own. Settings go to a
// fresh folder whose Tarrowdel\Database value names a new database file, which the server fills
// with the sample rows on first use; tests change rows and script faults with SQL.
#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/Module.h"
#include "platform/Settings.h"
#include "platform/testing/TempFolder.h"
#include "trainingrecords/ITarrowdel.h"

namespace trainingrecords::testing {

class StandinServer {
public:
    StandinServer()
    {
        setenv("VELTRACO_SETTINGS_DIR", m_folder.Path().c_str(), 1);
        platform::SettingsKey(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\Tarrowdel\\Server")
            .WriteString("Database", DatabasePath());
        m_library = platform::LoadModule("Tarrowdel.dll");
        m_liveObjects = platform::FindExportAs<LiveObjectsFunction>(m_library, kLiveObjectsExport);
    }
    ~StandinServer()
    {
        platform::FreeModule(m_library);
        unsetenv("VELTRACO_SETTINGS_DIR");
    }
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    std::string DatabasePath() const { return m_folder.File("tarrowdel.sqlite"); }
    const platform::testing::TempFolder& Folder() const { return m_folder; }

    // The server's objects alive now (-1 when the library did not load).
    int LiveObjects() const { return m_liveObjects ? m_liveObjects() : -1; }

    // Runs SQL on the database (made with the sample rows first if needed).
    void Sql(const std::string& sql) const
    {
        EnsureFilled();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DatabasePath().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << "\n" << sql;
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // Scripts a failure of a step (see the faults table of the stand-in's schema).
    void Fault(const std::string& step, std::uint32_t hr, const char* source = nullptr, const char* description = nullptr,
               int afterRows = 0) const
    {
        auto quoted = [](const char* text) {
            std::string literal = text ? "'" : "NULL";
            if (text) {
                literal += text;
                literal += '\'';
            }
            return literal;
        };
        Sql("INSERT OR REPLACE INTO faults VALUES ('" + step + "', " + std::to_string(hr) + ", " + quoted(source) +
            ", " + quoted(description) + ", " + std::to_string(afterRows) + ")");
    }
    void ClearFaults() const { Sql("DELETE FROM faults"); }

private:
    // The server fills a new database when it opens it; its library does so on any class-object
    // request.
    void EnsureFilled() const
    {
        using namespace platform::com;
        auto getClassObject = platform::FindExportAs<DllGetClassObjectFunction>(m_library, kDllGetClassObject);
        ASSERT_NE(getClassObject, nullptr);
        void* factory = nullptr;
        if (getClassObject(CLSID_Tarrowdel, IID_IClassFactory, &factory) == S_OK)
            static_cast<IClassFactory*>(factory)->Release();
    }

    platform::testing::TempFolder m_folder;
    platform::ModuleHandle m_library = nullptr;
    LiveObjectsFunction m_liveObjects = nullptr;
};

} // namespace trainingrecords::testing
