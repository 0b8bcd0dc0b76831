// The lesson selection view: start-up with and without a lesson on the command line, the lists,
// adding and deleting bases and lessons, the hand-off file, and the main window's picture.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include <QTest>

#include "EditorTestSupport.h"
#include "HandOffFile.h"
#include "LessonSheet.h"
#include "Resource.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/testing/OtherUser.h"
#include "platform/testing/ScopedEnvironment.h"

namespace {

using namespace kettleby;
using testsupport::EditorRun;

// The base list as a normal start over the sample files shows it. The "Add New" entry comes first,
// then the sample bases in the order the list keeps, which is not alphabetical.
const std::vector<std::string> kSampleBases = {"Add New", "KVLT", "KORX", "B7"};

// A start with no arguments. Both lists are filled but nothing is chosen. Add / Edit only opens a
// sheet once a real base and a real lesson are both selected.
TEST(KettlebyViewTest, NormalStartListsBasesAndSelectsNothing)
{
    EditorRun run;
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.Entries(IDC_BASE_LIST), kSampleBases);
    EXPECT_EQ(run.Entries(IDC_LESSON_LIST), std::vector<std::string>{"Add New"});
    EXPECT_EQ(run.Selected(IDC_BASE_LIST), "<none>");
    EXPECT_EQ(run.Selected(IDC_LESSON_LIST), "<none>");
    // run.sheets records each lesson sheet that was opened, and run.prompts.messages records each
    // prompt shown. An empty vector means nothing of that kind happened.
    EXPECT_TRUE(run.sheets.empty());
    EXPECT_TRUE(run.prompts.messages.empty());
    EXPECT_EQ(run.Frame()->GetWindowText(), "Sortie Editor");
    // Add / Edit with nothing selected does nothing.
    run.View().SendCommand(IDC_ADD_EDIT);
    EXPECT_TRUE(run.sheets.empty());
    EXPECT_TRUE(run.prompts.messages.empty());

    // Choosing a base fills its name field and replaces the lesson list with that base's lessons.
    // "L10" follows "L2" here, so the list is not in plain text order, where "L10" would sort
    // before "L2".
    run.Choose(IDC_BASE_LIST, "KVLT");
    EXPECT_EQ(run.View().GetItemText(IDC_BASE_NAME), "Veltraco Field");
    EXPECT_EQ(run.Entries(IDC_LESSON_LIST), (std::vector<std::string>{"Add New", "L1", "L2", "L10"}));
    run.Choose(IDC_LESSON_LIST, "L2");
    EXPECT_EQ(run.View().GetItemText(IDC_LESSON_DESCRIPTION_TEXT), "Crosswind landings");
    // With both selected, Add / Edit opens one sheet captioned with the lesson and base. It also
    // writes both names into the hand-off file. run.quits stays 0 because this run was not started
    // with a lesson on the command line.
    run.View().SendCommand(IDC_ADD_EDIT);
    ASSERT_EQ(run.sheets.size(), 1u);
    EXPECT_EQ(run.sheets[0].caption, "Lesson: L2 at KVLT");
    EXPECT_EQ(run.sheets[0].criteria, LessonCriteria("KVLT", "L2"));
    EXPECT_EQ(run.quits, 0);
    EXPECT_EQ(platform::ReadProfileString(HandOffFilePath(), "SortieData", "Base", "?"), "KVLT");
    EXPECT_EQ(platform::ReadProfileString(HandOffFilePath(), "SortieData", "Lesson", "?"), "L2");

    // Choosing "Add New" as the base leaves no lesson of the old base to open.
    run.Choose(IDC_BASE_LIST, "Add New");
    EXPECT_EQ(run.Entries(IDC_LESSON_LIST), std::vector<std::string>{"Add New"});
    // The handler cancels the dialog that Add / Edit opens for a new base. The sheet count staying
    // at 1 shows that no lesson of KVLT was opened on the way.
    testsupport::OnNextModal([](QWidget* dialog) { testsupport::Press(dialog, "Cancel"); });
    run.View().SendCommand(IDC_ADD_EDIT);
    EXPECT_EQ(run.sheets.size(), 1u);
}

// Only the most recent clicks count. A lesson chosen under an earlier base must not carry over to
// what Add / Edit opens.
TEST(KettlebyViewTest, TheBaseAndLessonClickedAreTheOnesAddEditOpens)
{
    EditorRun run;
    ASSERT_TRUE(run.Start());
    // Joins the base name and lesson description with " / " so that one comparison checks both
    // fields at once.
    auto shown = [&] {
        return run.View().GetItemText(IDC_BASE_NAME) + " / " + run.View().GetItemText(IDC_LESSON_DESCRIPTION_TEXT);
    };
    run.Choose(IDC_BASE_LIST, "B7");
    EXPECT_EQ(run.Entries(IDC_LESSON_LIST), (std::vector<std::string>{"Add New", "L1"}));
    run.Choose(IDC_LESSON_LIST, "L1");
    EXPECT_EQ(shown(), "Base Seven Training Area / Basic handling");

    // Another base: its own lessons, none of them chosen yet.
    run.Choose(IDC_BASE_LIST, "KVLT");
    EXPECT_EQ(run.Entries(IDC_LESSON_LIST), (std::vector<std::string>{"Add New", "L1", "L2", "L10"}));
    EXPECT_EQ(run.Selected(IDC_LESSON_LIST), "<none>");
    // Switching base clears the lesson selection, which leaves the description field empty after
    // the separator.
    EXPECT_EQ(shown(), "Veltraco Field / ");
    run.Choose(IDC_LESSON_LIST, "Add New");
    // Choosing the lessons' "Add New" entry puts that entry's own text into the description field.
    EXPECT_EQ(shown(), "Veltraco Field / Add New");
    run.Choose(IDC_LESSON_LIST, "L1");
    EXPECT_EQ(shown(), "Veltraco Field / Traffic pattern, day VFR");

    // A real mouse click on the button, unlike SendCommand, also exercises the widget's clicked
    // path.
    QTest::mouseClick(run.View().Item(IDC_ADD_EDIT), Qt::LeftButton);
    ASSERT_EQ(run.sheets.size(), 1u);
    EXPECT_EQ(run.sheets[0].caption, "Lesson: L1 at KVLT");
    EXPECT_EQ(run.sheets[0].criteria, LessonCriteria("KVLT", "L1"));
    EXPECT_EQ(platform::ReadProfileString(HandOffFilePath(), "SortieData", "Base", "?"), "KVLT");
    EXPECT_EQ(platform::ReadProfileString(HandOffFilePath(), "SortieData", "Lesson", "?"), "L1");
}

