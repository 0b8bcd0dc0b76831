// Start-up: the command line and its version write, the About box, a document file named on the
// command line, and one editor per user across processes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <optional>

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>

#include "AboutDlg.h"
#include "CommandLineInfo.h"
#include "EditorTestSupport.h"
#include "Resource.h"
#include "SingleInstance.h"
#include "platform/Profile.h"
#include "platform/testing/OversizedFiles.h"
#include "platform/testing/ReaderLocks.h"
#include "platform/testing/ScopedEnvironment.h"
#include "platform/testing/SqliteWhileOpen.h"
#include "platform/testing/TestPaths.h"

namespace {

using namespace kettleby;

TEST(CommandLineTest, ParametersGoToTheFirstFlagThatWaits)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string base, lesson, file;
    };
    const Case cases[] = {
        {{}, "", "", ""},
        {{"/base", "B1", "/LESSON", "L1"}, "B1", "L1", ""},
        {{"/Lesson", "L1", "/Base", "B7"}, "B7", "L1", ""},
        {{"/Base", "/Lesson", "B7", "L1"}, "B7", "L1", ""},
        {{"-Base", "B1", "-base", "B2"}, "B2", "", ""},
        {{"/Lesson", "L1", "/Base"}, "", "L1", ""},
        {{"notes.txt", "/Base", "B1", "more.txt"}, "B1", "", "notes.txt"},
        {{"/Unknown", "x.txt", "/Version"}, "", "", "x.txt"},
    };
    testsupport::SortieFiles files;
    platform::ScriptedPromptSink prompts;
    for (const Case& c : cases) {
        CKettlebyCommandLineInfo info;
        info.ParseCommandLine(c.arguments);
        EXPECT_EQ(info.GetBase(), c.base);
        EXPECT_EQ(info.GetLesson(), c.lesson);
        EXPECT_EQ(info.FileName(), c.file);
    }
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(files.Query("SELECT Version FROM DatabaseVersion"), "1.0");
}

TEST(CommandLineTest, VersionIsWrittenIntoTheFirstRowOnly)
{
    struct Case {
        const char* setup;   // SQL run first, where the function frozen exists
        const char* message; // "" when none
        const char* shown;   // what the About box would show
        const char* stored;  // the first row afterwards
    };
    const Case cases[] = {
        {"INSERT INTO DatabaseVersion VALUES ('other')", "", "5.0", "5.0"},
        {"DELETE FROM DatabaseVersion", "No current record.", "", "<none>"},
        {"CREATE INDEX Frozen ON DatabaseVersion (frozen(Version))", "unknown function: frozen()", "1.0", "1.0"},
    };
    for (const Case& c : cases) {
        testsupport::SortieFiles files;
        files.SqlWithFunction("frozen", c.setup);
        platform::ScriptedPromptSink prompts;
        CKettlebyCommandLineInfo info;
        info.ParseCommandLine({"/Version", "5.0"});
        EXPECT_EQ(info.GetDbVersion(), c.shown);
        EXPECT_EQ(files.Query("SELECT Version FROM DatabaseVersion ORDER BY rowid"), c.stored);
        ASSERT_EQ(prompts.messages.size(), *c.message ? 1u : 0u) << c.setup;
        if (*c.message) {
            EXPECT_EQ(prompts.messages[0].text, c.message);
        }
    }
}

TEST(CommandLineTest, UnopenableVersionTableIsReportedAndStartUpGoesOn)
{
    testsupport::EditorRun run;
    run.files.Sql("DROP TABLE DatabaseVersion");
    ASSERT_TRUE(run.Start({"/Version", "5.0"}));
    ASSERT_EQ(run.prompts.messages.size(), 1u);
    EXPECT_EQ(run.prompts.messages[0].text, "no such table: DatabaseVersion");
    EXPECT_EQ(run.app->GetDbVersion(), "");
}

