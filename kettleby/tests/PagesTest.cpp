// The lesson sheet and its pages: every page loads the lesson's row and stores it back by the
// conversion rules, only on OK, only into that lesson's row, and only for pages that were shown.
#include <climits>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "EditorTestSupport.h"
#include "HazardPaths.h"
#include "LessonPages.h"
#include "LessonSheet.h"
#include "PageRules.h"
#include "platform/Paths.h"
#include "platform/testing/NotRegularFiles.h"

namespace {

using namespace kettleby;
using platform::ui::kIdCancel;
using platform::ui::kIdOk;

// Indexes of the sheet's pages as SetActivePage, Page and PageAs take them, counted from 0 in
// declaration order: kConfiguration is 0 and kMalfunctions is 11. Reordering the enumerators
// changes which page every test below shows.
enum PageIndex { kConfiguration, kGlobalWeather, kMapSettings, kReposition, kSymbolDisplay, kThreatControl,
                 kWeatherArea1, kWeatherArea2, kWeatherArea3, kWeatherArea4, kRecordedFiles, kMalfunctions };

using testsupport::Dump;
using testsupport::DumpAll;

// Each test gets its own SortieFiles and its own prompt sink, whose messages list is what the
// tests read to learn what the code said. Both live as long as the test, so a sheet run in one
// test cannot touch another test's databases.
class PagesTest : public testing::Test {
protected:
    // Runs before any sheet or widget is built, as EditorRun's constructor also does.
    void SetUp() override { testsupport::QtApp(); }

    // Runs the sheet of a lesson; script acts inside it (and ends it). Answers the sheet's result.
    int RunSheet(const std::function<void(CLessonSheet&)>& script, const std::string& base = "KVLT",
                 const std::string& lesson = "L1")
    {
        // The caption follows the same "Lesson: <lesson> at <base>" form the editor tests check.
        // The sheet lives on this frame, so the lambda below may hold it by reference.
        CLessonSheet sheet({"Lesson: " + lesson + " at " + base, base, lesson, LessonCriteria(base, lesson)});
        // Registered before Run so the polling timer is already going when Run enters the sheet's
        // modal loop. The script runs inside that loop and must end the sheet with OK, Cancel,
        // Escape or Return, or Run never returns.
        testsupport::OnNextModal([&](QWidget*) { script(sheet); });
        // Answers kIdOk or kIdCancel, as the tests compare it.
        return sheet.Run();
    }
    // Shows a page and confirms the sheet.
    void ConfirmPage(int page, const std::function<void(LessonPage&)>& change = {})
    {
        // The page is shown before it is changed, because only pages that were shown store
        // anything on OK.
        RunSheet([&](CLessonSheet& sheet) {
            ASSERT_TRUE(sheet.SetActivePage(page));
            if (change)
                change(sheet.Page(page));
            // OK ends the sheet, and every shown page writes its row at this point.
            sheet.SendCommand(kIdOk);
        });
    }
    std::string Column(const std::string& table, const std::string& column, const std::string& lesson = "L1")
    {
        // The table and column go between brackets and the lesson between quotes, unescaped, so
        // callers pass only names without ']' or quote characters.
        return files.Query("SELECT [" + column + "] FROM [" + table + "] WHERE [Base ID]='KVLT' AND [Lesson ID]='" +
                           lesson + "'");
    }
    void SetColumn(const std::string& table, const std::string& column, const std::string& value)
    {
        // Always the KVLT/L1 row, and always as a quoted text literal: an empty value stores an
        // empty string, not NULL.
        files.Sql("UPDATE [" + table + "] SET [" + column + "]='" + value + "' WHERE [Base ID]='KVLT' AND [Lesson ID]='L1'");
    }