// Command-line starts. Option names match with either '/' or '-' and in any case. The base value
// matches regardless of case. A lesson value that is not a full name picks the first lesson in
// list order that begins with it. A sheet opened this way is followed by exactly one quit.
TEST(KettlebyViewTest, CommandLineOpensTheLessonAndQuitsAfterTheSheet)
{
    // One start: the arguments given, the sheet caption expected, and what each list shows as
    // selected afterwards.
    struct Case {
        std::vector<std::string> arguments;
        std::string caption; // "" when no sheet opens
        std::string base, lesson; // the lists' selections afterwards
    };
    // Worked cases: "L1" opens L1 even though L10, which begins with L1, comes first. "L" opens
    // L10 because it is first. An unknown lesson keeps the base selected and opens nothing. An
    // unknown base selects neither list.
    const Case cases[] = {
        {{"/Base", "KTST", "/Lesson", "L1"}, "Lesson: L1 at KTST", "KTST", "L1"}, // L10 comes first in the list
        {{"-lesson", "l1", "-BASE", "ktst"}, "Lesson: L1 at KTST", "KTST", "L1"},
        {{"/Base", "KTST", "/Lesson", "L"}, "Lesson: L10 at KTST", "KTST", "L10"}, // a prefix still works
        {{"/Base", "KVLT", "/Lesson", "NOPE"}, "", "KVLT", "<none>"},
        {{"/Base", "NOPE", "/Lesson", "L1"}, "", "<none>", "<none>"},
        {{"/Base", "KVLT"}, "", "KVLT", "<none>"},
    };
    // Each case gets a fresh run, so no selection, sheet or quit count leaks from one case to the
    // next.
    for (const Case& c : cases) {
        EditorRun run;
        // L10 is inserted before L1, which puts L10 ahead of L1 in the lesson list, as the cases
        // rely on.
        run.files.Sql("INSERT INTO Bases VALUES ('KTST', 'Test base');"
                      "INSERT INTO [Sortie Table] ([Base ID], [Lesson ID], [Sortie Description]) VALUES"
                      " ('KTST', 'L10', 'ten'), ('KTST', 'L1', 'one')");
        ASSERT_TRUE(run.Start(c.arguments));
        // Labels any failure with the value of the first option, since every case has at least two
        // arguments.
        SCOPED_TRACE(c.arguments[1]);
        EXPECT_EQ(run.sheets.size(), c.caption.empty() ? 0u : 1u);
        if (!run.sheets.empty()) {
            EXPECT_EQ(run.sheets[0].caption, c.caption);
        }
        // A command-line start that opened a sheet asks to quit once the sheet is done. One that
        // opened nothing leaves the program running.
        EXPECT_EQ(run.quits, c.caption.empty() ? 0 : 1);
        EXPECT_EQ(run.Selected(IDC_BASE_LIST), c.base);
        EXPECT_EQ(run.Selected(IDC_LESSON_LIST), c.lesson);
        EXPECT_TRUE(run.prompts.messages.empty());
    }
}

// The two lessons differ only by the case of their first letter. The command line must select the
// lesson whose bytes it gave, not the first one that matches without case.
TEST(KettlebyViewTest, CommandLineOpensTheLessonOfItsOwnBytesWhereCaseAloneDiffers)
{
    // Two lessons the database keeps apart, their names alike without case.
    const std::string upper = "\xC3\x84" "b", lower = "\xC3\xA4" "b"; // Äb, äb
    struct Case {
        std::string first, second; // the lessons in list order
        std::string asked;
    };
    // The asked lesson is the second entry in both orders, so picking by list position or by a
    // case-blind prefix match would open the wrong row.
    const Case cases[] = {{upper, lower, lower}, {lower, upper, upper}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EditorRun run;
        run.files.Sql("INSERT INTO Bases VALUES ('KTST', 'Test base');"
                      "INSERT INTO [Sortie Table] ([Base ID], [Lesson ID], [Sortie Description]) VALUES"
                      " ('KTST', '" + c.first + "', 'first'), ('KTST', '" + c.second + "', 'second')");
        ASSERT_TRUE(run.Start({"/Base", "KTST", "/Lesson", c.asked}));
        EXPECT_EQ(run.Entries(IDC_LESSON_LIST), (std::vector<std::string>{"Add New", c.first, c.second}));
        EXPECT_EQ(run.Selected(IDC_LESSON_LIST), c.asked);
        // "second" is the description stored with the second row, which confirms that the asked
        // lesson's own row is the one shown.
        EXPECT_EQ(run.View().GetItemText(IDC_LESSON_DESCRIPTION_TEXT), "second");
        ASSERT_EQ(run.sheets.size(), 1u);
        EXPECT_EQ(run.sheets[0].criteria, LessonCriteria("KTST", c.asked));
        EXPECT_EQ(platform::ReadProfileString(HandOffFilePath(), "SortieData", "Lesson", "?"), c.asked);
        EXPECT_EQ(run.quits, 1);
    }
}

