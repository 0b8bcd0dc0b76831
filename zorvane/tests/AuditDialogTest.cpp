/*
 * Tests the chart audit dialog and the ident refresh dialog over a real catalogue. FakeHost stands
 * in for the editor: it hands out the catalogue, the current and undo charts and the radio
 * database, and it records selections, recalculations, page refreshes and image opens. Both
 * dialogs run in steps driven by posted messages. The tests therefore process events, or wait
 * until a run ends, before they read counts, rows and texts. The picture tests save images only
 * when a screenshot directory is set.
 */
#include <span>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "AuditDialog.h"
#include "CatalogueFixture.h"
#include "PrivateMessages.h"
#include "RadioFileBuilder.h"
#include "RefreshDialog.h"
#include "Resource.h"
#include "ZorvaneTestSupport.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestPaths.h"
#include "platform/ui/Command.h"
#include "platform/ui/testing/ListClicks.h"
#include "zorvane/geo/IdentCode.h"
#include "zorvane/geo/RadioDatabase.h"

namespace zorvane {
namespace {

using namespace platform::ui;
namespace Method = GazettaV2::GeoReferenceMethod;
namespace PointType = GazettaV2::GeoPointType;

// The editor as the dialogs see it, over a real catalogue: it records what the dialogs ask.
class FakeHost : public IAuditHost {
public:
    GazettaV2::IGazettaV2* Catalogue() override { return catalogue; }
    audit::ChartRef CurrentChart() override { return current; }
    audit::ChartRef UndoCopy() override { return undo; }
    // Every selection is recorded. When answerTo is set, the host also answers as the chart dialog
    // does: it makes the chart current and posts WM_CHART_SELECTED with the area as wParam and the
    // chart as lParam.
    void SelectChart(audit::ChartRef chart) override
    {
        selected.push_back(chart);
        if (answerTo.IsAlive()) { // as the chart dialog answers a selection
            current = chart;
            PostMessage(answerTo, WM_CHART_SELECTED, static_cast<WParam>(chart.area), chart.chart);
        }
    }
    // Always accepting pending page edits lets each dialog proceed without a prompt.
    bool TakePageEdits() override { return true; }
    void RecalcBoundaryPoints(audit::ChartRef chart) override { recalculated.push_back(chart); }
    void RefreshPages() override { ++pageRefreshes; }
    // Counts opens and returns embedded, which is empty unless a test sets it.
    std::optional<bool> OpenImageGeoref(const std::string&) override { ++imagesOpened; return embedded; }
    CWynRadioDB* RadioDatabase() override { return radioDB; }

    GazettaV2::IGazettaV2* catalogue = nullptr;
    audit::ChartRef current{0, 0};
    // {-1, -1} means there is no undo copy until MakeUndoCopy makes one.
    audit::ChartRef undo{-1, -1};
    std::vector<audit::ChartRef> selected;
    std::vector<audit::ChartRef> recalculated;
    int pageRefreshes = 0;
    int imagesOpened = 0;
    std::optional<bool> embedded;
    CWynRadioDB* radioDB = nullptr;
    WindowHandle answerTo; // the window told of each selection, when set
};

class AuditDialogTest : public audit::testing::CatalogueTest {
protected:
    void SetUp() override
    {
        testsupport::QtApp();
        CatalogueTest::SetUp();
        // The data directory is an empty temporary folder, so a chart file name such as
        // missing.pdf names no existing file.
        m_catalogue->SetDataDirectory(m_folder.Path().c_str());
        m_host.catalogue = m_catalogue.get();
    }

    // The undo copy of the current chart, made as the document makes it: an extra last area.
    void MakeUndoCopy()
    {
        int area = -1, chart = -1;
        // CopyChart reports the copy's area and chart, and these become the host's undo chart.
        ASSERT_TRUE(m_catalogue->CopyChart(m_host.current.area, m_host.current.chart, &area, &chart));
        m_host.undo = {area, chart};
    }