    testsupport::SortieFiles files;
    platform::ScriptedPromptSink prompts;
};

// The conversion rules used by every page, with no sheet involved.
TEST(PageRulesTest, ColumnTextAndControlState)
{
    struct Check { const char* text; int flag; };
    // Only the exact text "1" reads as checked: "-1", "yes", "1 " with a trailing space, and empty
    // text all read as 0.
    for (const Check& c : {Check{"1", 1}, {"0", 0}, {"-1", 0}, {"yes", 0}, {"1 ", 0}, {"", 0}})
        EXPECT_EQ(rules::CheckFromColumn(c.text), c.flag) << c.text;
    EXPECT_EQ(rules::CheckToColumn(1), "1");
    struct Index { const char* text; int offset, index; };
    // A leading integer is read after leading spaces, and the offset is then subtracted. So " 3x"
    // gives 3, "1e1" gives 1, and "2.9" with offset 1 gives 2 - 1 = 1. Empty or non-numeric text
    // reads as 0, so with offset 1 it gives -1. Text beyond int range saturates: "-99999999999"
    // with offset 1 gives INT_MIN.
    for (const Index& c : {Index{"2", 0, 2}, {"", 0, 0}, {"abc", 0, 0}, {"7", 0, 7}, {" 3x", 0, 3}, {"1", 1, 0},
                           {"0", 1, -1}, {"", 1, -1}, {"1e1", 0, 1}, {"2.9", 1, 1},
                           {"-99999999999", 1, INT_MIN}, {"-99999999999999999999", 1, INT_MIN},
                           {"99999999999999999999", -1, INT_MAX}, {"-99999999999999999999", -1, INT_MIN}})
        EXPECT_EQ(rules::IndexFromColumn(c.text, c.offset), c.index) << c.text;
    // Writing adds the offset back: -1 with offset 1 stores "0", and index 2 stores "3".
    EXPECT_EQ(rules::IndexToColumn(-1), "-1");
    EXPECT_EQ(rules::IndexToColumn(-1, 1), "0");
    EXPECT_EQ(rules::IndexToColumn(2, 1), "3");
    // The int's 32 bits are written as unsigned, so -1 becomes 4294967295.
    EXPECT_EQ(rules::Unsigned32ToColumn(-1), "4294967295");
    EXPECT_EQ(rules::Unsigned32ToColumn(7), "7");
    // Reading back wraps the unsigned text: 4294967291 is 2^32 - 5, which gives -5.
    EXPECT_EQ(rules::Unsigned32FromColumn("4294967295"), -1);
    EXPECT_EQ(rules::Unsigned32FromColumn("4294967291"), -5);
    // Signed text is taken as is; "7e2" stops at the first non-digit and gives 7.
    EXPECT_EQ(rules::Unsigned32FromColumn("-5"), -5);
    EXPECT_EQ(rules::Unsigned32FromColumn(""), 0);
    EXPECT_EQ(rules::Unsigned32FromColumn("7e2"), 7);
}

// Each case stores raw text in a column, confirms the page unchanged, and reads back what the
// load-and-store round trip wrote. Pilots outside 0 to 2 become 0, a Chatter Rate of "7" becomes
// "-1" while "3" stays, External Power keeps only an exact "1", and the fuel text is kept byte for
// byte, spaces included.
TEST_F(PagesTest, ConfigurationNormalisesWhatItStores)
{
    struct Case { const char* column; const char* stored; const char* after; };
    const Case cases[] = {
        {"Number of Pilots", "2", "2"}, {"Number of Pilots", "1", "1"}, {"Number of Pilots", "0", "0"},
        {"Number of Pilots", "3", "0"}, {"Number of Pilots", "", "0"},
        {"Number of Pilots", "-99999999999999999999", "0"}, // beyond the reader's range: saturated
        {"Chatter Rate", "", "0"}, {"Chatter Rate", "abc", "0"}, {"Chatter Rate", "7", "-1"}, {"Chatter Rate", "3", "3"},
        {"External Power", "1", "1"}, {"External Power", "yes", "0"}, {"External Power", "1 ", "0"},
        {"External Power", "-1", "0"}, {"Left Fuel Quantity", " 12 gal", " 12 gal"},
    };
    // Each case leaves its value in the row for the next case. Every case sets its own column
    // first, so the cases do not disturb each other.
    for (const Case& c : cases) {
        SetColumn("Aircraft Config", c.column, c.stored);
        ConfirmPage(kConfiguration);
        EXPECT_EQ(Column("Aircraft Config", c.column), c.after) << c.column << " '" << c.stored << "'";
    }
    // Changes made through the page's controls after it is shown; the three columns checked below
    // are what those controls store on OK.
    ConfirmPage(kConfiguration, [](LessonPage& page) {
        page.SetCheck(1047, true);
        page.SetCheck(1048, false);
        page.SetCheck(1046, true);
        page.SetItemText(1053, "75");
    });
    EXPECT_EQ(Column("Aircraft Config", "Number of Pilots"), "1");
    EXPECT_EQ(Column("Aircraft Config", "Wheel Chocks"), "1");
    EXPECT_EQ(Column("Aircraft Config", "Master Light Level"), "75");
    // No case, not even saturated or non-numeric text, produces a message.
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PagesTest, CancelAndUnshownPagesWriteNothingAndOtherLessonsStayUntouched)
{
    // A dump of every table, so any write anywhere shows up.
    const auto before = DumpAll(files);
    // Changes on Configuration, and on Map Settings after it is shown, are all dropped when Cancel
    // ends the sheet.
    EXPECT_EQ(RunSheet([](CLessonSheet& sheet) {
                  sheet.Page(kConfiguration).SetCheck(1045, true);
                  sheet.SetActivePage(kMapSettings);
                  sheet.Page(kMapSettings).SetItemText(1003, "99");
                  sheet.SendCommand(kIdCancel);
              }),
              kIdCancel);
    EXPECT_EQ(DumpAll(files), before);

    // Escape inside a page cancels the sheet; Enter confirms it (the page never writes alone).
    EXPECT_EQ(RunSheet([](CLessonSheet& sheet) {
                  sheet.Page(kConfiguration).SetItemText(1051, "55");
                  // Escape goes to the edit field itself, and the result must still be the sheet's
                  // Cancel.
                  QTest::keyClick(sheet.Page(kConfiguration).Item(1051), Qt::Key_Escape);
              }),
              kIdCancel);
    EXPECT_EQ(DumpAll(files), before);
    // Return in the same field ends the sheet with OK and stores the typed 55.
    EXPECT_EQ(RunSheet([](CLessonSheet& sheet) {
                  sheet.Page(kConfiguration).SetItemText(1051, "55");
                  QTest::keyClick(sheet.Page(kConfiguration).Item(1051), Qt::Key_Return);
              }),
              kIdOk);
    const auto after = DumpAll(files);
    // Every table except Aircraft Config must match its earlier dump. before.at throws if a table
    // appeared that was not there before.
    for (const auto& [table, dump] : after) {
        if (table != "Aircraft Config") {
            EXPECT_EQ(dump, before.at(table)) << table;
        }
    }
    EXPECT_EQ(Column("Aircraft Config", "Left Fuel Quantity"), "55");
    // Only the L1 row changed; L2's value of 20 stays.
    EXPECT_EQ(Column("Aircraft Config", "Left Fuel Quantity", "L2"), "20"); // another lesson's row
}

// A trigger in the file never runs: saving a lesson writes its row and keeps every other row.
TEST_F(PagesTest, SavingALessonRunsNoTriggerOfTheFile)
{
    // On any update of Aircraft Config, this trigger deletes every other row and the whole Sortie
    // Table. If the save fired it, the dump comparison at the end would fail.
    files.Sql("CREATE TRIGGER Wipe AFTER UPDATE ON [Aircraft Config] BEGIN"
              " DELETE FROM [Aircraft Config] WHERE rowid <> NEW.rowid; DELETE FROM [Sortie Table]; END");
    const auto before = DumpAll(files);
    // Kept so the table can be put back and compared as a whole.
    const std::string level = Column("Aircraft Config", "Master Light Level");
    ConfirmPage(kConfiguration, [](LessonPage& page) { page.SetItemText(1053, "75"); });
    EXPECT_EQ(Column("Aircraft Config", "Master Light Level"), "75");
    EXPECT_TRUE(prompts.messages.empty());
    // With the saved value put back, every table is as it was.
    files.Sql("DROP TRIGGER Wipe");
    SetColumn("Aircraft Config", "Master Light Level", level);
    EXPECT_EQ(DumpAll(files), before);
}

TEST_F(PagesTest, ALessonWithoutRowsStoresNothingAndSaysSoOnce)
{
    // The lesson now has no row in Aircraft Config or Maps, the tables behind the two pages
    // changed below.
    files.Sql("DELETE FROM [Aircraft Config] WHERE [Lesson ID]='L1' AND [Base ID]='KVLT';"
              "DELETE FROM Maps WHERE [Lesson ID]='L1' AND [Base ID]='KVLT'");
    const auto before = DumpAll(files);
    RunSheet([](CLessonSheet& sheet) {
        sheet.Page(kConfiguration).SetCheck(1045, true);
        sheet.SetActivePage(kMapSettings);
        sheet.SendCommand(kIdOk);
    });
    // A missing row is not created on OK.
    EXPECT_EQ(DumpAll(files), before);
    ASSERT_EQ(prompts.messages.size(), 1u);
    // One message names both pages, in page order, rather than one message per page.
    EXPECT_NE(prompts.messages[0].text.find("Configuration, Map Settings."), std::string::npos);
}

TEST_F(PagesTest, ListsOfAPageThatLoadedNothingShowNoEntry)
{
    // Points the Windows directory at the test folder, where the hazard file is looked up by its
    // bare name.
    platform::SettingsKey(platform::SettingsHive::LocalMachine, "Software\\Veltraco\\Platform")
        .WriteString("WindowsDirectory", files.File(""));
    platform::testing::WriteBytes(files.File("hazardpaths.ini"),
                                  "[HEADER]\nNumber of Paths=1\n[Path 1]\nValue=7\nAirport=KVLT\nName=Loop\n");
    struct Case {
        int page;
        const char* sql; // what makes the page load nothing
        size_t messages;
    };
    // The SQL of each case stays in effect for the later cases, as the files are shared by the
    // whole test. A dropped table or column gives one message; missing rows give none.
    const Case cases[] = {
        {kGlobalWeather, "DELETE FROM [Weather Globals] WHERE [Lesson ID]='L1' AND [Base ID]='KVLT'", 0},
        {kThreatControl, "ALTER TABLE Threats DROP COLUMN [Ground Hazard Pause]", 1},
        {kReposition, "DROP TABLE Reposition", 1},
        {kWeatherArea3, "DELETE FROM [Weather Area 3]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        files.Sql(c.sql);
        prompts.messages.clear();
        RunSheet([&](CLessonSheet& sheet) {
            ASSERT_TRUE(sheet.SetActivePage(c.page));
            QWidget* page = sheet.Page(c.page).Widget();
            int lists = 0;
            // A combo box with no selection has index -1 and empty text, even though it has
            // entries.
            for (QComboBox* combo : page->findChildren<QComboBox*>()) {
                lists += combo->count() > 0;
                EXPECT_EQ(combo->currentIndex(), -1) << combo->itemText(0).toStdString();
                EXPECT_EQ(combo->currentText(), "");
            }
            // item(0) is read only for the failure text, in a list that had a selection.
            for (QListWidget* list : page->findChildren<QListWidget*>()) {
                lists += list->count() > 0;
                EXPECT_TRUE(list->selectedItems().isEmpty()) << list->item(0)->text().toStdString();
            }
            // At least one list had entries, so the empty selection comes from nothing being
            // loaded, not from lists left unfilled.
            EXPECT_GT(lists, 0); // the lists were filled
            sheet.SendCommand(kIdCancel);
        });
        EXPECT_EQ(prompts.messages.size(), c.messages);
    }
}

TEST_F(PagesTest, GlobalWeatherListsInTableOrder)
{
    ConfirmPage(kGlobalWeather, [](LessonPage& page) {
        // Entries keep the table's order and are not sorted.
        EXPECT_EQ(page.GetCount(1228), 3);
        EXPECT_EQ(page.GetItemString(1307, 2), "Severe");
        EXPECT_EQ(page.GetItemString(1224, 0), "Headwind Shear");
        // Index 1 is read with no offset, so stored "1" selects the second entry.
        EXPECT_EQ(page.GetCurSel(1230), 1); // stored "1"
        EXPECT_TRUE(page.IsChecked(1232));  // Weather Mode "1": Manual
        // The new index is stored as is: 3 becomes "3", and -1 (no selection) becomes "-1".
        page.SetCurSel(1224, 3);
        page.SetCurSel(1228, -1);
    });
    EXPECT_EQ(Column("Weather Globals", "Windshear Model"), "3");
    EXPECT_EQ(Column("Weather Globals", "Microburst Intensity"), "-1");
    // This column is not touched through the page and keeps its stored value through the round
    // trip.
    EXPECT_EQ(Column("Weather Globals", "Microburst Position"), "1");
}

TEST_F(PagesTest, MapSettingsRules)
{
    // All three centring flags are 0, and both airport IDs hold four spaces.
    files.Sql("UPDATE Maps SET [Area Map Auto Center]='0', [Area Map Center On Aircraft]='0', [Area Map Center On Airport]='0',"
              " [Area Map Center Airport ID]='    ', [Area Map Spider Web Airport ID]='    ', [Area Map Spider Web Type]='2'"
              " WHERE [Lesson ID]='L1' AND [Base ID]='KVLT'");
    ConfirmPage(kMapSettings, [](LessonPage& page) {
        // With no centring flag set, none of the radio buttons from 1011 to 1013 is checked, which
        // gives 0.
        EXPECT_EQ(page.CheckedRadioButton(1011, 1013), 0);
        // Identifiers of four spaces show as the lesson's base, KVLT.
        EXPECT_EQ(page.GetItemText(1006), "KVLT");
        EXPECT_EQ(page.GetItemText(1009), "KVLT");
        EXPECT_FALSE(page.IsChecked(1010));
        // Only the spider-web identifiers are upper case; the centre airport is kept as typed.
        for (int id : {1006, 1009}) {
            // The fields are cleared and typed into with keys, so whatever conversion applies to
            // typing applies here.
            page.ItemAs<QLineEdit>(id)->clear();
            QTest::keyClicks(page.ItemAs<QLineEdit>(id), "kvl");
        }
    });
    EXPECT_EQ(Column("Maps", "Area Map Center Airport ID"), "kvl");
    EXPECT_EQ(Column("Maps", "Area Map Spider Web Airport ID"), "KVL");
    // Confirming with no radio button checked stores all three flags as 0, and the spider type
    // stays 2.
    ConfirmPage(kMapSettings, [](LessonPage& page) {
        page.SetItemText(1006, "KVLT");
        page.SetItemText(1009, "KVLT");
    });
    EXPECT_EQ(Column("Maps", "Area Map Auto Center") + Column("Maps", "Area Map Center On Aircraft") +
                  Column("Maps", "Area Map Center On Airport"),
              "000");
    EXPECT_EQ(Column("Maps", "Area Map Center Airport ID"), "KVLT");
    EXPECT_EQ(Column("Maps", "Area Map Spider Web Airport ID"), "KVLT");
    EXPECT_EQ(Column("Maps", "Area Map Spider Web Type"), "2");

    // An empty identifier shows empty, unlike the four spaces above.
    SetColumn("Maps", "Area Map Center Airport ID", "");
    SetColumn("Maps", "Area Map Spider Web Airport ID", "ABCDE");
    RunSheet([&](CLessonSheet& sheet) {
        sheet.SetActivePage(kMapSettings);
        LessonPage& page = sheet.Page(kMapSettings);
        EXPECT_EQ(page.GetItemText(1006), "");
        // The stored five letters show whole, but confirming them is refused and the sheet stays.
        EXPECT_EQ(page.GetItemText(1009), "ABCDE");
        // OK with five letters is refused: the sheet keeps its window and says so once.
        sheet.SendCommand(kIdOk);
        EXPECT_TRUE(sheet.HasWindow());
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, "Please enter no more than 4 characters.");
        // Four letters are accepted, and the second OK ends the sheet.
        page.SetItemText(1009, "KORX");
        sheet.SendCommand(kIdOk);
    });
    EXPECT_EQ(Column("Maps", "Area Map Center Airport ID"), "");
    EXPECT_EQ(Column("Maps", "Area Map Spider Web Airport ID"), "KORX");
}

TEST_F(PagesTest, MapSettingsStoresTheChosenCentreAndSpiderType)
{
    ConfirmPage(kMapSettings, [](LessonPage& page) {
        // Checking 1011 stores "100", with Auto Center first among the three flags. The check
        // boxes set below give spider type 3.
        page.CheckRadioButton(1011, 1013, 1011);
        for (int id : {1007, 1008, 1015, 1299})
            page.SetCheck(id, false);
        page.SetCheck(1010, true);
    });
    EXPECT_EQ(Column("Maps", "Area Map Auto Center") + Column("Maps", "Area Map Center On Aircraft") +
                  Column("Maps", "Area Map Center On Airport"),
              "100");
    EXPECT_EQ(Column("Maps", "Area Map Spider Web Type"), "3");
}

TEST_F(PagesTest, RepositionEnablesTheFieldsOfItsType)
{
    // The page's fields in the order the enabled list is built, so each expected list must also
    // follow this order.
    const std::vector<int> fields = {1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044};
    struct Case { const char* command; std::vector<int> enabled; };
    // The command picks the fields: 21, 20 and 22 each enable their own set, 0 enables none, and
    // any other value, even -3 or 25, enables 1039 and 1043.
    const Case cases[] = {
        {"21", {1034, 1035, 1036, 1040, 1041, 1042}}, {"20", {1034, 1035, 1036, 1037, 1038}},
        {"22", {1044}}, {"5", {1039, 1043}}, {"0", {}}, {"-3", {1039, 1043}}, {"25", {1039, 1043}},
    };
    auto enabled = [&](LessonPage& page) {
        std::vector<int> on;
        for (int id : fields) {
            if (page.IsItemEnabled(id))
                on.push_back(id);
        }
        return on;
    };
    for (const Case& c : cases) {
        SetColumn("Reposition", "Reposition Command", c.command);
        RunSheet([&](CLessonSheet& sheet) {
            sheet.SetActivePage(kReposition);
            EXPECT_EQ(enabled(sheet.Page(kReposition)), c.enabled) << c.command;
            sheet.SendCommand(kIdCancel);
        });
    }
    // With no row, nothing is enabled until a type is chosen.
    files.Sql("DELETE FROM Reposition WHERE [Lesson ID]='L1' AND [Base ID]='KVLT'");
    RunSheet([&](CLessonSheet& sheet) {
        sheet.SetActivePage(kReposition);
        LessonPage& page = sheet.Page(kReposition);
        EXPECT_TRUE(enabled(page).empty());
        // Each type clicked enables its fields at once.
        for (const auto& [type, fieldsOfType] : std::vector<std::pair<int, std::vector<int>>>{
                 {22, {1044}}, {21, {1034, 1035, 1036, 1040, 1041, 1042}}, {0, {}}, {5, {1039, 1043}}}) {
            // Clicking an entry enables its fields at once, with no OK. The order 22, 21, 0, 5
            // also checks that the fields of the type before are disabled again.
            ASSERT_TRUE(testsupport::ClickEntry(page, 1033, type));
            EXPECT_EQ(enabled(page), fieldsOfType) << type;
        }
        sheet.SendCommand(kIdCancel);
    });
}

// Cases cover header and key names in any case, the path count as a limit, sorting by name with
// file order kept for equal names, and untrimmed values.
TEST(HazardPathsTest, ReadsSortedEntriesAsTheSectionReaderGivesThem)
{
    platform::testing::TempFolder folder;
    struct Case { const char* file; std::vector<std::string> entries; };
    const Case cases[] = {
        {"[HEADER]\nNumber of Paths=2\n[Path 1]\nValue=7\nAirport=KAAA\nName=Zulu\n[Path 2]\nValue=3\nAirport=KBBB\nName=Alpha\n",
         {"3 KBBB Alpha", "7 KAAA Zulu"}},
        {"[header]\nnumber of paths=2\n[path 1]\nVALUE=7\nairport=KAAA\nNAME=Zulu\n[Path 2]\nValue=3\nAirport=KBBB\nName=Alpha\n",
         {"3 KBBB Alpha", "7 KAAA Zulu"}},
        // Path 3 is beyond the count; a repeated key after the entry adds nothing; equal names keep file order.
        {"[HEADER]\nNumber of Paths=2\n[Path 1]\nValue=1\nAirport=A\nName=Same\nValue=9\n[Path 2]\nValue=2\nAirport=B\nName=Same\n"
         "[Path 3]\nValue=3\nAirport=C\nName=Aaa\n",
         {"1 A Same", "2 B Same"}},
        // A section without one of the keys yields nothing; nothing is trimmed.
        {"[HEADER]\nNumber of Paths=2\n[Path 1]\nValue=1\nName=No airport\n[Path 2]\nValue=-5\nAirport= X \nName= Neg\n",
         {"-5  X   Neg"}},
        // A key as the last token reads as 0 or empty.
        {"[HEADER]\nNumber of Paths=1\n[Path 1]\nAirport=A\nValue=4\nName=\n", {"4 A "}},
        {"[HEADER]\nNumber of Paths=1\n[Path 1]\nName=N\nAirport=A\nValue\n", {"0 A N"}},
        {"[HEADER]\nNumber of Paths=\n", {}},
        // A huge count: only the sections the file holds, in the order of their numbers (equal
        // names keep it), the first of a repeated name, and only names as "Path %d" writes them.
        {"[HEADER]\nNumber of Paths=2000000000\n[Path 1999999999]\nValue=9\nAirport=Z\nName=Same\n"
         "[PATH 2]\nValue=2\nAirport=B\nName=Same\n[Path 2]\nValue=22\nAirport=BB\nName=Aaa\n"
         "[Path 02]\nValue=3\nAirport=C\nName=Aaa\n[Path 2000000001]\nValue=4\nAirport=D\nName=Aaa\n"
         "[Path 1]\nValue=1\nAirport=A\nName=Same\n",
         {"1 A Same", "2 B Same", "9 Z Same"}},
        {"[Path 1]\nValue=1\nAirport=A\nName=N\n", {}},
    };
    // The same file is overwritten for each case.
    for (const Case& c : cases) {
        const std::string file = folder.File("hazardpaths.ini");
        platform::testing::WriteBytes(file, c.file);
        std::vector<std::string> entries;
        // Fields are joined with single spaces, so untrimmed values show their own spaces: value
        // -5, airport " X " and name " Neg" give "-5  X   Neg".
        for (const CHazardPathRecord& entry : ReadHazardPaths(file))
            entries.push_back(std::to_string(entry.value) + " " + entry.airport + " " + entry.name);
        EXPECT_EQ(entries, c.entries) << c.file;
    }
    // A file that does not exist gives no paths and does not fail.
    EXPECT_TRUE(ReadHazardPaths(folder.File("missing.ini")).empty());
}

class ThreatPageTest : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // The hazard file is found in the Windows directory by its bare name.
        platform::SettingsKey(platform::SettingsHive::LocalMachine, "Software\\Veltraco\\Platform")
            .WriteString("WindowsDirectory", files.File(""));
    }
    // Listed by name, these give Alpha (3), Negative (-5) and Zulu (7), in that order.
    void WriteHazards()
    {
        platform::testing::WriteBytes(files.File("hazardpaths.ini"),
                                      "[HEADER]\nNumber of Paths=3\n[Path 1]\nValue=7\nAirport=KAAA\nName=Zulu\n"
                                      "[Path 2]\nValue=3\nAirport=KBBB\nName=Alpha\n[Path 3]\nValue=-5\nAirport=KCCC\nName=Negative\n");
    }
    // Stores the path number, confirms the Threat Control page with the given change, and answers
    // the stored text.
    std::string Confirm(const char* stored, const std::function<void(LessonPage&)>& change = {})
    {
        SetColumn("Threats", "Ground Hazard Path", stored);
        ConfirmPage(kThreatControl, change);
        return Column("Threats", "Ground Hazard Path");
    }
};

