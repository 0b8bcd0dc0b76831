// A database from elsewhere: a journal another user left beside the user's database, and a schema
// that puts a view over an endless query in place of a table. The editor uses neither, says why,
// and shows its window; the user's own journal of a crash is still played back, and so is that of
// another member of a group that shares the database.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "EditorTestSupport.h"
#include "Resource.h"
#include "SortieDbLocation.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/OtherUser.h"
#include "platform/testing/SqliteWhileOpen.h"

namespace {

using kettleby::IDC_BASE_LIST;
using platform::testing::WhileOpen;
using testsupport::EditorRun;

// A program in the middle of a transaction whose changes have spilled into the file, while then
// runs.
void MidTransaction(const std::string& file, const std::string& sql, const std::function<void()>& then)
{
    WhileOpen(file, "PRAGMA cache_size=1; BEGIN; " + sql, then);
}

std::vector<std::string> Texts(const std::vector<platform::MessageRequest>& messages)
{
    std::vector<std::string> texts;
    for (const platform::MessageRequest& message : messages)
        texts.push_back(message.text);
    return texts;
}

// The user's database in a sticky folder that everyone can write, as /tmp is.
class SharedFolderTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::chmod(run.files.File("").c_str(), 01777), 0); }

    EditorRun run;
};

// Another user kills their program mid-transaction and copies the journal it left, or the
// write-ahead log of their database, beside the user's database: used, either would turn the
// user's database into theirs.
TEST_F(SharedFolderTest, AnotherUsersJournalOrLogIsNotUsedAndTheUserIsToldWhy)
{
    struct Planted {
        const char* suffix;
        const char* kind;
        const char* theirSql; // leaves the file of that suffix beside their database while open
    };
    const Planted planted[] = {
        {"-journal", "journal",
         "CREATE TABLE Mine (x TEXT); INSERT INTO Mine VALUES ('theirs'); PRAGMA cache_size=1; BEGIN;"
         " INSERT INTO Mine VALUES (hex(zeroblob(100000)))"},
        {"-wal", "write-ahead log",
         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE Mine (x TEXT);"
         " INSERT INTO Mine VALUES ('theirs')"},
    };
    const std::string before = platform::testing::ReadBytes(run.files.SortieDb());
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.kind);
        const std::string theirs = run.files.File(std::string("theirs") + p.suffix + ".db");
        const std::string file = run.files.SortieDb() + p.suffix;
        WhileOpen(theirs, p.theirSql, [&] { std::filesystem::copy_file(theirs + p.suffix, file); });
        ASSERT_EQ(::chown(file.c_str(), platform::testing::kOtherUser, platform::testing::kOtherGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
        const std::string plantedBefore = platform::testing::ReadBytes(file);

        run.prompts.messages.clear();
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.Frame() && run.Frame()->Widget()->isVisible());
        EXPECT_EQ(run.Entries(IDC_BASE_LIST), std::vector<std::string>{"Add New"});
        run.Close();
        // The version table, the view's lessons and the document's bases.
        EXPECT_EQ(Texts(run.prompts.messages),
                  std::vector<std::string>(3, "unable to open database file: the " + std::string(p.kind) + " '" +
                                                  file +
                                                  "' belongs to nobody, who may not write the database,"
                                                  " so it is not played back"));
        EXPECT_TRUE(platform::testing::ReadBytes(run.files.SortieDb()) == before) << "the database changed";
        EXPECT_TRUE(platform::testing::ReadBytes(file) == plantedBefore) << "the planted file changed";
        std::filesystem::remove(file);
    }
}

