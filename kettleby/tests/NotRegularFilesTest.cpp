// What is not a regular file (a FIFO, a link to one, a link to /dev/zero, a folder) where the
// editor reads a file: every reader takes it for a file that cannot be opened, without waiting on
// it or reading it without end, and the editor goes on as it does when that file cannot be opened.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include <QTest>

#include "DaoMessage.h"
#include "EditorTestSupport.h"
#include "HandOffFile.h"
#include "HazardPaths.h"
#include "KettlebyDoc.h"
#include "Resource.h"
#include "SingleInstance.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/testing/NotRegularFiles.h"

namespace {

using namespace kettleby;
using platform::testing::ForEachNotRegularFile;
using testsupport::EditorRun;

// What the name holds, links not followed: a read that cannot open it must leave it so.
std::filesystem::file_type KindAt(const std::string& path)
{
    return std::filesystem::symlink_status(path).type();
}

std::vector<std::string> Texts(const std::vector<platform::MessageRequest>& messages)
{
    std::vector<std::string> texts;
    for (const platform::MessageRequest& message : messages)
        texts.push_back(message.text);
    return texts;
}

TEST(NotRegularFilesTest, EveryReaderTakesThemForFilesThatCannotBeOpened)
{
    EditorRun run; // not started: its files, settings, runtime folder and message boxes
    const testsupport::SortieFiles& files = run.files;
    const std::string handOff = files.File("handoff.ini");
    const std::string lock = files.File("veltraco-sortie-editor.lock");
    platform::SettingsKey(platform::SettingsHive::LocalMachine, kSortieFilesKey).WriteString(kHandOffValue, handOff);
    std::filesystem::create_directories(files.File("settings/user"));

    struct Reader {
        const char* name;
        std::string file;
        std::function<void()> read;
        std::vector<std::string> messages;
        bool saidOnce = false; // the messages come at the first kind only (settings are said once a run)
    };
    const auto unreadableSettings = [](const std::string& file) {
        return "The settings file '" + file +
               "' cannot be read: it is not a regular file. Its settings are not used, and none are saved over it.";
    };
    const Reader readers[] = {
        {"document named on the command line", files.File("notes.txt"),
         [&] { EXPECT_FALSE(CKettlebyDoc().OnOpenDocument(files.File("notes.txt"))); },
         {"Failed to open document."}},
        {"sortie database", files.SortieDb(),
         [&] {
             CBasesRecordSet bases;
             EXPECT_FALSE(ReportingDaoErrors([&] { bases.Open(); }));
             EXPECT_FALSE(bases.IsOpen());
         },
         {"unable to open database file: '" + files.SortieDb() + "'"}},
        {"hand-off file", handOff,
         [&] {
             const auto kind = KindAt(handOff);
             EXPECT_FALSE(WriteHandOffFile("KVLT", "L1"));
             EXPECT_EQ(KindAt(handOff), kind);
         },
         {}},
        {"hazard paths", files.File("hazardpaths.ini"),
         [&] { EXPECT_TRUE(ReadHazardPaths(files.File("hazardpaths.ini")).empty()); }, {}},
        {"one-editor lock", lock,
         [&] {
             const auto kind = KindAt(lock);
             EXPECT_TRUE(SingleInstance(kAppTitle).Claim({}, 200)) << "runs unguarded";
             EXPECT_EQ(KindAt(lock), kind);
         },
         {}},
        // Last: they take the settings written above. Settings that cannot be read may name
        // other files: no default stands in for them.
        {"user settings", files.File("settings/user/orxsuite.ini"),
         [&] {
             EXPECT_EQ(ReadSortieDbPathSetting(), std::nullopt);
             EXPECT_EQ(HandOffFilePath(), "");
         },
         {unreadableSettings(files.File("settings/user/orxsuite.ini"))}, true},
        {"machine settings", files.File("settings/machine/orxsuite.ini"),
         [&] { EXPECT_EQ(ReadMalfunctionDbPathSetting(), std::nullopt); },
         {unreadableSettings(files.File("settings/machine/orxsuite.ini"))}, true},
    };
    for (const Reader& reader : readers) {
        bool first = true;
        ForEachNotRegularFile(reader.file, [&](const char* what) {
            SCOPED_TRACE(std::string(reader.name) + " is " + what);
            run.prompts.messages.clear();
            reader.read();
            const bool said = first || !reader.saidOnce;
            EXPECT_EQ(Texts(run.prompts.messages), said ? reader.messages : std::vector<std::string>{});
            first = false;
        });
    }
}

TEST(NotRegularFilesTest, TheEditorOnADatabaseThatIsNotAFileSaysSoAndShowsItsWindow)
{
    EditorRun run;
    std::filesystem::remove(run.files.SortieDb());
    // The messages of a start, which must reach the main window with no base listed.
    const auto start = [&run] {
        run.prompts.messages.clear();
        EXPECT_TRUE(run.Start());
        EXPECT_TRUE(run.Frame() && run.Frame()->Widget()->isVisible());
        if (run.Frame()) {
            EXPECT_EQ(run.Entries(IDC_BASE_LIST), std::vector<std::string>{"Add New"});
        }
        run.Close();
        return Texts(run.prompts.messages);
    };
    // As without the database: the version table, the view's lessons and the document's bases
    // each say it cannot be opened.
    const std::vector<std::string> missing = start();
    EXPECT_EQ(missing, std::vector<std::string>(3, "unable to open database file: '" + run.files.SortieDb() + "'"));
    ForEachNotRegularFile(run.files.SortieDb(), [&](const char* what) { EXPECT_EQ(start(), missing) << what; });
}

// The engine opens the journal it finds beside the database (to see whether it is hot), and the
// write-ahead log of a database in WAL mode: what is not a file there makes the database one that
// cannot be opened, without a wait. The editor reports the engine's words, names the file and says
// what it is, and shows its window.
TEST(NotRegularFilesTest, TheEditorWithWhatIsNotAFileBesideItsDatabaseSaysSoAndShowsItsWindow)
{
    for (const char* beside : {"-journal", "-wal"}) {
        EditorRun run;
        if (std::string(beside) == "-wal")
            run.files.Sql("PRAGMA journal_mode=WAL");
        const std::string file = run.files.SortieDb() + beside;
        const std::string kind = std::string(beside) == "-wal" ? "write-ahead log" : "journal";
        ForEachNotRegularFile(file, [&](const char* what) {
            SCOPED_TRACE(std::string(what) + " at " + file);
            run.prompts.messages.clear();
            EXPECT_TRUE(run.Start());
            ASSERT_TRUE(run.Frame() && run.Frame()->Widget()->isVisible());
            EXPECT_EQ(run.Entries(IDC_BASE_LIST), std::vector<std::string>{"Add New"});
            run.Close();
            const std::string why = std::filesystem::is_symlink(file) ? "a symbolic link"
                                                                       : std::string(what) + ", not a regular file";
            const std::string message = "unable to open database file: the " + kind + " '" + file + "' is " + why;
            // The version table, the view's lessons and the document's bases.
            EXPECT_EQ(Texts(run.prompts.messages), std::vector<std::string>(3, message));
        });
        run.prompts.messages.clear();
        ASSERT_TRUE(run.Start()); // nothing there again: the bases are listed
        EXPECT_GT(run.Entries(IDC_BASE_LIST).size(), 1u) << beside;
        EXPECT_TRUE(run.prompts.messages.empty()) << beside;
    }
}

TEST(NotRegularFilesTest, AHandOffFileThatIsNotAFileLeavesTheLessonSheetToOpen)
{
    EditorRun run;
    const std::string handOff = run.files.File("sortiedata.ini");
    platform::SettingsKey(platform::SettingsHive::LocalMachine, kSortieFilesKey).WriteString(kHandOffValue, handOff);
    ASSERT_TRUE(run.Start());
    run.Choose(IDC_BASE_LIST, "KVLT");
    run.Choose(IDC_LESSON_LIST, "L2");
    ForEachNotRegularFile(handOff, [&](const char* what) {
        run.sheets.clear();
        QTest::mouseClick(run.View().Item(IDC_ADD_EDIT), Qt::LeftButton);
        ASSERT_EQ(run.sheets.size(), 1u) << what;
        EXPECT_EQ(run.sheets[0].caption, "Lesson: L2 at KVLT") << what;
        EXPECT_TRUE(run.prompts.messages.empty()) << what;
    });
}

// The hand-off file is named in the settings: with a settings file that is not a file there, the
// editor says so once and writes no hand-off file in place of the one they may name; the lesson
// sheet opens all the same.
TEST(NotRegularFilesTest, WithASettingsFileThatIsNotAFileTheEditorWritesNoHandOffFile)
{
    EditorRun run;
    const std::string settings = run.files.File("settings/user/orxsuite.ini");
    std::filesystem::create_directories(run.files.File("settings/user"));
    bool first = true;
    ForEachNotRegularFile(settings, [&](const char* what) {
        SCOPED_TRACE(what);
        const auto kind = KindAt(settings);
        run.prompts.messages.clear();
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.Frame() && run.Frame()->Widget()->isVisible());
        run.Choose(IDC_BASE_LIST, "KVLT");
        run.Choose(IDC_LESSON_LIST, "L2");
        QTest::mouseClick(run.View().Item(IDC_ADD_EDIT), Qt::LeftButton);
        EXPECT_EQ(run.sheets.size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(run.files.File("sortiedata.ini"))) << "the default hand-off file";
        // Said once a run, at the first kind; the file is not read again after that.
        ASSERT_EQ(run.prompts.messages.size(), first ? 1u : 0u);
        if (first) {
            EXPECT_NE(run.prompts.messages[0].text.find("'" + settings + "'"), std::string::npos);
        }
        EXPECT_EQ(KindAt(settings), kind);
        run.sheets.clear();
        run.Close();
        first = false;
    });
}

} // namespace
