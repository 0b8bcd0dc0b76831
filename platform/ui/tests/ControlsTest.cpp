// Controls the georeference pages and list dialogs rely on: list boxes that keep one selection
// and scroll by entries, pressed-looking buttons, up-down controls tied to an edit, scroll-bar
// controls with the Windows rules, fields that stay "entered" while their context menu is open,
// and moving a child window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "platform/ui/Dialog.h"
#include "platform/ui/testing/QtTestApp.h"

namespace {

using namespace platform::ui;

// Control ids of the panel; each test reaches its controls by these.
enum : int { kList = 2001, kEdit = 2002, kRotation = 2003, kSpin = 2004, kButton = 2005, kBar = 2006, kOther = 2007 };

class Panel : public Dialog {
public:
    // The kAutoBuddy and kArrowKeys styles tie the up-down control to kRotation, so that Up and
    // Down in that edit act on it, as the UpDown test checks.
    Panel()
        : Dialog({300, "Panel", 220, 160, false, {
              {kList, ControlKind::ListBox, "", 5, 5, 90, 60},
              {kEdit, ControlKind::Edit, "", 100, 5, 80, 12},
              {kRotation, ControlKind::Edit, "0.00", 100, 20, 60, 12},
              {kSpin, ControlKind::UpDown, "", 160, 20, 10, 12, kAutoBuddy | kArrowKeys},
              {kButton, ControlKind::Button, "Edit", 100, 40, 40, 14},
              {kBar, ControlKind::VScrollBar, "", 200, 5, 10, 100},
              {kOther, ControlKind::Edit, "", 100, 60, 80, 12},
          }})
    {
        // Each handler records its event as text, so a test compares the whole sequence in order.
        OnDeltaPos(kSpin, [this](int delta) { events.push_back("delta " + std::to_string(delta)); });
        OnScroll(kBar, [this](ScrollCode code, int position) {
            events.push_back("scroll " + std::to_string(static_cast<int>(code)) + " " + std::to_string(position));
        });
        OnKillFocus(kEdit, [this] { events.push_back("killfocus edit"); });
    }
    std::vector<std::string> events;
};

struct ControlsFixture : ::testing::Test {
    void SetUp() override
    {
        testsupport::QtApp();
        ASSERT_TRUE(panel.Create(static_cast<Window*>(nullptr)));
        // The panel is shown and made active so that focus moves are real ones.
        ASSERT_TRUE(testsupport::ShowActive(panel.Widget()));
    }
    Panel panel;
};

TEST_F(ControlsFixture, ListKeepsItsOneSelectionAgainstCtrlClick)
{
    for (int i = 0; i < 3; ++i)
        panel.AddString(kList, "entry " + std::to_string(i));
    auto* list = panel.ItemAs<QListWidget>(kList);
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    ASSERT_EQ(panel.GetCurSel(kList), 1);
    // With one selection, Ctrl+click must not deselect: the selection stays at 1, then moves to 2
    // with still one entry selected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
    EXPECT_EQ(panel.GetCurSel(kList), 1) << "Ctrl+click on the selected entry keeps it";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(panel.GetCurSel(kList), 2);
    EXPECT_EQ(list->selectedItems().size(), 1);
}

TEST_F(ControlsFixture, ListScrollsByEntries)
{
    for (int i = 0; i < 40; ++i)
        panel.AddString(kList, "entry " + std::to_string(i));
    const int itemHeight = panel.GetItemHeight(kList);
    ASSERT_GT(itemHeight, 0);
    // The number of whole entries that fit in the list's client area; 40 entries must overflow it
    // for the scroll check to mean anything.
    const int rows = panel.GetItemClientRect(kList).height() / itemHeight;
    ASSERT_GT(rows, 1);
    ASSERT_LT(rows, 40);
    EXPECT_EQ(panel.GetTopIndex(kList), 0);
    // The last top index that still fills the view, so entry 39 must show.
    panel.SetTopIndex(kList, 40 - rows);
    EXPECT_EQ(panel.GetTopIndex(kList), 40 - rows);
    auto* list = panel.ItemAs<QListWidget>(kList);
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(39))))
        << "the last entry shows";
    panel.ResetContent(kList);
    EXPECT_EQ(panel.GetItemHeight(kList), itemHeight) << "also for an empty list";
}

TEST_F(ControlsFixture, PressedLookIsNoToggleAndStaysWhenTheFocusMoves)
{
    auto* button = panel.ItemAs<QPushButton>(kButton);
    int clicks = 0;
    panel.OnCommand(kButton, [&] { ++clicks; });
    // The raised look, kept to compare pixels after each change.
    const QImage raised = button->grab().toImage();

    // Clicked, the button has the focus; the program shows it pressed, then moves the focus on.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->hasFocus());
    panel.SetButtonState(kButton, true);
    panel.FocusItem(kOther);
    EXPECT_TRUE(panel.GetButtonState(kButton));
    // The pressed look is set by the program, not by making the button a toggle.
    EXPECT_FALSE(button->isCheckable());
    EXPECT_NE(button->grab().toImage(), raised) << "drawn pressed";

    // A click ends the look and is a click as ever.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(panel.GetButtonState(kButton));
    EXPECT_EQ(clicks, 2);
    panel.SetButtonState(kButton, true);
    panel.SetButtonState(kButton, false);
    EXPECT_FALSE(panel.GetButtonState(kButton));
    panel.FocusItem(kOther);
    // Once cleared and with the focus moved away, the button draws exactly as before.
    EXPECT_EQ(button->grab().toImage(), raised);
}

