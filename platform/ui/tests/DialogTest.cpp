// Dialogs from control tables: data exchange, notifications, modal ends.
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/ui/testing/ListClicks.h"
#include "platform/ui/testing/QtTestApp.h"
#include "platform/Prompt.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Resources.h"

namespace {

using namespace platform::ui;

// Control ids shared by the template and every lookup. kRadioA, kRadioB and kRadioC are
// consecutive, so the range kRadioA to kRadioC passed to CheckedRadioButton and CheckRadioButton
// covers exactly those three buttons.
enum : int { kName = 1001, kCount = 1002, kLimited = 1003, kFlag = 1004, kRadioA = 1005, kRadioB = 1006,
             kRadioC = 1007, kManual = 1008, kList = 1009, kCombo = 1010, kDigits = 1011, kApply = 1012, kUpper = 1013 };

DialogTemplate FormTemplate()
{
    // The dialog is 200 by 160 and titled "Form", which test ControlsAreFoundByIdAndFilledByInit
    // checks. kGroup starts a new group at kRadioA, kManual and kList, so the automatic radios A
    // to C form one group and kManual stands alone. kNumber and kUpperCase set the typing rules
    // that EditRulesApplyToTypingOnly checks.
    return {200, "Form", 200, 160, false, {
        {kName, ControlKind::Edit, "", 5, 5, 80, 12},
        {kCount, ControlKind::Edit, "", 5, 20, 80, 12},
        {kLimited, ControlKind::Edit, "", 5, 35, 80, 12},
        {kFlag, ControlKind::CheckBox, "Flag", 5, 50, 80, 10},
        {kRadioA, ControlKind::RadioButton, "A", 5, 62, 30, 10, kGroup},
        {kRadioB, ControlKind::RadioButton, "B", 40, 62, 30, 10},
        {kRadioC, ControlKind::RadioButton, "C", 75, 62, 30, 10},
        {kManual, ControlKind::ManualRadio, "Manual", 5, 74, 60, 10, kGroup},
        {kList, ControlKind::ListBox, "", 100, 5, 90, 60, kGroup},
        {kCombo, ControlKind::ComboBox, "", 100, 70, 90, 60},
        {kDigits, ControlKind::Edit, "", 5, 86, 80, 12, kNumber},
        {kUpper, ControlKind::Edit, "", 5, 100, 80, 12, kUpperCase},
        {kApply, ControlKind::Button, "Apply", 5, 140, 40, 14},
        {kIdOk, ControlKind::DefaultButton, "OK", 100, 140, 40, 14},
        {kIdCancel, ControlKind::Button, "Cancel", 150, 140, 40, 14},
    }};
}

// Each handler appends a fixed label to events, so a test can compare the exact order of
// notifications with a vector of strings.
class Form : public Dialog {
public:
    Form() : Dialog(FormTemplate())
    {
        OnEditChange(kName, [this] { events.push_back("change name"); });
        OnSelChange(kList, [this] { events.push_back("sel list"); });
        OnSelChange(kCombo, [this] { events.push_back("sel combo"); });
        OnDoubleClick(kList, [this] { events.push_back("dblclk list"); });
        OnKillFocus(kName, [this] { events.push_back("killfocus name"); });
        OnCommand(kFlag, [this] { events.push_back("click flag"); });
        OnCommand(kManual, [this] { events.push_back("click manual"); });
        OnCommand(kApply, [this] { events.push_back("apply"); });
    }