TEST_F(ThreatPageTest, HazardPathIsStoredByItsNumber)
{
    WriteHazards();
    // Stored 7 selects Zulu; choosing entry 0, Alpha, stores Alpha's value 3.
    EXPECT_EQ(Confirm("7", [](LessonPage& page) {
                  EXPECT_EQ(page.GetItemString(1218, 0), "Alpha");
                  EXPECT_EQ(page.GetItemString(1218, page.GetCurSel(1218)), "Zulu");
                  page.SetCurSel(1218, 0);
              }),
              "3");
    // 99 matches no path, so the first entry, Alpha, is selected and its 3 is stored.
    EXPECT_EQ(Confirm("99"), "3");          // no such path: the first item
    // 4294967291 is read back as -5 and matches Negative, and -5 is always written in unsigned
    // form.
    EXPECT_EQ(Confirm("4294967291"), "4294967291"); // -5 stored unsigned matches again
    EXPECT_EQ(Confirm("-5"), "4294967291");
}

TEST_F(ThreatPageTest, AnEmptyHazardListKeepsTheStoredPath)
{
    // No file, what is not a file, a file without paths: no choice, the stored path stays.
    const auto empty = [](LessonPage& page) { EXPECT_EQ(page.GetCount(1218), 0); };
    EXPECT_EQ(Confirm("7", empty), "7");
    platform::testing::ForEachNotRegularFile(files.File("hazardpaths.ini"), [&](const char* what) {
        EXPECT_EQ(Confirm("7", empty), "7") << what;
    });
    // Without a [HEADER] section the file lists no paths.
    platform::testing::WriteBytes(files.File("hazardpaths.ini"), "[Path 1]\nValue=3\nAirport=KBBB\nName=Alpha\n");
    EXPECT_EQ(Confirm("7", empty), "7");
    EXPECT_TRUE(prompts.messages.empty());

    // With paths listed, text typed over the choice leaves none: stored as the list's -1.
    WriteHazards();
    // Typing into the combo's field leaves no current entry, and -1 in unsigned form is
    // 4294967295.
    EXPECT_EQ(Confirm("7", [](LessonPage& page) {
                  QTest::keyClicks(page.ItemAs<QComboBox>(1218)->lineEdit(), "x");
              }),
              "4294967295");
}

