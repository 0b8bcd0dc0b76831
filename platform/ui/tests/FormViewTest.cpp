// A form as a frame's central area, the always-open combo box, and searching list entries.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QTest>

#include "platform/ui/Frame.h"
#include "platform/ui/FormView.h"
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

} // namespace