// Opening a missing lesson from the command line shows no sheet at start. The start still counts,
// though: the first sheet the user opens afterwards is followed by a quit.
TEST(KettlebyViewTest, StartedOnAMissingLessonTheFirstSheetEndsTheProgram)
{
    EditorRun run;
    ASSERT_TRUE(run.Start({"/Base", "KVLT", "/Lesson", "NOPE"}));
    run.Choose(IDC_LESSON_LIST, "L1");
    run.View().SendCommand(IDC_ADD_EDIT);
    ASSERT_EQ(run.sheets.size(), 1u);
    EXPECT_EQ(run.quits, 1);
}

// "Add" is a prefix of the "Add New" entry, so the base match lands on it. That opens the Add Base
// dialog instead of selecting a real base.
TEST(KettlebyViewTest, CommandLineBaseBeginningLikeAddNewOpensAddBase)
{
    EditorRun run;
    bool asked = false;
    testsupport::OnNextModal([&](QWidget* dialog) {
        asked = dialog->windowTitle() == "Add Base";
        testsupport::Press(dialog, "Cancel");
    });
    ASSERT_TRUE(run.Start({"/Base", "Add"}));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(run.sheets.empty());
}

TEST(KettlebyViewTest, AddBaseSelectsTheNewBaseExactly)
{
    EditorRun run;
    ASSERT_TRUE(run.Start());
    run.Choose(IDC_BASE_LIST, "Add New");
    // A refused dialog stays open: first empty fields, then an existing base, then a new one.
    testsupport::OnNextModal([&](QWidget* dialog) {
        testsupport::Press(dialog, "Add");
        // "kvlt" differs from the existing KVLT only in case, yet the insert fails on the
        // database's UNIQUE constraint. That failure text is passed straight into the prompt.
        testsupport::FillEdits(dialog, {"kvlt", "again"});
        testsupport::Press(dialog, "Add");
        testsupport::FillEdits(dialog, {"A", "Alpha Field"});
        // The picture is saved only when ScreenshotPath returns a non-empty path. Otherwise the
        // step is skipped.
        if (auto path = testsupport::ScreenshotPath("kettleby-add-base.png"); !path.empty())
            dialog->grab().save(QString::fromStdString(path));
        testsupport::Press(dialog, "Add");
    });
    run.View().SendCommand(IDC_ADD_EDIT);
    ASSERT_EQ(run.prompts.messages.size(), 2u);
    EXPECT_EQ(run.prompts.messages[0].text, "You must enter a base ident.");
    EXPECT_NE(run.prompts.messages[1].text.find("UNIQUE constraint failed"), std::string::npos);
    EXPECT_EQ(run.prompts.messages[1].icon, platform::PromptIcon::None);
    // The new base is appended at the end of the list instead of being sorted in.
    EXPECT_EQ(run.Entries(IDC_BASE_LIST), (std::vector<std::string>{"Add New", "KVLT", "KORX", "B7", "A"}));
    EXPECT_EQ(run.Selected(IDC_BASE_LIST), "A"); // not "Add New", which begins with A too
    EXPECT_EQ(run.View().SelectedBase(), "A");
    EXPECT_EQ(run.View().GetItemText(IDC_BASE_NAME), "Alpha Field");
    EXPECT_EQ(run.files.Query("SELECT [Base Name] FROM Bases WHERE [Base ID]='A'"), "Alpha Field");
    // Adding a base opens no sheet, because no lesson is selected afterwards.
    EXPECT_TRUE(run.sheets.empty()); // no lesson was selected
}

// Choosing the lessons' "Add New" under a real base opens Add Lesson with that base in its title.
// A name matching an existing lesson without case is refused. An accepted lesson gets rows in the
// lesson tables, is appended to the list, selected, and opened in a sheet straight away.
TEST(KettlebyViewTest, AddLessonChecksDuplicatesAndOpensTheNewLesson)
{
    EditorRun run;
    ASSERT_TRUE(run.Start());
    run.Choose(IDC_BASE_LIST, "KVLT");
    run.Choose(IDC_LESSON_LIST, "Add New");
    std::string caption;
    testsupport::OnNextModal([&](QWidget* dialog) {
        caption = dialog->windowTitle().toStdString();
        // "l10" matches the existing L10 only without case. The refusal quotes the name as typed,
        // not as stored.
        testsupport::FillEdits(dialog, {"l10", "Night again"});
        testsupport::Press(dialog, "Add");
        testsupport::FillEdits(dialog, {"L3", "Stalls and spins"});
        if (auto path = testsupport::ScreenshotPath("kettleby-add-lesson.png"); !path.empty())
            dialog->grab().save(QString::fromStdString(path));
        testsupport::Press(dialog, "Add");
    });
    run.View().SendCommand(IDC_ADD_EDIT);
    EXPECT_EQ(caption, "Add Lesson @ KVLT");
    ASSERT_EQ(run.prompts.messages.size(), 1u);
    EXPECT_EQ(run.prompts.messages[0].text, "Lesson l10 already exists for Base KVLT\nPlease choose a different lesson title.");
    // The new lesson also gets a row in Malfunctions, so adding a lesson writes to more than the
    // sortie table.
    EXPECT_EQ(run.files.Query("SELECT count(*) FROM Malfunctions WHERE [Lesson ID]='L3'"), "1");
    EXPECT_EQ(run.files.Query("SELECT [Sortie Description] FROM [Sortie Table] WHERE [Lesson ID]='L3'"),
              "Stalls and spins");
    EXPECT_EQ(run.Entries(IDC_LESSON_LIST), (std::vector<std::string>{"Add New", "L1", "L2", "L10", "L3"}));
    EXPECT_EQ(run.Selected(IDC_LESSON_LIST), "L3");
    ASSERT_EQ(run.sheets.size(), 1u);
    EXPECT_EQ(run.sheets[0].caption, "Lesson: L3 at KVLT");
}