TEST_F(PagesTest, WeatherAreasOffsetTheirListsAndLeaveRvrAndTurbulenceIntensity)
{
    // Time of Day is read with offset 1, and the RVR and Turbulence Intensity columns are given
    // values the page must not overwrite.
    files.Sql("UPDATE [Weather Area 2] SET [Time of Day 2]='1', [RVR Feet 2]='1200', [Turbulence Intensity 2]='9'"
              " WHERE [Lesson ID]='L1' AND [Base ID]='KVLT'");
    ConfirmPage(kWeatherArea2, [](LessonPage& page) {
        // Stored "1" minus offset 1 gives index 0.
        EXPECT_EQ(page.GetCurSel(1101), 0); // "1" is the first time of day
        EXPECT_EQ(page.GetItemString(1101, 0), "Dawn");
        EXPECT_EQ(page.GetItemText(1099), "KORX"); // area 2: airport 1099, runway 1098
        EXPECT_EQ(page.GetItemText(1098), "27");
        // Index 2 plus offset 1 stores "3". No selection (-1) plus offset 1 stores "0", as in
        // IndexToColumn(-1, 1).
        page.SetCurSel(1101, 2);
        page.SetCurSel(1121, -1);
        page.SetItemText(1105, "40");
    });
    EXPECT_EQ(Column("Weather Area 2", "Time of Day 2"), "3");
    EXPECT_EQ(Column("Weather Area 2", "Precipitation Intensity 2"), "0");
    EXPECT_EQ(Column("Weather Area 2", "Turbulence Enable 2"), "40");
    // These two columns keep their stored 9 and 1200 through the save.
    EXPECT_EQ(Column("Weather Area 2", "Turbulence Intensity 2"), "9");
    EXPECT_EQ(Column("Weather Area 2", "RVR Feet 2"), "1200");

    // "0" minus offset 1 gives -1, so nothing is selected, and -1 plus 1 writes "0" back
    // unchanged.
    SetColumn("Weather Area 4", "Time of Day 4", "0");
    ConfirmPage(kWeatherArea4, [](LessonPage& page) { EXPECT_EQ(page.GetCurSel(1167), -1); });
    EXPECT_EQ(Column("Weather Area 4", "Time of Day 4"), "0");
}