TEST(AboutBoxTest, ShowsTheBuildAndTheStoredVersion)
{
    testsupport::EditorRun run;
    ASSERT_TRUE(run.Start({"/VERSION", "5.0"}));
    std::string build, version;
    testsupport::OnNextModal([&](QWidget* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text().startsWith("Sortie Editor"))
                build = label->text().toStdString();
            if (label->text().startsWith("Database Version"))
                version = label->text().toStdString();
        }
        if (auto path = testsupport::ScreenshotPath("kettleby-about.png"); !path.empty())
            dialog->grab().save(QString::fromStdString(path));
        testsupport::Press(dialog, "OK");
    });
    run.Frame()->SendCommand(platform::ui::kCommandAppAbout);
    EXPECT_EQ(build, "Sortie Editor -  (Build 5.02) ");
    EXPECT_EQ(version, "Database Version:  5.0");
}

TEST(StartUpTest, DocumentFileOnTheCommandLine)
{
    testsupport::EditorRun run;
    // A parameter that begins with '/' is a flag, so the document is named by a relative path.
    platform::testing::WriteBytes(run.files.File("lesson-notes.txt"), "anything");
    ASSERT_TRUE(run.Start({std::filesystem::relative(run.files.File("lesson-notes.txt")).string()}));
    EXPECT_EQ(run.Frame()->GetWindowText(), "lesson-notes.txt - Sortie Editor");
    run.Close();

    testsupport::EditorRun missing;
    EXPECT_FALSE(missing.Start({std::filesystem::relative(missing.files.File("missing.txt")).string()}));
    ASSERT_EQ(missing.prompts.messages.size(), 1u);
    EXPECT_EQ(missing.prompts.messages[0].text, "Failed to open document.");
    EXPECT_EQ(platform::ui::MainWindow(), nullptr);
}

// The editor started on its database while another program is in the middle of a write to it,
// or while another user holds it through a lock that any reader can take: the document opens at
// once and the bases are listed.
TEST(StartUpTest, ADatabaseOnTheCommandLineThatOthersHoldOpens)
{
    testsupport::EditorRun run;
    const std::string database = run.files.SortieDb();
    const auto starts = [&] {
        run.prompts.messages.clear();
        EXPECT_TRUE(run.Start({std::filesystem::relative(database).string()}));
        if (run.Frame()) {
            EXPECT_EQ(run.Frame()->GetWindowText(), "sortie.mdb - Sortie Editor");
            EXPECT_GT(run.Entries(IDC_BASE_LIST).size(), 1u);
        }
        EXPECT_TRUE(run.prompts.messages.empty());
        run.Close();
    };
    for (const platform::testing::ReaderLockCase& lock : platform::testing::kEveryReaderLock) {
        SCOPED_TRACE(std::string("another user through ") + lock.what);
        platform::testing::WhileHeldByReader(database, lock.lock, starts);
    }
    SCOPED_TRACE("another program writing");
    platform::testing::WhileOpenInAnotherProcess(database, "BEGIN IMMEDIATE; DELETE FROM DatabaseVersion", starts);
}

// The database layer's wait for a lock that another program holds.
constexpr qint64 kOneWaitMs = 5000;

