// The files beside a database (journal, write-ahead log, shared memory) decide what the database
// holds when it is opened. Only those that no one can write who could not already write the
// database are used, never a link nor what is not a regular file (a FIFO, a folder); with any
// other the database does not open and neither file changes, and the message names the file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/Recordset.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/OtherUser.h"
#include "platform/testing/SqliteWhileOpen.h"
#include "platform/testing/TempFolder.h"

namespace {

using platform::dao::DaoException;
using platform::dao::FieldType;
using platform::dao::Recordset;
using platform::testing::AnotherMemberOfTheOtherGroup;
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

struct KindCase {
    Kind kind;
    const char* suffix;
    const char* name;
    const char* used; // the notes when the file is used
};
const KindCase kKinds[] = {
    {Kind::Journal, "-journal", "journal", "opened: kept"},
    {Kind::WriteAheadLog, "-wal", "write-ahead log", "opened: kept logged"},
    {Kind::SharedMemory, "-shm", "shared-memory file", "opened: kept logged"},
};

struct Owner {
    const char* what;
    uid_t uid;
    std::string shown; // as a message names it
};
const Owner kUser{"the user", kOtherUser, "nobody"};
const Owner kDatabasesOwner{"the database's owner", kDatabaseOwner, "user 4242"};
const Owner kRoot{"root", 0, "root"};
const Owner kStranger{"another user", kAnotherUser, "user 4343"};

// The permissions in octal, after what the entry is when it is no regular file.
std::string Octal(mode_t mode)
{
    const std::string type = S_ISFIFO(mode) ? "FIFO " : S_ISDIR(mode) ? "folder " : "";
    const mode_t bits = mode & 0777;
    return type + "0" + std::to_string(bits / 64) + std::to_string(bits / 8 % 8) + std::to_string(bits % 8);
}

// A database and what it held before the writer whose journal lies beside it began.
struct Made {
    std::string file;
    std::string beforeTheWriter;
};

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
    // index) holding a row not yet in the file. The database belongs to databaseOwner and the
    // user's group (others may write it too with databaseMode 0666); the file of kind belongs to
    // owner and group with mode, and is a FIFO or a folder in its place when mode says so; any
    // other to the user.
    Made Make(Kind kind, const Owner& owner, mode_t mode, mode_t databaseMode, gid_t group = kOtherGroup,
              uid_t databaseOwner = kDatabaseOwner)
    {
        const std::string file = m_shared + "/" + std::to_string(m_made++) + ".db";
        const std::string source = m_folder.File("source" + std::to_string(m_made) + ".db");
        std::string beforeTheWriter;
        std::vector<std::string> beside;
        if (kind == Kind::Journal) {
            WhileOpen(source, "CREATE TABLE Notes (Text TEXT); INSERT INTO Notes VALUES ('kept')", [] {});
            beforeTheWriter = ReadBytes(source);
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
        EXPECT_EQ(::chown(file.c_str(), databaseOwner, kOtherGroup), 0);
        EXPECT_EQ(::chmod(file.c_str(), databaseMode), 0);
        const std::string chosen = kind == Kind::SharedMemory ? "-shm" : beside[0];
        for (const std::string& suffix : beside) {
            const std::string path = file + suffix;
            const bool isChosen = suffix == chosen;
            if (isChosen && (S_ISFIFO(mode) || S_ISDIR(mode))) {
                std::filesystem::remove(path);
                EXPECT_EQ(S_ISFIFO(mode) ? ::mkfifo(path.c_str(), 0600) : ::mkdir(path.c_str(), 0700), 0);
            }
            EXPECT_EQ(::chown(path.c_str(), isChosen ? owner.uid : kOtherUser, isChosen ? group : kOtherGroup), 0);
            EXPECT_EQ(::chmod(path.c_str(), isChosen ? mode & 07777 : 0600), 0);
        }
        return {file, beforeTheWriter};
    }

    platform::testing::TempFolder m_folder;
    std::string m_shared;
    int m_made = 0;
};

TEST_F(CompanionFilesTest, UsedOnlyWhenNoOneCanWriteItWhoCouldNotWriteTheDatabase)
{
    enum Outcome { Used, NotAWriter, WritableByOthers, NotAFile };
    struct Case {
        Owner owner;
        mode_t mode;
        Outcome outcome;
        mode_t databaseMode = 0664;
        gid_t group = kOtherGroup; // the file's; the database's is kOtherGroup
        uid_t databaseOwner = kDatabaseOwner;
    };
    std::vector<Case> cases = {
        {kUser, 0600, Used},
        {kUser, 0666, WritableByOthers},
        {kUser, 0602, WritableByOthers},
        {kDatabasesOwner, 0664, Used},
        {kDatabasesOwner, 0666, WritableByOthers},
        {kRoot, 0664, Used},
        {kRoot, 0666, WritableByOthers},
        {kStranger, 0664, NotAWriter},
        {kStranger, 0666, NotAWriter},
        // A group that may write it must be one whose members may all write the database.
        {kUser, 0660, WritableByOthers, 0664, 0},
        {kUser, 0660, WritableByOthers, 0640, kOtherGroup, kOtherUser},
        // Beside a database that others may write, the engine makes its files so too, and anyone's
        // file gives no one more than the database does.
        {kUser, 0666, Used, 0666},
        {kStranger, 0666, Used, 0666},
        // What is no regular file is never used, whoever owns it.
        {kUser, S_IFIFO | 0600, NotAFile},
        {kUser, S_IFDIR | 0700, NotAFile},
        {kRoot, S_IFIFO | 0644, NotAFile},
    };
    // Another member of the database's group, whose program died mid-transaction: its files have
    // the database's mode. Used while the group may write the database, not once it may only read
    // (the database is then the user's, so that the user may play it back).
    if (const std::optional<uid_t> member = AnotherMemberOfTheOtherGroup()) {
        const std::string name = ::getpwuid(*member)->pw_name;
        const Owner kMember{"another member of the group", *member, name};
        cases.push_back({kMember, 0664, Used});
        cases.push_back({kMember, 0644, NotAWriter, 0644, kOtherGroup, kOtherUser});
        cases.push_back({kMember, 0664, NotAWriter, 0644, kOtherGroup, kOtherUser});
    } else {
        ADD_FAILURE() << "no second member of the group " << kOtherGroup << " in the password database";
    }
    for (const KindCase& k : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + " of " + c.owner.what + ", mode " + Octal(c.mode) + ", group " +
                         std::to_string(c.group) + ", database " + Octal(c.databaseMode) + " of " +
                         std::to_string(c.databaseOwner));
            const Made made = Make(k.kind, c.owner, c.mode, c.databaseMode, c.group, c.databaseOwner);
            const std::string companion = made.file + k.suffix;
            const std::string before = ReadBytes(made.file);
            const bool regular = std::filesystem::is_regular_file(companion);
            const std::string companionBefore = regular ? ReadBytes(companion) : "";
            std::string outcome;
            {
                platform::testing::ReadAlarm alarm("opening the database beside " + Octal(c.mode));
                outcome = AsOtherUser([&] { return OpenAndList(made.file); });
            }
            if (c.outcome == Used) {
                EXPECT_EQ(outcome, k.used);
                if (k.kind == Kind::Journal) {
                    EXPECT_TRUE(ReadBytes(made.file) == made.beforeTheWriter) << "not rolled back byte for byte";
                }
                continue;
            }
            const std::string& who = c.owner.shown;
            const std::string why =
                c.outcome == NotAFile     ? std::string(S_ISFIFO(c.mode) ? "is a FIFO" : "is a folder") +
                                                ", not a regular file"
                : c.outcome == NotAWriter ? "belongs to " + who +
                                                ", who may not write the database, so it is not played back"
                                          : "of " + who + " can be written by users who may not write the database";
            EXPECT_EQ(outcome, "refused: unable to open database file: the " + std::string(k.name) + " '" + companion +
                                   "' " + why);
            EXPECT_TRUE(ReadBytes(made.file) == before) << "the database changed";
            if (regular) {
                EXPECT_TRUE(ReadBytes(companion) == companionBefore) << "the file beside it changed";
            }
        }
    }
}

// A link at the name of a file beside the database is not followed, even to a file that would be
// used at that name.
TEST_F(CompanionFilesTest, ALinkAtItsNameIsRefusedAndNamed)
{
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        const Made made = Make(k.kind, kUser, 0600, 0664);
        const std::string companion = made.file + k.suffix;
        const std::string target = companion + ".target";
        std::filesystem::rename(companion, target);
        ASSERT_EQ(::symlink(target.c_str(), companion.c_str()), 0);
        ASSERT_EQ(::lchown(companion.c_str(), kOtherUser, kOtherGroup), 0);
        const std::string before = ReadBytes(made.file);
        const std::string targetBefore = ReadBytes(target);
        EXPECT_EQ(AsOtherUser([&] { return OpenAndList(made.file); }),
                  "refused: unable to open database file: the " + std::string(k.name) + " '" + companion +
                      "' is a symbolic link");
        EXPECT_TRUE(ReadBytes(made.file) == before) << "the database changed";
        EXPECT_TRUE(ReadBytes(target) == targetBefore) << "the link's target changed";
        EXPECT_TRUE(std::filesystem::is_symlink(companion));
    }
}

} // namespace