TEST_F(PagesTest, EachWeatherAreaIsAPageOfItsOwnName)
{
    // Built but not run: pages are only looked up, and no window is needed.
    CLessonSheet sheet({"Lesson: L1 at KVLT", "KVLT", "L1", LessonCriteria("KVLT", "L1")});
    // PageAs fails unless each page has its own area type.
    const LessonPage* areas[] = {&sheet.PageAs<CWeatherArea1Page>(kWeatherArea1),
                                 &sheet.PageAs<CWeatherArea2Page>(kWeatherArea2),
                                 &sheet.PageAs<CWeatherArea3Page>(kWeatherArea3),
                                 &sheet.PageAs<CWeatherArea4Page>(kWeatherArea4)};
    for (int area = 1; area <= 4; ++area) {
        // Template ids follow the area number: area 1 is 135 and area 4 is 138.
        EXPECT_EQ(areas[area - 1]->Template().id, 134 + area);
        EXPECT_EQ(areas[area - 1]->Caption(), "Weather Area " + std::to_string(area));
    }
}

TEST_F(PagesTest, RecordedFilesAndSymbolDisplay)
{
    ConfirmPage(kRecordedFiles, [](LessonPage& page) {
        // The stored backslash path shows unchanged.
        EXPECT_EQ(page.GetItemText(1241), "demo\\KVLT_L1_1.rec");
        page.SetItemText(1250, "demo\\ten.rec");
        page.SetItemText(1252, "lead.rec");
    });
    EXPECT_EQ(Column("Recordings", "Demo File 10"), "demo\\ten.rec");
    EXPECT_EQ(Column("Recordings", "Formation Lead File 1"), "lead.rec");
    // The two check boxes store "1" and "0" in their columns.
    ConfirmPage(kSymbolDisplay, [](LessonPage& page) { page.SetCheck(1296, true); page.SetCheck(1016, false); });
    EXPECT_EQ(Column("Symbol Display", "Symbol Display Lines Text"), "1");
    EXPECT_EQ(Column("Symbol Display", "Symbol Display ILS"), "0");
}