    // Starting values that initialisation puts into the controls;
    // ControlsAreFoundByIdAndFilledByInit reads them back.
    std::string name = "first";
    int count = 3;
    std::string limited = "abc";
    int flag = 1;
    // The radio value is an index within the group that starts at kRadioA, so 1 marks kRadioB. A
    // value of -1 marks no button.
    int radio = 1;
    std::vector<std::string> events;

protected:
    // The exchange runs in this order and stops at the first refused field, so a bad kCount leaves
    // limited unread. MaxChars follows Text for the same field: it limits typing to 5 characters
    // and refuses a longer text on save.
    void DoDataExchange(DataExchange& dx) override
    {
        dx.Text(kName, name);
        dx.Int(kCount, count);
        dx.Text(kLimited, limited);
        dx.MaxChars(kLimited, limited, 5);
        dx.Check(kFlag, flag);
        dx.Radio(kRadioA, radio);
    }
};

// SetUp sets the application title string because the validation warnings use it as their caption.
// It clears events so that each test starts with an empty log, whatever creation recorded.
struct DialogFixture : ::testing::Test {
    void SetUp() override
    {
        testsupport::QtApp();
        platform::ui::SetResourceString(kStringAppTitle, "Tester");
        ASSERT_TRUE(form.Create(static_cast<Window*>(nullptr)));
        form.events.clear();
    }
    Form form;
    // Records the messages the dialog would show; tests read their text, caption and icon from
    // prompts.messages.
    platform::ScriptedPromptSink prompts;
};

TEST_F(DialogFixture, ControlsAreFoundByIdAndFilledByInit)
{
    EXPECT_NE(form.ItemAs<QLineEdit>(kName), nullptr);
    EXPECT_NE(form.ItemAs<QListWidget>(kList), nullptr);
    // No control in the template has id 4242, so the lookup yields null rather than a widget.
    EXPECT_EQ(form.Item(4242), nullptr);
    EXPECT_EQ(form.GetItemText(kName), "first");
    EXPECT_EQ(form.GetItemText(kCount), "3");
    EXPECT_TRUE(form.IsChecked(kFlag));
    // radio is 1, so the second button of the range comes back: kRadioB.
    EXPECT_EQ(form.CheckedRadioButton(kRadioA, kRadioC), kRadioB);
    EXPECT_EQ(form.GetItemText(kApply), "Apply");
    EXPECT_EQ(form.Widget()->windowTitle(), "Form");
}

TEST_F(DialogFixture, WholeNumbersAreCheckedWhenSaving)
{
    // Surrounding blanks and a leading sign are accepted, and the range is that of a 32-bit int.
    // "2147483648" is one past the maximum and is refused. The minimum is written as -2147483647 -
    // 1 because 2147483648 alone does not fit in an int.
    struct Case { const char* text; bool accepted; int value; } cases[] = {
        {"42", true, 42}, {" -7 ", true, -7}, {"\t12\t", true, 12}, {"+5", true, 5},
        {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1}, {"", false, 0},
        {" ", false, 0}, {"12a", false, 0}, {"4 2", false, 0}, {"1.5", false, 0}, {"1e1", false, 0},
        {"-", false, 0}, {"+-1", false, 0}, {"99999999999", false, 0}, {"2147483648", false, 0},
    };
    for (const auto& c : cases) {
        // A refused text must leave the member as it was, which the sentinel -1 makes visible.
        form.count = -1;
        form.SetItemText(kCount, c.text);
        // Cleared on each round, so a refused text must produce exactly one warning.
        prompts.messages.clear();
        EXPECT_EQ(form.UpdateData(true), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(form.count, c.value) << c.text;
            EXPECT_TRUE(prompts.messages.empty());
        } else {
            EXPECT_EQ(form.count, -1) << c.text;
            ASSERT_EQ(prompts.messages.size(), 1u) << c.text;
            EXPECT_EQ(prompts.messages[0].text, "Please enter an integer.");
            EXPECT_EQ(prompts.messages[0].caption, "Tester");
            EXPECT_EQ(prompts.messages[0].icon, platform::PromptIcon::Warning);
        }
    }
}

TEST_F(DialogFixture, RefusalStopsTheExchangeAndFocusesTheField)
{
    // The form must be shown and active for focus to move. Focusing kName first makes the jump to
    // the refused kCount observable.
    ASSERT_TRUE(testsupport::ShowActive(form.Widget()));
    form.FocusItem(kName);
    form.SetItemText(kCount, "twelve");
    form.SetItemText(kLimited, "changed");
    // Set after the control text, so the member would read "changed" if the exchange went on past
    // kCount.
    form.limited = "kept";
    EXPECT_FALSE(form.UpdateData(true));
    EXPECT_EQ(form.limited, "kept") << "fields after the refused one are not read";
    EXPECT_EQ(QApplication::focusWidget(), form.Item(kCount));
    // The refused text is left fully selected, ready to be typed over.
    EXPECT_EQ(form.ItemAs<QLineEdit>(kCount)->selectedText(), "twelve");
}

TEST_F(DialogFixture, MaximumLengthLimitsTypingAndRefusesLongerText)
{
    // A longer text is shown whole; typing cannot make it longer.
    form.limited = "abcdefgh";
    // Writing to the controls shows all 8 characters; the limit of 5 applies only to typing and
    // saving.
    form.UpdateData(false);
    EXPECT_EQ(form.GetItemText(kLimited), "abcdefgh");
    EXPECT_FALSE(form.UpdateData(true));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Please enter no more than 5 characters.");

    form.SetItemText(kLimited, "");
    // Nine keys typed into the empty field stop at five characters, "12345", which then save
    // without a warning.
    QTest::keyClicks(form.Item(kLimited), "123456789");
    EXPECT_EQ(form.GetItemText(kLimited), "12345");
    EXPECT_TRUE(form.UpdateData(true));
    EXPECT_EQ(form.limited, "12345");
}

TEST_F(DialogFixture, TextLeftAsShownGivesBackItsOwnBytes)
{
    struct Case {
        const char* stored;
        const char* typed; // keys typed at the end of the field
        const char* saved;
    };
    // The field remembers the bytes it was given. If the shown text still matches them on save,
    // even after typing and then erasing, those bytes come back; any real edit gives the UTF-8 of
    // what is shown.
    const Case cases[] = {
        {"12\xB0", "", "12\xB0"},                 // Windows-1252, untouched: the same bytes
        {"12\xB0", "x", "12\xC2\xB0x"},            // changed: the text as typed, in UTF-8
        {"12\xB0", "x\b", "12\xB0"},               // typed and erased: as it was shown
        {"caf\xC3\xA9", "", "caf\xC3\xA9"},         // UTF-8 stays UTF-8
        {"\xE9t\xE9", "", "\xE9t\xE9"},
    };
    for (const Case& c : cases) {
        form.name = c.stored;
        form.UpdateData(false);
        QLineEdit* edit = form.ItemAs<QLineEdit>(kName);
        edit->setFocus();
        // Typed keys are appended after the stored text.
        QTest::keyClick(edit, Qt::Key_End);
        // A '\b' in typed stands for a Backspace key press; every other character is typed as
        // itself.
        for (const char* key = c.typed; *key; ++key) {
            if (*key == '\b')
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(edit, QString(QChar(*key)));
        }
        ASSERT_TRUE(form.UpdateData(true));
        EXPECT_EQ(form.name, c.saved) << c.stored << " + " << c.typed;
    }
}

TEST_F(DialogFixture, EditRulesApplyToTypingOnly)
{
    // kNumber drops the letter and the minus sign as they are typed, so "1a2-3" becomes "123".
    QTest::keyClicks(form.Item(kDigits), "1a2-3");
    EXPECT_EQ(form.GetItemText(kDigits), "123");
    form.SetItemText(kDigits, "-5x"); // the program may set anything
    EXPECT_EQ(form.GetItemText(kDigits), "-5x");
    // kUpperCase turns typed lower case into capitals, so "vor1" shows as "VOR1".
    QTest::keyClicks(form.Item(kUpper), "vor1");
    EXPECT_EQ(form.GetItemText(kUpper), "VOR1");
}

TEST_F(DialogFixture, SettingTheSameTextNotifiesNothing)
{
    // The text already shown was "first", so setting it again raises no change notification. A
    // different text, or a typed key, raises one each.
    form.SetItemText(kName, "first"); // unchanged
    EXPECT_TRUE(form.events.empty());
    form.SetItemText(kName, "second");
    EXPECT_EQ(form.events, (std::vector<std::string>{"change name"}));
    form.events.clear();
    QTest::keyClicks(form.Item(kName), "x");
    EXPECT_EQ(form.events, (std::vector<std::string>{"change name"}));
}

TEST_F(DialogFixture, SelectionsAndChecksFromCodeNotifyNothing)
{
    for (const char* entry : {"alpha", "beta", "gamma"}) {
        form.AddString(kList, entry);
        form.AddString(kCombo, entry);
    }
    form.SetCurSel(kList, 1);
    form.SetCurSel(kCombo, 2);
    // The flag starts checked (flag = 1); the user's click later checks it again.
    form.SetCheck(kFlag, false);
    form.CheckRadioButton(kRadioA, kRadioC, kRadioC);
    // Deleting entry 0, which lies before the selected entry 1, shifts the selection down to index
    // 0.
    form.DeleteString(kList, 0);
    form.ResetContent(kCombo);
    EXPECT_TRUE(form.events.empty());
    EXPECT_EQ(form.GetCurSel(kList), 0) << "the selected entry moved up";
    EXPECT_EQ(form.GetItemString(kList, 0), "beta");
    EXPECT_EQ(form.CheckedRadioButton(kRadioA, kRadioC), kRadioC);

    // The user's changes notify.
    ASSERT_TRUE(testsupport::ShowActive(form.Widget()));
    form.OnKillFocus(kName, [] {});
    ASSERT_TRUE(testsupport::ClickEntry(form, kList, 1));
    EXPECT_EQ(form.GetCurSel(kList), 1);
    // Cleared after the plain click, so only the double click and the checkbox click are compared.
    form.events.clear();
    ASSERT_TRUE(testsupport::DoubleClickEntry(form, kList, "beta"));
    QTest::mouseClick(form.ItemAs<QCheckBox>(kFlag), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(form.IsChecked(kFlag));
    // Each click of the double click selects the entry again.
    EXPECT_EQ(form.events, (std::vector<std::string>{"sel list", "sel list", "dblclk list", "click flag"}));
}

TEST_F(DialogFixture, AUsersSelectionIsToldOnceTheEntryIsSelected)
{
    for (const char* entry : {"alpha", "beta", "gamma", "delta"})
        form.AddString(kList, entry);
    std::vector<int> told; // the selection as each notification finds it
    form.OnSelChange(kList, [&] { told.push_back(form.GetCurSel(kList)); });
    ASSERT_TRUE(testsupport::ShowActive(form.Widget()));
    auto* list = form.ItemAs<QListWidget>(kList);

    // Given the focus, the list shows its first entry as current, but selects nothing.
    form.FocusItem(kList);
    ASSERT_EQ(list->currentRow(), 0);
    ASSERT_EQ(form.GetCurSel(kList), -1);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<int> told;
    };
    // Each step lists the selections the handler saw, one per notification; an empty list means
    // none was sent. Clicking the already selected entry still notifies once. Down on the last
    // entry, index 3, and a click below the entries send nothing.
    const Step steps[] = {
        {"click on the current entry", [&] { testsupport::ClickEntry(form, kList, 0); }, {0}},
        {"click on another entry", [&] { testsupport::ClickEntry(form, kList, 2); }, {2}},
        {"click on the selected entry", [&] { testsupport::ClickEntry(form, kList, 2); }, {2}},
        {"key down", [&] { QTest::keyClick(list, Qt::Key_Down); }, {3}},
        {"key down on the last entry", [&] { QTest::keyClick(list, Qt::Key_Down); }, {}},
        {"key home", [&] { QTest::keyClick(list, Qt::Key_Home); }, {0}},
        {"click below the entries",
         [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->viewport()->rect().bottomLeft()); }, {}},
        {"selections by code", [&] {
             // Selections made by the program send no notification, whether they select an entry,
             // search for one or clear the selection.
             form.SetCurSel(kList, 3);
             form.SelectString(kList, "b");
             form.SetCurSel(kList, -1);
         }, {}},
    };
    for (const Step& step : steps) {
        told.clear();
        step.act();
        EXPECT_EQ(told, step.told) << step.what;
    }
}

