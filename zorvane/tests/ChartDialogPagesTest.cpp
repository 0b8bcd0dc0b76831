// The georeference pages and the list dialogs inside the real editor: the chart dialog with the
// document over the test project. The edit lists steer the chart dialog by their posted
// messages, and a chart is georeferenced through the page the chart dialog makes, saved with the
// document and read back by the library.
#include <span>

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "AppGlobals.h"
#include "ChartDialog.h"
#include "EditorSingletons.h"
#include "EditorTestProject.h"
#include "PageTyping.h"
#include "PrivateMessages.h"
#include "Resource.h"
#include "ZorvaneDoc.h"
#include "lists/ListDialogs.h"
#include "pages/GeoPageIds.h"
#include "pages/TwoPointPage.h"
#include "platform/testing/TestPaths.h"
#include "platform/ui/testing/ListClicks.h"
#include "zorvane/geo/ChartGeoPoints.h"

namespace {

using namespace zorvane;
using testsupport::EditorTestProject;
using testsupport::SavedCatalogue;

struct EditorPages : ::testing::Test {
    void SetUp() override
    {
        project.WriteProject();
        doc = std::make_unique<CZorvaneDoc>();
        ASSERT_TRUE(host.Create(static_cast<platform::ui::Window*>(nullptr)));
        auto* made = new CiddGazetta;
        ASSERT_TRUE(made->Create(&host));
        dialog = made;
        // The main window hears what the list dialogs tell it.
        mainWindow.OnMessage(WM_CHARTS_CHANGED, [this](platform::ui::WParam, platform::ui::LParam) {
            ++chartsChanged;
            chartsShownWhenChanged = dialog->GetCount(IDC_CHART_COMBO);
            return 0;
        });
        ASSERT_TRUE(mainWindow.Create(static_cast<platform::ui::Window*>(nullptr)));
        platform::ui::SetMainWindow(&mainWindow);
    }
    void TearDown() override
    {
        platform::ui::SetMainWindow(nullptr);
        if (dialog)
            dialog->DestroyWindow(); // the dialog deletes itself
        host.DestroyWindow();
        mainWindow.DestroyWindow();
        QCoreApplication::processEvents();
        doc.reset();
    }
    static void Deliver() { QCoreApplication::processEvents(); }
    // A list entry picked as the user picks it (code that sets a selection notifies nothing),
    // and what that posted delivered when `deliver`.
    static void Pick(platform::ui::Dialog& list, int id, int row, bool deliver = true)
    {
        testsupport::ClickEntry(list, id, row);
        if (deliver)
            Deliver();
    }

