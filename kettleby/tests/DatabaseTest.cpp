/*
 * Tests the Sortie and malfunction databases: that every recordset class opens on freshly built
 * databases and on the shipped samples with the same row counts, that lesson keys are unique
 * regardless of case, how the database paths are resolved from user and machine settings, and how
 * CLessonTables adds and deletes one lesson across the lesson tables. Each test builds its files
 * through testsupport::SortieFiles or a TempFolder, and the settings tests point
 * VELTRACO_SETTINGS_DIR at a temporary folder and unset it at the end. ScriptedPromptSink captures
 * any message a call shows, so tests can check what was shown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "LessonTables.h"
#include "RecordSets.h"
#include "SortieTestSupport.h"
#include "platform/Prompt.h"

namespace {

using kettleby::CSortieDbLocation;
using platform::SettingsHive;
using platform::SettingsKey;
using platform::dao::DaoException;
using platform::dao::Recordset;

// Every recordset class, made fresh.
std::vector<std::function<std::unique_ptr<Recordset>()>> AllRecordsets()
{
    using namespace kettleby;
    // The order is relied on: OpenAll results are indexed by position, so the first entry must
    // stay the Sortie table and the last tblMalfDesc, and the list holds 36 factories in all.
    return {
        [] { return std::make_unique<CSortieRecordSet>(); }, [] { return std::make_unique<CAircraftConfigRecordSet>(); },
        [] { return std::make_unique<CWeatherGlobalsRecordSet>(); }, [] { return std::make_unique<CAreaMapRecordSet>(); },
        [] { return std::make_unique<CRepositionRecordSet>(); }, [] { return std::make_unique<CSymbolDisplayRecordSet>(); },
        [] { return std::make_unique<CThreatsRecordSet>(); }, [] { return std::make_unique<CWeatherArea1RecordSet>(); },
        [] { return std::make_unique<CWeatherArea2RecordSet>(); }, [] { return std::make_unique<CWeatherArea3RecordSet>(); },
        [] { return std::make_unique<CWeatherArea4RecordSet>(); }, [] { return std::make_unique<CRecordingsRecordSet>(); },
        [] { return std::make_unique<CMalfunctionsRecordSet>(); }, [] { return std::make_unique<CBasesRecordSet>(); },
        [] { return std::make_unique<CDatabaseVersionRecordSet>(); }, [] { return std::make_unique<CCloudTypeRecordSet>(); },
        [] { return std::make_unique<CFogTypeRecordSet>(); }, [] { return std::make_unique<CIcingQuantityRecordSet>(); },
        [] { return std::make_unique<CIcingTimeRecordSet>(); },
        [] { return std::make_unique<CPrecipitationIntensityRecordSet>(); },
        [] { return std::make_unique<CPrecipitationTypeRecordSet>(); },
        [] { return std::make_unique<CRunwayConditionRecordSet>(); }, [] { return std::make_unique<CTimeOfDayRecordSet>(); },
        [] { return std::make_unique<CMicroburstModelRecordSet>(); },
        [] { return std::make_unique<CMicroburstPositionRecordSet>(); },
        [] { return std::make_unique<CMicroburstWindshearIntensityRecordSet>(); },
        [] { return std::make_unique<CWindshearModelRecordSet>(); },
        [] { return std::make_unique<CRepositionSelectRecordSet>(); },
        [] { return std::make_unique<CFormationSelectRecordSet>(); }, [] { return std::make_unique<CThreatTypeRecordSet>(); },
        [] { return std::make_unique<CThreatStartPositionRecordSet>(); },
        [] { return std::make_unique<CGroundHazardTypeRecordSet>(); },
        [] { return std::make_unique<CMalfPreselectBooleanRecordSet>(); },
        [] { return std::make_unique<CMalfPreselectOperatorRecordSet>(); },
        [] { return std::make_unique<CMalfPreselectTypeRecordSet>(); }, [] { return std::make_unique<CMalfDocRecordSet>(); },
    };
}

// Opens every class on the databases and answers "table: rows" for each.
std::vector<std::string> OpenAll()
{
    // Each entry is "table: rows"; an Open that throws ends the whole call, so one bad table fails
    // the test outright.
    std::vector<std::string> opened;
    for (const auto& make : AllRecordsets()) {
        std::unique_ptr<Recordset> set = make();
        set->Open();
        int rows = 0;
        // Rows are counted by stepping MoveNext until IsEOF, so an empty table reports 0 rather
        // than failing.
        for (; !set->IsEOF(); set->MoveNext())
            ++rows;
        opened.push_back(set->Table() + ": " + std::to_string(rows));
    }
    return opened;
}

TEST(SortieSchemaTest, EveryRecordsetBindsTheScriptsTablesAndTheShippedSamples)
{
    testsupport::SortieFiles files;
    std::vector<std::string> fresh = OpenAll();
    // 36 recordset classes against 35 Sortie database tables: one recordset more than the Sortie
    // table list, the last, tblMalfDesc, which is opened on the malfunction database.
    ASSERT_EQ(fresh.size(), 36u);
    EXPECT_EQ(fresh[0], "Sortie Table: 6");
    EXPECT_EQ(fresh[35], "tblMalfDesc: 6");
    EXPECT_EQ(kettleby::tables::SortieDatabaseTables().size(), 35u);

    // The shipped sample databases are what the scripts make.
    const std::string samples = std::string(KETTLEBY_SAMPLES_DIR);
    // Pointing both paths at the samples and reopening everything must give the same list, so a
    // sample that drifts from the scripts changes a row count or a table name.
    CSortieDbLocation::SetSortieDbPath(samples + "/sortie.mdb");
    files.SetMalfunctionDb(samples + "/kwill-malf.mdb");
    EXPECT_EQ(OpenAll(), fresh);
}

TEST(SortieSchemaTest, LessonKeysAreUniqueWithoutCaseAndBasesHaveAPrimaryKey)
{
    testsupport::SortieFiles files;
    for (const kettleby::TableDef* table : kettleby::tables::SortieDatabaseTables()) {
        if (table->name == "Bases") {
            // Bases is keyed by base alone, so a second 'kvlt' must be refused even though the
            // existing key is written in another case.
            EXPECT_THROW(files.Sql("INSERT INTO Bases VALUES ('kvlt', 'again')"), std::runtime_error);
        } else if (table->fields[0].name == "Lesson ID" || table->fields[0].name == "Base ID" ||
                   table->name == "Maps" || table->name == "Reposition") {
            // A lowercase copy of an existing base and lesson key must be refused; Maps and
            // Reposition are included by name because their first field is not one of the two key
            // names.
            EXPECT_THROW(files.Sql("INSERT INTO \"" + table->name + "\" ([Base ID], [Lesson ID]) VALUES ('kvlt', 'l1')"),
                         std::runtime_error)
                << table->name;
        }
    }
    // No table in the built schema may declare a foreign key.
    EXPECT_EQ(files.Query("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%REFERENCES%'"), "0");
}

TEST(SortieDbPathTest, UserThenMachineRules)
{
    // Unreadable is made by putting a directory where that hive's settings file would be.
    enum class Unreadable { None, User, Machine }; // a folder where the settings file is
    struct Case {
        const char* user;    // nullptr: no value
        const char* machine; // nullptr: no value
        const char* expected; // nullptr: none (no database is opened in place of the one named)
        Unreadable unreadable = Unreadable::None;
    };
    // Rows read as user value, machine value, result: a user value wins unless it is the default
    // name in other case, which counts as unset and lets the machine value through; with no
    // machine value that user value is returned as written.
    const Case cases[] = {
        {nullptr, nullptr, "sortie.mdb"},
        {"/u/sortie.db", "/m/sortie.db", "/u/sortie.db"},
        {"SORTIE.MDB", "/m/sortie.db", "/m/sortie.db"}, // the default name in other case counts as unset
        {"sortie.mdb", nullptr, "sortie.mdb"},
        {"Sortie.Mdb", nullptr, "Sortie.Mdb"},
        {nullptr, "/m/sortie.db", "/m/sortie.db"},
        {"", "/m/sortie.db", ""}, // an empty user value names another file
        // A settings file that cannot be read may hold the value: no default stands in for it.
        {nullptr, "/m/sortie.db", nullptr, Unreadable::User},
        {"/u/sortie.db", nullptr, "/u/sortie.db", Unreadable::Machine}, // the machine's is not needed
        {"SORTIE.MDB", nullptr, nullptr, Unreadable::Machine},
    };
    for (const Case& c : cases) {
        platform::testing::TempFolder folder;
        // Overwrite is on, so each case gets its own fresh folder and none sees the last one's
        // files.
        setenv("VELTRACO_SETTINGS_DIR", folder.Path().c_str(), 1);
        if (c.user)
            SettingsKey(SettingsHive::CurrentUser, kettleby::kSortieFilesKey).WriteString("SORTIE_DB", c.user);
        if (c.machine) {
            std::filesystem::create_directories(folder.File("machine"));
            // The machine value is written by hand in the settings file's format, with the s:
            // prefix on the string.
            std::ofstream(folder.File("machine/orxsuite.ini")) << "[Sortie Files]\nSORTIE_DB=s:" << c.machine << "\n";
        }
        if (c.unreadable != Unreadable::None) {
            const std::string file = c.unreadable == Unreadable::User ? "user/orxsuite.ini" : "machine/orxsuite.ini";
            // create_directories on the file's own path leaves a directory there, which reading
            // the settings then fails on.
            std::filesystem::create_directories(folder.File(file));
        }
        platform::ScriptedPromptSink prompts;
        // A null expected means the call must give no path at all, not the default.
        const std::optional<std::string> expected = c.expected ? std::optional<std::string>(c.expected) : std::nullopt;
        EXPECT_EQ(kettleby::ReadSortieDbPathSetting(), expected) << (c.user ? c.user : "-") << " / "
                                                                 << (c.machine ? c.machine : "-");
        // Unset before the next case so the variable never outlives the TempFolder it names.
        unsetenv("VELTRACO_SETTINGS_DIR");
    }
}

TEST(SortieDbPathTest, MalfunctionDatabaseFromMachineSettingsOrDefault)
{
    platform::testing::TempFolder folder;
    setenv("VELTRACO_SETTINGS_DIR", folder.Path().c_str(), 1);
    // With nothing written anywhere the default name comes back.
    EXPECT_EQ(kettleby::ReadMalfunctionDbPathSetting(), "kwill-malf.mdb");
    // There is no per-user value: the user's store is not read, whichever hive wrote it.
    SettingsKey(SettingsHive::CurrentUser, kettleby::kMalfunctionsKey).WriteString(kettleby::kMalfDbValue, "/u/malf.db");
    EXPECT_EQ(kettleby::ReadMalfunctionDbPathSetting(), "kwill-malf.mdb");
    // Even a value written through the LocalMachine key leaves the default; only the hand-written
    // file below, with MalfDBCount and MalfDB1, is taken.
    SettingsKey(SettingsHive::LocalMachine, kettleby::kMalfunctionsKey).WriteString(kettleby::kMalfDbValue, "/u/malf.db");
    EXPECT_EQ(kettleby::ReadMalfunctionDbPathSetting(), "kwill-malf.mdb");
    std::filesystem::create_directories(folder.File("machine"));
    std::ofstream(folder.File("machine/orxsuite.ini")) << "[Malfunctions]\nMalfDBCount=n:1\nMalfDB1=s:/data/malf.db\n";
    EXPECT_EQ(kettleby::ReadMalfunctionDbPathSetting(), "/data/malf.db");
    // Settings that cannot be read may name it: the default does not stand in, and an open fails.
    std::filesystem::remove(folder.File("machine/orxsuite.ini"));
    // The file is swapped for a directory of the same name, so the machine settings exist but
    // cannot be read.
    std::filesystem::create_directory(folder.File("machine/orxsuite.ini"));
    platform::ScriptedPromptSink prompts;
    EXPECT_EQ(kettleby::ReadMalfunctionDbPathSetting(), std::nullopt);
    kettleby::CMalfDocRecordSet descriptions;
    try {
        // Open must throw a DaoException whose description gives both the open failure and the
        // reason.
        descriptions.Open();
        ADD_FAILURE() << "opened";
    } catch (const DaoException& error) {
        EXPECT_EQ(error.Description(), "unable to open database file: the settings that name it cannot be read");
    }
    unsetenv("VELTRACO_SETTINGS_DIR");
}

TEST(SortieDbPathTest, ThePathIsKeptOnceSetAndCanBeReplaced)
{
    testsupport::SortieFiles files;
    // Written after SortieFiles has already set the path, so the value must not be picked up.
    SettingsKey(SettingsHive::CurrentUser, kettleby::kSortieFilesKey).WriteString("SORTIE_DB", "/elsewhere.db");
    kettleby::CBasesRecordSet bases; // making a recordset does not read the settings again
    EXPECT_EQ(CSortieDbLocation::GetSortieDbPath(), files.SortieDb());
    bases.Open();
    // other.mdb is never created here, so only sets opened from now on are affected.
    CSortieDbLocation::SetSortieDbPath(files.File("other.mdb"));
    EXPECT_EQ(bases.GetText(kettleby::kBaseId), "KVLT"); // an open set keeps its file
    kettleby::CBasesRecordSet later;
    // A set made after the change opens the new path, which does not exist, so Open throws.
    EXPECT_THROW(later.Open(), DaoException);
}

// Fixture that drives CLessonTables the way its users do: set the public fields, then call one
// operation.
class LessonTablesTest : public testing::Test {
protected:
    // "rows per table" for one lesson, in table order.
    std::string RowsOf(const std::string& base, const std::string& lesson)
    {
        std::string counts;
        // The first 13 tables in SortieDatabaseTables are the ones keyed by base and lesson; each
        // count is appended as text, so one row in each gives "1111111111111".
        for (size_t i = 0; i < 13; ++i) {
            const kettleby::TableDef* table = kettleby::tables::SortieDatabaseTables()[i];
            // base and lesson are pasted into the SQL as they are, so callers pass quotes already
            // doubled.
            counts += files.Query("SELECT count(*) FROM \"" + table->name + "\" WHERE [Base ID]='" + base +
                                  "' AND [Lesson ID]='" + lesson + "'");
        }
        return counts;
    }
    void Add(const std::string& base, const std::string& lesson, const std::string& description = "desc")
    {
        kettleby::CLessonTables tables;
        tables.m_strBase = base;
        tables.m_strLesson = lesson;
        tables.m_strDescription = description;
        // Only base, lesson and description are set before the add.
        tables.AddNewLesson();
    }
    void Delete(const std::string& base, const std::string& lesson)
    {
        kettleby::CLessonTables tables;
        tables.m_strBase = base;
        tables.m_strLesson = lesson;
        tables.DeleteLesson();
    }

    testsupport::SortieFiles files;
    platform::ScriptedPromptSink prompts;
};

TEST_F(LessonTablesTest, AddsKeysOnlyAndDeletesAcrossAllTables)
{
    // Names with single quotes must reach every table intact.
    Add("O'Hare", "L'1", "Quoted lesson");
    EXPECT_EQ(RowsOf("O''Hare", "L''1"), "1111111111111");
    EXPECT_EQ(files.Query("SELECT [Sortie Description] FROM [Sortie Table] WHERE [Lesson ID]='L''1'"), "Quoted lesson");
    // An add fills only the keys and the description; every other column stays null.
    EXPECT_EQ(files.Query("SELECT [Miscellaneous Notes] FROM [Sortie Table] WHERE [Lesson ID]='L''1'"), "<null>");
    EXPECT_EQ(files.Query("SELECT [Malfunction 5 Label] FROM Malfunctions WHERE [Lesson ID]='L''1'"), "<null>");
    // Keys in other case still match, so this removes the rows added above.
    Delete("o'hare", "l'1"); // other case finds it
    EXPECT_EQ(RowsOf("O''Hare", "L''1"), "0000000000000");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LessonTablesTest, PartialAddStopsAtTheRefusingTableWithOneMessage)
{
    // The pre-inserted Reposition row makes the add fail there; the five 1s are the tables up to
    // and including Reposition, whose 1 is this row, and no table after it gets one.
    files.Sql("INSERT INTO Reposition ([Base ID], [Lesson ID]) VALUES ('B7', 'NEW')");
    Add("B7", "NEW");
    EXPECT_EQ(RowsOf("B7", "NEW"), "1111100000000");
    // The failure is shown once, with the database's own text, no icon and an Ok button.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find("UNIQUE constraint failed"), std::string::npos);
    EXPECT_EQ(prompts.messages[0].icon, platform::PromptIcon::None);
    EXPECT_EQ(prompts.messages[0].buttons, platform::PromptButtons::Ok);
}

TEST_F(LessonTablesTest, PartialDeletePassesOverMissingRowsAndStopsAtAnError)
{
    // A lesson missing from Maps must not stop the delete from reaching the rest.
    files.Sql("DELETE FROM Maps WHERE [Base ID]='KVLT' AND [Lesson ID]='L2'");
    Delete("KVLT", "L2");
    EXPECT_EQ(RowsOf("KVLT", "L2"), "0000000000000");
    EXPECT_TRUE(prompts.messages.empty());

    // in_use exists only while this statement runs, so any later write to Threats fails on the
    // index; the delete then clears the six tables before Threats and leaves Threats and those
    // after it.
    files.SqlWithFunction("in_use", "CREATE INDEX Kept ON Threats (in_use([Lesson ID]))");
    Delete("KVLT", "L1");
    EXPECT_EQ(RowsOf("KVLT", "L1"), "0000001111111");
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The message is the database error text exactly, with nothing added.
    EXPECT_EQ(prompts.messages[0].text, "unknown function: in_use()");
}

TEST_F(LessonTablesTest, MissingTableFailsTheConstruction)
{
    // Constructing CLessonTables opens every lesson table, so one missing table throws before any
    // add or delete.
    files.Sql("DROP TABLE Recordings");
    try {
        kettleby::CLessonTables tables;
        FAIL();
    } catch (const DaoException& error) {
        EXPECT_EQ(error.Description(), "no such table: Recordings");
    }
}

} // namespace