TEST_F(DialogFixture, AComboBoxTellsOfTheEntryChosenOnceItIsChosen)
{
    for (const char* entry : {"alpha", "beta", "gamma", "delta"})
        form.AddString(kCombo, entry);
    std::vector<int> told;
    form.OnSelChange(kCombo, [&] { told.push_back(form.GetCurSel(kCombo)); });
    ASSERT_TRUE(testsupport::ShowActive(form.Widget()));
    // Each choice is reported once, with the new index already current: 2, then 0.
    ASSERT_TRUE(testsupport::ChooseComboEntry(form.ItemAs<QComboBox>(kCombo), 2));
    ASSERT_TRUE(testsupport::ChooseComboEntry(form.ItemAs<QComboBox>(kCombo), 0));
    EXPECT_EQ(told, (std::vector<int>{2, 0}));
}

TEST_F(DialogFixture, ADoubleClickThatRefillsTheListLeavesTheProgramsSelection)
{
    // The handler shows a shorter list with its first line selected, as a drill-down does; the
    // button's release comes after it, over an entry of the new list or over none.
    form.OnDoubleClick(kList, [&] {
        // Refills the list with two entries and selects the first, before the mouse button's
        // release arrives.
        form.ResetContent(kList);
        form.AddString(kList, "header");
        form.AddString(kList, "line");
        form.SetCurSel(kList, 0);
    });
    ASSERT_TRUE(testsupport::ShowActive(form.Widget()));
    // Row 1 is released over "line" in the refilled list. Row 3 is released over no entry, since
    // only two remain. Either way the program's selection of entry 0 must stand.
    for (int row : {1, 3}) {
        form.ResetContent(kList);
        for (const char* entry : {"alpha", "beta", "gamma", "delta"})
            form.AddString(kList, entry);
        ASSERT_TRUE(testsupport::DoubleClickEntry(form.ItemAs<QListWidget>(kList), row));
        EXPECT_EQ(form.GetItemString(kList, 0), "header") << row;
        EXPECT_EQ(form.GetCurSel(kList), 0) << row;
    }
}