// After a refused Add and then Cancel, nothing is opened and no file changes. The view then
// reports the missing selection. Each case clicks Add / Edit once with the lessons' "Add New"
// chosen.
TEST(KettlebyViewTest, CancelAfterARefusedAddOpensNothing)
{
    struct Case {
        const char* base;                // the base clicked
        std::vector<std::string> typed; // into the add dialog, before Add and then Cancel
        const char* refusal;            // what the refused Add said
        const char* description;        // shown afterwards: a cancelled Add Lesson empties it, a
                                        // cancelled Add Base leaves what the lesson click showed
    };
    // The first case omits the description. The second repeats L1. The third starts from the
    // bases' "Add New", where "kvlt" hits the UNIQUE constraint. In that case the Add Base dialog
    // is cancelled, and no Add Lesson dialog follows.
    const Case cases[] = {
        {"KVLT", {"NEW"}, "You must enter a lesson description.", ""},
        {"KVLT", {"L1", "Again"}, "Lesson L1 already exists for Base KVLT\nPlease choose a different lesson title.", ""},
        {"Add New", {"kvlt", "Again"}, "UNIQUE constraint failed", "Add New"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        EditorRun run;
        ASSERT_TRUE(run.Start());
        // The raw bytes of the database before the click. Comparing them afterwards proves that
        // neither the refusal nor the cancel wrote anything.
        const std::string before = platform::testing::ReadBytes(run.files.SortieDb());
        run.Choose(IDC_BASE_LIST, c.base);
        run.Choose(IDC_LESSON_LIST, "Add New");
        // The first dialog: typed into, refused, cancelled; any later one is cancelled at once.
        std::vector<std::string> dialogs;
        // The click blocks inside modal loops, so a timer polls every 10 ms for the dialog that
        // can be reached. A tick with no dialog does nothing. Every dialog seen is recorded, then
        // cancelled.
        QTimer modals;
        QObject::connect(&modals, &QTimer::timeout, [&] {
            QWidget* dialog = testsupport::ReachableModal();
            if (!dialog)
                return;
            dialogs.push_back(dialog->windowTitle().toStdString());
            // Only the first dialog is typed into and refused. Any dialog after that is cancelled
            // on sight, so dialogs.size() can show that a second one appeared.
            if (dialogs.size() == 1) {
                testsupport::FillEdits(dialog, c.typed);
                testsupport::Press(dialog, "Add");
            }
            testsupport::Press(dialog, "Cancel");
        });
        modals.start(10);
        QTest::mouseClick(run.View().Item(IDC_ADD_EDIT), Qt::LeftButton);
        modals.stop();
        EXPECT_EQ(dialogs.size(), 1u); // a cancelled Add Base opens no Add Lesson either
        ASSERT_EQ(run.prompts.messages.size(), 2u);
        EXPECT_NE(run.prompts.messages[0].text.find(c.refusal), std::string::npos) << run.prompts.messages[0].text;
        // After the cancel, the view's own check runs and finds no real base and lesson. That
        // check adds the second prompt.
        EXPECT_EQ(run.prompts.messages[1].text, "Either a Base or Lesson was not selected");
        EXPECT_TRUE(run.sheets.empty());
        // The hand-off file is written only when a sheet opens, so it must not exist here.
        EXPECT_FALSE(std::filesystem::exists(HandOffFilePath()));
        EXPECT_EQ(platform::testing::ReadBytes(run.files.SortieDb()), before);
        // A cancelled Add Lesson clears the description field. A cancelled Add Base keeps the "Add
        // New" text that the lesson click put there.
        EXPECT_EQ(run.View().GetItemText(IDC_LESSON_DESCRIPTION_TEXT), c.description);
    }
}

TEST(KettlebyViewTest, LessonsAreAddedOnlyForARealBase)
{
    EditorRun run;
    ASSERT_TRUE(run.Start());
    // No base chosen: Enter and a double click on "Add New" of the lessons say why not.
    run.Choose(IDC_LESSON_LIST, "Add New");
    run.View().SendCommand(IDC_DEFAULT_BUTTON);
    testsupport::DoubleClickEntry(run.View(), IDC_LESSON_LIST, "Add New");
    // A cancelled Add Base leaves no base either.
    run.Choose(IDC_BASE_LIST, "Add New");
    run.Choose(IDC_LESSON_LIST, "Add New");
    testsupport::OnNextModal([](QWidget* dialog) { testsupport::Press(dialog, "Cancel"); });
    run.View().SendCommand(IDC_ADD_EDIT);
    ASSERT_EQ(run.prompts.messages.size(), 3u);
    for (const auto& message : run.prompts.messages) {
        EXPECT_EQ(message.text, "Either a Base or Lesson was not selected");
        EXPECT_EQ(message.icon, platform::PromptIcon::None);
    }
    // No lesson row was stored under an empty base name or under the "Add New" entry's text.
    EXPECT_EQ(run.files.Query("SELECT count(*) FROM [Sortie Table] WHERE [Base ID] IN ('', 'Add New')"), "0");
}

TEST(KettlebyViewTest, DeletingABaseKeepsItsLessonsAndDeletingALessonRemovesItsRows)
{
    EditorRun run;
    ASSERT_TRUE(run.Start());
    run.Choose(IDC_BASE_LIST, "KORX");
    // The answers are consumed in order. The first confirmation gets No, so KORX remains. The
    // second gets Yes, so it is deleted.
    run.prompts.answers = {platform::PromptAnswer::No, platform::PromptAnswer::Yes};
    run.View().SendCommand(IDC_DELETE_BASE);
    EXPECT_EQ(run.files.Query("SELECT count(*) FROM Bases WHERE [Base ID]='KORX'"), "1");
    run.View().SendCommand(IDC_DELETE_BASE);
    // messages[1] is the second delete confirmation, the one answered Yes.
    EXPECT_EQ(run.prompts.messages[1].text, "KORX is about to be deleted.\nDo you wish to proceed?");
    EXPECT_EQ(run.files.Query("SELECT count(*) FROM Bases WHERE [Base ID]='KORX'"), "0");
    // Deleting a base removes only its Bases row. KORX's two Weather Area 2 rows remain.
    EXPECT_EQ(run.files.Query("SELECT count(*) FROM [Weather Area 2] WHERE [Base ID]='KORX'"), "2");
    EXPECT_EQ(run.Entries(IDC_BASE_LIST), (std::vector<std::string>{"Add New", "KVLT", "B7"}));
    // After a base is deleted, the lesson list falls back to just its "Add New" entry.
    EXPECT_EQ(run.Entries(IDC_LESSON_LIST), std::vector<std::string>{"Add New"});

    run.Choose(IDC_BASE_LIST, "KVLT");
    run.Choose(IDC_LESSON_LIST, "L2");
    run.prompts.answers = {platform::PromptAnswer::Yes};
    // Deleting a lesson removes its rows from the lesson tables, for example Recordings, and drops
    // it from the list. The surrounding lessons keep their order.
    run.View().SendCommand(IDC_DELETE_LESSON);
    EXPECT_EQ(run.prompts.messages.back().text, "L2 at KVLT is about to be deleted.\nDo you wish to proceed?");
    EXPECT_EQ(run.files.Query("SELECT count(*) FROM Recordings WHERE [Lesson ID]='L2'"), "0");
    EXPECT_EQ(run.Entries(IDC_LESSON_LIST), (std::vector<std::string>{"Add New", "L1", "L10"}));
}

// A base and a lesson whose names another program stored in Windows-1252: "K°" and "L3°".
const std::string kStoredBase = "\x4B\xB0";
const std::string kStoredLesson = "\x4C\x33\xB0";
// Casting a hex blob to TEXT gives exactly the stored bytes. These conditions therefore match the
// rows as stored, not a literal carried in the SQL text.
const std::string kStoredKeys = "[Base ID]=CAST(X'4BB0' AS TEXT) AND [Lesson ID]=CAST(X'4C33B0' AS TEXT)";

// The thirteen tables that hold a row per base and lesson, counting the four weather areas
// separately.
const std::vector<const TableDef*> kLessonTables = {
    &tables::SortieTable(), &tables::AircraftConfig(), &tables::WeatherGlobals(), &tables::Maps(),
    &tables::Reposition(), &tables::SymbolDisplay(), &tables::Threats(), &tables::WeatherArea(1),
    &tables::WeatherArea(2), &tables::WeatherArea(3), &tables::WeatherArea(4), &tables::Recordings(),
    &tables::Malfunctions()};

// Adds that base, with a copy of lesson L1 of KVLT in every lesson table as its lesson.
void AddStoredBaseAndLesson(const testsupport::SortieFiles& files)
{
    // The base row is inserted with the same hex-cast name, so its bytes are the stored ones.
    std::string sql = "INSERT INTO Bases VALUES (CAST(X'4BB0' AS TEXT), 'Degree Field');";
    // Each table's L1 row is copied through a temporary table, so every column is copied without
    // naming any. The temporary table is dropped at the end of each round so the next table can
    // reuse the name.
    for (const TableDef* table : kLessonTables)
        sql += "CREATE TEMP TABLE Copied AS SELECT * FROM [" + table->name +
               "] WHERE [Base ID]='KVLT' AND [Lesson ID]='L1';"
               "UPDATE Copied SET [Base ID]=CAST(X'4BB0' AS TEXT), [Lesson ID]=CAST(X'4C33B0' AS TEXT);"
               "INSERT INTO [" + table->name + "] SELECT * FROM Copied; DROP TABLE Copied;";
    files.Sql(sql);
}

TEST(KettlebyViewTest, NamesStoredInWindows1252AreChosenOpenedStoredAndHandedOffAsStored)
{
    EditorRun run;
    AddStoredBaseAndLesson(run.files);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.Entries(IDC_BASE_LIST), (std::vector<std::string>{"Add New", "KVLT", "KORX", "B7", kStoredBase}));
    // Choose returns false when no entry has those bytes. The assertion stops the test before
    // later steps act on a wrong selection.
    ASSERT_TRUE(run.Choose(IDC_BASE_LIST, kStoredBase));
    EXPECT_EQ(run.View().GetItemText(IDC_BASE_NAME), "Degree Field");
    EXPECT_EQ(run.Entries(IDC_LESSON_LIST), (std::vector<std::string>{"Add New", kStoredLesson}));
    ASSERT_TRUE(run.Choose(IDC_LESSON_LIST, kStoredLesson));
    EXPECT_EQ(run.View().GetItemText(IDC_LESSON_DESCRIPTION_TEXT), "Traffic pattern, day VFR");

    // The sheet: every page shows the lesson's row; a changed field is stored into it on OK.
    const auto before = testsupport::DumpAll(run.files);
    std::string shownFuel;
    // Replaces the default sheet handling with a real CLessonSheet run, driven by the modal
    // handler set up just before it.
    run.onSheet = [&](const LessonSheetRequest& request) {
        CLessonSheet sheet(request);
        testsupport::OnNextModal([&](QWidget* window) {
            // Visiting the tabs from the last to the first shows every page, so each loads its
            // row. It ends on page 0, where the fuel field is edited.
            for (int i = sheet.GetPageCount() - 1; i >= 0; --i)
                testsupport::ClickTab(window, sheet.Page(i).Caption());
            auto* fuel = sheet.Page(0).ItemAs<QLineEdit>(1052); // Right Fuel Quantity
            shownFuel = fuel ? fuel->text().toStdString() : "<none>";
            testsupport::TypeOver(fuel, "35");
            testsupport::Press(window, "OK");
        });
        sheet.Run();
    };
    QTest::mouseClick(run.View().Item(IDC_ADD_EDIT), Qt::LeftButton);
    ASSERT_EQ(run.sheets.size(), 1u);
    EXPECT_EQ(run.sheets[0].criteria, LessonCriteria(kStoredBase, kStoredLesson));
    // The copied L1 row held 20, so the page showed the stored lesson's own row.
    EXPECT_EQ(shownFuel, "20");
    EXPECT_TRUE(run.prompts.messages.empty()); // no page went without its row
    EXPECT_EQ(run.files.Query("SELECT [Right Fuel Quantity] FROM [Aircraft Config] WHERE " + kStoredKeys), "35");
    // The map's unset airports took the base, as stored; nothing else changed.
    EXPECT_EQ(run.files.Query("SELECT [Area Map Center Airport ID] FROM Maps WHERE " + kStoredKeys), kStoredBase);
    EXPECT_EQ(run.files.Query("SELECT [Area Map Spider Web Airport ID] FROM Maps WHERE " + kStoredKeys), kStoredBase);
    // Puts back the fuel value and the two airport fields that the OK stored. After that, the dump
    // must equal the snapshot, which proves the sheet changed nothing else.
    run.files.Sql("UPDATE [Aircraft Config] SET [Right Fuel Quantity]='20' WHERE " + kStoredKeys + ";"
                  "UPDATE Maps SET [Area Map Center Airport ID]='    ', [Area Map Spider Web Airport ID]='    ' WHERE " +
                  kStoredKeys);
    EXPECT_EQ(testsupport::DumpAll(run.files), before);

    // The hand-off file holds the names' own bytes.
    EXPECT_EQ(platform::ReadProfileString(HandOffFilePath(), "SortieData", "Base", "?"), kStoredBase);
    EXPECT_EQ(platform::ReadProfileString(HandOffFilePath(), "SortieData", "Lesson", "?"), kStoredLesson);
    // The file contains no 0xC2 byte, so the stored names were written as their own bytes and not
    // re-encoded as UTF-8.
    EXPECT_EQ(platform::testing::ReadBytes(HandOffFilePath()).find('\xC2'), std::string::npos);
}

