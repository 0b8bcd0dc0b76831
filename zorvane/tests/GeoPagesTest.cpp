// The georeference pages driven through their controls, on the real catalogue library holding
// the sample project: what opening a page stores (nothing the user did not change), the
// rotation field and its arrows, refused positions and distances, the points a method gets,
// and a chart georeferenced end to end, saved and read back.
#include <cmath>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include <QGroupBox>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include "PageTestDocument.h"
#include "PageTyping.h"
#include "pages/DistancePages.h"
#include "pages/GeoPageIds.h"
#include "pages/TwoPointPage.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestPaths.h"
#include "platform/ui/testing/QtTestApp.h"
#include "zorvane/editing/PointEntry.h"

namespace {

using namespace zorvane;
using namespace zorvane::geopage;
using testsupport::PageTestDocument;
using testsupport::TypeAndLeave;
namespace Type = GazettaV2::GeoPointType;

class GeoPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::QtApp();
        ASSERT_TRUE(doc.LoadSample());
        host = std::make_unique<QWidget>();
        host->resize(600, 420);
        ASSERT_TRUE(testsupport::ShowActive(host.get()));
    }

    template <typename Page> std::unique_ptr<Page> Open()
    {
        auto page = std::make_unique<Page>(doc);
        EXPECT_TRUE(page->Create(host.get()));
        page->ShowWindow(true);
        QCoreApplication::processEvents();
        return page;
    }

    static void PressKey(platform::ui::Dialog& page, int id, Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(page.Item(id), &press);
    }

    // The page of a method: 1 two points, 2 circle, 3 scale line.
    std::unique_ptr<platform::ui::Dialog> OpenMethodPage(int method)
    {
        if (method == 1)
            return Open<iddGeoDataTwoPoint>();
        if (method == 2)
            return Open<CiddGeoData3PointCircle>();
        return Open<iddGeoDataScaleReference>();
    }

    // The field's whole text replaced by typing, as the user selects it and types over it.
    static void TypeOver(platform::ui::Dialog& page, int id, const char* keys)
    {
        QTest::keyClick(page.Item(id), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(page.Item(id), keys);
    }

    static void WaitForRecalc(platform::ui::Dialog& page)
    {
        EXPECT_TRUE(testsupport::WaitUntil([&] { return !page.IsTimerRunning(kRecalcTimer); }, 5000));
        QCoreApplication::processEvents();
    }

    static void Picture(platform::ui::Dialog& page, const std::string& name)
    {
        if (const auto dir = platform::testing::ScreenshotDir()) {
            EXPECT_TRUE(page.SaveImage((*dir / name).string()));
        }
    }

    PageTestDocument doc;
    std::unique_ptr<QWidget> host;
};

TEST_F(GeoPages, OpeningAPageStoresNothing)
{
    struct Case {
        const char* chart;
        int units;
    };
    for (const Case& c : {Case{"Lake Circuit", 1}, Case{"Lake Circuit", 7}, Case{"River Approach", 1},
                          Case{"River Approach", 7}, Case{"Hill Country", 1}}) {
        SCOPED_TRACE(std::string(c.chart) + " unit " + std::to_string(c.units));
        ASSERT_TRUE(doc.Select(c.chart));
        ASSERT_TRUE(doc.catalogue->SetReferenceDistanceMeters(doc.area, doc.chart, 1852));
        ASSERT_TRUE(doc.catalogue->SetReferenceDistanceUnits(doc.area, doc.chart, c.units));
        ASSERT_TRUE(doc.catalogue->SetMapRotation(doc.area, doc.chart, 12.3456));
        int method = 0;
        doc.catalogue->GetGeoReferenceMethod(doc.area, doc.chart, &method);
        std::unique_ptr<platform::ui::Dialog> page = OpenMethodPage(method);
        if (method != 1) {
            EXPECT_EQ(page->GetItemText(IDC_DISTANCE), c.units == 1 ? "6076.1" : "1.0");
            // The distance field left as shown, and the page's own recalculation.
            TypeAndLeave(*page, IDC_DISTANCE, page->GetItemText(IDC_DISTANCE), IDC_POINT1_X);
            TypeAndLeave(*page, IDC_ROTATION, page->GetItemText(IDC_ROTATION), IDC_POINT1_X);
        }
        page->SendCommand(IDC_ARROW_RIGHT);
        page->SendCommand(IDC_ARROW_LEFT);
        WaitForRecalc(*page);
        EXPECT_EQ(doc.Meters(), 1852.0);
        EXPECT_EQ(doc.Units(), c.units);
        if (method != 1) { // the two-point page derives the rotation from its points
            EXPECT_EQ(doc.Rotation(), 12.3456);
        }
        page.reset();
        EXPECT_EQ(doc.Meters(), 1852.0);
    }
}

