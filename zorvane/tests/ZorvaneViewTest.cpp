// The chart view on the real document and catalogue library, with the pattern image type: what
// the back buffer holds, the wheel zoom, the scroll bars, right-click placement, the status
// panes and the title.
#include <climits>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "EditorTestProject.h"
#include "MainFrame.h"
#include "Resource.h"
#include "ZorvaneApp.h"
#include "ZorvaneDoc.h"
#include "ZorvaneView.h"
#include "view/ChartOverlay.h"
#include "view/PaneTexts.h"
#include "platform/ui/testing/PointerMoves.h"

namespace {

using namespace zorvane;
using platform::ui::CommandUI;
using platform::ui::ScrollBarKind;
using view::IntPoint;

using testsupport::PatternPixel;

struct ViewFixture : ::testing::Test {
    void SetUp() override
    {
        project.WriteProject(catalogue);
        doc = std::make_unique<CZorvaneDoc>();
        ASSERT_TRUE(view.Create(nullptr));
        view.Widget()->resize(320, 240);
        ASSERT_TRUE(testsupport::ShowActive(view.Widget()));
        doc->AddView(&view);
        view.OnInitialUpdate();
        ASSERT_TRUE(doc->SelectChart(0, 0)); // "Alpha", 400 x 300, two points and four corners
        ASSERT_TRUE(doc->m_bImageLoaded);
    }
    void TearDown() override { platform::ui::SetMainWindow(nullptr); }

    QWidget* Canvas() const { return view.Widget()->childAt(view.GetClientRect().center()); }
    QRgb Pixel(int x, int y) const { return view.BackBuffer()->pixel(x, y); }
    void Wheel(QPoint at, int delta)
    {
        QWheelEvent wheel(at, Canvas()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Canvas(), &wheel);
    }
    void MoveMouse(QPoint to) { testsupport::MovePointer(Canvas(), to); }
    // A right-button press with no mouse move before it.
    void RightPress(QPoint at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, Canvas()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(Canvas(), &press);
    }
    std::string PaneText(int id)
    {
        CommandUI ui(id);
        view.UpdateCommand(ui);
        return ui.Text().value_or("(unchanged)");
    }
    IntPoint PointAt(int point)
    {
        int type = 0;
        IntPoint p;
        double lat = 0, lon = 0;
        doc->m_pGazetta->GetGeoPoint(doc->m_nCurArea, doc->m_nCurChart, point, &type, &p.x, &p.y, &lat, &lon);
        return p;
    }