TEST_F(PagesTest, TextThatIsNotUtf8IsGivenBackAsStoredUnlessTyped)
{
    // Bytes another program wrote in Windows-1252: "12°" and "é.rec".
    files.Sql("UPDATE Recordings SET [Demo File 2]=CAST(X'3132B0' AS TEXT), [Demo File 3]=CAST(X'E92E726563' AS TEXT)"
              " WHERE [Lesson ID]='L1' AND [Base ID]='KVLT';"
              "UPDATE [Aircraft Config] SET [Left Fuel Quantity]=CAST(X'3132B0' AS TEXT),"
              " [Right Fuel Quantity]=CAST(X'3132B0' AS TEXT) WHERE [Lesson ID]='L1' AND [Base ID]='KVLT'");
    // A snapshot of the table, to prove that a confirm without typing writes back the original
    // bytes.
    const std::string recordings = Dump(files, "Recordings");
    // The page shows the Windows-1252 text converted to UTF-8, so B0 becomes C2 B0.
    ConfirmPage(kRecordedFiles, [](LessonPage& page) { EXPECT_EQ(page.GetItemText(1242), "12\xC2\xB0"); });
    EXPECT_EQ(Dump(files, "Recordings"), recordings);

    // Typing into one field stores that field as typed (UTF-8); the other keeps its bytes.
    ConfirmPage(kConfiguration, [](LessonPage& page) {
        // Focus, End and a key press append "F" to the shown text, as a user would.
        auto* edit = page.ItemAs<QLineEdit>(1052);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, "F");
    });
    // The untyped column keeps 3132B0. The typed one becomes the shown UTF-8 text plus "F":
    // 3132C2B0 followed by 46.
    EXPECT_EQ(files.Query("SELECT hex([Left Fuel Quantity]) || ' ' || hex([Right Fuel Quantity]) FROM [Aircraft Config]"
                          " WHERE [Base ID]='KVLT' AND [Lesson ID]='L1'"),
              "3132B0 3132C2B046");
}