TEST_F(GeoPages, TwoPointPageKeepsTheRotationOfAChartItWasSwitchedTo)
{
    ASSERT_TRUE(doc.Select("Hill Country"));
    auto page = Open<iddGeoDataTwoPoint>();
    const double first = doc.Rotation();
    // Another chart whose points lie at other indices.
    ASSERT_TRUE(doc.Select("Lake Circuit"));
    ASSERT_TRUE(doc.catalogue->SetGeoReferenceMethod(doc.area, doc.chart, 1));
    ASSERT_TRUE(doc.catalogue->SetMapRotation(doc.area, doc.chart, 12.3456));
    page->RefreshPage();
    EXPECT_EQ(doc.Rotation(), 12.3456);
    EXPECT_EQ(page->GetItemText(IDC_ROTATION_STATIC), "12.35\xC2\xB0");
    ASSERT_TRUE(doc.Select("Hill Country"));
    EXPECT_EQ(doc.Rotation(), first);
}

TEST_F(GeoPages, TwoPointRotationFromThePoints)
{
    ASSERT_TRUE(doc.Select("Hill Country"));
    auto page = Open<iddGeoDataTwoPoint>();
    // Both points at one position: the rotation is the pixel angle alone.
    for (int point : {page->Point1(), page->Point2()}) {
        doc.catalogue->SetGeoPointLatitude(doc.area, doc.chart, point, 30);
        doc.catalogue->SetGeoPointLongitude(doc.area, doc.chart, point, -98);
    }
    struct Case {
        int x2, y2;
        double rotation;
    };
    for (const Case& c : {Case{100, 50, 0.0}, Case{150, 50, 45.0}, Case{50, 100, -90.0}, Case{100, 100, -90.0}}) {
        page->SetItemText(IDC_POINT1_X, "100");
        page->SetItemText(IDC_POINT1_Y, "100");
        page->SetItemText(IDC_POINT2_X, std::to_string(c.x2));
        page->SetItemText(IDC_POINT2_Y, std::to_string(c.y2));
        WaitForRecalc(*page);
        page->RefreshPage();
        EXPECT_NEAR(doc.Rotation(), c.rotation, 1e-9) << c.x2 << "," << c.y2;
    }
    Picture(*page, "zorvane-page-two-points.png");
}

