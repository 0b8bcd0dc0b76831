// The files beside a database (journal, write-ahead log, shared memory) decide what the database
// holds when it is opened. Only those of the user, the database's owner or root that others cannot
// write are used; with any other the database does not open and neither file changes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/dao/Recordset.h"
#include "platform/testing/OtherUser.h"
#include "platform/testing/SqliteWhileOpen.h"
#include "platform/testing/TempFolder.h"

namespace {

using platform::dao::DaoException;
using platform::dao::FieldType;
using platform::dao::Recordset;
using platform::testing::kOtherGroup;
using platform::testing::kOtherUser;
using platform::testing::ReadBytes;
using platform::testing::WhileOpen;

constexpr uid_t kDatabaseOwner = 4242;
constexpr uid_t kAnotherUser = 4343;

class NoteSet : public Recordset {
public:
    explicit NoteSet(std::string file) : Recordset("Notes", {{"Text", FieldType::Text}}), m_file(std::move(file)) {}
    std::string GetDefaultDBName() const override { return m_file; }

private:
    std::string m_file;
};

// What work answers, run as nobody in a child process; "<child failed>" when it did not answer.
std::string AsOtherUser(const std::function<std::string()>& work)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return "<no pipe>";
    const bool answered = platform::testing::InChild(true, [&] {
        const std::string answer = work();
        return ::write(ends[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    });
    ::close(ends[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    ::close(ends[0]);
    return answered ? answer : "<child failed>";
}

// Opens the database and lists its notes, or says why it could not.
std::string OpenAndList(const std::string& file)
{
    try {
        NoteSet set(file);
        set.Open();
        std::string notes = "opened:";
        for (; !set.IsEOF(); set.MoveNext())
            notes += " " + set.GetText("Text");
        return notes;
    } catch (const DaoException& error) {
        return "refused: " + error.Description();
    }
}

enum class Kind { Journal, WriteAheadLog, SharedMemory };

struct Owner {
    const char* name;
    uid_t uid;
};
const Owner kUser{"the user", kOtherUser};
const Owner kDatabasesOwner{"the database's owner", kDatabaseOwner};
const Owner kRoot{"root", 0};
const Owner kStranger{"another user", kAnotherUser};

class CompanionFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::testing::CanRunAsOtherUser())
            GTEST_SKIP() << "needs to run as root to act as other users";
        // The user's folder, where the user can remove the files the engine is done with.
        m_shared = m_folder.File("shared");
        std::filesystem::create_directory(m_shared);
        ASSERT_EQ(::chown(m_shared.c_str(), kOtherUser, kOtherGroup), 0);
    }

    // A database of kind's whose file beside it holds what the file alone does not: a journal
    // that undoes the changes a writer that died had spilled into the file, or a log (and its
    // index) holding a row not yet in the file. The database belongs to kDatabaseOwner, the user's
    // group may write it (others too with databaseMode 0666); the file of kind belongs to owner
    // with mode; any other to the user.
    std::string Make(Kind kind, const Owner& owner, mode_t mode, mode_t databaseMode)
    {
        const std::string file = m_shared + "/" + std::to_string(m_made++) + ".db";
        const std::string source = m_folder.File("source" + std::to_string(m_made) + ".db");
        std::vector<std::string> beside;
        if (kind == Kind::Journal) {
            WhileOpen(source, "CREATE TABLE Notes (Text TEXT); INSERT INTO Notes VALUES ('kept')", [] {});
            WhileOpen(source,
                      "PRAGMA cache_size=1; BEGIN; UPDATE Notes SET Text = 'spilled';"
                      " INSERT INTO Notes VALUES (hex(zeroblob(200000)))",
                      [&] {
                          std::filesystem::copy_file(source, file);
                          std::filesystem::copy_file(source + "-journal", file + "-journal");
                      });
            beside = {"-journal"};
        } else {
            WhileOpen(source,
                      "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE Notes (Text TEXT);"
                      " INSERT INTO Notes VALUES ('kept'); PRAGMA wal_checkpoint;"
                      " INSERT INTO Notes VALUES ('logged')",
                      [&] {
                          for (const char* suffix : {"", "-wal", "-shm"})
                              std::filesystem::copy_file(source + suffix, file + suffix);
                      });
            beside = {"-wal", "-shm"};
        }
        EXPECT_EQ(::chown(file.c_str(), kDatabaseOwner, kOtherGroup), 0);
        EXPECT_EQ(::chmod(file.c_str(), databaseMode), 0);
        const std::string chosen = kind == Kind::SharedMemory ? "-shm" : beside[0];
        for (const std::string& suffix : beside) {
            const std::string path = file + suffix;
            const bool isChosen = suffix == chosen;
            EXPECT_EQ(::chown(path.c_str(), isChosen ? owner.uid : kOtherUser, kOtherGroup), 0);
            EXPECT_EQ(::chmod(path.c_str(), isChosen ? mode : 0600), 0);
        }
        return file;
    }

    platform::testing::TempFolder m_folder;
    std::string m_shared;
    int m_made = 0;
};

TEST_F(CompanionFilesTest, UsedOnlyWhenTheUserTheDatabasesOwnerOrRootOwnsItAndOthersCannotWrite)
{
    struct KindCase {
        Kind kind;
        const char* suffix;
        const char* name;
        const char* used; // the notes when the file is used
    };
    const KindCase kinds[] = {
        {Kind::Journal, "-journal", "journal", "opened: kept"},
        {Kind::WriteAheadLog, "-wal", "write-ahead log", "opened: kept logged"},
        {Kind::SharedMemory, "-shm", "shared-memory file", "opened: kept logged"},
    };
    const char* const belongs = "belongs to another user";
    const char* const writable = "can be written by other users";
    struct Case {
        Owner owner;
        mode_t mode;
        const char* refusal; // nullptr: used
        mode_t databaseMode = 0664;
    };
    const Case cases[] = {
        {kUser, 0600, nullptr},           {kUser, 0666, writable},  {kUser, 0602, writable},
        {kDatabasesOwner, 0664, nullptr}, {kDatabasesOwner, 0666, writable},
        {kRoot, 0664, nullptr},           {kRoot, 0666, writable},
        {kStranger, 0664, belongs},       {kStranger, 0666, belongs},
        // Beside a database that others may write, the engine makes its files so too.
        {kUser, 0666, nullptr, 0666},     {kStranger, 0666, belongs, 0666},
    };
    for (const KindCase& k : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + " of " + c.owner.name + ", mode 0" + std::to_string(c.mode / 64) +
                         std::to_string(c.mode / 8 % 8) + std::to_string(c.mode % 8) + ", database 0" +
                         std::to_string(c.databaseMode / 64) + std::to_string(c.databaseMode / 8 % 8) +
                         std::to_string(c.databaseMode % 8));
            const std::string file = Make(k.kind, c.owner, c.mode, c.databaseMode);
            const std::string companion = file + k.suffix;
            const std::string before = ReadBytes(file);
            const std::string companionBefore = ReadBytes(companion);
            const std::string outcome = AsOtherUser([&] { return OpenAndList(file); });
            if (!c.refusal) {
                EXPECT_EQ(outcome, k.used);
                continue;
            }
            EXPECT_EQ(outcome, "refused: unable to open database file: the " + std::string(k.name) + " '" + companion +
                                   "' " + c.refusal);
            EXPECT_TRUE(ReadBytes(file) == before) << "the database changed";
            EXPECT_TRUE(ReadBytes(companion) == companionBefore) << "the file beside it changed";
        }
    }
}

} // namespace