TEST_F(DialogFixture, RadioGroupsAndManualRadios)
{
    // -1 clears all three automatic radios when written to the controls.
    form.radio = -1;
    form.UpdateData(false);
    EXPECT_EQ(form.CheckedRadioButton(kRadioA, kRadioC), 0) << "-1 marks none";
    // Clicking C and then A leaves only A checked, which saves as index 0.
    QTest::mouseClick(form.ItemAs<QRadioButton>(kRadioC), Qt::LeftButton);
    QTest::mouseClick(form.ItemAs<QRadioButton>(kRadioA), Qt::LeftButton);
    EXPECT_TRUE(form.UpdateData(true));
    EXPECT_EQ(form.radio, 0);
    EXPECT_EQ(form.CheckedRadioButton(kRadioA, kRadioC), kRadioA) << "automatic radios are exclusive";

    // A manual radio sends its command but only the program marks it.
    QTest::mouseClick(form.ItemAs<QRadioButton>(kManual), Qt::LeftButton);
    // The click sent its command but did not check the manual radio.
    EXPECT_FALSE(form.IsChecked(kManual));
    form.SetCheck(kManual, true);
    EXPECT_TRUE(form.IsChecked(kManual));
    EXPECT_EQ(form.CheckedRadioButton(kRadioA, kRadioC), kRadioA) << "other groups are untouched";
    EXPECT_EQ(form.events, (std::vector<std::string>{"click manual"}));
}