    // Charts of method 3 whose files are missing: one finding each.
    void AddMissingFileCharts(int count)
    {
        // All the charts go into one new area, named "Chart 1" to "Chart count" in order.
        const int area = m_catalogue->AddArea();
        m_catalogue->SetAreaName(area, "Area");
        for (int i = 0; i < count; ++i) {
            const audit::ChartRef chart = AddChart(Method::ReferenceLine, area);
            m_catalogue->SetChartName(area, chart.chart, ("Chart " + std::to_string(i + 1)).c_str());
            m_catalogue->SetChartFileName(area, chart.chart, "missing.pdf");
        }
    }

    // Everything posted so far, by the test and by the dialog, has been delivered.
    static void Settle() { ASSERT_TRUE(testsupport::DeliverPostedEvents()); }

    platform::testing::TempFolder m_folder;
    FakeHost m_host;
};

// Waits for the run to end.
void WaitForEnd(iddRefreshIdents& dialog)
{
    // The wait gives up after 5000 and the assertion fails. The refresh dialog has ended once it
    // no longer reports running.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !dialog.IsRunning(); }, 5000));
}

void WaitForEnd(iddAuditCharts& dialog)
{
    // The audit's end is recognised by its status text, with the same limit of 5000.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return dialog.GetItemText(IDC_AUDIT_STATUS) == "Audit complete"; }, 5000));
}

TEST_F(AuditDialogTest, UndoCopyIsCountedButNeverAuditedAndTheSavedChartComesBack)
{
    // One real chart plus its undo copy: Total counts both, but only the real one is audited.
    AddChart(Method::None);
    MakeUndoCopy();
    m_host.current = {0, 0};
    iddAuditCharts dialog(m_host);
    ASSERT_TRUE(dialog.Create(static_cast<Window*>(nullptr)));
    EXPECT_EQ(dialog.GetItemText(IDC_AUDIT_STATUS), "Audit not started");
    // The start is posted at creation and runs only once events are processed.
    QCoreApplication::processEvents(); // the posted start
    WaitForEnd(dialog);
    EXPECT_EQ(dialog.Audited(), 1);
    EXPECT_EQ(dialog.Total(), 2);
    EXPECT_TRUE(dialog.Entries().empty());
    EXPECT_EQ(dialog.GetItemText(IDC_AUDIT_STATUS), "Audit complete");
    // The end selects the saved chart through the chart dialog.
    EXPECT_EQ(m_host.selected, (std::vector<audit::ChartRef>{{0, 0}}));
}

TEST_F(AuditDialogTest, FindingsScrollFourRowsAtATimeAndTheLastCanBeReached)
{
    // Ten findings in four rows give first rows 0 to 6.
    AddMissingFileCharts(10);
    iddAuditCharts dialog(m_host);
    ASSERT_TRUE(dialog.Create(static_cast<Window*>(nullptr)));
    WaitForEnd(dialog);
    ASSERT_EQ(dialog.Entries().size(), 10u);
    auto* bar = dialog.ItemAs<QScrollBar>(IDC_AUDIT_SCROLL);
    ASSERT_NE(bar, nullptr);
    const auto shownCharts = [&] {
        std::vector<std::string> charts;
        for (int id : IDC_AUDIT_CHART)
            charts.push_back(dialog.GetItemText(id));
        return charts;
    };
    EXPECT_EQ(shownCharts(), (std::vector<std::string>{"Chart 1", "Chart 2", "Chart 3", "Chart 4"}));
    EXPECT_EQ(dialog.GetItemText(IDC_AUDIT_MESSAGE[0]),
              "The chart file could not be found.\r\nOpen the chart record and locate the PDF or TIFF file.");

    struct Step { QAbstractSlider::SliderAction action; int firstRow; };
    // One line is 1 row and one page is 4 rows, clamped to 0..6: from 1, a page gives 5, the next
    // page stops at 6, a line down at 6 stays 6, a line up gives 5, and a page up from the maximum
    // gives 2.
    const Step steps[] = {
        {QAbstractSlider::SliderSingleStepAdd, 1}, {QAbstractSlider::SliderPageStepAdd, 5},
        {QAbstractSlider::SliderPageStepAdd, 6},   {QAbstractSlider::SliderSingleStepAdd, 6},
        {QAbstractSlider::SliderSingleStepSub, 5}, {QAbstractSlider::SliderToMinimum, 0},
        {QAbstractSlider::SliderSingleStepSub, 0}, {QAbstractSlider::SliderToMaximum, 6},
        {QAbstractSlider::SliderPageStepSub, 2},
    };
    for (const Step& step : steps) {
        bar->triggerAction(step.action);
        EXPECT_EQ(dialog.FirstRow(), step.firstRow) << step.action;
        EXPECT_EQ(bar->value(), step.firstRow);
    }
    // Dragging the thumb to the end must also land on row 6, so Charts 7 to 10 are shown.
    bar->setSliderPosition(bar->maximum()); // the thumb dragged to the end
    EXPECT_EQ(dialog.FirstRow(), 6);
    EXPECT_EQ(shownCharts(), (std::vector<std::string>{"Chart 7", "Chart 8", "Chart 9", "Chart 10"}));

    // Edit on the last row selects its chart through the chart dialog.
    dialog.SendCommand(IDC_AUDIT_EDIT[3]);
    // With first row 6, the fourth row shows chart index 9 of area 0.
    EXPECT_EQ(m_host.selected.back(), (audit::ChartRef{0, 9}));
    // The chart dialog answers: the row of the selected chart is shown pressed.
    m_host.current = {0, 9};
    // The answer carries area 0 as wParam and chart 9 as lParam. The row showing that chart is
    // drawn pressed, and the others are not.
    PostMessage(dialog.Handle(), WM_CHART_SELECTED, 0, 9);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.GetButtonState(IDC_AUDIT_EDIT[3]));
    EXPECT_FALSE(dialog.GetButtonState(IDC_AUDIT_EDIT[0]));
    // A chart above the rows scrolls them up to it.
    m_host.current = {0, 2};
    // Chart 2 lies above first row 6, so the rows scroll until it is the first row.
    PostMessage(dialog.Handle(), WM_CHART_SELECTED, 0, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.FirstRow(), 2);
    EXPECT_TRUE(dialog.GetButtonState(IDC_AUDIT_EDIT[0]));
}

TEST_F(AuditDialogTest, TheEditButtonClickedShowsPressedOnceItsChartIsSelected)
{
    AddMissingFileCharts(6);
    iddAuditCharts dialog(m_host);
    ASSERT_TRUE(dialog.Create(static_cast<Window*>(nullptr)));
    WaitForEnd(dialog);
    // From here on, each selection is answered as the chart dialog would answer it, so the clicks
    // below come back as WM_CHART_SELECTED.
    m_host.answerTo = dialog.Handle();
    // Mouse clicks and grabs need the dialog shown and active.
    ASSERT_TRUE(testsupport::ShowActive(dialog.Widget()));
    auto editButton = [&](int row) { return dialog.ItemAs<QPushButton>(IDC_AUDIT_EDIT[row]); };
    // A raised button's picture, kept to compare against the pressed state and the release.
    const QImage raised = editButton(2)->grab().toImage();
    // Clicking row 2 and then row 1 checks that row 2 is drawn raised again once another chart is
    // selected.
    for (int clicked : {2, 1}) {
        QTest::mouseClick(editButton(clicked), Qt::LeftButton);
        ASSERT_TRUE(testsupport::DeliverPostedEvents()); // the chart dialog's answer
        EXPECT_EQ(m_host.current, (audit::ChartRef{0, clicked}));
        for (int row = 0; row < iddAuditCharts::kRows; ++row)
            EXPECT_EQ(dialog.GetButtonState(IDC_AUDIT_EDIT[row]), row == clicked) << clicked << " " << row;
        EXPECT_NE(editButton(clicked)->grab().toImage(), raised) << "drawn pressed";
    }
    EXPECT_EQ(editButton(2)->grab().toImage(), raised);
    if (const auto dir = platform::testing::ScreenshotDir()) {
        EXPECT_TRUE(dialog.SaveImage((*dir / "zorvane-audit-edit-pressed.png").string()));
    }
}

TEST_F(AuditDialogTest, FiveFindingsScrollOneLine)
{
    AddMissingFileCharts(5);
    iddAuditCharts dialog(m_host);
    ASSERT_TRUE(dialog.Create(static_cast<Window*>(nullptr)));
    WaitForEnd(dialog);
    auto* bar = dialog.ItemAs<QScrollBar>(IDC_AUDIT_SCROLL);
    // Five findings in four rows leave exactly one line of scrolling.
    EXPECT_EQ(bar->maximum(), 1);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(dialog.GetItemText(IDC_AUDIT_CHART[0]), "Chart 2");
    EXPECT_EQ(dialog.GetItemText(IDC_AUDIT_CHART[3]), "Chart 5");
}

TEST_F(AuditDialogTest, OneRunAtATimeAndAChangedCatalogueStopsIt)
{
    AddMissingFileCharts(6);
    iddAuditCharts dialog(m_host);
    ASSERT_TRUE(dialog.Create(static_cast<Window*>(nullptr)));
    // After the first delivery the run has started, but its first step is still queued, so it
    // reports running and Start is disabled.
    QCoreApplication::processEvents(); // the posted start; the first step is queued
    EXPECT_TRUE(dialog.IsRunning());
    EXPECT_FALSE(dialog.IsItemEnabled(IDC_AUDIT_START));
    // A second start by command and a second start by message are both ignored: the run audits the
    // six charts once, not twice.
    dialog.SendCommand(IDC_AUDIT_START); // a second start while it runs
    PostMessage(dialog.Handle(), WM_AUDIT_START);
    WaitForEnd(dialog);
    EXPECT_EQ(dialog.Audited(), 6);
    EXPECT_EQ(dialog.Entries().size(), 6u);
    EXPECT_TRUE(dialog.IsItemEnabled(IDC_AUDIT_START));

    // A new run, then the catalogue changes: the run stops, the rows empty.
    dialog.SendCommand(IDC_AUDIT_START);
    EXPECT_TRUE(dialog.IsRunning());
    // A changed catalogue stops the running audit. Settle delivers the message and any steps still
    // queued.
    PostMessage(dialog.Handle(), WM_CHARTS_CHANGED);
    Settle();
    EXPECT_FALSE(dialog.IsRunning());
    // The run stopped before all six charts were audited, and its findings were dropped.
    EXPECT_LT(dialog.Audited(), 6);
    EXPECT_TRUE(dialog.Entries().empty());
    EXPECT_EQ(dialog.GetItemText(IDC_AUDIT_STATUS), "Gazetta file has changed, re-run the audit.");
    for (int id : IDC_AUDIT_EDIT)
        EXPECT_FALSE(dialog.IsItemEnabled(id));
    EXPECT_TRUE(dialog.IsItemEnabled(IDC_AUDIT_START));
}

TEST_F(AuditDialogTest, ClosingDuringARunThatOpenedAnImageReselectsTheSavedChart)
{
    // This chart is added first, so it is area 0, chart 0, and it is audited first. The host
    // answers that the image has no embedded data.
    const audit::ChartRef embedded = AddChart(Method::EmbededGeoReferenceData);
    m_catalogue->SetChartFileName(embedded.area, embedded.chart, "plain.tif");
    AddMissingFileCharts(3);
    // {1, 2} is the third missing-file chart, in the area that AddMissingFileCharts adds.
    m_host.current = {1, 2};
    m_host.embedded = false;
    iddAuditCharts dialog(m_host);
    ASSERT_TRUE(dialog.Create(static_cast<Window*>(nullptr)));
    QCoreApplication::processEvents(); // start
    // The second delivery runs the first chart's step, which opens its image through the host.
    QCoreApplication::processEvents(); // the first chart: its image is opened
    ASSERT_EQ(m_host.imagesOpened, 1);
    ASSERT_TRUE(dialog.IsRunning());
    // Closing mid-run leaves exactly one selection: the chart that was current when the dialog
    // opened.
    dialog.Widget()->close(); // the close box
    EXPECT_EQ(m_host.selected, (std::vector<audit::ChartRef>{{1, 2}}));
}

// A radio database with the navaid "VOR" at (45, 7.03125).
class RefreshDialogTest : public AuditDialogTest {
protected:
    void SetUp() override
    {
        AuditDialogTest::SetUp();
        zorvane::testing::RadioFileBuilder builder;
        // One navaid, with the four-character ident "VOR " as a code. The file is built
        // little-endian and loaded from memory.
        builder.Add({IdentTextToCode("VOR "), 45, 7.03125, 'V'});
        const std::vector<std::byte> file = builder.Build(zorvane::testing::ByteOrder::Little);
        ASSERT_TRUE(m_radioDB.LoadRadioDatabase(std::span(file)));
        m_host.radioDB = &m_radioDB;
    }

