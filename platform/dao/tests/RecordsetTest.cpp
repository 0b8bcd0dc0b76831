#include "platform/dao/Recordset.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/ReaderLocks.h"
#include "platform/testing/SqliteWhileOpen.h"
#include "platform/testing/TempFolder.h"

namespace {

using platform::dao::Criteria;
using platform::dao::DaoException;
using platform::dao::FieldType;
using platform::dao::Recordset;

// Runs SQL on the file with plain SQLite, as another program would.
void Exec(const std::string& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The first column of the first row, "<null>" for NULL, "<none>" without a row.
std::string Query(const std::string& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::string result = "<none>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        result = text ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

class LessonSet : public Recordset {
public:
    LessonSet(std::string file, std::string table = "Lessons")
        : Recordset(std::move(table), {{"Base ID", FieldType::Text}, {"Lesson ID", FieldType::Text},
                                       {"Notes", FieldType::Text}, {"Count", FieldType::Long}}),
          m_file(std::move(file))
    {
    }
    std::string GetDefaultDBName() const override { return m_file; }

private:
    std::string m_file;
};

class RecordsetTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_file = m_folder.File("sortie.db");
        Exec(m_file, "CREATE TABLE Lessons ([Base ID] TEXT, [Lesson ID] TEXT, Notes TEXT, Count INTEGER,"
                     " UNIQUE([Base ID] COLLATE NOCASE, [Lesson ID] COLLATE NOCASE));"
                     "INSERT INTO Lessons VALUES ('B7', 'L1', 'first', 1), ('B7', 'L10', NULL, 2),"
                     " ('B8', 'L1', 'other base', 3), ('O''Hare', 'L''2', 'quoted', 4);");
    }
    std::vector<std::string> Lessons(Recordset& set)
    {
        std::vector<std::string> names;
        for (set.MoveFirst(); !set.IsEOF(); set.MoveNext())
            names.push_back(set.GetText("Base ID") + "/" + set.GetText("Lesson ID"));
        return names;
    }

    platform::testing::TempFolder m_folder;
    std::string m_file;
};

Criteria Lesson(const std::string& base, const std::string& lesson)
{
    return Criteria().Equals("Base ID", base).Equals("Lesson ID", lesson);
}

TEST_F(RecordsetTest, FindsWithoutCaseAndBindsQuotes)
{
    LessonSet set(m_file);
    set.Open();
    struct Case { std::string base, lesson, notes; };
    const Case cases[] = {{"B7", "L1", "first"}, {"b7", "l10", ""}, {"O'Hare", "L'2", "quoted"}, {"o'hare", "l'2", "quoted"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(set.FindFirst(Lesson(c.base, c.lesson))) << c.base << "/" << c.lesson;
        EXPECT_EQ(set.GetText("Notes"), c.notes);
    }
    // Text that would change SQL if it were spliced in finds nothing and changes nothing.
    EXPECT_FALSE(set.FindFirst(Lesson("B7' OR '1'='1", "L1")));
    EXPECT_EQ(Query(m_file, "SELECT count(*) FROM Lessons"), "4");

    // Without case means ASCII letters, as the file's own keys compare (the plain engine takes
    // both of these as keys): an accented capital is another letter.
    Exec(m_file, "INSERT INTO Lessons VALUES ('B7', '\xC3\xA4" "b', NULL, 5), ('B7', '\xC3\x84" "b', NULL, 6)");
    set.Requery();
    ASSERT_TRUE(set.FindFirst(Lesson("b7", "\xC3\x84" "B")));
    EXPECT_EQ(set.GetLong("Count"), 6);
    ASSERT_TRUE(set.FindFirst(Lesson("b7", "\xC3\xA4" "B")));
    EXPECT_EQ(set.GetLong("Count"), 5);
}

TEST_F(RecordsetTest, NoMatchKeepsTheCurrentRowAndFindNextWalksOn)
{
    LessonSet set(m_file);
    set.Open();
    ASSERT_TRUE(set.FindFirst(Criteria().Equals("Base ID", "B7")));
    EXPECT_EQ(set.GetText("Lesson ID"), "L1");
    ASSERT_TRUE(set.FindNext(Criteria().Equals("Base ID", "B7")));
    EXPECT_EQ(set.GetText("Lesson ID"), "L10");
    EXPECT_FALSE(set.FindNext(Criteria().Equals("Base ID", "B7")));
    EXPECT_EQ(set.GetText("Lesson ID"), "L10");
    EXPECT_FALSE(set.FindFirst(Lesson("B9", "L1")));
    EXPECT_EQ(set.GetText("Lesson ID"), "L10");
    EXPECT_FALSE(set.IsEOF());
}

TEST_F(RecordsetTest, FindNextSeesRowsChangedSinceTheLastFind)
{
    const Criteria b7 = Criteria().Equals("Base ID", "B7");
    // Another program changes which rows match between two finds.
    LessonSet set(m_file);
    set.Open();
    ASSERT_TRUE(set.FindFirst(b7));
    Exec(m_file, "UPDATE Lessons SET [Base ID]='X' WHERE [Lesson ID]='L10'; UPDATE Lessons SET [Base ID]='b7', [Lesson ID]='L3' WHERE [Base ID]='B8'");
    ASSERT_TRUE(set.FindNext(b7));
    EXPECT_EQ(set.GetText("Notes"), "other base");
    EXPECT_FALSE(set.FindNext(b7));

    // This set changes a later row itself.
    LessonSet own(m_file);
    own.Open();
    ASSERT_TRUE(own.FindFirst(b7));
    own.MoveLast();
    own.Edit();
    own.SetText("Base ID", "B7");
    own.Update();
    own.MoveFirst();
    std::vector<std::string> found;
    for (bool more = own.FindNext(b7); more; more = own.FindNext(b7))
        found.push_back(own.GetText("Lesson ID"));
    EXPECT_EQ(found, (std::vector<std::string>{"L3", "L'2"}));
    // Other criteria are asked anew.
    ASSERT_TRUE(own.FindFirst(b7));
    EXPECT_FALSE(own.FindNext(Criteria().Equals("Base ID", "O'Hare")));
    EXPECT_TRUE(own.FindNext(Criteria().Equals("Lesson ID", "L'2")));
}

TEST_F(RecordsetTest, AddNewWritesOnlyTheSetFieldsAndJoinsTheEnd)
{
    LessonSet set(m_file);
    set.Open();
    ASSERT_TRUE(set.FindFirst(Lesson("B8", "L1")));
    set.AddNew();
    EXPECT_TRUE(set.IsFieldNull("Notes"));
    set.SetText("Base ID", "B9");
    set.SetText("Lesson ID", "L5");
    set.Update();
    // The row that was current stays current.
    EXPECT_EQ(set.GetText("Base ID"), "B8");
    EXPECT_EQ(Query(m_file, "SELECT Notes IS NULL AND Count IS NULL FROM Lessons WHERE [Base ID]='B9'"), "1");
    set.MoveLast();
    EXPECT_EQ(set.GetText("Lesson ID"), "L5");

    // Edit writes what was set and leaves NULL as NULL.
    ASSERT_TRUE(set.FindFirst(Lesson("B7", "L10")));
    set.Edit();
    set.SetLong("Count", -1);
    set.Update();
    EXPECT_EQ(Query(m_file, "SELECT Notes FROM Lessons WHERE [Lesson ID]='L10'"), "<null>");
    EXPECT_EQ(Query(m_file, "SELECT Count FROM Lessons WHERE [Lesson ID]='L10'"), "-1");
}

// A whole number kept as text reads as atol reads it, from a text field as a number and into a
// number field from text: "1e1" that another program wrote is 1, never 10.
TEST_F(RecordsetTest, TextReadAsAWholeNumberStopsAtAFractionOrExponent)
{
    LessonSet set(m_file);
    set.Open();
    struct Case { const char* text; std::int32_t value; } cases[] = {
        {"1e1", 1}, {" -12 rest", -12}, {"3.9", 3}, {"+7", 7}, {"x1", 0}, {"", 0},
        {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
    };
    for (const Case& c : cases) {
        Exec(m_file, "UPDATE Lessons SET Notes = '" + std::string(c.text) + "' WHERE [Lesson ID] = 'L10'");
        ASSERT_TRUE(set.FindFirst(Lesson("B7", "L10")));
        EXPECT_EQ(set.GetLong("Notes"), c.value) << '"' << c.text << '"';

        set.Edit();
        set.SetText("Count", c.text);
        set.Update();
        EXPECT_EQ(Query(m_file, "SELECT Count FROM Lessons WHERE [Lesson ID] = 'L10'"), std::to_string(c.value))
            << '"' << c.text << '"';
    }
}

TEST_F(RecordsetTest, RefusedUpdateCarriesTheEngineErrorAndAddNewStartsAgain)
{
    LessonSet set(m_file);
    set.Open();
    set.AddNew();
    set.SetText("Base ID", "b7"); // the key compares without case
    set.SetText("Lesson ID", "L1");
    try {
        set.Update();
        FAIL() << "duplicate key written";
    } catch (const DaoException& error) {
        EXPECT_EQ(error.Code(), SQLITE_CONSTRAINT_UNIQUE);
        EXPECT_NE(error.Description().find("UNIQUE constraint failed"), std::string::npos) << error.Description();
    }
    set.AddNew();
    set.SetText("Base ID", "B7");
    set.SetText("Lesson ID", "L2");
    set.Update();
    EXPECT_EQ(Query(m_file, "SELECT count(*) FROM Lessons WHERE [Base ID]='B7'"), "3");
    EXPECT_EQ(Query(m_file, "SELECT count(*) FROM Lessons WHERE [Base ID]='b7'"), "0");
}

TEST_F(RecordsetTest, DeletedRowsAreSkippedAndCannotBeEdited)
{
    LessonSet set(m_file);
    set.Open();
    ASSERT_TRUE(set.FindFirst(Lesson("B7", "L10")));
    set.Delete();
    EXPECT_TRUE(set.IsDeleted());
    try {
        set.Edit();
        FAIL();
    } catch (const DaoException& error) {
        EXPECT_EQ(error.Description(), "Record is deleted.");
    }
    EXPECT_FALSE(set.FindFirst(Lesson("B7", "L10")));
    EXPECT_EQ(Lessons(set), (std::vector<std::string>{"B7/L1", "B8/L1", "O'Hare/L'2"}));

    // A row deleted by another program is passed over too.
    Exec(m_file, "DELETE FROM Lessons WHERE [Base ID]='B8'");
    EXPECT_EQ(Lessons(set), (std::vector<std::string>{"B7/L1", "O'Hare/L'2"}));
}

TEST_F(RecordsetTest, KeysetFollowsRowIdOrder)
{
    Exec(m_file, "DELETE FROM Lessons; INSERT INTO Lessons(rowid, [Lesson ID]) VALUES (30, 'c'), (10, 'a'), (20, 'b');");
    LessonSet set(m_file);
    set.Open();
    std::vector<std::string> order;
    for (; !set.IsEOF(); set.MoveNext())
        order.push_back(set.GetText("Lesson ID"));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    set.MovePrev();
    EXPECT_EQ(set.GetText("Lesson ID"), "c");
}

TEST_F(RecordsetTest, TwoConnectionsShareTheFile)
{
    LessonSet first(m_file), second(m_file);
    first.Open();
    second.Open();
    // Neither holds a lock between calls: both write while the other is open.
    first.AddNew();
    first.SetText("Base ID", "B1");
    first.SetText("Lesson ID", "L1");
    first.Update();
    ASSERT_TRUE(second.FindFirst(Lesson("B7", "L1")));
    second.Edit();
    second.SetText("Notes", "changed");
    second.Update();
    EXPECT_FALSE(second.FindFirst(Lesson("B1", "L1"))); // not in its keyset yet
    second.Requery();
    EXPECT_TRUE(second.FindFirst(Lesson("B1", "L1")));
    ASSERT_TRUE(first.FindFirst(Lesson("B7", "L1")));
    first.Edit(); // starts from the row as it stands now
    EXPECT_EQ(first.GetText("Notes"), "changed");
}

// The engine locks the database itself, with process record locks around 1 GiB, and the check of
// the file before it takes no lock. So a database that others hold opens at once: another user
// through any lock a reader can take, another program or another connection of this one in the
// middle of a write (holding the engine's write lock). A check held back would fail after its wait.
TEST_F(RecordsetTest, ADatabaseOthersHoldOpensAtOnce)
{
    ASSERT_EQ(::chmod(m_file.c_str(), 0644), 0);
    const std::string write = "BEGIN IMMEDIATE; INSERT INTO Lessons VALUES ('B9', 'L9', 'not yet', 9)";
    using Then = std::function<void()>;
    struct Holder {
        std::string what;
        std::function<void(const Then&)> whileHeld;
    };
    std::vector<Holder> holders;
    for (const platform::testing::ReaderLockCase& lock : platform::testing::kEveryReaderLock) {
        holders.push_back({std::string("another user through ") + lock.what, [&, lock](const Then& then) {
                               platform::testing::WhileHeldByReader(m_file, lock.lock, then);
                           }});
    }
    // Last: the transaction of the killed program is rolled back by the next writer.
    holders.push_back({"another program writing",
                       [&](const Then& then) { platform::testing::WhileOpenInAnotherProcess(m_file, write, then); }});
    holders.push_back({"a connection of this program writing",
                       [&](const Then& then) { platform::testing::WhileOpen(m_file, write, then); }});
    for (const Holder& holder : holders) {
        holder.whileHeld([&] {
            try {
                LessonSet set(m_file);
                set.Open();
                EXPECT_EQ(Lessons(set).size(), 4u) << holder.what << ": the rows written, not the write under way";
            } catch (const DaoException& error) {
                ADD_FAILURE() << holder.what << ": " << error.Description();
            }
        });
    }
}

// Another program that keeps the database locked (here a writer holding the whole file) is waited
// for once: after one wait has run out, the statements and opens on that file that follow give up
// at once until one gets through, each naming the file. A lock met after that is waited for again,
// and one that ends within the wait is had.
TEST_F(RecordsetTest, ALockAnotherProgramKeepsIsWaitedForOnceAndNamed)
{
    constexpr std::chrono::seconds kOneWait{5}; // the layer's wait for a lock
    const std::string locked = "database is locked: another program is using '" + m_file + "'";
    const auto failsLocked = [&](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "not refused";
        } catch (const DaoException& error) {
            EXPECT_EQ(error.Code() & 0xff, SQLITE_BUSY);
            EXPECT_EQ(error.Description(), locked);
        }
    };
    LessonSet open(m_file);
    open.Open();
    platform::testing::WhileOpenInAnotherProcess(m_file, "BEGIN EXCLUSIVE", [&] {
        const auto start = std::chrono::steady_clock::now();
        failsLocked([&] { open.Requery(); });
        for (int i = 0; i < 3; ++i) {
            LessonSet set(m_file);
            failsLocked([&] { set.Open(); });
            EXPECT_FALSE(set.IsOpen());
        }
        failsLocked([&] {
            open.AddNew();
            open.SetText("Base ID", "B9");
            open.Update();
        });
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * kOneWait) << "more than one wait";
    });
    open.Requery(); // gets through
    EXPECT_EQ(Lessons(open).size(), 4u);
    // A writer that ends a second after it took the lock.
    const bool held = platform::testing::WhileChildHolds(
        [&] {
            sqlite3* db = nullptr;
            const bool taken = sqlite3_open(m_file.c_str(), &db) == SQLITE_OK &&
                               sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
            ::alarm(1);
            return taken;
        },
        [&] {
            LessonSet set(m_file);
            EXPECT_NO_THROW(set.Open());
            EXPECT_TRUE(set.IsOpen());
        });
    EXPECT_TRUE(held);
}

// What the check before the engine opens with holds nothing that the engine's writes meet: while
// it is open, another program and a connection of this one each write without waiting.
TEST_F(RecordsetTest, TheCheckBeforeTheEngineHoldsNothingItsWritesMeet)
{
    const platform::FileDescriptor checked = platform::FindRegularFile(m_file);
    ASSERT_TRUE(checked);
    // Plain SQLite waits for no lock: a lock it meets makes the write fail at once.
    const auto writes = [&](const std::string& lesson) {
        const std::string write = "INSERT INTO Lessons VALUES ('B9', '" + lesson + "', NULL, 9)";
        sqlite3* db = nullptr;
        const bool written = sqlite3_open(m_file.c_str(), &db) == SQLITE_OK &&
                             sqlite3_exec(db, write.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return written;
    };
    EXPECT_TRUE(platform::testing::InChild(false, [&] { return writes("L8"); })) << "another program";
    EXPECT_TRUE(writes("L9")) << "this program";
    EXPECT_EQ(Query(m_file, "SELECT count(*) FROM Lessons"), "6");
}

// Closing any readable descriptor of a file drops every process record lock that this process
// holds on it, the engine's included. Opening a recordset while another connection of this
// program is writing must leave that connection's write lock held, or another program could
// write beside the open transaction.
TEST_F(RecordsetTest, OpeningASetLeavesTheLocksOfThisProgramsOtherConnectionsHeld)
{
    // Asked of the kernel from another process: a fork's own SQLite would answer from the state
    // it inherited.
    const auto writeLockHeld = [&] {
        return platform::testing::InChild(false, [&] {
            const platform::FileDescriptor fd(::open(m_file.c_str(), O_RDWR | O_CLOEXEC));
            struct flock reserved {};
            reserved.l_type = F_WRLCK;
            reserved.l_whence = SEEK_SET;
            reserved.l_start = 0x40000001; // the engine's reserved byte, taken by a write transaction
            reserved.l_len = 1;
            return fd && ::fcntl(fd.Get(), F_GETLK, &reserved) == 0 && reserved.l_type != F_UNLCK;
        });
    };
    platform::testing::WhileOpen(m_file, "BEGIN IMMEDIATE; INSERT INTO Lessons VALUES ('B9', 'L9', NULL, 9)", [&] {
        ASSERT_TRUE(writeLockHeld());
        {
            LessonSet set(m_file);
            set.Open();
            EXPECT_EQ(Lessons(set).size(), 4u);
        }
        EXPECT_TRUE(writeLockHeld()) << "the write transaction's lock was dropped";
    });
}

TEST_F(RecordsetTest, ClosedSetRaisesOnEveryCall)
{
    LessonSet set(m_file);
    const std::function<void()> calls[] = {
        [&] { set.MoveFirst(); }, [&] { set.MoveNext(); }, [&] { set.MovePrev(); }, [&] { set.MoveLast(); },
        [&] { set.IsEOF(); }, [&] { set.IsBOF(); }, [&] { set.Requery(); }, [&] { set.AddNew(); },
        [&] { set.Edit(); }, [&] { set.Update(); }, [&] { set.Delete(); }, [&] { set.CancelUpdate(); },
        [&] { set.FindFirst(Lesson("B7", "L1")); }, [&] { set.FindNext(Lesson("B7", "L1")); },
        [&] { set.GetText(0); }, [&] { set.SetText("Notes", "x"); }, [&] { set.IsFieldNull(1); },
        [&] { set.GetLong("Count"); },
    };
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < std::size(calls); ++i) {
            try {
                calls[i]();
                ADD_FAILURE() << "call " << i << " on a closed set did not raise";
            } catch (const DaoException& error) {
                EXPECT_EQ(error.Code(), platform::dao::kErrorNotOpen) << i;
            }
        }
        set.Open();
        set.Close(); // closed again after a real open
    }
}