TEST_F(DialogFixture, LeavingAFieldIsReported)
{
    ASSERT_TRUE(testsupport::ShowActive(form.Widget()));
    form.FocusItem(kName);
    EXPECT_TRUE(form.events.empty());
    // Moving the focus away from kName reports it once; focusing kName earlier reported nothing.
    form.FocusItem(kCount);
    EXPECT_EQ(form.events, (std::vector<std::string>{"killfocus name"}));
}

// Ends itself from a posted message with the button given.
class Ender : public Form {
public:
    // m_button holds either a control id to click or Qt::Key_Return or Qt::Key_Escape, which are
    // sent as key presses to the dialog widget.
    explicit Ender(int button) : m_button(button) {}
    // Counts how often OnOK runs; Cancel and Escape must leave it at 0.
    int okCalls = 0;

protected:
    // The base OnInitDialog runs first so Form's setup still happens. The end is posted rather
    // than done here, so it runs only once DoModal's loop is running.
    bool OnInitDialog() override
    {
        Form::OnInitDialog();
        OnMessage(kUserMessage + 1, [this](WParam, LParam) {
            if (m_button == Qt::Key_Return || m_button == Qt::Key_Escape)
                QTest::keyClick(Widget(), static_cast<Qt::Key>(m_button));
            else
                ItemAs<QPushButton>(m_button)->click();
            return 0;
        });
        PostMessage(Handle(), kUserMessage + 1);
        return true;
    }
    void OnOK() override
    {
        ++okCalls;
        // Counted before the base OnOK, which decides whether the dialog ends.
        Form::OnOK();
    }

private:
    int m_button;
};

