// Documents and views: updates reach every view but the sender; the view reports its mouse,
// wheel, size and scroll bars and paints through OnDraw.
#include <gtest/gtest.h>

#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "platform/ui/View.h"
#include "platform/ui/testing/QtTestApp.h"
#include "platform/ui/testing/PointerMoves.h"

namespace {

using namespace platform::ui;

// Logs each notification as text. OnUpdate also calls the base class after logging.
class Recorder : public View {
public:
    std::vector<std::string> events;
    int draws = 0;

    void OnUpdate(View* sender, long hint) override
    {
        // The sender is logged as 1 or 0, so "update 1 0" means an update sent by a view with hint
        // 0.
        events.push_back("update " + std::to_string(sender != nullptr) + " " + std::to_string(hint));
        View::OnUpdate(sender, hint);
    }

protected:
    void OnDraw(QPainter& painter) override
    {
        ++draws;
        painter.fillRect(QRect(0, 0, 10, 10), Qt::red);
    }
    void OnSize(int width, int height) override { lastSize = QSize(width, height); }
    void OnMouseMove(const QPoint& point) override { events.push_back("move " + Text(point)); }
    void OnRButtonDown(const QPoint& point) override { events.push_back("rbutton " + Text(point)); }
    bool OnMouseWheel(int delta, const QPoint& screenPoint) override
    {
        // The wheel arrives with a screen point and is logged in client coordinates. Returning
        // true marks it handled.
        events.push_back("wheel " + std::to_string(delta) + " " + Text(ScreenToClient(screenPoint)));
        return true;
    }
    void OnHScroll(ScrollCode code, int position) override
    {
        events.push_back("h " + std::to_string(static_cast<int>(code)) + " " + std::to_string(position));
    }
    void OnVScroll(ScrollCode code, int position) override
    {
        events.push_back("v " + std::to_string(static_cast<int>(code)) + " " + std::to_string(position));
    }

public:
    QSize lastSize;

private:
    static std::string Text(const QPoint& p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }
};

// The view is shown, active and attached to the document. Its events are then cleared so each test
// sees only its own.
struct ViewFixture : ::testing::Test {
    void SetUp() override
    {
        testsupport::QtApp();
        ASSERT_TRUE(view.Create(nullptr));
        view.Widget()->resize(300, 200);
        ASSERT_TRUE(testsupport::ShowActive(view.Widget()));
        document.AddView(&view);
        view.events.clear();
    }
    // The child at the centre of the client area is the canvas: the part that OnDraw paints and
    // mouse events reach, apart from the scroll bars.
    QWidget* Canvas() const { return view.Widget()->childAt(view.GetClientRect().center()); }

    Document document;
    Recorder view;
};

TEST_F(ViewFixture, UpdatesReachEveryViewButTheSender)
{
    Recorder other;
    document.AddView(&other);
    document.UpdateAllViews(nullptr, 7);
    // Sent by view, so only other gets it; the hint defaults to 0.
    document.UpdateAllViews(&view);
    EXPECT_EQ(view.events, (std::vector<std::string>{"update 0 7"}));
    EXPECT_EQ(other.events, (std::vector<std::string>{"update 0 7", "update 1 0"}));
    EXPECT_EQ(other.GetDocument(), &document);
    document.RemoveView(&other);
    // Removing a view also clears its document pointer.
    EXPECT_EQ(other.GetDocument(), nullptr);
}

TEST_F(ViewFixture, ClientAreaLeavesOutTheScrollBars)
{
    const QRect client = view.GetClientRect();
    EXPECT_EQ(client.topLeft(), QPoint(0, 0));
    // The scroll bars take room, so the client area is narrower and shorter than the 300 by 200
    // widget. OnSize reports the client size.
    EXPECT_LT(client.width(), 300);
    EXPECT_LT(client.height(), 200);
    EXPECT_EQ(view.lastSize, client.size());
    EXPECT_EQ(Canvas()->geometry().topLeft(), QPoint(0, 0))
        << "the window and its client area share their top left";
}

TEST_F(ViewFixture, MouseWheelAndRightButtonInClientCoordinates)
{
    QWidget* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    testsupport::MovePointer(canvas, QPoint(40, 30));
    QTest::mouseClick(canvas, Qt::RightButton, {}, QPoint(41, 31));
    // A vertical delta of -240 at local point 50,60. The view converts the screen point back and
    // logs "wheel -240 50,60".
    QWheelEvent wheel(QPointF(50, 60), canvas->mapToGlobal(QPointF(50, 60)), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    std::vector<std::string> expected{"move 40,30", "rbutton 41,31", "wheel -240 50,60"};
    // mouseClick first moves the pointer to its own point, which logs an extra move that is
    // dropped here.
    std::erase_if(view.events, [](const std::string& e) { return e == "move 41,31"; }); // the click's own move
    EXPECT_EQ(view.events, expected);
    EXPECT_TRUE(canvas->hasFocus()) << "a click gives the view the focus";
}

TEST_F(ViewFixture, ScrollBarsReportToTheirHandlers)
{
    // Position 100 plus a page of 250 makes a horizontal page step ask for 350; the vertical bar
    // at 0 with a page of 100 asks for 100.
    view.SetScrollInfo(ScrollBarKind::Horizontal, {0, 1000, 250, 100});
    view.SetScrollInfo(ScrollBarKind::Vertical, {0, 500, 100, 0});
    auto bars = view.Widget()->findChildren<QScrollBar*>();
    ASSERT_EQ(bars.size(), 2);
    for (QScrollBar* bar : bars)
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view.events, (std::vector<std::string>{"h 3 350", "v 3 100"}));
    // The handlers only report the request, so the position stays at 100 until the program sets
    // it.
    EXPECT_EQ(view.GetScrollInfo(ScrollBarKind::Horizontal).pos, 100) << "the program moves the bar";
    EXPECT_EQ(view.GetScrollInfo(ScrollBarKind::Vertical).max, 500);
}

TEST_F(ViewFixture, InvalidatePaintsThroughOnDraw)
{
    const int before = view.draws;
    view.Invalidate();
    // Painting happens later in the event loop, so the test waits for the draw count to rise.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return view.draws > before; }, 2000));
    const QImage picture = Canvas()->grab().toImage();
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::red));
    // Only the 10 by 10 square is painted red. The canvas is filled with its base color before
    // OnDraw, so point 50,50 shows that color.
    EXPECT_EQ(picture.pixelColor(50, 50), Canvas()->palette().color(QPalette::Base)) << "erased first";
}

} // namespace