TEST_F(RecordsetTest, OpenFailuresLeaveTheSetClosed)
{
    const std::string jet = m_folder.File("old.mdb");
    platform::testing::WriteBytes(jet, std::string("\0\1\0\0Standard Jet DB\0rest", 24));
    const std::string text = m_folder.File("notes.txt");
    platform::testing::WriteBytes(text, std::string(2048, 'x'));
    Exec(m_folder.File("narrow.db"), "CREATE TABLE Lessons ([Base ID] TEXT, [Lesson ID] TEXT, Notes TEXT)");
    struct Case {
        std::string file, table, message;
    };
    const Case cases[] = {
        {m_folder.File("missing.db"), "Lessons", "unable to open database file"},
        {jet, "Lessons", "is a Jet database. It must be converted"},
        {text, "Lessons", "file is not a database"},
        {m_folder.File("narrow.db"), "Lessons", "no such column: Count"},
        {m_file, "Nothing", "no such table: Nothing"},
    };
    for (const Case& c : cases) {
        LessonSet set(c.file, c.table);
        try {
            set.Open();
            ADD_FAILURE() << c.file << " opened";
        } catch (const DaoException& error) {
            EXPECT_NE(error.Description().find(c.message), std::string::npos) << error.Description();
        }
        EXPECT_FALSE(set.IsOpen());
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("missing.db"))); // never created
}