// The editor's own writer died mid-transaction: its journal undoes what had reached the file.
TEST_F(SharedFolderTest, TheUsersOwnJournalOfACrashIsPlayedBack)
{
    const auto before = testsupport::DumpAll(run.files);
    const std::string journal = run.files.SortieDb() + "-journal";
    const std::string crashed = run.files.File("crashed.mdb");
    MidTransaction(run.files.SortieDb(),
                   "UPDATE [Sortie Table] SET [Sortie Description] = 'half written';"
                   " DELETE FROM Bases WHERE [Base ID] = 'KORX';"
                   " INSERT INTO [Sortie Table] ([Base ID], [Lesson ID]) VALUES ('X', hex(zeroblob(100000)))",
                   [&] {
                       std::filesystem::copy_file(run.files.SortieDb(), crashed);
                       std::filesystem::copy_file(journal, crashed + "-journal");
                   });
    std::filesystem::rename(crashed, run.files.SortieDb());
    std::filesystem::rename(crashed + "-journal", journal);
    ASSERT_NE(testsupport::DumpAll(run.files), before) << "nothing spilled: the journal is not needed";

    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.Entries(IDC_BASE_LIST), (std::vector<std::string>{"Add New", "KVLT", "KORX", "B7"}));
    EXPECT_TRUE(run.prompts.messages.empty());
    run.Close();
    EXPECT_FALSE(std::filesystem::exists(journal)) << "played back and removed";
    EXPECT_EQ(testsupport::DumpAll(run.files), before);
}

// Two members of a group share the sortie database (0664) in a folder of the group's (2775). The
// other member's program, run with umask 002, is killed mid-transaction; its journal (the other
// member's, the group's, 0664) undoes what had reached the file when the database's owner starts
// the editor.
TEST(GroupSharedDatabaseTest, AnotherMembersCrashIsRolledBackForTheDatabasesOwner)
{
    if (!platform::testing::CanRunAsOtherUser())
        GTEST_SKIP() << "needs to run as root to act as another member of the group";
    EditorRun run;
    platform::testing::TempFolder parent;
    const std::string shared = parent.File("group");
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chown(shared.c_str(), ::geteuid(), platform::testing::kOtherGroup), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
    const std::string database = shared + "/sortie.mdb";
    std::filesystem::copy_file(run.files.SortieDb(), database);
    ASSERT_EQ(::chmod(database.c_str(), 0664), 0);
    kettleby::CSortieDbLocation::SetSortieDbPath(database);
    const std::string before = platform::testing::ReadBytes(database);

    ASSERT_TRUE(platform::testing::KilledAfter([&] {
        ::umask(002);
        sqlite3* db = nullptr;
        return sqlite3_open(database.c_str(), &db) == SQLITE_OK &&
               sqlite3_exec(db,
                            "PRAGMA cache_size=1; BEGIN; UPDATE [Sortie Table] SET [Sortie Description] = 'half';"
                            " DELETE FROM Bases WHERE [Base ID] = 'KORX';"
                            " INSERT INTO [Sortie Table] ([Base ID], [Lesson ID]) VALUES ('X', hex(zeroblob(100000)))",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    }));
    const std::string journal = database + "-journal";
    struct stat info {};
    ASSERT_EQ(::lstat(journal.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, platform::testing::kOtherUser);
    EXPECT_EQ(info.st_gid, platform::testing::kOtherGroup);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    ASSERT_NE(platform::testing::ReadBytes(database), before) << "nothing spilled: the journal is not needed";

    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.Entries(IDC_BASE_LIST), (std::vector<std::string>{"Add New", "KVLT", "KORX", "B7"}));
    EXPECT_TRUE(run.prompts.messages.empty());
    run.Close();
    EXPECT_FALSE(std::filesystem::exists(journal)) << "played back and removed";
    EXPECT_TRUE(platform::testing::ReadBytes(database) == before) << "not rolled back byte for byte";
}

// A view over an endless query in place of the lessons' table is never read: the editor reports
// the engine's words for it and shows its window with the bases, within seconds.
TEST(UntrustedSchemaTest, AViewInPlaceOfATableLeavesTheEditorItsWindow)
{
    EditorRun run;
    run.files.Sql("ALTER TABLE [Sortie Table] RENAME TO Stored;"
                  "CREATE VIEW [Sortie Table] AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
                  " SELECT Stored.rowid AS rowid, Stored.* FROM Stored, n");
    platform::testing::ReadAlarm alarm("the editor on a view over an endless query", 20);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Frame() && run.Frame()->Widget()->isVisible());
    EXPECT_EQ(run.Entries(IDC_BASE_LIST), (std::vector<std::string>{"Add New", "KVLT", "KORX", "B7"}));
    ASSERT_EQ(run.prompts.messages.size(), 1u) << "the view's lessons";
    EXPECT_FALSE(run.prompts.messages[0].text.empty());
}

} // namespace