class MalfunctionsTest : public PagesTest {
protected:
    // Shows the Malfunctions page first, since only a shown page stores anything, and answers it
    // as its own page type.
    CMalfunctionsPage& Show(CLessonSheet& sheet)
    {
        sheet.SetActivePage(kMalfunctions);
        return sheet.PageAs<CMalfunctionsPage>(kMalfunctions);
    }
    // "L" list and Describe, "1" first comparison and logical, "2" second comparison: enabled.
    std::string Enabled(LessonPage& page, int list, int type1, int type2)
    {
        // For example "L1-" means the list and first comparison are enabled and the second
        // comparison is not.
        return std::string(page.IsItemEnabled(list) ? "L" : "-") + (page.IsItemEnabled(type1) ? "1" : "-") +
               (page.IsItemEnabled(type2) ? "2" : "-");
    }
};

TEST_F(MalfunctionsTest, EnablingFollowsActivationAndTheLogicalList)
{
    // Activation 1, 2 and 5 on the first three malfunctions, with no logical chosen for
    // malfunction 1.
    files.Sql("UPDATE Malfunctions SET [Malfunction 1 Activation]='1', [Malfunction 1 Preselect Logical]='0',"
              " [Malfunction 2 Activation]='2', [Malfunction 3 Activation]='5' WHERE [Lesson ID]='L1' AND [Base ID]='KVLT'");
    RunSheet([&](CLessonSheet& sheet) {
        CMalfunctionsPage& page = Show(sheet);
        // Activation 1 enables the first comparison as well as the list.
        EXPECT_EQ(Enabled(page, 1248, 1246, 1258), "L1-");
        EXPECT_EQ(Enabled(page, 1250, 1247, 1265), "L--");
        EXPECT_EQ(Enabled(page, 1280, 1279, 1287), "L--"); // "5": no button, yet positive
        // No radio button of malfunction 3 is checked for "5", which gives 0.
        EXPECT_EQ(page.CheckedRadioButton(1281, 1283), 0);
        ASSERT_TRUE(testsupport::ChooseComboEntry(page.ItemAs<QComboBox>(1257), 1)); // the user picks AND
        // Picking entry 1 of the logical list enables the second comparison at once.
        EXPECT_EQ(Enabled(page, 1248, 1246, 1258), "L12");
        page.ItemAs<QRadioButton>(1254)->click(); // malfunction 2 OFF
        EXPECT_EQ(Enabled(page, 1250, 1247, 1265), "---");
        sheet.SendCommand(kIdOk);
    });
    // Malfunction 3 had no checked radio button, so it stores -1. Malfunction 2 stores the 0
    // clicked above, and the logical list stores index 1.
    EXPECT_EQ(Column("Malfunctions", "Malfunction 2 Activation"), "0");
    EXPECT_EQ(Column("Malfunctions", "Malfunction 3 Activation"), "-1");
    EXPECT_EQ(Column("Malfunctions", "Malfunction 1 Preselect Logical"), "1");
}