TEST_F(GeoPages, RotationFieldAndArrows)
{
    ASSERT_TRUE(doc.Select("Lake Circuit"));
    ASSERT_TRUE(doc.catalogue->SetMapRotation(doc.area, doc.chart, 180.0));
    auto page = Open<CiddGeoData3PointCircle>();
    EXPECT_EQ(page->GetItemText(IDC_ROTATION), "180.00\xC2\xB0");
    page->Item(IDC_ROTATION_SPIN)->findChild<QToolButton*>("up")->click();
    EXPECT_EQ(doc.Rotation(), -179.0);
    EXPECT_EQ(page->GetItemText(IDC_ROTATION), "-179.00\xC2\xB0");

    // Typed texts: the degree sign in either form, clamped beyond 180, refused when not a number.
    page->SetItemText(IDC_ROTATION, "33.5\xC2\xB0");
    EXPECT_EQ(doc.Rotation(), 33.5);
    page->SetItemText(IDC_ROTATION, "34.5\xB0");
    EXPECT_EQ(doc.Rotation(), 34.5);
    page->SetItemText(IDC_ROTATION, "200");
    EXPECT_EQ(doc.Rotation(), 180.0);
    EXPECT_EQ(page->GetItemText(IDC_ROTATION), "180.00\xC2\xB0");
    Picture(*page, "zorvane-page-circle.png");
    page->SetItemText(IDC_ROTATION, "1e400");
    page->SetItemText(IDC_ROTATION, "");
    EXPECT_EQ(doc.Rotation(), 180.0);

    // Up and Down typed in the field step the rotation as the arrows do, folding past 180.
    PressKey(*page, IDC_ROTATION, Qt::Key_Up);
    EXPECT_EQ(doc.Rotation(), -179.0);
    PressKey(*page, IDC_ROTATION, Qt::Key_Down);
    PressKey(*page, IDC_ROTATION, Qt::Key_Down);
    EXPECT_EQ(doc.Rotation(), 179.0);
    EXPECT_EQ(page->GetItemText(IDC_ROTATION), "179.00\xC2\xB0");
}

// Each keystroke in the radius and rotation fields is stored, also one that brings the field
// back to the text the page showed.
TEST_F(GeoPages, EveryKeystrokeIsStored)
{
    ASSERT_TRUE(doc.Select("Lake Circuit"));
    ASSERT_TRUE(doc.catalogue->SetReferenceDistanceUnits(doc.area, doc.chart, 0));
    ASSERT_TRUE(doc.catalogue->SetReferenceDistanceMeters(doc.area, doc.chart, 12.5 * 1852));
    auto circle = Open<CiddGeoData3PointCircle>();
    QWidget* radius = circle->Item(IDC_DISTANCE);
    ASSERT_EQ(circle->GetItemText(IDC_DISTANCE), "12.5");
    QTest::keyClick(radius, Qt::Key_Backspace);
    EXPECT_EQ(doc.Meters(), 12 * 1852.0);
    QTest::keyClicks(radius, "5");
    EXPECT_EQ(doc.Meters(), 12.5 * 1852.0);
    circle.reset();

    for (int method : {2, 3}) {
        SCOPED_TRACE(method == 2 ? "circle" : "scale line");
        ASSERT_TRUE(doc.catalogue->SetMapRotation(doc.area, doc.chart, -12.35));
        auto page = OpenMethodPage(method);
        QWidget* rotation = page->Item(IDC_ROTATION);
        ASSERT_EQ(page->GetItemText(IDC_ROTATION), "-12.35\xC2\xB0");
        QTest::keyClick(rotation, Qt::Key_Home);
        QTest::keyClick(rotation, Qt::Key_Delete);
        EXPECT_EQ(doc.Rotation(), 12.35);
        QTest::keyClicks(rotation, "-");
        EXPECT_EQ(doc.Rotation(), -12.35);
        EXPECT_EQ(page->GetItemText(IDC_ROTATION), "-12.35\xC2\xB0");
    }
}