TEST(KettlebyViewTest, LessonsOfABaseStoredInWindows1252AreAddedAndDeletedUnderItsName)
{
    EditorRun run;
    AddStoredBaseAndLesson(run.files);
    ASSERT_TRUE(run.Start());
    run.Choose(IDC_BASE_LIST, kStoredBase);
    run.Choose(IDC_LESSON_LIST, "Add New");
    std::string caption;
    testsupport::OnNextModal([&](QWidget* dialog) {
        caption = dialog->windowTitle().toStdString();
        testsupport::FillEdits(dialog, {"L4", "Spins"});
        testsupport::Press(dialog, "Add");
    });
    run.View().SendCommand(IDC_ADD_EDIT);
    // The title shows the stored base converted for display. Its keys in the tables keep the
    // stored bytes, as the counts below check.
    EXPECT_EQ(caption, "Add Lesson @ K\xC2\xB0");
    EXPECT_TRUE(run.prompts.messages.empty());
    // The new lesson has exactly one row in each lesson table, under the base's stored bytes.
    for (const TableDef* table : kLessonTables)
        EXPECT_EQ(run.files.Query("SELECT count(*) FROM [" + table->name +
                                  "] WHERE [Base ID]=CAST(X'4BB0' AS TEXT) AND [Lesson ID]='L4'"),
                  "1")
            << table->name;
    EXPECT_EQ(run.Entries(IDC_LESSON_LIST), (std::vector<std::string>{"Add New", kStoredLesson, "L4"}));
    ASSERT_EQ(run.sheets.size(), 1u);
    EXPECT_EQ(run.sheets[0].criteria, LessonCriteria(kStoredBase, "L4"));

    // The stored lesson goes from every lesson table, then the base from the bases.
    run.Choose(IDC_LESSON_LIST, kStoredLesson);
    // One Yes confirms the lesson delete and the other confirms the base delete.
    run.prompts.answers = {platform::PromptAnswer::Yes, platform::PromptAnswer::Yes};
    run.View().SendCommand(IDC_DELETE_LESSON);
    // The stored lesson is gone from every lesson table. The new L4 rows are not touched by this
    // condition.
    for (const TableDef* table : kLessonTables)
        EXPECT_EQ(run.files.Query("SELECT count(*) FROM [" + table->name + "] WHERE " + kStoredKeys), "0") << table->name;
    EXPECT_EQ(run.Entries(IDC_LESSON_LIST), (std::vector<std::string>{"Add New", "L4"}));
    run.View().SendCommand(IDC_DELETE_BASE);
    EXPECT_EQ(run.files.Query("SELECT count(*) FROM Bases WHERE [Base ID]=CAST(X'4BB0' AS TEXT)"), "0");
    EXPECT_EQ(run.Entries(IDC_BASE_LIST), (std::vector<std::string>{"Add New", "KVLT", "KORX", "B7"}));
}