    std::string catalogue = testsupport::kTestProject;
    testsupport::EditorTestProject project{"view"};
    std::unique_ptr<CZorvaneDoc> doc;
    CZorvaneView view;
};

// "Alpha" with a georeference point at the far right of the int range and a scale line from
// the range's top to its bottom, as a file may hold them.
struct FarPointsView : ViewFixture {
    FarPointsView()
    {
        const std::string last = R"(<GeoPoint GeoPointType="GeoPoint" Latitude="30" Longitude="-98" X="400" Y="300"/>)";
        catalogue.insert(catalogue.find(last) + last.size(), R"(
            <GeoPoint GeoPointType="GeoPoint" Latitude="30" Longitude="-97" X="2147483640" Y="40"/>
            <GeoPoint GeoPointType="ScaleLineSegmentBegin" X="60" Y="-2147483648"/>
            <GeoPoint GeoPointType="ScaleLineSegmentEnd" X="-2147483648" Y="2147483647"/>)");
    }
};

TEST_F(FarPointsView, PointsAtTheEndsOfTheIntRangeAreDrawnAtTheEdge)
{
    const int far = 2; // after the two points of the test project
    ASSERT_EQ(PointAt(far).x, 2147483640);
    doc->m_nSelectedPoint = far;
    doc->UpdateAllViews(); // its marker and disc reach past the int range
    ASSERT_NE(view.BackBuffer(), nullptr);
    EXPECT_EQ(Pixel(60, 40), PatternPixel(60, 40));
    EXPECT_EQ(view.Mapping().ImageToClient(PointAt(far).x, PointAt(far).y).x, 2147483640);
    // Zoomed in about the image's corner: its position saturates.
    Wheel({0, 0}, 120 * 4);
    EXPECT_EQ(view.Mapping().ImageToClient(PointAt(far).x, PointAt(far).y).x, INT_MAX);
    const IntPoint corner = view.Mapping().ImageToClient(0, 0);
    ASSERT_TRUE(view.GetClientRect().contains(corner.x, corner.y));
    EXPECT_EQ(Pixel(corner.x, corner.y), view::MarkerColor(GazettaV2::GeoPointType::MapBoundary))
        << "the points inside the range are drawn as ever";
}

TEST_F(ViewFixture, BackBufferHoldsTheImageAndTheMarkers)
{
    const int point = doc->m_pGazetta->AddGeoPoint(0, 0, GazettaV2::GeoPointType::CirclePerimeter, 150, 100, 0, 0);
    doc->m_nSelectedPoint = point;
    doc->UpdateAllViews();
    ASSERT_NE(view.BackBuffer(), nullptr);
    EXPECT_EQ(view.BackBuffer()->size(), view.GetClientRect().size());
    EXPECT_EQ(Pixel(60, 40), PatternPixel(60, 40)); // zoom 1, from the image's top-left corner
    const QRgb green = view::MarkerColor(GazettaV2::GeoPointType::CirclePerimeter);
    EXPECT_EQ(Pixel(150, 100), green);
    EXPECT_EQ(Pixel(162, 100), green); // inside the right-hand triangle
    EXPECT_EQ(Pixel(170, 103), PatternPixel(170, 103)); // beside the marker, outside its disc
    EXPECT_NE(Pixel(162, 112), PatternPixel(162, 112)) << "the selected point's disc";

    // A smaller chart: white beyond the image; the zoom starts again at 1.
    Wheel({100, 60}, 120);
    ASSERT_TRUE(doc->SelectChart(0, 1)); // "Beta", 200 x 100
    EXPECT_EQ(view.Zoom(), 1.0);
    EXPECT_EQ(Pixel(150, 50), PatternPixel(150, 50));
    EXPECT_EQ(Pixel(250, 150), 0xFFFFFFFFu);
}

TEST_F(ViewFixture, WheelZoomsAboutTheMouseBetweenItsBounds)
{
    const IntPoint under = view.Mapping().ClientToImage(100, 60);
    Wheel({100, 60}, 120);
    EXPECT_EQ(view.Zoom(), 1.189207115002721);
    EXPECT_EQ(view.Mapping().ClientToImage(100, 60), under) << "the point under the mouse stays";
    EXPECT_EQ(Pixel(100, 60), PatternPixel(under.x, under.y));
    for (int notch = 0; notch < 4; ++notch)
        Wheel({100, 60}, 120);
    EXPECT_EQ(view.Zoom(), 2.0);
    Wheel({100, 60}, 60); // less than a notch
    EXPECT_EQ(view.Zoom(), 2.0);

    for (int notch = 0; notch < 200; ++notch)
        Wheel({300, 200}, -120);
    EXPECT_EQ(view.Zoom(), view::kMinZoom);
    // The whole image is a dot in the client area, drawn where the mapping says.
    const IntPoint corner = view.Mapping().ImageToClient(0, 0);
    ASSERT_TRUE(view.GetClientRect().contains(corner.x, corner.y));
    EXPECT_LE(view.GetScrollInfo(ScrollBarKind::Horizontal).page, view.GetScrollInfo(ScrollBarKind::Horizontal).max);

    // Re-selecting the same chart keeps the zoom.
    ASSERT_TRUE(doc->SelectChart(0, 0));
    EXPECT_EQ(view.Zoom(), view::kMinZoom);
}

TEST_F(ViewFixture, ScrollBarsFollowTheMappingAndMoveThePicture)
{
    const QRect client = view.GetClientRect();
    ASSERT_LT(client.width(), 400);
    auto horizontal = view.GetScrollInfo(ScrollBarKind::Horizontal);
    EXPECT_EQ(horizontal.max, 400);
    EXPECT_EQ(horizontal.page, client.width());
    EXPECT_EQ(horizontal.pos, 0);

    QScrollBar* hbar = view.Widget()->findChild<QScrollBar*>("hbar");
    ASSERT_NE(hbar, nullptr);
    hbar->triggerAction(QAbstractSlider::SliderPageStepAdd); // half a page, at most to the image's end
    const int shown = std::min(client.width() / 2, 400 - client.width());
    horizontal = view.GetScrollInfo(ScrollBarKind::Horizontal);
    EXPECT_EQ(horizontal.pos, shown);
    EXPECT_EQ(Pixel(10, 50), PatternPixel(10 + shown, 50));
    hbar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(view.GetScrollInfo(ScrollBarKind::Horizontal).pos, shown - 1);
    hbar->triggerAction(QAbstractSlider::SliderPageStepSub);
    hbar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(view.GetScrollInfo(ScrollBarKind::Horizontal).pos, 0) << "stops at the first column";
}

TEST_F(ViewFixture, RightClickPlacesTheSelectedPointWhereTheMouseLastMoved)
{
    doc->m_nSelectedPoint = 0;
    MoveMouse({120, 70});
    RightPress({5, 5});
    EXPECT_EQ(PointAt(0), (IntPoint{120, 70}));

    // Right of and below the image: held to its width and height, not one less.
    ASSERT_TRUE(doc->SelectChart(0, 1)); // 200 x 100
    doc->m_nSelectedPoint = 0;
    MoveMouse({250, 150});
    RightPress({250, 150});
    EXPECT_EQ(PointAt(0), (IntPoint{200, 100}));

    // Left of the image: no lower limit.
    const QRect client = view.GetClientRect();
    Wheel(client.center(), -120 * 4); // zoom 1/2 about the centre
    MoveMouse({2, 2});
    RightPress({2, 2});
    EXPECT_EQ(PointAt(0), view.Mapping().ClientToImage(2, 2));
    EXPECT_LT(PointAt(0).x, 0);

    // No point selected: nothing moves.
    doc->m_nSelectedPoint = -1;
    const IntPoint before = PointAt(0);
    MoveMouse({30, 30});
    RightPress({30, 30});
    EXPECT_EQ(PointAt(0), before);
}

TEST_F(ViewFixture, StatusPanesSayWhatIsTrue)
{
    EXPECT_EQ(PaneText(ID_INDICATOR_PIXEL), view::kPixelPaneNeutral) << "the mouse has not been over the view";
    EXPECT_EQ(PaneText(ID_INDICATOR_LATLON), view::kLatLonPaneNeutral);
    MoveMouse({30, 40});
    EXPECT_EQ(PaneText(ID_INDICATOR_PIXEL), "Pixel X=30  Y=40");
    // "Alpha" is georeferenced: 31N 99W at its top-left, 30N 98W at (400, 300).
    const std::string position = PaneText(ID_INDICATOR_LATLON);
    EXPECT_EQ(position.rfind("Lat=N30 ", 0), 0u) << position;
    EXPECT_NE(position.find("  Lon=W098 "), std::string::npos) << position;

    ASSERT_TRUE(doc->SelectChart(0, 1)); // no georeference
    MoveMouse({31, 41});
    EXPECT_EQ(PaneText(ID_INDICATOR_PIXEL), "Pixel X=31  Y=41");
    EXPECT_EQ(PaneText(ID_INDICATOR_LATLON), view::kLatLonPaneNeutral);

    EXPECT_EQ(PaneText(ID_INDICATOR_RADIODB), view::RadioPaneNotLoaded());
    doc->m_strRadioDbFile = "radio.bin";
    EXPECT_EQ(PaneText(ID_INDICATOR_RADIODB), view::RadioPaneNotLoaded()) << "named, but not loaded";
    GetAppGlobals()->m_bRadioDbLoaded = true;
    EXPECT_EQ(PaneText(ID_INDICATOR_RADIODB), "Radio DB: radio.bin");
    GetAppGlobals()->m_bRadioDbLoaded = false;

    // No image: the pixel panes keep their texts (the neutral ones, another chart being shown).
    ASSERT_TRUE(doc->SelectChart(0, 2)); // its file is missing
    MoveMouse({32, 42});
    EXPECT_EQ(PaneText(ID_INDICATOR_PIXEL), "(unchanged)");
    EXPECT_EQ(PaneText(ID_INDICATOR_LATLON), "(unchanged)");
}

TEST_F(ViewFixture, TitleNamesTheProjectOnceTheTimerRan)
{
    platform::ui::SetMainWindow(&view);
    view.SetWindowText("Untitled - Zorvane");
    view.OnInitialUpdate();
    EXPECT_TRUE(view.IsTimerRunning(CZorvaneView::kTitleTimer));
    view.SetWindowText("Untitled - Zorvane");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !view.IsTimerRunning(CZorvaneView::kTitleTimer); }, 3000));
    EXPECT_EQ(view.GetWindowText(), "Plotara Editor - " + doc->m_strProjectFile);
}

