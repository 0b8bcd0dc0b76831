// The chart view inside the running editor, with the real catalogue library and the pattern
// image type: zoom and scroll tables, marker pixels in the back buffer, right-click placement,
// the status panes and the title; and pictures of the editor on the sample project's PDF chart.
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include "ChartDialog.h"
#include "EditorTestProject.h"
#include "MainFrame.h"
#include "PrivateMessages.h"
#include "Resource.h"
#include "ZorvaneApp.h"
#include "ZorvaneDoc.h"
#include "ZorvaneView.h"
#include "platform/testing/TestPaths.h"
#include "platform/ui/Resources.h"

namespace {

using namespace zorvane;
using platform::ui::ScrollBarKind;

// The running editor (application, frame, document, view, chart dialog) on the test project,
// whose first chart is a 2000 x 1500 pattern.
struct ViewFixture : ::testing::Test {
    void SetUp() override
    {
        project.WriteProject();
        testsupport::WriteText(project.Path() / "project" / "charts" / "alpha.pat", "2000 1500");
        Start();
    }
    void Start()
    {
        app = std::make_unique<CZorvaneApp>();
        ASSERT_TRUE(app->InitInstance());
        frame = dynamic_cast<CMainFrame*>(platform::ui::MainWindow());
        ASSERT_NE(frame, nullptr);
        frame->Widget()->resize(1000, 700);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return View().GetClientRect().width() > 300; }, 2000));
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        if (platform::ui::MainWindow())
            frame->SendCommand(platform::ui::kCommandAppExit);
        app.reset();
    }
    CZorvaneView& View() const { return frame->m_wndView; }
    CZorvaneDoc& Doc() const { return *frame->GetDocument(); }
    QWidget* Canvas() const { return View().Widget()->childAt(View().GetClientRect().center()); }
    QScrollBar* Bar(ScrollBarKind kind) const
    {
        for (QScrollBar* bar : View().Widget()->findChildren<QScrollBar*>()) {
            if ((bar->orientation() == Qt::Horizontal) == (kind == ScrollBarKind::Horizontal))
                return bar;
        }
        return nullptr;
    }
    void Wheel(const QPoint& client, int delta) const
    {
        QWidget* canvas = Canvas();
        QWheelEvent wheel(QPointF(client), canvas->mapToGlobal(QPointF(client)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
    }
    void MoveMouse(const QPoint& client) const { QTest::mouseMove(Canvas(), client); }
    // The pattern colour of an image pixel (see PatternPlugin.cpp).
    static QRgb Pattern(int x, int y) { return qRgb(x % 256, y % 256, 0x80); }
    QRgb Pixel(const QPoint& client) const { return View().BackBuffer().pixel(client); }

    testsupport::EditorTestProject project{"view"};
    std::unique_ptr<CZorvaneApp> app;
    CMainFrame* frame = nullptr;
};

TEST_F(ViewFixture, ShowsTheFirstChartFromItsTopLeftCorner)
{
    EXPECT_EQ(Doc().m_nCurArea, 0);
    EXPECT_TRUE(Doc().m_bImageLoaded);
    EXPECT_DOUBLE_EQ(View().Zoom(), 1.0);
    EXPECT_EQ(View().ClientToImage(QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(Pixel(QPoint(300, 200)), Pattern(300, 200));
    EXPECT_NE(View().ChartDialog(), nullptr);
    EXPECT_EQ(View().ChartDialog()->Widget()->parentWidget(), frame->m_wndDialogBar.Widget());
}

TEST_F(ViewFixture, WheelZoomsAboutTheMouseWithinItsBounds)
{
    const QPoint mouse(200, 150);
    const QPoint under = View().ClientToImage(mouse);
    struct Case { int delta; double zoom; } cases[] = {
        {120, 1.189207115002721}, {360, 2.0}, {120, 2.0}, {60, 2.0}, {-120, 2.0 / 1.189207115002721},
    };
    for (const auto& c : cases) {
        Wheel(mouse, c.delta);
        EXPECT_NEAR(View().Zoom(), c.zoom, 1e-12) << c.delta;
        EXPECT_EQ(View().ClientToImage(mouse), under) << "the point under the mouse stays";
    }
    // Far out the zoom stops at its floor; every position stays a whole number.
    for (int i = 0; i < 200; ++i)
        Wheel(mouse, -120);
    EXPECT_TRUE(std::isfinite(View().Zoom()));
    EXPECT_DOUBLE_EQ(View().Zoom(), CZorvaneView::kMinZoom);
    const QPoint corner = View().ClientToImage(QPoint(View().GetClientRect().width(), 0));
    EXPECT_GT(corner.x(), 2000);
}

TEST_F(ViewFixture, ScrollBarsFollowTheTables)
{
    const int width = View().GetClientRect().width();
    const int height = View().GetClientRect().height();
    auto h = [&] { return View().GetScrollInfo(ScrollBarKind::Horizontal); };
    auto v = [&] { return View().GetScrollInfo(ScrollBarKind::Vertical); };
    EXPECT_EQ(h().max, 2000);
    EXPECT_EQ(h().page, width);
    EXPECT_EQ(v().max, 1500);
    EXPECT_EQ(v().page, height);

    struct Case { QAbstractSlider::SliderAction action; int expected; } cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, 1},
        {QAbstractSlider::SliderPageStepAdd, 1 + width / 2},
        {QAbstractSlider::SliderPageStepSub, 1},
        {QAbstractSlider::SliderPageStepSub, 0}, // not below the first column
        {QAbstractSlider::SliderSingleStepSub, -1}, // a line step has no bound
    };
    for (const auto& c : cases) {
        Bar(ScrollBarKind::Horizontal)->triggerAction(c.action);
        EXPECT_EQ(View().ClientToImage(QPoint(0, 0)).x(), c.expected);
        EXPECT_EQ(h().pos, std::max(c.expected, 0));
    }
    // Dragging the thumb: forward at most to the last page, back at most to the first column.
    QScrollBar* bar = Bar(ScrollBarKind::Horizontal);
    bar->setSliderDown(true);
    bar->setSliderPosition(1800);
    EXPECT_EQ(View().ClientToImage(QPoint(0, 0)).x(), 2000 - width);
    bar->setSliderPosition(0);
    EXPECT_EQ(View().ClientToImage(QPoint(0, 0)).x(), 0);
    bar->setSliderDown(false);

    // Zoomed out so the whole image fits: nothing to scroll.
    for (int i = 0; i < 12; ++i)
        Wheel(QPoint(0, 0), -120);
    EXPECT_EQ(h().max, h().page);
    EXPECT_EQ(h().pos, 0);
}

TEST_F(ViewFixture, MarkersAreDrawnInTheirColoursOverTheImage)
{
    // Alpha's two points: type 1 at (0, 0) and (400, 300); its corners are type 9.
    const QPoint p = View().ImageToClient(QPoint(400, 300));
    EXPECT_EQ(Pixel(p + QPoint(-12, 0)), qRgb(0, 0, 0xFF)) << "left triangle";
    EXPECT_EQ(Pixel(p + QPoint(12, 0)), qRgb(0, 0, 0xFF)) << "right triangle";
    EXPECT_EQ(Pixel(p + QPoint(0, -12)), qRgb(0, 0, 0xFF)) << "upper triangle";
    EXPECT_EQ(Pixel(p + QPoint(3, 0)), qRgb(0, 0, 0xFF)) << "cross";
    EXPECT_EQ(Pixel(p + QPoint(10, 10)), Pattern(410, 310)) << "nothing between the triangles";
    EXPECT_EQ(Pixel(View().ImageToClient(QPoint(0, 0)) + QPoint(12, 0)), qRgb(0xFF, 0xD7, 0)) << "a corner, on top";

    // The selected point gets a faint circle.
    Doc().m_nSelectedPoint = 1;
    Doc().UpdateAllViews();
    const QRgb halo = Pixel(p + QPoint(10, 10));
    EXPECT_NE(halo, Pattern(410, 310));
    EXPECT_GT(qBlue(halo), qBlue(Pattern(410, 310)));
    EXPECT_LT(qBlue(halo) - qBlue(Pattern(410, 310)), 40) << "alpha 0x1E";
}

TEST_F(ViewFixture, ScaleLineNeedsBothEnds)
{
    Doc().m_pGazetta->AddGeoPoint(0, 0, 5, 100, 350, 0, 0);
    Doc().UpdateAllViews();
    const QPoint middle = View().ImageToClient(QPoint(225, 350));
    EXPECT_EQ(Pixel(middle), Pattern(225, 350)) << "no end point: no line";
    Doc().m_pGazetta->AddGeoPoint(0, 0, 6, 350, 350, 0, 0);
    Doc().UpdateAllViews();
    const QRgb line = Pixel(middle);
    EXPECT_GT(qRed(line), qRed(Pattern(225, 350))) << "a faint red line";
    EXPECT_LT(qRed(line) - qRed(Pattern(225, 350)), 40);
}

TEST_F(ViewFixture, RightClickPlacesTheSelectedPointAtTheLastMousePosition)
{
    const int selected = 1;
    Doc().m_nSelectedPoint = selected;
    MoveMouse(QPoint(150, 120));
    QTest::mousePress(Canvas(), Qt::RightButton, {}, QPoint(150, 120));
    EXPECT_EQ(Doc().m_pGazetta->GetGeoPointX(0, 0, selected), 150);
    EXPECT_EQ(Doc().m_pGazetta->GetGeoPointY(0, 0, selected), 120);

    // Right of a zoomed-out image: x is the image width, not width - 1.
    for (int i = 0; i < 12; ++i)
        Wheel(QPoint(0, 0), -120);
    const QPoint beyond = View().ImageToClient(QPoint(2000, 100)) + QPoint(20, 0);
    ASSERT_LT(beyond.x(), View().GetClientRect().width());
    MoveMouse(beyond);
    QTest::mousePress(Canvas(), Qt::RightButton, {}, beyond);
    EXPECT_EQ(Doc().m_pGazetta->GetGeoPointX(0, 0, selected), 2000);

    // Nothing selected: nothing moves.
    Doc().m_nSelectedPoint = -1;
    MoveMouse(QPoint(30, 30));
    QTest::mousePress(Canvas(), Qt::RightButton, {}, QPoint(30, 30));
    EXPECT_EQ(Doc().m_pGazetta->GetGeoPointX(0, 0, selected), 2000);
}

TEST_F(ViewFixture, StatusPanesTellPixelPositionAndWhatIsLoaded)
{
    MoveMouse(QPoint(40, 30));
    frame->UpdateCommandStates();
    EXPECT_EQ(frame->GetPaneText(0), platform::ui::ResourceString(ID_INDICATOR_RADIODB)) << "nothing loaded";
    EXPECT_EQ(frame->GetPaneText(1), "Pixel X=40  Y=30");
    EXPECT_EQ(frame->GetPaneText(2).rfind("Lat=N", 0), 0u) << frame->GetPaneText(2);

    // A chart that is not georeferenced shows the neutral text, not its pixels as degrees.
    platform::ui::PostMessage(View().ChartDialog()->Handle(), WM_SELECT_CHART, 0, 1);
    QCoreApplication::processEvents();
    MoveMouse(QPoint(40, 30));
    frame->UpdateCommandStates();
    EXPECT_EQ(frame->GetPaneText(2), platform::ui::ResourceString(ID_INDICATOR_LATLON));
}

TEST_F(ViewFixture, AnotherChartStartsAtZoomOneFromItsCorner)
{
    Wheel(QPoint(100, 100), 120);
    ASSERT_NE(View().Zoom(), 1.0);
    Doc().UpdateAllViews();
    EXPECT_NE(View().Zoom(), 1.0) << "the same chart keeps its zoom";
    platform::ui::PostMessage(View().ChartDialog()->Handle(), WM_SELECT_CHART, 0, 1);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(View().Zoom(), 1.0);
    EXPECT_EQ(View().ClientToImage(QPoint(0, 0)), QPoint(0, 0));
}

TEST_F(ViewFixture, TitleNamesTheProject)
{
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frame->GetWindowText().rfind("Plotara Editor - ", 0) == 0; }, 3000));
    EXPECT_EQ(frame->GetWindowText(), "Plotara Editor - " + project.ProjectFile().string());
}