// A lesson typed in UTF-8 that reads the same as the stored one has different bytes. It is added
// as a separate lesson, and Add / Edit opens that one rather than the stored one.
TEST(KettlebyViewTest, ALessonTypedInUtf8BesideTheSameNameStoredInWindows1252IsTheOneOpened)
{
    EditorRun run;
    AddStoredBaseAndLesson(run.files);
    ASSERT_TRUE(run.Start());
    run.Choose(IDC_BASE_LIST, kStoredBase);
    run.Choose(IDC_LESSON_LIST, "Add New");
    const std::string typed = "L3\xC2\xB0"; // L3° as the keys give it, UTF-8
    testsupport::OnNextModal([&](QWidget* dialog) {
        testsupport::FillEdits(dialog, {typed, "Typed anew"});
        testsupport::Press(dialog, "Add");
    });
    QTest::mouseClick(run.View().Item(IDC_ADD_EDIT), Qt::LeftButton);
    EXPECT_TRUE(run.prompts.messages.empty());
    // Both entries are listed side by side because the database keeps the differing bytes apart.
    EXPECT_EQ(run.Entries(IDC_LESSON_LIST), (std::vector<std::string>{"Add New", kStoredLesson, typed}));
    EXPECT_EQ(run.Selected(IDC_LESSON_LIST), typed);

    // Add / Edit again opens what the list shows selected: the new lesson.
    QTest::mouseClick(run.View().Item(IDC_ADD_EDIT), Qt::LeftButton);
    ASSERT_EQ(run.sheets.size(), 2u);
    EXPECT_EQ(run.sheets[1].criteria, LessonCriteria(kStoredBase, typed));
    // The hand-off file carries the typed UTF-8 bytes, just as it carries stored bytes unchanged
    // in the earlier test.
    EXPECT_EQ(platform::ReadProfileString(HandOffFilePath(), "SortieData", "Lesson", "?"), "\x4C\x33\xC2\xB0");
}

