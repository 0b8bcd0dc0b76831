// A form as a frame's central area, the always-open combo box, searching list entries, and the
// text entries give back.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QTest>

#include "platform/ui/Frame.h"
#include "platform/ui/FormView.h"
#include "platform/ui/Text.h"
#include "platform/ui/testing/ListClicks.h"
#include "platform/ui/testing/QtTestApp.h"

namespace {

using namespace platform::ui;

constexpr int kList = 1001, kCombo = 1002, kEnter = 1000, kButton = 1003, kPlain = 1004;

class Form : public FormView {
public:
    Form()
        : FormView({101, "", 200, 120, true, {
              {kList, ControlKind::SimpleCombo, "", 5, 5, 80, 80},
              {kCombo, ControlKind::DropDownCombo, "", 100, 5, 80, 60},
              {kPlain, ControlKind::ComboBox, "", 100, 30, 80, 60},
              {kButton, ControlKind::Button, "Go", 100, 90, 40, 14},
              {kEnter, ControlKind::DefaultButton, "", 150, 90, 6, 6, kHidden},
          }})
    {
        OnCommand(kEnter, [this] { log.push_back("enter"); });
        OnSelChange(kList, [this] { log.push_back("select " + std::to_string(GetCurSel(kList))); });
        OnDoubleClick(kList, [this] { log.push_back("double"); });
    }
    ~Form() override { DestroyWidgetNow(); }
    std::vector<std::string> log;
};

struct FormFixture : testing::Test {
    void SetUp() override
    {
        testsupport::QtApp();
        ASSERT_TRUE(frame.CreateFrame("Form", QRect(50, 50, 800, 600)));
        ASSERT_TRUE(form.Create(frame));
        for (const char* entry : {"Add New", "L10", "L1", "B7"})
            for (int id : {kList, kCombo, kPlain})
                form.AddString(id, entry);
    }
    FrameWindow frame;
    Form form;
};

TEST_F(FormFixture, EscapeKeepsTheFormEnterPressesTheDefaultButton)
{
    ASSERT_TRUE(testsupport::ShowActive(frame.Widget()));
    QTest::keyClick(form.Widget(), Qt::Key_Escape);
    EXPECT_TRUE(form.Widget()->isVisible());
    QTest::keyClick(form.Widget(), Qt::Key_Return);
    EXPECT_EQ(form.log, std::vector<std::string>{"enter"});

    form.ResizeParentToFit(true);
    EXPECT_EQ(form.Widget()->size(), form.MapDialogRect(0, 0, 200, 120).size());

    form.FocusItem(kButton);
    form.FocusNextControl();
    EXPECT_TRUE(form.ItemAs<QListWidget>(kList)->hasFocus() ||
                form.ItemAs<QListWidget>(kList)->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(FormFixture, SimpleComboFollowsWhatIsTyped)
{
    auto* list = form.ItemAs<QListWidget>(kList);
    ASSERT_NE(list, nullptr);
    auto* edit = list->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    struct Case {
        const char* typed;
        int selected;
    };
    // An equal entry wins over an earlier one that only begins with the text.
    const Case cases[] = {{"l1", 2}, {"L", 1}, {"add", 0}, {"x", -1}, {"b7", 3}};
    for (const Case& c : cases) {
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(form.GetCurSel(kList), c.selected) << c.typed;
        EXPECT_EQ(edit->text(), c.typed); // the typed text stays
    }
    EXPECT_EQ(form.log.back(), "select 3");
    // Entries that differ only in case: the one with the very text typed wins.
    form.AddString(kList, "\xC3\x84" "b"); // Äb, entry 4
    form.AddString(kList, "\xC3\xA4" "b"); // äb, entry 5
    for (const Case& c : {Case{"\xC3\xA4" "b", 5}, Case{"\xC3\x84" "b", 4}, Case{"\xC3\x84" "B", 4}}) {
        edit->clear();
        for (const QChar key : QString::fromUtf8(c.typed)) // keys beyond ASCII, each with its text
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(key), Qt::NoModifier);
        EXPECT_EQ(form.GetCurSel(kList), c.selected) << c.typed;
    }
    // A click chooses too, and the edit shows the entry chosen.
    ASSERT_TRUE(testsupport::ShowActive(frame.Widget()));
    ASSERT_TRUE(testsupport::ClickEntry(form, kList, 1));
    EXPECT_EQ(form.log.back(), "select 1");
    EXPECT_EQ(edit->text(), "L10");
    ASSERT_TRUE(testsupport::DoubleClickEntry(form, kList, "L1"));
    EXPECT_EQ(form.log.back(), "double");
    EXPECT_EQ(edit->text(), "L1");
}

TEST_F(FormFixture, SimpleComboEditEmptiesWithItsChoiceOrItsList)
{
    auto* edit = form.ItemAs<QListWidget>(kList)->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    form.SetCurSel(kList, 1);
    EXPECT_EQ(edit->text(), "L10");
    form.SetCurSel(kList, -1); // a refilled list with nothing chosen shows no stale entry
    EXPECT_EQ(edit->text(), "");
    form.SetCurSel(kList, 2);
    form.ResetContent(kList);
    EXPECT_EQ(edit->text(), "");
    form.AddString(kList, "KORX");
    EXPECT_EQ(edit->text(), "");
}

TEST_F(FormFixture, DropDownComboChoosesNothingForTypedText)
{
    auto* combo = form.ItemAs<QComboBox>(kCombo);
    ASSERT_TRUE(combo->isEditable());
    form.SetCurSel(kCombo, 2);
    QTest::keyClicks(combo->lineEdit(), "x");
    EXPECT_EQ(form.GetCurSel(kCombo), -1);
    EXPECT_EQ(combo->currentText(), "L1x");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form.GetCount(kCombo), 4); // Enter adds nothing
}

TEST_F(FormFixture, SearchingEntriesAndTheirNumbers)
{
    for (int id : {kList, kCombo, kPlain}) {
        EXPECT_EQ(form.FindStringExact(id, "l1"), 2);
        EXPECT_EQ(form.FindStringExact(id, "L"), -1);
        form.SetCurSel(id, 3);
        EXPECT_EQ(form.SelectString(id, ""), -1);
        EXPECT_EQ(form.SelectString(id, "zz"), -1);
        EXPECT_EQ(form.GetCurSel(id), 3); // no match leaves the selection
        EXPECT_EQ(form.SelectString(id, "l1"), 1); // the first that begins with it
        EXPECT_EQ(form.GetCurSel(id), 1);

        form.SetItemData(id, 1, -7);
        EXPECT_EQ(form.GetItemData(id, 1), -7);
        EXPECT_EQ(form.GetItemData(id, 0), 0);
        EXPECT_EQ(form.GetItemData(id, -1), -1);
        EXPECT_EQ(form.GetItemData(id, 4), -1);
    }
    // Selections made by the program notify nothing.
    EXPECT_TRUE(form.log.empty());
}

// Entries given bytes that are not UTF-8 show them as Windows-1252 and give them back as they
// were given; UTF-8 entries and typed text are UTF-8.
class EntryForm : public Dialog {
public:
    static constexpr int kListBox = 2001, kSimple = 2002, kDropDown = 2003, kDropList = 2004, kTabs = 2005;
    static constexpr int kAll[] = {kListBox, kSimple, kDropDown, kDropList, kTabs};