// Only a whole text that is a decimal number, less its degree signs, is a rotation.
TEST_F(GeoPages, RotationTextWithBlanksOrInHexadecimalIsRefused)
{
    ASSERT_TRUE(doc.Select("Lake Circuit"));
    for (int method : {2, 3}) {
        SCOPED_TRACE(method == 2 ? "circle" : "scale line");
        ASSERT_TRUE(doc.catalogue->SetMapRotation(doc.area, doc.chart, 33.5));
        auto page = OpenMethodPage(method);
        QTest::keyClick(page->Item(IDC_ROTATION), Qt::Key_Home);
        QTest::keyClicks(page->Item(IDC_ROTATION), "1");
        EXPECT_EQ(doc.Rotation(), 133.5) << "with the degree sign the page wrote";
        TypeOver(*page, IDC_ROTATION, " 12 ");
        EXPECT_EQ(page->GetItemText(IDC_ROTATION), " 12 ");
        EXPECT_EQ(doc.Rotation(), 133.5);
        TypeOver(*page, IDC_ROTATION, "0x10");
        EXPECT_EQ(doc.Rotation(), 0.0) << "the \"0\" typed first, never 16";
    }
}

// After a chart switch the unit list shows the new chart's unit, so a pick in it starts there.
TEST_F(GeoPages, UnitListFollowsTheChart)
{
    for (int method : {2, 3}) {
        SCOPED_TRACE(method == 2 ? "circle" : "scale line");
        ASSERT_TRUE(doc.LoadSample());
        ASSERT_TRUE(doc.Select(method == 2 ? "Lake Circuit" : "River Approach"));
        ASSERT_EQ(doc.Units(), 0);
        auto page = OpenMethodPage(method);
        const int unitsId = method == 2 ? IDC_CIRCLE_UNITS : IDC_SCALE_UNITS;
        EXPECT_EQ(page->GetItemText(unitsId), "Nautical Miles");

        ASSERT_TRUE(doc.Select("Hill Country"));
        ASSERT_TRUE(doc.catalogue->SetGeoReferenceMethod(doc.area, doc.chart, method));
        ASSERT_TRUE(doc.catalogue->SetReferenceDistanceMeters(doc.area, doc.chart, 1852));
        ASSERT_TRUE(doc.catalogue->SetReferenceDistanceUnits(doc.area, doc.chart, 1));
        static_cast<CGeoreferencePage&>(*page).RefreshPage(); // as the chart dialog does on a switch
        EXPECT_EQ(page->GetItemText(unitsId), "Feet");
        EXPECT_EQ(page->GetItemText(IDC_DISTANCE), "6076.1");

        // One entry down from "Feet".
        QTest::keyClick(page->Item(unitsId), Qt::Key_Down);
        EXPECT_EQ(page->GetItemText(unitsId), "Statute Miles");
        EXPECT_EQ(doc.Units(), 2);
    }
}

// A navaid lookup on the circle and scale-line pages that moves the georeference point
// recalculates the map boundary at once and leaves no recalculation pending; the two-point
// page recalculates after its timer.
TEST_F(GeoPages, IdentLookupThatMovesThePoint)
{
    const std::vector<std::byte> file = testsupport::RadioFileWithTst();
    ASSERT_TRUE(doc.radio.LoadRadioDatabase(std::span(file)));
    struct Case {
        const char* chart;
        int method, identId, nextId;
    };
    for (const Case& c : {Case{"Lake Circuit", 2, IDC_CIRCLE_IDENT, IDC_POINT1_X},
                          Case{"River Approach", 3, IDC_SCALE_IDENT, IDC_POINT1_X},
                          Case{"Hill Country", 1, IDC_POINT1_IDENT, IDC_POINT1_X}}) {
        SCOPED_TRACE(c.chart);
        ASSERT_TRUE(doc.Select(c.chart));
        auto page = OpenMethodPage(c.method);
        page->FocusItem(c.identId);
        QTest::keyClicks(page->Item(c.identId), "tst");
        const int recalcs = doc.boundaryRecalcs;
        page->FocusItem(c.nextId);
        QCoreApplication::processEvents();
        EXPECT_EQ(page->GetItemText(c.identId), "TST");
        EXPECT_EQ(page->GetItemText(c.identId == IDC_POINT1_IDENT ? IDC_POINT1_LAT : IDC_GEOREF_LAT), "N29 00 00.00");
        if (c.method == 1) {
            EXPECT_EQ(doc.boundaryRecalcs, recalcs);
            EXPECT_TRUE(page->IsTimerRunning(kRecalcTimer));
        } else {
            EXPECT_EQ(doc.boundaryRecalcs, recalcs + 1);
            EXPECT_FALSE(page->IsTimerRunning(kRecalcTimer));
        }
    }
}