TEST_F(MalfunctionsTest, LabelsChooseTheMalfunctionAndDescribeShowsTheChoice)
{
    // One label matches nothing, one names a known malfunction, and the columns of malfunctions 4
    // and 5 get marker texts.
    files.Sql("UPDATE Malfunctions SET [Malfunction 1 Label]='NO_SUCH', [Malfunction 2 Label]='ELEC_ALT',"
              " [Malfunction 4 Label]='keep4', [Malfunction 5 Description]='keep5' WHERE [Lesson ID]='L1' AND [Base ID]='KVLT'");
    std::string described;
    RunSheet([&](CLessonSheet& sheet) {
        CMalfunctionsPage& page = Show(sheet);
        // A label with no match selects the first entry.
        EXPECT_EQ(page.GetCurSel(1248), 0); // no match: the first
        EXPECT_EQ(page.GetItemString(1250, page.GetCurSel(1250)), "Alternator Failure");
        page.SetCurSel(1280, 4); // not confirmed yet, Describe shows it
        // Registered before OnDescribe opens the dialog. Each plain-text field is gathered, joined
        // with "|", and the dialog is closed with its OK button so that OnDescribe returns.
        testsupport::OnNextModal([&](QWidget* dialog) {
            for (QPlainTextEdit* edit : dialog->findChildren<QPlainTextEdit*>())
                described += edit->toPlainText().toStdString() + "|";
            if (auto path = testsupport::ScreenshotPath("kettleby-malfunction-description.png"); !path.empty())
                dialog->grab().save(QString::fromStdString(path));
            testsupport::Press(dialog, "OK");
        });
        // Describes the selection now in the list, which was changed above but not yet confirmed.
        page.OnDescribe(3);
        sheet.SendCommand(kIdOk);
    });
    EXPECT_EQ(described, "Pitot Tube Blocked|Ice blocks the pitot tube; the drain hole stays open.|"
                         "The airspeed indicator falls to zero.|");
    // Malfunction 1 stores the label and description of the first entry, and malfunction 3 the
    // entry picked above.
    EXPECT_EQ(Column("Malfunctions", "Malfunction 1 Label"), "ENG_FIRE");
    EXPECT_EQ(Column("Malfunctions", "Malfunction 1 Description"), "Engine Fire");
    EXPECT_EQ(Column("Malfunctions", "Malfunction 3 Label"), "INST_PITOT");
    // The columns of malfunctions 4 and 5 keep their marker texts through the save.
    EXPECT_EQ(Column("Malfunctions", "Malfunction 4 Label"), "keep4");
    EXPECT_EQ(Column("Malfunctions", "Malfunction 5 Description"), "keep5");
}

TEST_F(MalfunctionsTest, TypedTextOrAMissingDatabaseLeavesTheMalfunctionColumns)
{
    // Activation 2 enables the list, so text can be typed into it.
    SetColumn("Malfunctions", "Malfunction 1 Activation", "2");
    RunSheet([&](CLessonSheet& sheet) {
        CMalfunctionsPage& page = Show(sheet);
        QTest::keyClicks(page.ItemAs<QComboBox>(1248)->lineEdit(), "x"); // typed: no malfunction chosen
        // No dialog may open here: no OnNextModal waits for one, so a dialog would block the test.
        page.OnDescribe(1); // nothing to describe, no dialog
        sheet.SendCommand(kIdOk);
    });
    // The typed text chose no malfunction, so the stored label stays.
    EXPECT_EQ(Column("Malfunctions", "Malfunction 1 Label"), "INST_VAC");

    const std::string before = Dump(files, "Malfunctions");
    // Without the malfunction database the page loads no list and stores nothing.
    std::filesystem::remove(files.MalfDb());
    RunSheet([&](CLessonSheet& sheet) {
        Show(sheet);
        sheet.SendCommand(kIdOk);
    });
    EXPECT_EQ(Dump(files, "Malfunctions"), before);
    // One message for the database that cannot be opened, then one naming the Malfunctions page
    // that stored nothing.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_NE(prompts.messages[0].text.find("unable to open database file"), std::string::npos);
    EXPECT_NE(prompts.messages[1].text.find("Malfunctions."), std::string::npos);
}

TEST_F(PagesTest, PicturesOfEveryPage)
{
    // The hazard file gives the Threat Control page a filled list for its picture.
    platform::SettingsKey(platform::SettingsHive::LocalMachine, "Software\\Veltraco\\Platform")
        .WriteString("WindowsDirectory", files.File(""));
    platform::testing::WriteBytes(files.File("hazardpaths.ini"),
                                  "[HEADER]\nNumber of Paths=2\n[Path 1]\nValue=7\nAirport=KVLT\nName=Runway 27 crossing\n"
                                  "[Path 2]\nValue=3\nAirport=KVLT\nName=Apron loop\n");
    RunSheet([&](CLessonSheet& sheet) {
        for (int page = 0; page < sheet.GetPageCount(); ++page) {
            ASSERT_TRUE(sheet.SetActivePage(page));
            // Lets the newly shown page lay itself out before its image is taken.
            QCoreApplication::processEvents();
            std::string name = sheet.Page(page).Caption();
            std::replace(name.begin(), name.end(), ' ', '-');
            // A picture is saved only when a screenshot folder is set; the pages are still shown
            // either way.
            if (auto path = testsupport::ScreenshotPath("kettleby-page-" + name + ".png"); !path.empty()) {
                EXPECT_TRUE(sheet.SaveImage(path));
            }
        }
        sheet.SendCommand(kIdCancel);
    }, "KORX", "EMER1");
    // Loading every page of this lesson says nothing.
    EXPECT_TRUE(prompts.messages.empty());
}

} // namespace