TEST(KettlebyViewTest, MissingDatabaseIsReportedAndNothingIsUsed)
{
    EditorRun run;
    // Removing the database file before Start makes each opening of it fail.
    std::filesystem::remove(run.files.SortieDb());
    ASSERT_TRUE(run.Start({"/Base", "KVLT", "/Lesson", "L1"}));
    // The version table, the view's lessons and the document's bases each report once.
    ASSERT_EQ(run.prompts.messages.size(), 3u);
    for (const auto& message : run.prompts.messages)
        EXPECT_NE(message.text.find("unable to open database file"), std::string::npos) << message.text;
    // With no bases read, the base list holds only its "Add New" entry, and the command-line
    // lesson cannot be opened.
    EXPECT_EQ(run.Entries(IDC_BASE_LIST), std::vector<std::string>{"Add New"});
    EXPECT_TRUE(run.sheets.empty());
    // Every button reports the closed sets instead of failing.
    run.Choose(IDC_BASE_LIST, "Add New");
    run.prompts.answers = {platform::PromptAnswer::Yes};
    // With the database closed, delete is confirmed and then reports the recordset that is not
    // open, instead of failing.
    run.View().SendCommand(IDC_DELETE_BASE);
    EXPECT_EQ(run.prompts.messages.back().text, "The recordset is not open.");
}

TEST(KettlebyViewTest, MainWindowPicture)
{
    EditorRun run;
    ASSERT_TRUE(run.Start());
    run.Choose(IDC_BASE_LIST, "KVLT");
    run.Choose(IDC_LESSON_LIST, "L10");
    // Runs pending events so the layout settles before the size is measured.
    QCoreApplication::processEvents();
    // Converts the form's size in dialog units to pixels. The view's widget must be exactly that
    // size.
    const QSize form = run.View().MapDialogRect(0, 0, 360, 265).size();
    EXPECT_EQ(run.View().Widget()->size(), form); // the frame fits the form
    if (auto path = testsupport::ScreenshotPath("kettleby-main-window.png"); !path.empty()) {
        EXPECT_TRUE(run.Frame()->SaveImage(path));
    }
}