    EntryForm()
        : Dialog({102, "Entries", 300, 140, false, {
              {kListBox, ControlKind::ListBox, "", 5, 5, 80, 80},
              {kSimple, ControlKind::SimpleCombo, "", 90, 5, 80, 80},
              {kDropDown, ControlKind::DropDownCombo, "", 175, 5, 80, 60},
              {kDropList, ControlKind::ComboBox, "", 175, 30, 80, 60},
              {kTabs, ControlKind::Tab, "", 5, 100, 250, 15},
          }})
    {
        for (int id : kAll)
            OnSelChange(id, [this, id] { told.push_back(id); });
    }
    ~EntryForm() override { DestroyWidgetNow(); }
    std::vector<int> told;
};

TEST(EntryTextTest, EntriesGiveBackTheBytesTheyWereGiven)
{
    testsupport::QtApp();
    struct Case {
        std::string text;
        const char* shown; // UTF-8 of what the entry shows
    };
    const Case cases[] = {
        {"KVLT", "KVLT"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},     // UTF-8
        {"\x4B\xB0", "K\xC2\xB0"},          // Windows-1252 bytes
        {"\x4C\x33\xB0", "L3\xC2\xB0"},
        {"\x80 \xE9t\xE9", "\xE2\x82\xAC \xC3\xA9t\xC3\xA9"},
        {"12\xC2", "12\xC3\x82"},           // cut short in the middle of a UTF-8 character
    };
    EntryForm form;
    ASSERT_TRUE(form.Create(static_cast<Window*>(nullptr)));
    for (int id : EntryForm::kAll) {
        SCOPED_TRACE(id);
        // Added in reverse, each at the front.
        for (auto c = std::rbegin(cases); c != std::rend(cases); ++c)
            EXPECT_EQ(form.InsertString(id, 0, c->text), 0);
        for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
            const Case& c = cases[i];
            EXPECT_EQ(form.GetItemString(id, i), c.text) << c.shown;
            if (auto* list = form.ItemAs<QListWidget>(id)) {
                EXPECT_EQ(list->item(i)->text(), QString::fromUtf8(c.shown));
            }
            if (id == EntryForm::kTabs)
                continue; // tabs are not searched
            EXPECT_EQ(form.FindStringExact(id, c.text), i) << c.shown;
            // The same name in either form finds the entry, which gives back its own bytes.
            EXPECT_EQ(form.FindStringExact(id, c.shown), i) << c.shown;
            EXPECT_EQ(form.SelectString(id, c.text), i) << c.shown;
            EXPECT_EQ(form.GetItemString(id, form.GetCurSel(id)), c.text) << c.shown;
        }
        // The entries keep their bytes when others go.
        EXPECT_TRUE(form.DeleteString(id, 0));
        EXPECT_EQ(form.GetItemString(id, 1), cases[2].text);
    }
    EXPECT_TRUE(form.told.empty()); // adding and choosing by code tell nothing
}