TEST(DialogModal, OkCancelEnterAndEscapeEndTheDialog)
{
    testsupport::QtApp();
    // Return ends the dialog as OK through the default button and calls OnOK; Escape ends it as
    // Cancel without calling OnOK.
    struct Case { int button; int result; int okCalls; } cases[] = {
        {kIdOk, kIdOk, 1}, {kIdCancel, kIdCancel, 0}, {Qt::Key_Return, kIdOk, 1}, {Qt::Key_Escape, kIdCancel, 0},
    };
    for (const auto& c : cases) {
        Ender dialog(c.button);
        dialog.name = "before";
        EXPECT_EQ(dialog.DoModal(), c.result) << c.button;
        EXPECT_EQ(dialog.okCalls, c.okCalls) << c.button;
    }
}

TEST(DialogModal, OkWithARefusedValueKeepsTheDialogOpen)
{
    testsupport::QtApp();
    platform::ScriptedPromptSink prompts;
    // The OK click comes from the message that Ender::OnInitDialog posted. The second message is
    // posted after it, so it runs once OK has been handled. At that point it checks that the
    // window is still shown, then ends the dialog with Cancel.
    class BadCount : public Ender {
    public:
        BadCount() : Ender(kIdOk) { count = 0; }
        bool OnInitDialog() override
        {
            Ender::OnInitDialog();
            // Set after the base initialisation has filled the controls, so the save run by OK
            // reads "x" and refuses it.
            SetItemText(kCount, "x");
            OnMessage(kUserMessage + 2, [this](WParam, LParam) {
                stillOpen = HasWindow() && Widget()->isVisible();
                EndDialog(kIdCancel);
                return 0;
            });
            PostMessage(Handle(), kUserMessage + 2);
            return true;
        }
        bool stillOpen = false;
    } dialog;
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_TRUE(dialog.stillOpen);
    // The refused OK shows exactly one warning.
    EXPECT_EQ(prompts.messages.size(), 1u);
}

} // namespace