// The sample project with the real PDF plug-in: the first chart with its markers, and the
// chart dialog with the map-boundaries page.
TEST(EditorPictures, SampleProjectWithItsPdfChart)
{
    testsupport::QtApp();
    testsupport::ScratchFolder folder("pictures");
    const std::filesystem::path samples = std::getenv("SAMPLES_DIR");
    std::filesystem::copy(samples / "project", folder.Path() / "sample", std::filesystem::copy_options::recursive);
    folder.WriteList("Leafcast.dll\n");
    DestroyImageTypeRegistry();
    GetPluginManager()->LoadPlugins();
    *GetEditorSettings() = CEditorSettings();
    GetEditorSettings()->m_strProjectFilename = (folder.Path() / "sample" / "Gazetta.xml").string();
    GetEditorSettings()->m_strProjectDirectory = (folder.Path() / "sample").string();
    platform::ScriptedPromptSink prompts;
    {
        CZorvaneApp app;
        ASSERT_TRUE(app.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(platform::ui::MainWindow());
        frame->Widget()->resize(1400, 950);
        CZorvaneDoc& doc = *frame->GetDocument();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return frame->m_wndView.GetClientRect().width() > 500; }, 3000));
        ASSERT_TRUE(doc.m_bImageLoaded) << "the PDF plug-in shows the chart";
        EXPECT_EQ(doc.m_nImageWidth, 1700);
        doc.m_nSelectedPoint = 0;
        doc.UpdateAllViews();
        QCoreApplication::processEvents();
        if (const auto dir = platform::testing::ScreenshotDir()) {
            EXPECT_TRUE(frame->SaveImage((*dir / "zorvane-editor-sample.png").string()));
            CiddGazetta* dialog = frame->m_wndView.ChartDialog();
            ASSERT_NE(dialog, nullptr);
            dialog->ItemAs<QTabBar>(IDC_PAGE_TABS)->setCurrentIndex(1);
            EXPECT_TRUE(dialog->SaveImage((*dir / "zorvane-chart-dialog.png").string()));
        }
        frame->SendCommand(platform::ui::kCommandAppExit);
    }
    GetPluginManager()->UnloadPlugins();
}

} // namespace