// The hand-off path comes from a settings value. Writes must go into an existing folder, keep
// other sections of the file, and set both keys together. Names with line breaks or a NUL are
// refused without touching the file.
TEST(HandOffFileTest, BothKeysInOneWriteAndLineBreaksRefused)
{
    testsupport::SortieFiles files;
    const std::string path = files.File("handoff/sortiedata.ini");
    // Points the hand-off value at a file inside a folder that does not exist yet.
    platform::SettingsKey(platform::SettingsHive::LocalMachine, kSortieFilesKey).WriteString(kHandOffValue, path);
    // A folder that does not exist is not made: nothing is written.
    EXPECT_FALSE(WriteHandOffFile("B7", "L1"));
    EXPECT_FALSE(std::filesystem::exists(files.File("handoff")));
    std::filesystem::create_directory(files.File("handoff"));
    // An unrelated section written first must survive the hand-off write.
    platform::WriteProfileString(path, "Other", "Keep", "yes");
    // An apostrophe and a space are accepted and read back unchanged.
    ASSERT_TRUE(WriteHandOffFile("O'Hare", "L 1"));
    EXPECT_EQ(platform::ReadProfileString(path, "SortieData", "Base", "?"), "O'Hare");
    EXPECT_EQ(platform::ReadProfileString(path, "SortieData", "Lesson", "?"), "L 1");
    EXPECT_EQ(platform::ReadProfileString(path, "Other", "Keep", "?"), "yes");
    // The explicit length of 4 keeps the embedded NUL in the third string. Each bad value is tried
    // as the base and as the lesson.
    for (const std::string& bad : {std::string("B7\n[Other]\nKeep=x"), std::string("B7\r"), std::string("B\0 7", 4)}) {
        EXPECT_FALSE(WriteHandOffFile(bad, "L1"));
        EXPECT_FALSE(WriteHandOffFile("B7", bad));
    }
    // After all the refusals, the earlier base and the unrelated section are still as they were.
    EXPECT_EQ(platform::ReadProfileString(path, "SortieData", "Base", "?"), "O'Hare");
    EXPECT_EQ(platform::ReadProfileString(path, "Other", "Keep", "?"), "yes");
}

} // namespace

namespace {

// Without $XDG_RUNTIME_DIR the hand-off file goes to the private folder in the user's home, never
// to a folder in the shared temporary folder that another user could have made first.
class RuntimeFolderInTheHomeTest : public testing::Test {
protected:
    // Points the home and the temporary folder at fresh folders, so each test builds its own
    // private and shared layout.
    void SetUp() override
    {
        setenv("HOME", m_home.Path().c_str(), 1);
        setenv("TMPDIR", m_shared.Path().c_str(), 1);
    }
    std::string Shared(const std::string& name) const { return m_shared.File(name); }
    // The private runtime folder under the home that the hand-off file is expected to use.
    std::string Private() const { return m_home.File(".cache/veltraco/run"); }

private:
    // Declared first, so it is constructed before SetUp changes the variables and destroyed after
    // both folders.
    platform::testing::ScopedEnvironment m_saved{"HOME", "TMPDIR", "XDG_RUNTIME_DIR"};
    platform::testing::TempFolder m_home;
    platform::testing::TempFolder m_shared;
};

// Names in the shared temporary folder are prepared the way another user could have left them. The
// hand-off file must still go only to the private folder.
TEST_F(RuntimeFolderInTheHomeTest, OKWritesTheHandOffFileThoughAnotherUserTookTheSharedName)
{
    EditorRun run;
    unsetenv("XDG_RUNTIME_DIR");
    // Another user's folder and a link at our database, where a shared default would be.
    const std::string taken = Shared("veltraco-" + std::to_string(::getuid()));
    ASSERT_EQ(::mkdir(taken.c_str(), 0700), 0);
    // Run as root, the folder is handed to another user so that its owner really differs.
    // Otherwise it stays owned by this user.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(taken.c_str(), platform::testing::kOtherUser, platform::testing::kOtherGroup), 0);
    }
    // A hand-off file written through this link would overwrite the database. The byte comparison
    // below checks that it was not.
    std::filesystem::create_symlink(run.files.SortieDb(), Shared("sortiedata.ini"));
    const std::string before = platform::testing::ReadBytes(run.files.SortieDb());
    ASSERT_TRUE(run.Start());
    run.Choose(IDC_BASE_LIST, "KVLT");
    run.Choose(IDC_LESSON_LIST, "L2");
    QTest::mouseClick(run.View().Item(IDC_ADD_EDIT), Qt::LeftButton);
    ASSERT_EQ(run.sheets.size(), 1u);
    EXPECT_EQ(HandOffFilePath(), Private() + "/sortiedata.ini");
    EXPECT_EQ(platform::ReadProfileString(Private() + "/sortiedata.ini", "SortieData", "Lesson", "?"), "L2");
    EXPECT_EQ(platform::testing::ReadBytes(run.files.SortieDb()), before);
    // Nothing was put into the taken folder.
    EXPECT_TRUE(std::filesystem::is_empty(taken));
    EXPECT_TRUE(run.prompts.messages.empty());
}

// A private folder that is a link to somewhere else, or is open to all users, gives no path and no
// write.
TEST_F(RuntimeFolderInTheHomeTest, APrivateFolderThatIsALinkOrOpenToOthersIsNotUsed)
{
    testsupport::SortieFiles files;
    unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::create_directories(platform::FolderOf(Private()));
    std::filesystem::create_directory(Shared("elsewhere"));
    // With the private folder made a link into the shared area, HandOffFilePath returns empty and
    // the write fails. The link's target stays empty.
    std::filesystem::create_directory_symlink(Shared("elsewhere"), Private());
    EXPECT_EQ(HandOffFilePath(), "");
    EXPECT_FALSE(WriteHandOffFile("KVLT", "L1"));
    EXPECT_TRUE(std::filesystem::is_empty(Shared("elsewhere")));

    std::filesystem::remove(Private());
    // The mode is also set with chmod because the process umask can clear bits that mkdir was
    // asked for.
    ASSERT_EQ(::mkdir(Private().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(Private().c_str(), 0777), 0);
    EXPECT_FALSE(WriteHandOffFile("KVLT", "L1"));
    // The refused write left nothing in the folder that is open to others.
    EXPECT_TRUE(std::filesystem::is_empty(Private()));
}

} // namespace