// A name is looked for by its own bytes first: an entry given exactly them wins over an earlier
// one that matches without case or shows the same characters from other bytes; only where no
// entry has them does the search without case run.
TEST(EntryTextTest, AnEntryWithTheNamesOwnBytesWinsOverAnEarlierLooserMatch)
{
    testsupport::QtApp();
    const std::vector<std::string> entries = {
        "Add New", "\xC3\x84" "b" /* Äb */, "\xC3\xA4" "b" /* äb */, "\x4C\x33\xB0" /* L3° as Windows-1252 */,
        "L3\xC2\xB0" /* the same, UTF-8 */, "L10", "L1"};
    struct Case {
        std::string name;
        int exact;    // FindStringExact
        int selected; // SelectString; -1 for none, which leaves entry 0 selected
    };
    const Case cases[] = {
        {"\xC3\xA4" "b", 2, 2}, // äb, not Äb before it
        {"\xC3\x84" "b", 1, 1}, // Äb
        {"\xC3\x84" "B", 1, 1}, // ÄB: no entry has its bytes, the first without case
        {"\xC3\xA4", -1, 1},    // ä: a prefix, the first without case
        {"L3\xC2\xB0", 4, 4},   // typed L3°: the UTF-8 entry, not the stored one before it
        {"\x4C\x33\xB0", 3, 3}, // the stored bytes: the stored entry
        {"l3\xC2\xB0", 3, 3},   // no entry has these bytes: the first that shows it
        {"L1", 6, 6},           // its own entry, not L10 that begins with it
        {"l1", 6, 5},           // without case: equal is L1, the first beginning with it L10
        {"L2", -1, -1},
    };
    EntryForm form;
    ASSERT_TRUE(form.Create(static_cast<Window*>(nullptr)));
    for (int id : {EntryForm::kListBox, EntryForm::kSimple, EntryForm::kDropDown, EntryForm::kDropList}) {
        SCOPED_TRACE(id);
        for (const std::string& entry : entries)
            form.AddString(id, entry);
        for (const Case& c : cases) {
            const std::string shown = ToQt(c.name).toStdString();
            EXPECT_EQ(form.FindStringExact(id, c.name), c.exact) << shown;
            form.SetCurSel(id, 0);
            EXPECT_EQ(form.SelectString(id, c.name), c.selected) << shown;
            EXPECT_EQ(form.GetCurSel(id), c.selected < 0 ? 0 : c.selected) << shown;
        }
    }
    EXPECT_TRUE(form.told.empty());
}