TEST_F(ControlsFixture, UpDownArrowsAndArrowKeysInItsEdit)
{
    auto* rotation = panel.ItemAs<QLineEdit>(kRotation);
    QWidget* spin = panel.Item(kSpin);
    QTest::mouseClick(spin->findChild<QToolButton*>("up"), Qt::LeftButton);
    QTest::mouseClick(spin->findChild<QToolButton*>("down"), Qt::LeftButton);
    rotation->setFocus();
    QTest::keyClick(rotation, Qt::Key_Up);
    QTest::keyClick(rotation, Qt::Key_Down);
    QTest::keyClick(rotation, Qt::Key_Down);
    QTest::keyClick(panel.Item(kEdit), Qt::Key_Up); // not its buddy
    // Up clicks and the Up key give -1, down clicks and the Down key give +1, and Up in kEdit
    // gives nothing: five deltas in the order sent.
    EXPECT_EQ(panel.events, (std::vector<std::string>{"delta -1", "delta 1", "delta -1", "delta 1", "delta 1"}));
    EXPECT_EQ(rotation->text(), "0.00") << "the keys do not reach the edit";
}

TEST_F(ControlsFixture, ScrollBarFollowsTheWindowsRules)
{
    // Traced with min, max, page, pos: {0,16,4,99} has its last thumb position at 16 - 4 + 1 = 13,
    // so pos 99 becomes 13. {0,1,4,1} clamps the page to the range's two units, its last position
    // is 0, and since page 2 exceeds range 1 the bar is disabled. {0,800,800,0} still has one unit
    // to scroll, while 801 has none.
    struct Case { ScrollInfo set; int pos, page; bool enabled; } cases[] = {
        {{0, 16, 4, 5}, 5, 4, true},
        {{0, 16, 4, 99}, 13, 4, true},   // the thumb's top stops at max - page + 1
        {{0, 16, 4, -3}, 0, 4, true},
        {{0, 1, 4, 1}, 0, 2, false},     // a page beyond the range covers it all
        {{0, 800, 800, 0}, 0, 800, true},
        {{0, 800, 801, 0}, 0, 801, false},
    };
    for (const auto& c : cases) {
        panel.SetScrollInfo(kBar, c.set);
        const ScrollInfo info = panel.GetScrollInfo(kBar);
        EXPECT_EQ(info.pos, c.pos) << c.set.max << "/" << c.set.page << "/" << c.set.pos;
        EXPECT_EQ(info.page, c.page) << c.set.max << "/" << c.set.page;
        // With no drag, the track position reported is the stored position.
        EXPECT_EQ(info.trackPos, info.pos);
        EXPECT_EQ(panel.IsItemEnabled(kBar), c.enabled) << c.set.max << "/" << c.set.page;
    }
}

TEST_F(ControlsFixture, ScrollBarMovesOnlyWhenTheProgramSaysSo)
{
    panel.SetScrollInfo(kBar, {0, 20, 4, 3});
    auto* bar = panel.ItemAs<QScrollBar>(kBar);
    // From position 3, one line down asks for 4, a page up asks for 3 - 4 clamped to 0, and the
    // end asks for the last thumb position 20 - 4 + 1 = 17.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(panel.events, (std::vector<std::string>{"scroll 1 4", "scroll 2 0", "scroll 7 17"}));
    // Each action only reports; the bar is put back at the stored 3 because the program never
    // called SetScrollInfo.
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(panel.GetScrollInfo(kBar).pos, 3);
}

TEST_F(ControlsFixture, ContextMenuIsNoLeaving)
{
    auto* edit = panel.ItemAs<QLineEdit>(kEdit);
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    // The field's own context menu opens as a popup; waiting for it gives any focus change time to
    // happen.
    ASSERT_TRUE(testsupport::WaitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 2000));
    EXPECT_TRUE(panel.events.empty()) << "the field's own menu did not leave it";
    QApplication::activePopupWidget()->close();
    // Closing the menu gives the focus back to the field without a kill-focus event.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return edit->hasFocus(); }, 2000));
    EXPECT_TRUE(panel.events.empty());
    panel.FocusItem(kOther);
    // Only a real move to another control counts as leaving.
    EXPECT_EQ(panel.events, (std::vector<std::string>{"killfocus edit"}));
}

TEST(WindowPlacement, ChildMovesInsideItsParentAndReportsItsClientArea)
{
    testsupport::QtApp();
    Dialog outer({301, "Outer", 300, 300, false, {}});
    ASSERT_TRUE(outer.Create(static_cast<Window*>(nullptr)));
    Dialog inner({302, "", 100, 100, true, {}});
    ASSERT_TRUE(inner.Create(&outer));
    // The child is larger than its parent, and the geometry is still kept as given.
    inner.MoveWindow(0, 5, 400, 1000);
    EXPECT_EQ(inner.Widget()->geometry(), QRect(0, 5, 400, 1000));
    // The client area is the same size placed at the origin.
    EXPECT_EQ(inner.GetClientRect(), QRect(0, 0, 400, 1000));
}

} // namespace