TEST_F(RecordsetTest, WhatIsNotARegularFileCannotBeOpenedAsAMissingFileCannot)
{
    const std::string file = m_folder.File("odd.db");
    const auto openFailure = [&file] {
        LessonSet set(file);
        try {
            set.Open();
        } catch (const DaoException& error) {
            EXPECT_FALSE(set.IsOpen());
            return std::make_pair(error.Code(), error.Description());
        }
        ADD_FAILURE() << file << " opened";
        return std::make_pair(0, std::string());
    };
    const auto missing = openFailure();
    EXPECT_EQ(missing.second, "unable to open database file: '" + file + "'");
    platform::testing::ForEachNotRegularFile(file, [&](const char* what) {
        EXPECT_EQ(openFailure(), missing) << what;
    });
}

// The engine opens the files beside the database by name: a journal that is there, to see
// whether it is hot, and the write-ahead log of a database in WAL mode. What is not a regular
// file there makes the database one that cannot be opened, and is never waited on.
TEST_F(RecordsetTest, WhatIsNotARegularFileBesideTheDatabaseMakesItUnopenable)
{
    const std::string wal = m_folder.File("wal.db");
    Exec(wal, "PRAGMA journal_mode=WAL; CREATE TABLE Lessons ([Base ID] TEXT, [Lesson ID] TEXT, Notes TEXT,"
              " Count INTEGER); INSERT INTO Lessons VALUES ('B7', 'L1', 'first', 1)");
    ASSERT_EQ(Query(wal, "PRAGMA journal_mode"), "wal");
    struct Case {
        const char* beside;
        std::string file;
    };
    const Case cases[] = {{"-journal", m_file}, {"-wal", wal}};
    for (const Case& c : cases) {
        platform::testing::ForEachNotRegularFile(c.file + c.beside, [&](const char* what) {
            SCOPED_TRACE(std::string(what) + " at " + c.beside);
            LessonSet set(c.file);
            try {
                set.Open();
                ADD_FAILURE() << c.file << " opened";
            } catch (const DaoException& error) {
                EXPECT_EQ(error.Code() & 0xff, SQLITE_CANTOPEN);
                EXPECT_EQ(error.Description().rfind("unable to open database file", 0), 0u) << error.Description();
            }
            EXPECT_FALSE(set.IsOpen());
        });
        LessonSet set(c.file); // with nothing there again
        set.Open();
        EXPECT_EQ(set.GetText("Notes"), "first") << c.beside;
    }
    // The shared memory beside a WAL database is opened apart from the other files, for reading
    // and writing, which does not wait on a FIFO: the open fails on one.
    ASSERT_EQ(::mkfifo((wal + "-shm").c_str(), 0666), 0);
    {
        platform::testing::ReadAlarm alarm("a FIFO at " + wal + "-shm");
        LessonSet set(wal);
        EXPECT_THROW(set.Open(), DaoException);
    }
}