    EditorTestProject project{"editor-pages"};
    std::unique_ptr<CZorvaneDoc> doc;
    platform::ui::Dialog host{{900, "Host", 271, 497, false, {}}}; // the dialog bar's size
    platform::ui::Dialog mainWindow{{901, "Main", 60, 40, false, {}}};
    CiddGazetta* dialog = nullptr;
    int chartsChanged = 0;
    int chartsShownWhenChanged = -1; // the chart dialog's chart entries when the main window heard
};

// The edit lists' delete button: the picture button set apart to the right.
QPushButton* DeleteButton(QWidget* list)
{
    QPushButton* found = nullptr;
    for (QPushButton* button : list->findChildren<QPushButton*>())
        if (button->text().isEmpty() && (!found || button->x() > found->x()))
            found = button;
    return found;
}

TEST_F(EditorPages, EditChartListSteersTheChartDialog)
{
    using namespace listdialog;
    CiddEditChartList charts(*doc, dialog);
    ASSERT_TRUE(charts.Create(static_cast<platform::ui::Window*>(dialog)));

    // A pick in the list: the chart dialog makes that chart current and shows it.
    Pick(charts, IDC_CHART_LIST, 1);
    EXPECT_EQ(doc->m_nCurChart, 1);
    EXPECT_EQ(dialog->GetCurSel(IDC_CHART_COMBO), 1);
    EXPECT_EQ(dialog->CheckedRadioButton(IDC_METHOD_NONE, IDC_METHOD_EMBEDDED), IDC_METHOD_NONE) << "Beta has no method";

    // Picked and deleted before the chart dialog heard of the pick: the picked chart goes.
    Pick(charts, IDC_CHART_LIST, 2, false);
    charts.SendCommand(IDC_DELETE);
    Deliver();
    int count = 0;
    doc->m_pGazetta->GetChartCount(0, &count);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(doc->m_pGazetta->GetChartName(0, 0), "Alpha");
    EXPECT_STREQ(doc->m_pGazetta->GetChartName(0, 1), "Beta");
    EXPECT_EQ(chartsChanged, 1);
    EXPECT_EQ(doc->m_nCurChart, 1);
    EXPECT_EQ(dialog->GetCurSel(IDC_CHART_COMBO), 1);
    EXPECT_EQ(dialog->GetCount(IDC_CHART_COMBO), 2);

    // A move tells the main window too; the document follows the moved chart.
    charts.SendCommand(IDC_TOP);
    Deliver();
    EXPECT_STREQ(doc->m_pGazetta->GetChartName(0, 0), "Beta");
    EXPECT_EQ(doc->m_nCurChart, 0);
    EXPECT_EQ(chartsChanged, 2);
}

// "Edit Charts", then delete on the area's only chart: the main window hears of the change, and
// then the chart dialog shows the area without it while the list is still open.
TEST_F(EditorPages, DeletingTheAreasLastChartTakesItOffTheChartDialog)
{
    ASSERT_TRUE(testsupport::ShowActive(host.Widget()));
    QTest::keyClick(dialog->Item(IDC_AREA_COMBO), Qt::Key_Down); // "South": only "Delta"
    Deliver();
    ASSERT_EQ(doc->m_nCurArea, 1);
    ASSERT_EQ(dialog->GetCount(IDC_CHART_COMBO), 1);
    ASSERT_NE(dialog->Page(PageKind::MapBoundaries), nullptr) << "Delta carries its own georeference";

    struct Seen {
        int charts = -1, method = -1;
        bool page = true;
        std::string file = "?";
    } seen;
    testsupport::OnNextModal([&](QWidget* list) {
        QPushButton* remove = DeleteButton(list);
        EXPECT_NE(remove, nullptr);
        if (remove)
            QTest::mouseClick(remove, Qt::LeftButton);
        Deliver();
        seen = {dialog->GetCount(IDC_CHART_COMBO), dialog->CheckedRadioButton(IDC_METHOD_NONE, IDC_METHOD_EMBEDDED),
                dialog->Page(PageKind::MapBoundaries) != nullptr, dialog->GetItemText(IDC_CHART_FILE)};
        QTest::mouseClick(testsupport::ButtonWithText(list, "OK"), Qt::LeftButton);
    });
    QTest::mouseClick(dialog->Item(IDC_EDIT_CHARTS), Qt::LeftButton);
    Deliver();
    EXPECT_EQ(chartsChanged, 1);
    EXPECT_EQ(chartsShownWhenChanged, 1) << "the main window hears first";
    EXPECT_EQ(seen.charts, 0) << "the chart dialog follows before the list closes";
    EXPECT_EQ(seen.method, 0);
    EXPECT_FALSE(seen.page);
    EXPECT_EQ(seen.file, "");
    int count = -1;
    doc->m_pGazetta->GetChartCount(1, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(dialog->GetCount(IDC_CHART_COMBO), 0);
    EXPECT_FALSE(dialog->IsItemEnabled(IDC_EDIT_CHARTS));
}

TEST_F(EditorPages, EditAreaListDeletingEveryAreaLeavesNoCurrentChart)
{
    using namespace listdialog;
    CiddEditAreaList areas(*doc, dialog);
    ASSERT_TRUE(areas.Create(static_cast<platform::ui::Window*>(dialog)));
    Pick(areas, IDC_AREA_LIST, 1);
    EXPECT_EQ(doc->m_nCurArea, 1);
    EXPECT_EQ(dialog->GetCurSel(IDC_AREA_COMBO), 1);
    while (areas.GetCount(IDC_AREA_LIST) > 0) {
        areas.SendCommand(IDC_DELETE);
        Deliver();
    }
    int count = -1;
    doc->m_pGazetta->GetAreaCount(&count);
    EXPECT_EQ(count, 0) << "no undo copy is left behind either";
    EXPECT_EQ(doc->m_nCurArea, -1);
    EXPECT_EQ(doc->m_nCurChart, -1);
    EXPECT_EQ(chartsChanged, 2);
}

// "Beta" (200 x 100 pixels, no method) georeferenced with two points through the page the
// chart dialog makes for the method: point 1 typed, point 2 by a navaid ident; saved by the
// document and read back by the library.
TEST_F(EditorPages, GeoreferencesAChartThroughTheEditor)
{
    const std::vector<std::byte> radioFile = testsupport::RadioFileWithTst();
    ASSERT_TRUE(GetAppGlobals()->m_radioDB.LoadRadioDatabase(std::span(radioFile)));
    GetAppGlobals()->m_bRadioDbLoaded = true;

    ASSERT_TRUE(testsupport::ShowActive(host.Widget())); // focus changes are real
    platform::ui::PostMessage(dialog->Handle(), WM_SELECT_CHART, 0, 1);
    Deliver();
    ASSERT_EQ(doc->m_nCurChart, 1);
    ASSERT_TRUE(doc->m_bImageLoaded);
    dialog->SendCommand(IDC_METHOD_TWO_POINTS);
    auto* page = dynamic_cast<iddGeoDataTwoPoint*>(dialog->Page(PageKind::TwoPoint));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsWindowVisible());

    using namespace geopage;
    testsupport::EnterTwoPoints(*page, 0, 0, 0, 100);
    Deliver();
    EXPECT_EQ(page->GetItemText(IDC_POINT2_LAT), "N29 00 00.00");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !page->IsTimerRunning(kRecalcTimer); }, 5000));
    Deliver();
    if (const auto dir = platform::testing::ScreenshotDir()) {
        EXPECT_TRUE(dialog->SaveImage((*dir / "zorvane-chart-dialog-two-points.png").string()));
    }

    doc->OnSaveProject();
    SavedCatalogue saved(project.ProjectFile());
    ASSERT_TRUE(saved.Loaded());
    int area = -1, chart = -1;
    ASSERT_TRUE(saved->GetChartByName("Beta", &area, &chart));
    EXPECT_EQ(saved.Method(area, chart), GazettaV2::GeoReferenceMethod::TwoPoint);
    double x = 0, y = 50; // halfway down the meridian between the two points
    ASSERT_TRUE(saved->PixelToLatLon(area, chart, &x, &y));
    EXPECT_NEAR(y, 29.5, 0.01);
    EXPECT_NEAR(x, -98.0, 1e-6);
    // The four map-boundary corners hold the positions their pixels convert to.
    EXPECT_EQ(saved.PointsOfType(area, chart, GazettaV2::GeoPointType::MapBoundary), 4);
    for (const ChartGeoPoint& point : ReadChartGeoPoints(*saved, area, chart)) {
        if (point.type != GazettaV2::GeoPointType::MapBoundary)
            continue;
        double cx = point.x, cy = point.y;
        ASSERT_TRUE(saved->PixelToLatLon(area, chart, &cx, &cy));
        EXPECT_NEAR(point.latitude, cy, 1e-6) << point.index;
        EXPECT_NEAR(point.longitude, cx, 1e-6) << point.index;
    }
}

