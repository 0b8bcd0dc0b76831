// Frames: menus, accelerators, tool bar, status panes, dialog bar, idle command states.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "platform/ui/testing/QtTestApp.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Resources.h"

namespace {

using namespace platform::ui;

// Command ids shared by the frame and the tests. kPaneA and kPaneB are also status pane ids, and
// their resource strings give the panes their starting text. kToggleBar is wired only through the
// handlers that OnCreate installs.
enum : int { kOpen = 32783, kSave = 32787, kNew = 32786, kToggleBar = 32784, kPaneA = 129, kPaneB = 59136 };

// A frame whose OnCreate builds menus, accelerators, a tool bar, two status panes and a dialog
// bar. It records which command handlers ran, so tests can compare that against the input they
// sent.
class TestFrame : public FrameWindow {
public:
    // Dialog bar built from template 142, which holds one static control. OnCreate creates it with
    // the same id after the tool bar and status bar, and kToggleBar flips its visibility.
    DialogBar bar{DialogTemplate{142, "", 100, 200, true, {{1500, ControlKind::Static, "inside", 5, 5, 60, 10}}}};
    // Ids of the commands whose handlers ran, in the order they ran. Only the kOpen and kSave
    // handlers append here.
    std::vector<int> commands;
    // Read by the kSave update handler. The accelerator test expects Ctrl+S to stop sending kSave
    // once this is false, with no explicit UpdateCommandStates call.
    bool saveEnabled = true;
    // When true, OnCreate returns -1 before building anything, so CreateFrame can be checked for
    // leaving no window behind.
    bool fail = false;
    // Text that the kPaneB update handler puts on the second pane. While it is empty, the pane
    // keeps its resource string.
    std::string paneText;

protected:
    int OnCreate() override
    {
        if (fail)
            return -1;
        // The {0, ""} entry is a menu separator. "Ctrl+N" after the tab is only menu text: no
        // accelerator below maps it, and the accelerator test relies on that.
        SetMenus({{"&File", {{kNew, "&New\tCtrl+N"}, {kOpen, "&Open...\tCtrl+O"}, {kSave, "&Save\tCtrl+S"}, {0, ""},
                             {kCommandAppExit, "E&xit"}}},
                  {"&View", {{kCommandViewToolBar, "&Toolbar"}, {kToggleBar, "&Bar"}}}});
        SetAccelerators({{"Ctrl+O", kOpen}, {"Ctrl+S", kSave}});
        // A tool bar entry with id 0 becomes a separator, giving three actions with a separator in
        // the middle. Status panes follow the given order, so pane 0 is kPaneA and pane 1 is
        // kPaneB. If either bar fails, creation is refused.
        if (!CreateToolBar({{kOpen, {}}, {0, {}}, {kSave, {}}}) || !CreateStatusBar({kPaneA, kPaneB}))
            return -1;
        if (!bar.Create(*this, 142))
            return -1;
        // kNew gets no handler here, so an update with no other target leaves it disabled.
        OnCommand(kOpen, [this] { commands.push_back(kOpen); });
        OnCommand(kSave, [this] { commands.push_back(kSave); });
        OnUpdateCommand(kSave, [this](CommandUI& ui) { ui.Enable(saveEnabled); });
        // Only flips visibility; the update handler below copies the new state into the menu check
        // mark at the next update.
        OnCommand(kToggleBar, [this] { bar.ShowWindow(!bar.IsWindowVisible()); });
        OnUpdateCommand(kToggleBar, [this](CommandUI& ui) { ui.SetCheck(bar.IsWindowVisible()); });
        // Replaces the pane text only when paneText is set, so until then pane 1 shows the kPaneB
        // resource string.
        OnUpdateCommand(kPaneB, [this](CommandUI& ui) {
            if (!paneText.empty())
                ui.SetText(paneText);
        });
        return 0;
    }
};

// Each test gets a fresh frame, created after the resource strings it reads are registered.
struct FrameFixture : ::testing::Test {
    void SetUp() override
    {
        testsupport::QtApp();
        // A string can hold a status tip and, after a newline, a tool tip: "Open a file\nOpen"
        // gives status tip "Open a file" and tool tip "Open". kSave's string has no tool tip part.
        SetResourceStrings({{kOpen, "Open a file\nOpen"}, {kSave, "Save the file"}, {kPaneA, "Pane A text"},
                            {kPaneB, "Pixel"}});
        // The rectangle is the outer window rectangle, and GetWindowRect reports it back
        // unchanged.
        ASSERT_TRUE(frame.CreateFrame("Title", QRect(10, 20, 640, 480)));
    }
    TestFrame frame;
};

TEST_F(FrameFixture, MenusShowShortcutTextsAndTipsComeFromStrings)
{
    QMainWindow* main = frame.MainWindowWidget();
    // Two top-level menus, one for each group passed to SetMenus.
    ASSERT_EQ(main->menuBar()->actions().size(), 2);
    EXPECT_EQ(frame.CommandAction(kNew)->text(), "&New\tCtrl+N");
    EXPECT_EQ(frame.CommandAction(kOpen)->statusTip(), "Open a file");
    QToolBar* toolBar = main->findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    ASSERT_EQ(toolBar->actions().size(), 3);
    EXPECT_EQ(toolBar->actions()[0]->toolTip(), "Open");
    EXPECT_EQ(toolBar->actions()[0]->statusTip(), "Open a file");
    EXPECT_TRUE(toolBar->actions()[1]->isSeparator());
    EXPECT_EQ(frame.GetWindowRect(), QRect(10, 20, 640, 480)) << "the outer rectangle";
}

TEST_F(FrameFixture, AcceleratorsSendOnlyTheirCommandsAndOnlyWhenEnabled)
{
    ASSERT_TRUE(testsupport::ShowActive(frame.Widget()));
    // This key click must produce nothing, so the recorded commands start with kOpen.
    QTest::keyClick(frame.Widget(), Qt::Key_N, Qt::ControlModifier); // shown in the menu, not an accelerator
    QTest::keyClick(frame.Widget(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(frame.Widget(), Qt::Key_S, Qt::ControlModifier);
    frame.saveEnabled = false;
    // Sent after saveEnabled is cleared and must be dropped, so only one kSave is recorded.
    QTest::keyClick(frame.Widget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(frame.commands, (std::vector<int>{kOpen, kSave}));
}

TEST_F(FrameFixture, CommandStatesFollowHandlersWhenIdle)
{
    // A direct call sets the states at once. The frame's own commands, exit and tool bar toggle,
    // come out enabled and checked with no handler in TestFrame.
    frame.UpdateCommandStates(true);
    EXPECT_FALSE(frame.CommandAction(kNew)->isEnabled()) << "nobody handles it";
    EXPECT_TRUE(frame.CommandAction(kOpen)->isEnabled());
    EXPECT_TRUE(frame.CommandAction(kCommandAppExit)->isEnabled());
    EXPECT_TRUE(frame.CommandAction(kCommandViewToolBar)->isChecked());

    frame.saveEnabled = false;
    frame.paneText = "Pixel X=1  Y=2";
    // The third tool bar action is Save, since the second one is the separator.
    QToolBar* toolBar = frame.MainWindowWidget()->findChild<QToolBar*>();
    // Idle: the loop waits for events.
    EXPECT_TRUE(testsupport::RunEventLoopUntil([&] { return !toolBar->actions()[2]->isEnabled(); }, 5000));
    // Pane 0 has no update handler and keeps its resource string; pane 1 takes paneText from its
    // handler.
    EXPECT_EQ(frame.GetPaneText(0), "Pane A text") << "no update handler keeps the string";
    EXPECT_EQ(frame.GetPaneText(1), "Pixel X=1  Y=2");

    // A target added to the frame is asked first.
    CommandTarget document;
    int documentCalls = 0;
    document.OnCommand(kNew, [&] { ++documentCalls; });
    // Targets added to the frame are asked before the frame, so kNew now has a handler. It becomes
    // enabled, and triggering its action runs the document's handler exactly once.
    frame.AddCommandTarget(&document);
    frame.UpdateCommandStates(true);
    EXPECT_TRUE(frame.CommandAction(kNew)->isEnabled());
    frame.CommandAction(kNew)->trigger();
    EXPECT_EQ(documentCalls, 1);
}

TEST_F(FrameFixture, BarsToggleAndTheCheckMarkFollows)
{
    EXPECT_TRUE(frame.bar.IsWindowVisible());
    EXPECT_FALSE(frame.bar.Widget()->isWindow()) << "a child panel inside the dock";
    // The dock must be at least as wide as the panel it holds.
    EXPECT_GE(frame.bar.Dock()->minimumSizeHint().width(), frame.bar.Widget()->width());
    EXPECT_EQ(frame.bar.Dock()->allowedAreas(), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame.MainWindowWidget()->dockWidgetArea(frame.bar.Dock()), Qt::LeftDockWidgetArea);
    // SendCommand runs the handler at once. The check mark only follows after UpdateCommandStates
    // runs the update handler.
    frame.SendCommand(kToggleBar);
    frame.UpdateCommandStates(true);
    EXPECT_FALSE(frame.bar.IsWindowVisible());
    EXPECT_FALSE(frame.CommandAction(kToggleBar)->isChecked());
    frame.SendCommand(kToggleBar);
    frame.UpdateCommandStates(true);
    EXPECT_TRUE(frame.bar.IsWindowVisible());
    EXPECT_TRUE(frame.CommandAction(kToggleBar)->isChecked());

    // The frame's built-in view commands hide the tool bar and status bar, which start visible.
    frame.SendCommand(kCommandViewToolBar);
    EXPECT_FALSE(frame.IsToolBarVisible());
    frame.SendCommand(kCommandViewStatusBar);
    EXPECT_FALSE(frame.IsStatusBarVisible());
}

TEST_F(FrameFixture, ExitDestroysTheWindowAndItsBars)
{
    // The frame reports no window right away. The dialog bar's widget goes only once deferred
    // deletes are processed, which the wait and sendPostedEvents force.
    frame.SendCommand(kCommandAppExit);
    EXPECT_FALSE(frame.HasWindow());
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frame.bar.HasWindow()) << "child windows go with the frame";
}

// No fixture here, because fail must be set before CreateFrame runs.
TEST(Frame, RefusedCreationLeavesNoWindow)
{
    testsupport::QtApp();
    TestFrame frame;
    frame.fail = true;
    EXPECT_FALSE(frame.CreateFrame("Title", QRect(0, 0, 100, 100)));
    EXPECT_FALSE(frame.HasWindow());
}

} // namespace