// The engine's own files beside the database work as before: a hot journal that a writer left
// is played back, and rows that are still only in the write-ahead log are read.
TEST_F(RecordsetTest, HotJournalAndWriteAheadLogWorkAsBefore)
{
    // A writer whose changes spill into the file mid-transaction: the file and its journal,
    // copied then, are what a writer that died leaves.
    const std::string hot = m_folder.File("hot.db");
    const auto sizeBefore = std::filesystem::file_size(m_file);
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(m_file.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA cache_size=1; BEGIN; UPDATE Lessons SET Notes = 'changed';"
                           " INSERT INTO Lessons VALUES ('B9', 'L9', hex(zeroblob(200000)), 9)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::filesystem::copy_file(m_file, hot);
    std::filesystem::copy_file(m_file + "-journal", hot + "-journal");
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    ASSERT_GT(std::filesystem::file_size(hot), sizeBefore) << "nothing spilled: the journal is not needed";
    {
        LessonSet set(hot);
        set.Open();
        EXPECT_EQ(Lessons(set), (std::vector<std::string>{"B7/L1", "B7/L10", "B8/L1", "O'Hare/L'2"}));
        set.MoveFirst();
        EXPECT_EQ(set.GetText("Notes"), "first");
    }
    EXPECT_FALSE(std::filesystem::exists(hot + "-journal")) << "played back and removed";

    // Another program has the database open in WAL mode and has not copied its rows into the
    // file yet.
    const std::string wal = m_folder.File("wal.db");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(wal.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           " CREATE TABLE Lessons ([Base ID] TEXT, [Lesson ID] TEXT, Notes TEXT, Count INTEGER);"
                           " INSERT INTO Lessons VALUES ('B7', 'L1', 'in the log', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_GT(std::filesystem::file_size(wal + "-wal"), 0u);
    {
        LessonSet set(wal);
        set.Open();
        EXPECT_EQ(set.GetText("Notes"), "in the log");
        EXPECT_EQ(Lessons(set), std::vector<std::string>{"B7/L1"});
        set.AddNew();
        set.SetText("Base ID", "B8");
        set.SetText("Lesson ID", "L2");
        set.Update();
    }
    sqlite3_close(other);
    EXPECT_EQ(Query(wal, "SELECT count(*) FROM Lessons"), "2");
}

// The schema is the file's, not the program's: a view in place of a table is never read (one over
// an endless query would never answer), and a trigger never runs when a row is written.
TEST_F(RecordsetTest, TheFilesViewsAndTriggersNeverRun)
{
    const std::string viewed = m_folder.File("viewed.db");
    std::filesystem::copy_file(m_file, viewed);
    Exec(viewed, "ALTER TABLE Lessons RENAME TO Stored;"
                 "CREATE VIEW Lessons AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
                 " SELECT Stored.rowid AS rowid, [Base ID], [Lesson ID], Notes, Count FROM Stored, n");
    {
        platform::testing::ReadAlarm alarm("a view over an endless query in place of a table");
        LessonSet set(viewed);
        EXPECT_THROW(set.Open(), DaoException);
        EXPECT_FALSE(set.IsOpen());
    }

    Exec(m_file, "CREATE TRIGGER Wipe AFTER UPDATE ON Lessons BEGIN DELETE FROM Lessons WHERE rowid <> NEW.rowid; END;"
                 "CREATE TRIGGER Stamp AFTER INSERT ON Lessons BEGIN UPDATE Lessons SET Notes = 'stamped'; END");
    LessonSet set(m_file);
    set.Open();
    ASSERT_TRUE(set.FindFirst(Lesson("B7", "L1")));
    set.Edit();
    set.SetText("Notes", "saved");
    set.Update();
    set.AddNew();
    set.SetText("Base ID", "B9");
    set.SetText("Lesson ID", "L9");
    set.Update();
    EXPECT_EQ(Query(m_file, "SELECT group_concat(ifnull(Notes, '-'), ',') FROM Lessons"), "saved,-,other base,quoted,-");
}

TEST_F(RecordsetTest, IdentifiersWithQuotesAndOtherCase)
{
    Exec(m_file, "CREATE TABLE [Pilot's \"Log\"] ([Base ID] TEXT, [Lesson ID] TEXT, [Notes] TEXT, [COUNT] INTEGER);"
                 "INSERT INTO [Pilot's \"Log\"] VALUES ('B1', 'L1', 'n', 5)");
    LessonSet set(m_file, "pilot's \"log\"");
    set.Open();
    EXPECT_EQ(set.GetLong("count"), 5);
    EXPECT_TRUE(set.FindFirst(Criteria().Equals("base id", "b1")));
}

} // namespace