// A connection of another program to the database; null when it cannot be made.
sqlite3* Connect(const std::string& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

bool Exec(sqlite3* db, const char* sql)
{
    return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The editor started while another program holds the engine's locks on its database. Readers
// keep no one from reading: a read transaction fails only the version write. A writer keeps
// everyone out once it writes into the file or waits to (its pending lock, taken while readers
// finish): then every open fails. The start waits once, not once per statement, and every message
// names the database and says that another program is using it. The other program runs as another
// user where the test may switch to one, with its files opened before the switch.
TEST(StartUpTest, ADatabaseAnotherProgramKeepsLockedIsWaitedForOnceAndNamed)
{
    static const bool asOtherUser = platform::testing::CanRunAsOtherUser();
    const auto switchUser = [] { return !asOtherUser || platform::testing::BecomeOtherUser(); };
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> take; // in the other program
        std::vector<std::string> arguments;
        size_t messages;     // all saying the database is locked
        const char* version; // as the About box shows it
        bool listed;         // the bases
    };
    const Case cases[] = {
        {"a read transaction",
         [&](const std::string& file) {
             sqlite3* db = Connect(file);
             return switchUser() && Exec(db, "BEGIN; SELECT count(*) FROM Bases");
         },
         {"/Version", "5.0"}, 1, "1.0", true},
        {"a writer waiting for a reader to finish",
         [&](const std::string& file) {
             sqlite3* reader = Connect(file);
             sqlite3* writer = Connect(file);
             return Exec(reader, "BEGIN; SELECT count(*) FROM Bases") &&
                    Exec(writer, "BEGIN; UPDATE DatabaseVersion SET Version = 'next'") && switchUser() &&
                    sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_BUSY;
         },
         {}, 3, "", false},
        {"a writer writing",
         [&](const std::string& file) {
             sqlite3* db = Connect(file);
             return switchUser() && Exec(db, "BEGIN EXCLUSIVE");
         },
         {}, 3, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::EditorRun run;
        const std::string database = run.files.SortieDb();
        qint64 elapsed = 0;
        const bool held = platform::testing::WhileChildHolds([&] { return c.take(database); }, [&] {
            QElapsedTimer timer;
            timer.start();
            EXPECT_TRUE(run.Start(c.arguments));
            elapsed = timer.elapsed();
        });
        ASSERT_TRUE(held) << "the other program could not take its lock";
        ASSERT_TRUE(run.Frame() && run.Frame()->Widget()->isVisible());
        EXPECT_EQ(run.app->GetDbVersion(), c.version);
        EXPECT_EQ(run.Entries(IDC_BASE_LIST).size() > 1, c.listed);
        EXPECT_LT(elapsed, 2 * kOneWaitMs) << "more than one wait";
        ASSERT_EQ(run.prompts.messages.size(), c.messages);
        for (const platform::MessageRequest& message : run.prompts.messages) {
            EXPECT_EQ(message.text, "database is locked: another program is using '" + database + "'");
        }
        run.Close();
    }
}

// Settings that are there but cannot be read (here over the size limit) name a database elsewhere:
// the editor says which file and why, and opens no other database in its place, not the default
// sortie.mdb of the current folder, where a version would be stamped; each open goes the way of a
// database that cannot be opened, and the window shows.
TEST(StartUpTest, SettingsThatCannotBeReadOpenNoOtherDatabase)
{
    testsupport::EditorRun run;
    const std::string here = run.files.File("here");
    std::filesystem::create_directory(here);
    std::filesystem::copy_file(run.files.SortieDb(), here + "/sortie.mdb");
    const std::string before = platform::testing::ReadBytes(here + "/sortie.mdb");
    const std::string settings = run.files.File("settings/user/orxsuite.ini");
    std::filesystem::create_directories(run.files.File("settings/user"));
    platform::testing::MakeFileOfSize(settings, platform::kIniFileLimit + 1,
                                      "[Sortie Files]\nSORTIE_DB=s:" + run.files.SortieDb() + "\n");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(here);
    CSortieDbLocation::ForgetSortieDbPath(); // a new run: the settings are read at start

    const bool started = run.Start({"/Version", "9.9"});
    std::filesystem::current_path(previous);
    ASSERT_TRUE(started);
    EXPECT_EQ(run.Entries(IDC_BASE_LIST), std::vector<std::string>{"Add New"});
    run.Close();
    EXPECT_TRUE(platform::testing::ReadBytes(here + "/sortie.mdb") == before) << "the database here was written";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(here), std::filesystem::directory_iterator()), 1)
        << "a file beside the database here";
    EXPECT_EQ(run.files.Query("SELECT Version FROM DatabaseVersion"), "1.0") << "nor the one named";
    // The settings, then the version table, the view's lessons and the document's bases.
    ASSERT_EQ(run.prompts.messages.size(), 4u);
    EXPECT_NE(run.prompts.messages[0].text.find("'" + settings + "' cannot be read: it is larger than 4 MiB"),
              std::string::npos)
        << run.prompts.messages[0].text;
    for (size_t i = 1; i < run.prompts.messages.size(); ++i) {
        EXPECT_EQ(run.prompts.messages[i].text,
                  "unable to open database file: the settings that name it cannot be read");
    }
}