// The editor on the sample project, showing its scale-line PDF chart through Leafcast (found
// through the plug-in list) with the chart's markers; a picture for a person to look at.
TEST(EditorPicture, SampleProjectPdfChartWithItsMarkers)
{
    testsupport::QtApp();
    if (!testsupport::PdfPluginBuilt())
        GTEST_SKIP() << "Leafcast is not built";
    testsupport::ScratchFolder folder("view-picture");
    folder.AddPlugin("Leafcast");
    folder.AddPlugin("VeltracoPdf"); // the PDF layer Leafcast loads from beside itself
    testsupport::StartWithPluginList(folder, "Leafcast.dll\n");
    *GetEditorSettings() = CEditorSettings();
    const std::filesystem::path sample = std::filesystem::path(ZORVANE_SAMPLES_DIR) / "project";
    GetEditorSettings()->m_strProjectFilename = (sample / "Gazetta.xml").string();
    GetEditorSettings()->m_strProjectDirectory = sample.string();
    GetEditorSettings()->m_nScreenWidth = 1200;
    GetEditorSettings()->m_nScreenHeight = 800;

    {
        CZorvaneApp app;
        ASSERT_TRUE(app.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(platform::ui::MainWindow());
        ASSERT_NE(frame, nullptr);
        CZorvaneDoc* doc = frame->GetDocument();
        ASSERT_TRUE(doc->SelectChart(1, 0)); // "River Approach": points and a scale line
        ASSERT_TRUE(doc->m_bImageLoaded);
        doc->m_nSelectedPoint = 0;
        CZorvaneView* view = frame->GetView();
        QWidget* canvas = view->Widget()->childAt(view->GetClientRect().center());
        ASSERT_NE(canvas, nullptr);
        // Shown and laid out, the view draws the chart at its size.
        testsupport::PaintCounter draws(canvas);
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            return draws.count > 0 && view->BackBuffer() && view->BackBuffer()->size() == view->GetClientRect().size();
        }, 5000));
        const int drawsBeforeZoom = draws.count;
        // Zoomed out about the top-left corner until the whole page fits.
        for (int notch = 0; notch < 40 && (doc->m_nImageWidth * view->Zoom() > view->GetClientRect().width() ||
                                           doc->m_nImageHeight * view->Zoom() > view->GetClientRect().height());
             ++notch) {
            QWheelEvent wheel(QPointF(0, 0), canvas->mapToGlobal(QPointF(0, 0)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(canvas, &wheel);
        }
        ASSERT_NE(view->BackBuffer(), nullptr);
        // The page is drawn (not all white) and the markers are on it.
        const QImage& buffer = *view->BackBuffer();
        int page = 0, scaleEnd = 0;
        for (int y = 0; y < buffer.height(); y += 2) {
            for (int x = 0; x < buffer.width(); x += 2) {
                page += buffer.pixel(x, y) != 0xFFFFFFFFu;
                scaleEnd += buffer.pixel(x, y) == view::MarkerColor(GazettaV2::GeoPointType::ScaleLineSegmentEnd);
            }
        }
        EXPECT_GT(page, buffer.width() * buffer.height() / 16);
        EXPECT_GT(scaleEnd, 0);
        // The frame asks the view for its panes.
        testsupport::MovePointer(canvas, QPoint(40, 30));
        frame->UpdateCommandStates();
        const view::IntPoint mouse = view->Mapping().ClientToImage(40, 30);
        EXPECT_EQ(frame->GetPaneText(1), view::PixelPaneText(mouse));
        EXPECT_EQ(frame->GetPaneText(2).rfind("Lat=N", 0), 0u) << frame->GetPaneText(2);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return draws.count > drawsBeforeZoom; }, 5000)); // zoomed out
        if (const auto dir = platform::testing::ScreenshotDir()) {
            EXPECT_TRUE(frame->SaveImage((*dir / "zorvane-editor-pdf-chart.png").string()));
        }
        frame->SendCommand(platform::ui::kCommandAppExit);
    }
    GetPluginManager()->UnloadPlugins();
}

} // namespace