// Every control over a group box lies inside the box's contents, below its title: no label
// crosses the frame's top and no row its bottom.
TEST_F(GeoPages, ControlsLieInsideTheirGroupBoxes)
{
    ASSERT_TRUE(doc.Select("Lake Circuit"));
    for (int method : {2, 3}) {
        SCOPED_TRACE(method == 2 ? "circle" : "scale line");
        auto page = OpenMethodPage(method);
        const QList<QGroupBox*> boxes = page->Widget()->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(boxes.size(), 2);
        for (QGroupBox* box : boxes) {
            const QRect inside = box->contentsRect().translated(box->pos());
            int controls = 0;
            for (QWidget* control : page->Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (qobject_cast<QGroupBox*>(control) || !control->geometry().intersects(box->geometry()))
                    continue;
                ++controls;
                EXPECT_TRUE(inside.contains(control->geometry()))
                    << box->title().toStdString() << ": " << control->metaObject()->className() << " "
                    << control->property("text").toString().toStdString();
            }
            EXPECT_GE(controls, 9) << box->title().toStdString();
        }
    }
}

// The ident field left with an unknown ident, with none, and with a known one: what is stored,
// what the fields show and in which colour.
TEST_F(GeoPages, IdentFieldLeftShowsTheLookup)
{
    const std::vector<std::byte> file = testsupport::RadioFileWithTst();
    ASSERT_TRUE(doc.radio.LoadRadioDatabase(std::span(file)));
    ASSERT_TRUE(doc.Select("Lake Circuit"));
    auto page = Open<CiddGeoData3PointCircle>();
    const int geo = page->GeoRefPoint();
    const double lat = doc.catalogue->GetGeoPointLatitude(doc.area, doc.chart, geo);
    const double lon = doc.catalogue->GetGeoPointLongitude(doc.area, doc.chart, geo);
    const std::string latText = page->GetItemText(IDC_GEOREF_LAT);
    const std::string lonText = page->GetItemText(IDC_GEOREF_LON);
    auto color = [&](int id) { return page->Item(id)->palette().color(QPalette::Base); };
    const QColor white(255, 255, 255), red(255, 100, 100), green(100, 255, 100);
    struct Case {
        const char* typed;
        const char* stored;
        std::string shownLat, shownLon;
        QColor identColor, positionColor;
        double storedLat, storedLon;
    };
    const Case cases[] = {
        {"zzz", "ZZZ", "???????", "???????", red, red, lat, lon},
        {"", "", latText, lonText, white, white, lat, lon},
        {"tst", "TST", "N29 00 00.00", "W098 00 00.00", white, green, 29.0, -98.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        page->FocusItem(IDC_CIRCLE_IDENT);
        TypeOver(*page, IDC_CIRCLE_IDENT, c.typed);
        if (*c.typed == '\0')
            QTest::keyClick(page->Item(IDC_CIRCLE_IDENT), Qt::Key_Backspace);
        page->FocusItem(IDC_POINT1_X);
        QCoreApplication::processEvents();
        EXPECT_EQ(ReadGeoPointIdent(*doc.catalogue, doc.area, doc.chart, geo), c.stored);
        EXPECT_EQ(page->GetItemText(IDC_CIRCLE_IDENT), c.stored);
        EXPECT_EQ(page->GetItemText(IDC_GEOREF_LAT), c.shownLat);
        EXPECT_EQ(page->GetItemText(IDC_GEOREF_LON), c.shownLon);
        EXPECT_EQ(color(IDC_CIRCLE_IDENT), c.identColor);
        EXPECT_EQ(color(IDC_GEOREF_LAT), c.positionColor);
        EXPECT_EQ(color(IDC_GEOREF_LON), c.positionColor);
        EXPECT_NEAR(doc.catalogue->GetGeoPointLatitude(doc.area, doc.chart, geo), c.storedLat, 1e-6);
        EXPECT_NEAR(doc.catalogue->GetGeoPointLongitude(doc.area, doc.chart, geo), c.storedLon, 1e-6);
    }
}

TEST_F(GeoPages, ScaleLineRotationArrowsChangeNothing)
{
    ASSERT_TRUE(doc.Select("Lake Circuit"));
    ASSERT_TRUE(doc.catalogue->SetMapRotation(doc.area, doc.chart, 12.5));
    auto page = Open<iddGeoDataScaleReference>();
    page->Item(IDC_ROTATION_SPIN)->findChild<QToolButton*>("up")->click();
    PressKey(*page, IDC_ROTATION, Qt::Key_Down);
    EXPECT_EQ(doc.Rotation(), 12.5);
}

TEST_F(GeoPages, RefusedEntries)
{
    ASSERT_TRUE(doc.Select("Lake Circuit"));
    auto page = Open<CiddGeoData3PointCircle>();
    const int geo = page->GeoRefPoint();
    const double lon = doc.catalogue->GetGeoPointLongitude(doc.area, doc.chart, geo);

    TypeAndLeave(*page, IDC_GEOREF_LON, "E180 30", IDC_POINT1_X);
    EXPECT_EQ(doc.catalogue->GetGeoPointLongitude(doc.area, doc.chart, geo), lon);
    EXPECT_EQ(page->GetItemText(IDC_GEOREF_LON), "E180 30");
    const QColor background = page->Item(IDC_GEOREF_LON)->palette().color(QPalette::Base);
    EXPECT_EQ(background, QColor(255, 100, 100));

    page->SetItemText(IDC_DISTANCE, "1e400");
    EXPECT_EQ(doc.Meters(), 40000.0);
    page->SetItemText(IDC_DISTANCE, "10");
    EXPECT_EQ(doc.Meters(), 18520.0);

    // Perimeter points on a slanted line have no circle: the pixel radius stays.
    double pixels = 0;
    doc.catalogue->GetReferenceDistancePixels(doc.area, doc.chart, &pixels);
    for (auto [id, text] : {std::pair{IDC_POINT1_X, "0"}, {IDC_POINT1_Y, "0"}, {IDC_POINT2_X, "10"},
                            {IDC_POINT2_Y, "10"}, {IDC_POINT3_X, "20"}, {IDC_POINT3_Y, "20"}})
        page->SetItemText(id, text);
    WaitForRecalc(*page);
    double after = 0;
    doc.catalogue->GetReferenceDistancePixels(doc.area, doc.chart, &after);
    EXPECT_EQ(after, pixels);
}

// Each keystroke in a pixel field stores the whole number the field then holds, blanks before it
// and a sign allowed, held within the pixel limit; a text that is no whole number stores nothing.
// The field takes digits only, so the one other character is the sign the arrows made, typed over.
TEST_F(GeoPages, PixelFieldTakesTheWholeNumberTyped)
{
    ASSERT_TRUE(doc.Select("Lake Circuit"));
    auto page = Open<CiddGeoData3PointCircle>();
    const int point = page->MeasurePoint(0);
    ASSERT_GE(point, 0);
    TypeOver(*page, IDC_POINT1_X, "0");
    QTest::mouseClick(page->Item(IDC_ARROW_LEFT), Qt::LeftButton);
    ASSERT_EQ(page->GetItemText(IDC_POINT1_X), "-1");
    struct Case {
        const char* typed;
        int x;
    };
    const int limit = editing::kPixelLimit;
    for (const Case& c : {Case{"-15", -15}, Case{" 12", 12}, Case{"+34", 34}, Case{"-99999999999", -limit},
                          Case{"x7", -limit}, Case{".5", -limit}, Case{"-", -limit}, Case{"99999999999", limit}}) {
        TypeOver(*page, IDC_POINT1_X, c.typed);
        EXPECT_EQ(page->GetItemText(IDC_POINT1_X), c.typed);
        EXPECT_EQ(doc.catalogue->GetGeoPointX(doc.area, doc.chart, point), c.x) << '"' << c.typed << '"';
    }
}

TEST_F(GeoPages, SwitchingToTheCircleKeepsTheFirstGeoreferencePoint)
{
    ASSERT_TRUE(doc.Select("Hill Country"));
    ASSERT_EQ(doc.CountOfType(Type::GeoPoint), 2);
    const double firstLat = doc.catalogue->GetGeoPointLatitude(doc.area, doc.chart, 0);
    doc.selected = 1; // the second point, which goes
    auto page = Open<CiddGeoData3PointCircle>();
    EXPECT_EQ(doc.CountOfType(Type::GeoPoint), 1);
    EXPECT_EQ(doc.CountOfType(Type::CirclePerimeter), 3);
    EXPECT_EQ(doc.catalogue->GetGeoPointLatitude(doc.area, doc.chart, page->GeoRefPoint()), firstLat);
    EXPECT_EQ(doc.selected, page->MeasurePoint(0));
    Picture(*page, "zorvane-page-circle-new.png");

    ASSERT_TRUE(doc.Select("River Approach"));
    auto scale = Open<iddGeoDataScaleReference>();
    EXPECT_EQ(doc.CountOfType(Type::ScaleLineSegmentBegin), 1);
    Picture(*scale, "zorvane-page-scale-line.png");
}

// The sample's two-point chart georeferenced afresh through the page: point 1 typed, point 2
// by a navaid ident; saved, read back by the library, and a third point converted.
TEST_F(GeoPages, GeoreferencesAChartEndToEnd)
{
    const std::vector<std::byte> file = testsupport::RadioFileWithTst();
    ASSERT_TRUE(doc.radio.LoadRadioDatabase(std::span(file)));

    ASSERT_TRUE(doc.Select("Hill Country"));
    auto page = Open<iddGeoDataTwoPoint>();
    testsupport::EnterTwoPoints(*page, 100, 100, 100, 1100);
    EXPECT_EQ(page->GetItemText(IDC_POINT2_LAT), "N29 00 00.00");
    EXPECT_EQ(page->GetItemText(IDC_POINT2_LON), "W098 00 00.00");
    WaitForRecalc(*page);
    page->RefreshPage(); // the rotation from the points as they now stand
    EXPECT_NEAR(doc.Rotation(), 0.0, 1e-5); // the flat-earth constants
    Picture(*page, "zorvane-page-two-points-georeferenced.png");

    const platform::testing::TempFolder folder;
    const std::filesystem::path saved = folder.File("zorvane-pages-e2e.xml");
    ASSERT_TRUE(doc.catalogue->SaveFile(saved.c_str()));
    auto reread = zorvane::testing::NewTestCatalogue();
    ASSERT_TRUE(reread->LoadFile(saved.c_str()));
    int area = -1, chart = -1;
    ASSERT_TRUE(reread->GetChartByName("Hill Country", &area, &chart));
    char ident[16] = {};
    EXPECT_TRUE(reread->GetGeoPointIdent(area, chart, page->Point2(), sizeof ident, ident));
    EXPECT_STREQ(ident, "TST");
    // Halfway down the meridian between the two points.
    double x = 100, y = 600;
    ASSERT_TRUE(reread->PixelToLatLon(area, chart, &x, &y));
    EXPECT_NEAR(y, 29.5, 0.01);
    EXPECT_NEAR(x, -98.0, 1e-6);
    std::filesystem::remove(saved);
}

} // namespace