TEST(EntryTextTest, AChosenEntryGivesBackItsBytesAndTypedTextIsUtf8)
{
    testsupport::QtApp();
    EntryForm form;
    ASSERT_TRUE(form.Create(static_cast<Window*>(nullptr)));
    ASSERT_TRUE(testsupport::ShowActive(form.Widget()));
    const std::string base = "\x4B\xB0";
    for (int id : EntryForm::kAll) {
        form.AddString(id, "Add New");
        form.AddString(id, base);
    }
    auto* dropDown = form.ItemAs<QComboBox>(EntryForm::kDropDown);
    auto* simpleEdit = form.ItemAs<QListWidget>(EntryForm::kSimple)->findChild<QLineEdit*>();
    ASSERT_NE(simpleEdit, nullptr);
    struct Step {
        const char* what;
        std::function<void()> act;
        int id;
        std::string text; // what the control gives back afterwards
    };
    const auto chosen = [&](int id) { return form.GetItemString(id, form.GetCurSel(id)); };
    const Step steps[] = {
        {"list: a click", [&] { testsupport::ClickEntry(form, EntryForm::kListBox, base); }, EntryForm::kListBox, base},
        {"simple combo: a click", [&] { testsupport::ClickEntry(form, EntryForm::kSimple, 0); }, EntryForm::kSimple,
         "Add New"},
        {"simple combo: the name typed", [&] {
             QTest::keyClick(simpleEdit, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(simpleEdit, QString::fromUtf8("k\xC2\xB0"));
         }, EntryForm::kSimple, base},
        {"drop-down list: chosen", [&] { testsupport::ChooseComboEntry(form.ItemAs<QComboBox>(EntryForm::kDropList), 1); },
         EntryForm::kDropList, base},
        {"drop-down combo: chosen", [&] { testsupport::ChooseComboEntry(dropDown, 1); }, EntryForm::kDropDown, base},
    };
    for (const Step& step : steps) {
        form.told.clear();
        step.act();
        EXPECT_EQ(form.told, std::vector<int>{step.id}) << step.what;
        EXPECT_EQ(chosen(step.id), step.text) << step.what;
    }
    // A combo box's own text is the chosen entry's bytes until the user types.
    EXPECT_EQ(form.GetItemText(EntryForm::kDropList), base);
    EXPECT_EQ(form.GetItemText(EntryForm::kDropDown), base);
    QTest::keyClick(dropDown->lineEdit(), Qt::Key_End);
    QTest::keyClicks(dropDown->lineEdit(), "x");
    EXPECT_EQ(form.GetCurSel(EntryForm::kDropDown), -1);
    EXPECT_EQ(form.GetItemText(EntryForm::kDropDown), "K\xC2\xB0x");
}

} // namespace