// ---- one editor per user --------------------------------------------------------------------

QProcessEnvironment EditorEnvironment(const testsupport::SortieFiles& files)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(files.File("")));
    environment.insert("VELTRACO_SETTINGS_DIR", QString::fromStdString(files.File("settings")));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    return environment;
}

QString EditorProgram()
{
    return QString::fromStdString((platform::testing::BinDir() / "Kettleby").string());
}

bool WaitForExit(QProcess& process, int timeoutMs)
{
    return testsupport::WaitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
}

TEST(SingleInstanceTest, ALaterStartBringsTheFirstForwardAndEnds)
{
    testsupport::QtApp();
    testsupport::SortieFiles files;
    platform::SettingsKey(platform::SettingsHive::CurrentUser, kSortieFilesKey).WriteString(kSortieDbValue, files.SortieDb());
    platform::testing::ScopedEnvironment saved{"XDG_RUNTIME_DIR"};
    setenv("XDG_RUNTIME_DIR", files.File("").c_str(), 1);
    int broughtForward = 0;
    {
        SingleInstance first(kAppTitle);
        ASSERT_TRUE(first.Claim([&] { ++broughtForward; }));
        QProcess later;
        later.setProcessEnvironment(EditorEnvironment(files));
        later.start(EditorProgram(), {});
        ASSERT_TRUE(WaitForExit(later, 20000));
        EXPECT_EQ(later.exitCode(), 0);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return broughtForward == 1; }, 5000));
    }

    // Two editors: the second ends at once, the first runs on.
    QProcess editor, second;
    editor.setProcessEnvironment(EditorEnvironment(files));
    second.setProcessEnvironment(EditorEnvironment(files));
    editor.start(EditorProgram(), {});
    ASSERT_TRUE(testsupport::WaitUntil([&] { return std::filesystem::exists(files.File("veltraco-sortie-editor.socket")); },
                                       20000));
    second.start(EditorProgram(), {});
    ASSERT_TRUE(WaitForExit(second, 20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(editor.state(), QProcess::Running);
    editor.kill();
    EXPECT_TRUE(WaitForExit(editor, 10000));
}

TEST(SingleInstanceTest, WithoutARuntimeFolderOnlyAPrivateFolderInTheHomeIsUsed)
{
    testsupport::QtApp();
    platform::testing::ScopedEnvironment saved{"HOME", "XDG_RUNTIME_DIR"};
    platform::testing::TempFolder home;
    setenv("HOME", home.Path().c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    const std::string folder = home.File(".cache/veltraco/run");
    std::filesystem::create_directories(home.File(".cache/veltraco"));
    struct Case {
        mode_t mode;
        bool otherOwner; // made by another user (needs the right to give it away)
        bool used;
    };
    for (const Case& c : {Case{0700, false, true}, Case{0777, false, false}, Case{0750, false, false},
                          Case{0700, true, false}}) {
        std::filesystem::remove_all(folder);
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        if (c.otherOwner && ::chown(folder.c_str(), ::getuid() + 1, ::getgid()) != 0)
            continue;
        SingleInstance editor(kAppTitle);
        EXPECT_TRUE(editor.Claim({})) << std::oct << c.mode;
        EXPECT_EQ(std::filesystem::exists(folder + "/veltraco-sortie-editor.lock"), c.used) << std::oct << c.mode;
    }
    // A later editor finds the first one's lock in its private folder, made when missing.
    std::filesystem::remove_all(folder);
    SingleInstance first(kAppTitle);
    ASSERT_TRUE(first.Claim({}));
    EXPECT_FALSE(SingleInstance(kAppTitle).Claim({}, 200));
}

} // namespace