// The circle and scale-line pages that the method buttons make, in the panel placed in the
// dialog bar as the editor places it: each page lies wholly inside the dialog bar.
TEST_F(EditorPages, MethodButtonsShowTheDistancePagesInTheDialogBar)
{
    const QRect place = dialog->MapWindowsPixelRect(QRect(0, 5, 400, 1000));
    dialog->MoveWindow(place.x(), place.y(), place.width(), place.height());
    ASSERT_TRUE(testsupport::ShowActive(host.Widget()));
    platform::ui::PostMessage(dialog->Handle(), WM_SELECT_CHART, 0, 1);
    Deliver();
    ASSERT_EQ(doc->m_nCurChart, 1);
    struct Case {
        int button;
        PageKind kind;
        const char* picture;
    };
    for (const Case& c : {Case{IDC_METHOD_CIRCLE, PageKind::Circle, "zorvane-chart-dialog-circle.png"},
                          Case{IDC_METHOD_SCALE_LINE, PageKind::ScaleLine, "zorvane-chart-dialog-scale-line.png"}}) {
        SCOPED_TRACE(c.picture);
        QTest::mouseClick(dialog->Item(c.button), Qt::LeftButton);
        Deliver();
        CGeoreferencePage* page = dialog->Page(c.kind);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->IsWindowVisible());
        const QWidget* pageWidget = page->Widget();
        const QRect inBar(pageWidget->mapTo(host.Widget(), QPoint(0, 0)), pageWidget->size());
        EXPECT_TRUE(host.Widget()->rect().contains(inBar)) << inBar.right() << "," << inBar.bottom();
        if (const auto dir = platform::testing::ScreenshotDir()) {
            EXPECT_TRUE(host.SaveImage((*dir / c.picture).string()));
        }
    }
}

} // namespace