    // A chart with one navaid point "VOR" at the given position.
    audit::ChartRef AddNavaidChart(int area, const char* name, double lat, double lon)
    {
        const audit::ChartRef chart = AddChart(Method::TwoPoint, area);
        m_catalogue->SetChartName(chart.area, chart.chart, name);
        // A navaid point at pixel (5, 5) with the given latitude and longitude. Its ident 0 is
        // "VOR", which the refresh looks up in the radio database.
        const int point = m_catalogue->AddGeoPoint(chart.area, chart.chart, PointType::NavAidLocation, 5, 5, lat, lon);
        m_catalogue->SetGeoPointIdent(chart.area, chart.chart, point, 0, "VOR");
        return chart;
    }

    CWynRadioDB m_radioDB;
};

TEST_F(RefreshDialogTest, RefreshesEveryChartOnceWithItsOwnCornersAndRefreshesThePages)
{
    const int area = m_catalogue->AddArea();
    m_catalogue->SetAreaName(area, "Alps");
    // This point's position equals the database entry's, so the chart is checked but not changed.
    AddNavaidChart(area, "Current", 45, 7.03125);  // already right: checked, not listed
    AddNavaidChart(area, "Moved", 45.5, 7);        // changed
    m_catalogue->AddArea();                        // an area without charts
    m_host.current = {0, 0};
    // The undo copy sits in an extra last area. Total below is still 2, so the copy is not counted
    // here.
    MakeUndoCopy();

    iddRefreshIdents dialog(m_host);
    ASSERT_TRUE(dialog.Create(static_cast<Window*>(nullptr)));
    EXPECT_EQ(dialog.GetItemText(kIdOk), "Refresh");
    EXPECT_EQ(dialog.Total(), 2);
    // Clicked twice and Enter: one chain.
    dialog.SendCommand(kIdOk);
    EXPECT_FALSE(dialog.IsItemEnabled(kIdOk));
    dialog.SendCommand(kIdOk);
    WaitForEnd(dialog);
    EXPECT_EQ(dialog.Checked(), 2);
    EXPECT_EQ(dialog.Changed(), 1);
    EXPECT_EQ(dialog.ChangedCharts(), (std::vector<audit::ChartRef>{{0, 1}}));
    // Boundary points are recalculated only for the changed chart, not for the current one.
    EXPECT_EQ(m_host.recalculated, (std::vector<audit::ChartRef>{{0, 1}})); // not the current chart's
    EXPECT_EQ(dialog.GetItemString(IDC_REFRESH_CHANGED, 0), "Alps : Moved");
    // The moved point now has the database's latitude of 45.
    EXPECT_EQ(m_catalogue->GetGeoPointLatitude(0, 1, 0), 45.0);
    // The pages are refreshed once, after the whole run.
    EXPECT_EQ(m_host.pageRefreshes, 1);
    EXPECT_EQ(dialog.GetItemText(IDC_REFRESH_STATUS),
              "Refresh complete.\n\n2 total charts\n2 charts checked\n1 charts changed\n\n"
              "Click on an item in the list below to review that chart.");
    // When the run is over, the button becomes OK and Cancel is disabled.
    EXPECT_EQ(dialog.GetItemText(kIdOk), "OK");
    EXPECT_FALSE(dialog.IsItemEnabled(kIdCancel));

    // A click on the list selects that chart through the chart dialog; OK goes back to the saved one.
    ASSERT_TRUE(testsupport::ClickEntry(dialog, IDC_REFRESH_CHANGED, "Alps : Moved"));
    // A click on a listed chart selects it. OK then selects the chart that was current before the
    // dialog opened.
    EXPECT_EQ(m_host.selected.back(), (audit::ChartRef{0, 1}));
    dialog.SendCommand(kIdOk);
    EXPECT_EQ(m_host.selected.back(), (audit::ChartRef{0, 0}));
}

TEST_F(RefreshDialogTest, WithoutARadioDatabaseItSaysSo)
{
    AddNavaidChart(m_catalogue->AddArea(), "Moved", 45.5, 7);
    // Without a database, nothing is checked, the run never completes, and the point keeps 45.5.
    m_host.radioDB = nullptr;
    iddRefreshIdents dialog(m_host);
    ASSERT_TRUE(dialog.Create(static_cast<Window*>(nullptr)));
    dialog.SendCommand(kIdOk);
    Settle();
    EXPECT_EQ(dialog.Checked(), 0);
    EXPECT_FALSE(dialog.IsDone());
    EXPECT_NE(dialog.GetItemText(IDC_REFRESH_STATUS).find("No radio database is loaded"), std::string::npos);
    EXPECT_EQ(m_catalogue->GetGeoPointLatitude(0, 0, 0), 45.5);
}

// Pictures of both dialogs with findings, for a person to look at (taken when SCREENSHOT_DIR is set).
TEST_F(RefreshDialogTest, PicturesOfBothDialogsWithFindings)
{
    const auto dir = platform::testing::ScreenshotDir();
    // Unlike the About pictures, this test skips itself without a directory.
    if (!dir)
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    const int area = m_catalogue->AddArea();
    m_catalogue->SetAreaName(area, "Alps");
    // Both navaid charts differ from the database entry, so the refresh must change two charts.
    const audit::ChartRef moved = AddNavaidChart(area, "Geneva VFR", 45.5, 7);
    AddNavaidChart(area, "Sion approach", 44, 7);
    AddMissingFileCharts(2);
    // A circle-perimeter chart, method 3 missing-file charts and navaid charts give the audit
    // picture several kinds of finding.
    const audit::ChartRef circle = AddChart(Method::ThreePointCirclePerimeter, area);
    m_catalogue->SetChartName(area, circle.chart, "Zermatt heliport");
    m_host.current = moved;

    iddAuditCharts audit(m_host);
    ASSERT_TRUE(audit.Create(static_cast<Window*>(nullptr)));
    WaitForEnd(audit);
    // More than four findings, so the audit picture shows a scroll bar with somewhere to go.
    ASSERT_GT(audit.Entries().size(), 4u);
    EXPECT_TRUE(audit.SaveImage((*dir / "zorvane-audit.png").string()));

    iddRefreshIdents refresh(m_host);
    ASSERT_TRUE(refresh.Create(static_cast<Window*>(nullptr)));
    refresh.SendCommand(kIdOk);
    WaitForEnd(refresh);
    EXPECT_EQ(refresh.Changed(), 2);
    EXPECT_TRUE(refresh.SaveImage((*dir / "zorvane-refresh-idents.png").string()));
}

} // namespace
} // namespace zorvane
