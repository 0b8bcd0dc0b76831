// The colour edit box and static text: the colours they show, at once, and the flash on their
// own timers, seen in pictures of the controls.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "ColorControls.h"
#include "ZorvaneTestSupport.h"
#include "platform/testing/TestPaths.h"
#include "platform/ui/Dialog.h"

namespace {

using namespace zorvane;
using namespace platform::ui;

enum : int { kEdit = 1001, kStatic = 1002, kOtherEdit = 1003 };

constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kYellow = 0x00FFFF;
const QColor kDialogBase(192, 255, 192);  // what an edit shows with its dialog's colours
const QColor kDialogFace(90, 60, 30);     // the dialog's own background

DialogTemplate PageTemplate()
{
    return {300, "Page", 160, 60, false, {
        {kEdit, ControlKind::Edit, "", 5, 5, 80, 14},
        {kStatic, ControlKind::Static, "", 5, 25, 80, 14},
        {kOtherEdit, ControlKind::Edit, "", 5, 42, 80, 14},
    }};
}

// The colour in the middle of the control as it paints itself (the controls hold no text).
QColor Shown(const CColorControl& control)
{
    const QImage image = control.Widget()->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

struct ColorFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(page.Create(static_cast<Window*>(nullptr)));
        QPalette palette = page.Widget()->palette();
        palette.setColor(QPalette::Base, kDialogBase);
        palette.setColor(QPalette::Window, kDialogFace);
        page.Widget()->setPalette(palette);
        ASSERT_TRUE(edit.AttachTo(page, kEdit));
        ASSERT_TRUE(label.AttachTo(page, kStatic));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.Widget()));
    }

    QApplication& app = testsupport::QtApp(); // before the controls read its colours
    Dialog page{PageTemplate()};
    CColorEdit edit;
    CColorStatic label;
};

TEST_F(ColorFixture, EditShowsItsDialogsColoursUntilItsFirstColour)
{
    EXPECT_FALSE(edit.Colors().PaintsBackground());
    EXPECT_EQ(Shown(edit), kDialogBase);

    testsupport::PaintCounter paints(edit.Widget());
    edit.SetColor(kRed);
    EXPECT_GT(paints.count, 0) << "repainted at once";
    EXPECT_EQ(Shown(edit), QColor(255, 0, 0));

    edit.ResetColor();
    EXPECT_EQ(edit.Colors().Background(), kWhite);
    EXPECT_EQ(Shown(edit), QColor(Qt::white)) << "its normal colour, not the dialog's";
    EXPECT_EQ(Shown(label), ToQColor(ButtonFaceColor())) << "the other control is untouched";
}

TEST_F(ColorFixture, StaticShowsTheButtonFaceFromTheStart)
{
    ASSERT_NE(ToQColor(ButtonFaceColor()), kDialogFace);
    EXPECT_EQ(label.Colors().Normal(), ButtonFaceColor());
    EXPECT_EQ(Shown(label), ToQColor(ButtonFaceColor()));
    label.SetColor(kBlue);
    EXPECT_EQ(Shown(label), QColor(0, 0, 255));
    EXPECT_EQ(Shown(edit), kDialogBase);

    if (const auto dir = platform::testing::ScreenshotDir()) {
        edit.SetColor(kRed);
        EXPECT_TRUE(page.SaveImage((*dir / "zorvane-color-controls.png").string()));
    }
}

// Both controls flash at once on timers of the same ids: each runs on its own. The first
// transitions and the end are checked here; every step of the timeline is tested on a virtual
// clock with the flash state alone.
TEST_F(ColorFixture, FlashRunsOnEachControlsOwnTimers)
{
    const QColor yellow(255, 255, 0);
    QElapsedTimer clock;
    clock.start();
    edit.Flash(kYellow);
    label.Flash(kRed);
    EXPECT_EQ(Shown(edit), yellow);
    EXPECT_EQ(Shown(label), QColor(255, 0, 0));
    EXPECT_TRUE(edit.IsTimerRunning(ColorFlash::kHoldTimer));
    EXPECT_TRUE(label.IsTimerRunning(ColorFlash::kHoldTimer));

    // The hold ends: normal colour for a blink's first half.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return edit.Colors().Background() == kWhite; }, 10000));
    EXPECT_GE(clock.elapsed(), 2800);
    EXPECT_EQ(Shown(edit), QColor(Qt::white));
    EXPECT_FALSE(edit.IsTimerRunning(ColorFlash::kHoldTimer));
    EXPECT_TRUE(edit.IsTimerRunning(ColorFlash::kBlinkOnTimer));
    EXPECT_EQ(edit.Colors().BlinksLeft(), 3);

    // The first blink shows the colour again.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return edit.Colors().Background() == kYellow; }, 5000));
    EXPECT_EQ(Shown(edit), yellow);
    EXPECT_TRUE(edit.IsTimerRunning(ColorFlash::kBlinkOffTimer));

    // The end: every timer stopped, both on their normal colours.
    auto ended = [](const CColorControl& c) {
        return !c.IsTimerRunning(ColorFlash::kHoldTimer) && !c.IsTimerRunning(ColorFlash::kBlinkOnTimer) &&
               !c.IsTimerRunning(ColorFlash::kBlinkOffTimer);
    };
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ended(edit) && ended(label); }, 10000));
    EXPECT_GE(clock.elapsed(), 4500);
    EXPECT_EQ(edit.Colors().BlinksLeft(), 0);
    EXPECT_EQ(Shown(edit), QColor(Qt::white));
    EXPECT_EQ(Shown(label), ToQColor(ButtonFaceColor()));
}

TEST_F(ColorFixture, TakesOnlyControlsOfItsKindAndLeavesThemToTheirDialog)
{
    CColorEdit other;
    EXPECT_FALSE(other.AttachTo(page, kStatic)) << "a static is no edit";
    EXPECT_FALSE(CColorStatic().AttachTo(page, kEdit));
    EXPECT_FALSE(other.AttachTo(page, 4242));
    EXPECT_FALSE(other.HasWindow());

    // Going first, the object leaves its control to the dialog.
    QPointer<QWidget> control = page.Item(kOtherEdit);
    const int controlTimers = testsupport::TimersUnder(control);
    {
        CColorEdit passing;
        ASSERT_TRUE(passing.AttachTo(page, kOtherEdit));
        passing.Flash(kRed);
        ASSERT_GT(testsupport::TimersUnder(control), controlTimers);
    }
    ASSERT_TRUE(control);
    EXPECT_EQ(testsupport::TimersUnder(control), controlTimers) << "no flash timer is left to fire into it";

    // The dialog's window going first leaves the object without a window; colours still change.
    ASSERT_TRUE(other.AttachTo(page, kOtherEdit));
    other.SetColor(kBlue);
    page.DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(control);
    EXPECT_FALSE(other.HasWindow());
    other.Flash(kRed);
    EXPECT_EQ(other.Colors().Background(), kRed);
    EXPECT_FALSE(other.IsTimerRunning(ColorFlash::kHoldTimer));
}

} // namespace
