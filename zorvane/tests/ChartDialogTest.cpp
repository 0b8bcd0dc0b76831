// The chart dialog and the map-boundaries page on the test project: the lists and what they
// skip, the enabling rules after start, New and Open, the method buttons and the pages they make,
// Browse and the stored file names, Undo, and the corners' rows.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include "ChartDialog.h"
#include "EditorTestProject.h"
#include "MainFrame.h"
#include "ZorvaneApp.h"
#include "platform/testing/TestPaths.h"
#include "PrivateMessages.h"
#include "Resource.h"
#include "ZorvaneDoc.h"
#include "pages/BoundariesPage.h"
#include "platform/ui/Dialog.h"
#include "zorvane/geo/ChartGeoPoints.h"
#include "zorvane/geo/LatLonText.h"

namespace {

using namespace zorvane;
using testsupport::EditorTestProject;
using platform::PromptAnswer;
using namespace GazettaV2::GeoReferenceMethod;

// Each test calls Start itself, so a test can change the editor settings first. SetUp writes the
// test project before any document is made, so the catalogue is already there when the document
// reads it.
struct ChartDialogFixture : ::testing::Test {
    void SetUp() override { project.WriteProject(); }
    void TearDown() override
    {
        // The dialog is still null when Start was never called or stopped before the assignment,
        // so teardown then skips it.
        if (dialog)
            dialog->DestroyWindow(); // the dialog deletes itself
        host.DestroyWindow();
        // Posted events are delivered before the document is reset, so whatever the dialog's
        // destruction posted is handled while the document still exists.
        QCoreApplication::processEvents();
        doc.reset();
    }
    // The document, then the dialog inside a host window, as the view makes it.
    void Start()
    {
        doc = std::make_unique<CZorvaneDoc>();
        // An ASSERT in this helper returns only from Start, not from the test. If creation fails,
        // dialog stays null and the checks that follow fail on it.
        ASSERT_TRUE(host.Create(static_cast<platform::ui::Window*>(nullptr)));
        auto* made = new CiddGazetta;
        ASSERT_TRUE(made->Create(&host));
        // The handle is kept for posting WM_SELECT_CHART to the dialog, and for comparing with the
        // handle the application globals hold.
        handle = made->Handle();
        dialog = made;
    }
    // Delivers what was posted (the document's messages to the dialog).
    static void Deliver() { QCoreApplication::processEvents(); }

    // Reads every entry of a list control in order, so a whole list can be compared with one
    // vector; with no entries the vector is empty.
    std::vector<std::string> Entries(int id) const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < dialog->GetCount(id); ++i)
            entries.push_back(dialog->GetItemString(id, i));
        return entries;
    }
    // Reads the method from the catalogue rather than from the radio buttons, so a test can see
    // which chart a button actually changed.
    int Method(int area, int chart) const
    {
        int method = -1;
        doc->m_pGazetta->GetGeoReferenceMethod(area, chart, &method);
        return method;
    }
    // Page returns the general page type, and this cast assumes the map-boundaries page is this
    // type; a null page stays null, which tests compare against.
    iddGeoDataChartBoundaries* Boundaries() const
    {
        return static_cast<iddGeoDataChartBoundaries*>(dialog->Page(PageKind::MapBoundaries));
    }
    // Clicks the centre of the tab's rectangle, so the tab bar handles it as a user's click would.
    void ClickTab(int index) const
    {
        auto* tabs = dialog->ItemAs<QTabBar>(IDC_PAGE_TABS);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    EditorTestProject project{"chart-dialog"};
    std::unique_ptr<CZorvaneDoc> doc;
    platform::ui::Dialog host{{900, "Host", 240, 360, false, {}}};
    CiddGazetta* dialog = nullptr;
    platform::ui::WindowHandle handle;
};

// The area combo lists two areas while m_nUndoArea is 2: the third area holds the undo copy and is
// kept out of the list.
TEST_F(ChartDialogFixture, StartShowsTheFirstChartAndSkipsTheUndoArea)
{
    Start();
    EXPECT_EQ(Entries(IDC_AREA_COMBO), (std::vector<std::string>{"North", "South"}));
    EXPECT_EQ(Entries(IDC_CHART_COMBO), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(doc->m_nCurArea, 0);
    EXPECT_EQ(doc->m_nCurChart, 0);
    EXPECT_EQ(doc->m_nUndoArea, 2);
    EXPECT_EQ(dialog->GetItemText(IDC_CHART_FILE), "charts\\alpha.pat");
    EXPECT_EQ(dialog->CheckedRadioButton(IDC_METHOD_NONE, IDC_METHOD_EMBEDDED), IDC_METHOD_TWO_POINTS);
    EXPECT_EQ(Entries(IDC_PAGE_TABS), (std::vector<std::string>{"Georeference Data", "Map Boundaries"}));
    for (int id : {IDC_ADD_AREA, IDC_EDIT_AREAS, IDC_CHART_FILE, IDC_BROWSE_CHART_FILE, IDC_EDIT_CHARTS})
        EXPECT_TRUE(dialog->IsItemEnabled(id)) << id;
    EXPECT_FALSE(dialog->IsItemEnabled(IDC_UNDO_CHART)) << "the file and method are as saved";
    // Creating the dialog registers its window handle in the application globals.
    EXPECT_EQ(GetAppGlobals()->m_hChartDialog, handle);
}

// Every case starts from a freshly written project and a fresh Start, and ends with its own
// teardown. For example, "Open answered No" on Missing.xml opens nothing, and leaves Add Area
// disabled and no areas listed.
TEST_F(ChartDialogFixture, EnablingRulesAfterStartNewAndOpen)
{
    enum class Step { Nothing, NewProject, OpenProject };
    struct Case {
        const char* name;
        bool projectAtStart;
        Step step;
        const char* file; // chosen in the file dialog, below the scratch folder
        PromptAnswer answer; // to the create/overwrite question
        bool addArea, editAreas, fileControls;
        int areas;
    } cases[] = {
        {"no project at start", false, Step::Nothing, "", PromptAnswer::No, false, false, false, 0},
        {"New Project", true, Step::NewProject, "New.xml", PromptAnswer::No, true, false, false, 0},
        {"New Project after a start without a project", false, Step::NewProject, "New.xml", PromptAnswer::No, true,
         false, false, 0},
        {"Open answered Yes", true, Step::OpenProject, "Made.xml", PromptAnswer::Yes, true, false, false, 0},
        {"Open answered No", true, Step::OpenProject, "Missing.xml", PromptAnswer::No, false, false, false, 0},
        {"Open of a project after a start without one", false, Step::OpenProject, "project/Gazetta.xml",
         PromptAnswer::No, true, true, true, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        project.WriteProject();
        if (!c.projectAtStart)
            *GetEditorSettings() = CEditorSettings();
        Start();
        // The queued file name and answer are used by the document's file dialog and by its
        // create/overwrite question.
        project.prompts.chosenFiles = {(project.Path() / c.file).string()};
        project.prompts.answers = {c.answer};
        if (c.step == Step::NewProject)
            doc->OnNewProject();
        else if (c.step == Step::OpenProject)
            doc->OnOpenProject();
        // New and Open reach the dialog through posted messages, so the checks wait until those
        // are delivered.
        Deliver();
        EXPECT_EQ(dialog->IsItemEnabled(IDC_ADD_AREA), c.addArea);
        EXPECT_EQ(dialog->IsItemEnabled(IDC_EDIT_AREAS), c.editAreas);
        for (int id : {IDC_CHART_FILE, IDC_CHART_FILE_LABEL, IDC_BROWSE_CHART_FILE, IDC_EDIT_CHARTS})
            EXPECT_EQ(dialog->IsItemEnabled(id), c.fileControls) << id;
        EXPECT_EQ(dialog->GetCount(IDC_AREA_COMBO), c.areas);
        // With no areas there are no chart entries and no checked method button
        // (CheckedRadioButton gives 0), and no two-point page is made.
        if (c.areas == 0) {
            EXPECT_EQ(dialog->GetCount(IDC_CHART_COMBO), 0);
            EXPECT_EQ(dialog->CheckedRadioButton(IDC_METHOD_NONE, IDC_METHOD_EMBEDDED), 0);
            EXPECT_EQ(dialog->Page(PageKind::TwoPoint), nullptr);
        }
        TearDown();
        // Nulling dialog keeps the next Start, and the fixture's own TearDown after the loop, from
        // destroying the same window twice.
        dialog = nullptr;
        project.prompts.fileDialogs.clear();
        project.prompts.messages.clear();
        GetImageTypeRegistry()->CreateImageTypes(); // the document took the registry with it
    }
}

TEST_F(ChartDialogFixture, AreaWithoutChartsDisablesItsChartButtons)
{
    Start();
    // Follows the order Add Area uses: the undo copy is dropped before the new area is added.
    doc->DropUndoCopy(); // as Add Area does first
    const int area = doc->m_pGazetta->AddArea();
    doc->m_pGazetta->SetAreaName(area, "Empty");
    // wParam is the area and lParam the chart, here chart 0 of an area that holds none.
    platform::ui::PostMessage(handle, WM_SELECT_CHART, area, 0);
    Deliver();
    EXPECT_EQ(dialog->GetCount(IDC_CHART_COMBO), 0);
    EXPECT_FALSE(dialog->IsItemEnabled(IDC_EDIT_CHARTS));
    EXPECT_EQ(doc->m_nCurArea, area);
}

TEST_F(ChartDialogFixture, EmbeddedChartOpensOnMapBoundariesWithOnlyItsButton)
{
    Start();
    // Selects area 1, chart 0, the chart whose method is embedded.
    platform::ui::PostMessage(handle, WM_SELECT_CHART, 1, 0);
    Deliver();
    EXPECT_EQ(Method(1, 0), EmbededGeoReferenceData);
    EXPECT_EQ(dialog->GetCurSel(IDC_PAGE_TABS), 1);
    ASSERT_NE(Boundaries(), nullptr);
    // The page opens in the second tab and sits at the top left of the dialog's page rectangle.
    EXPECT_EQ(Boundaries()->Widget()->geometry().topLeft(), dialog->PageRect().topLeft());
    EXPECT_EQ(dialog->CheckedRadioButton(IDC_METHOD_NONE, IDC_METHOD_EMBEDDED), IDC_METHOD_EMBEDDED);
    for (int id : {IDC_METHOD_NONE, IDC_METHOD_TWO_POINTS, IDC_METHOD_SCALE_LINE, IDC_METHOD_CIRCLE})
        EXPECT_FALSE(dialog->IsItemEnabled(id)) << id;
    EXPECT_TRUE(dialog->IsItemEnabled(IDC_METHOD_EMBEDDED));
}

TEST_F(ChartDialogFixture, MapBoundariesTabSelectsTheNorthWestCorner)
{
    Start();
    // Starting from a two-point point shows that the tab switch itself moves the selection to the
    // north-west boundary point.
    doc->m_nSelectedPoint = 0; // a two-point point
    ClickTab(1);
    ASSERT_NE(Boundaries(), nullptr);
    EXPECT_EQ(doc->m_nSelectedPoint, doc->m_nBoundaryPoint[kNorthWest]);
    EXPECT_EQ(Boundaries()->CheckedRadioButton(IDC_CORNER_NW, IDC_CORNER_SW), IDC_CORNER_NW);
    // Rows NW, NE, SE, SW from the catalogue (Alpha is 400 x 300).
    EXPECT_EQ(Boundaries()->GetItemText(IDC_SE_X), "399");
    // The south-east corner is the last pixel: width 400 minus 1 gives 399, height 300 minus 1
    // gives 299.
    EXPECT_EQ(Boundaries()->GetItemText(IDC_SE_Y), "299");
    const int nw = doc->m_nBoundaryPoint[kNorthWest];
    EXPECT_EQ(Boundaries()->GetItemText(IDC_NW_LAT), FormatLatitude(doc->m_pGazetta->GetGeoPointLatitude(0, 0, nw)));
    EXPECT_EQ(Boundaries()->GetItemText(IDC_NW_LON), FormatLongitude(doc->m_pGazetta->GetGeoPointLongitude(0, 0, nw)));

    // A refresh fills the fields without taking them for edits.
    QTest::mouseClick(Boundaries()->ItemAs<QRadioButton>(IDC_CORNER_NE), Qt::LeftButton);
    ASSERT_EQ(doc->m_nSelectedPoint, doc->m_nBoundaryPoint[kNorthEast]);
    // The south-west X changes in the catalogue behind the dialog's back, so only the refresh can
    // bring it into the field.
    doc->m_pGazetta->SetGeoPointX(0, 0, doc->m_nBoundaryPoint[kSouthWest], 7);
    dialog->RefreshPages();
    // The refresh writes 7 into the SW X field, yet the selection stays on NE and the stored value
    // stays 7, so the filled field was not taken as an edit.
    EXPECT_EQ(doc->m_nSelectedPoint, doc->m_nBoundaryPoint[kNorthEast]);
    EXPECT_EQ(Boundaries()->GetItemText(IDC_SW_X), "7");
    EXPECT_EQ(doc->m_pGazetta->GetGeoPointX(0, 0, doc->m_nBoundaryPoint[kSouthWest]), 7);
}

TEST_F(ChartDialogFixture, CornerRowsMoveTheirPoints)
{
    Start();
    ClickTab(1);
    ASSERT_NE(Boundaries(), nullptr);
    const int nw = doc->m_nBoundaryPoint[kNorthWest];
    // "^" on the NW corner at y 0: no lower bound.
    Boundaries()->SendCommand(IDC_ARROW_UP);
    // The up arrow moves the NW corner from y 0 to -1, so y is not held at the image's top edge.
    EXPECT_EQ(doc->m_pGazetta->GetGeoPointY(0, 0, nw), -1);
    EXPECT_EQ(Boundaries()->GetItemText(IDC_NW_Y), "-1");
    // PixelToLatLon reads pixel x and y from these variables and writes longitude and latitude
    // back into them; here the pixel is (0, -1).
    double lon = 0, lat = -1;
    ASSERT_TRUE(doc->m_pGazetta->PixelToLatLon(0, 0, &lon, &lat));
    EXPECT_EQ(Boundaries()->GetItemText(IDC_NW_LAT), FormatLatitude(lat)) << "recomputed from the two points";

    // Typing in the SE row's X field selects that corner and moves it.
    auto* seX = Boundaries()->ItemAs<QLineEdit>(IDC_SE_X);
    // Selecting all first makes the typed "200" replace the field's text rather than add to it.
    seX->selectAll();
    QTest::keyClicks(seX, "200");
    const int se = doc->m_nBoundaryPoint[kSouthEast];
    EXPECT_EQ(doc->m_nSelectedPoint, se);
    EXPECT_EQ(Boundaries()->CheckedRadioButton(IDC_CORNER_NW, IDC_CORNER_SW), IDC_CORNER_SE);
    EXPECT_EQ(doc->m_pGazetta->GetGeoPointX(0, 0, se), 200);
    EXPECT_EQ(Boundaries()->GetItemText(IDC_SE_LON), FormatLongitude(doc->m_pGazetta->GetGeoPointLongitude(0, 0, se)));
    // The pixel is (200, 299), the moved X with Alpha's bottom row, and the call turns it into a
    // position for comparison.
    double seLon = 200, seLat = 299;
    ASSERT_TRUE(doc->m_pGazetta->PixelToLatLon(0, 0, &seLon, &seLat));
    EXPECT_DOUBLE_EQ(doc->m_pGazetta->GetGeoPointLongitude(0, 0, se), seLon);
}

TEST_F(ChartDialogFixture, MethodButtonsSetTheCurrentChartAndReconcileThePages)
{
    Start();
    ClickTab(1);
    ASSERT_NE(Boundaries(), nullptr);
    // The chart list shows another entry than the current chart: the method still goes to the
    // current chart.
    dialog->SetCurSel(IDC_CHART_COMBO, 1);
    dialog->SendCommand(IDC_METHOD_NONE);
    EXPECT_EQ(Method(0, 0), None);
    EXPECT_EQ(Method(0, 1), None);
    EXPECT_EQ(Boundaries(), nullptr) << "None removes every page, the map-boundaries page too";
    EXPECT_EQ(dialog->CheckedRadioButton(IDC_METHOD_NONE, IDC_METHOD_EMBEDDED), IDC_METHOD_NONE);
    dialog->SendCommand(IDC_METHOD_CIRCLE);
    EXPECT_EQ(Method(0, 0), ThreePointCirclePerimeter);
    EXPECT_EQ(dialog->m_nMethod, ThreePointCirclePerimeter);

    // Undo brings back the chart as it was selected.
    dialog->SendCommand(IDC_UNDO_CHART);
    EXPECT_EQ(Method(0, 0), TwoPoint);
    EXPECT_EQ(dialog->CheckedRadioButton(IDC_METHOD_NONE, IDC_METHOD_EMBEDDED), IDC_METHOD_TWO_POINTS);
}

TEST_F(ChartDialogFixture, UndoButtonFollowsTheFileField)
{
    Start();
    EXPECT_FALSE(dialog->IsItemEnabled(IDC_UNDO_CHART));
    QTest::keyClicks(dialog->Item(IDC_CHART_FILE), "x");
    // A single keystroke in the file field is enough to enable Undo.
    EXPECT_TRUE(dialog->IsItemEnabled(IDC_UNDO_CHART));
}

TEST_F(ChartDialogFixture, BrowseStoresNamesRelativeToTheProjectFolder)
{
    testsupport::WriteText(project.Path() / "project" / "charts" / "more" / "gamma.pat", "60 50");
    // The "projects" folder sits beside "project" and its name starts with "project", so the
    // stored name must go up a level ("..\\") rather than treat it as a subfolder.
    testsupport::WriteText(project.Path() / "projects" / "delta.pat", "70 40");
    testsupport::WriteText(project.Path() / "project" / "notes.txt", "not an image");
    Start();
    ASSERT_TRUE(testsupport::ShowActive(host.Widget()));
    // The chart's map-boundary points as the catalogue holds them, whatever the document knows.
    auto corners = [&] {
        std::vector<std::pair<int, int>> found;
        for (const ChartGeoPoint& point : ReadChartGeoPoints(*doc->m_pGazetta, 0, 0))
            if (point.type == GazettaV2::GeoPointType::MapBoundary)
                found.emplace_back(point.x, point.y);
        return found;
    };
    // The first number written in each chart file is the width the document reports: 60 for gamma,
    // 70 for delta.
    struct Case { std::filesystem::path chosen; const char* stored; bool loads; int width; } cases[] = {
        {project.Path() / "project" / "charts" / "more" / "gamma.pat", ".\\charts\\more\\gamma.pat", true, 60},
        {project.Path() / "projects" / "delta.pat", "..\\projects\\delta.pat", true, 70},
        {project.Path() / "project" / "notes.txt", ".\\notes.txt", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The cases run in order on the same chart, so each one is compared with the state the
        // previous case left.
        const std::vector<std::pair<int, int>> before = corners();
        ASSERT_EQ(before.size(), 4u);
        project.prompts.chosenFiles = {c.chosen.string()};
        QTest::mouseClick(dialog->Item(IDC_BROWSE_CHART_FILE), Qt::LeftButton);
        ASSERT_FALSE(project.prompts.fileDialogs.empty());
        // The Browse file dialog is opened with the chosen file required to exist.
        EXPECT_TRUE(project.prompts.fileDialogs.back().fileMustExist);
        EXPECT_STREQ(doc->m_pGazetta->GetChartFileName(0, 0, false), c.stored);
        EXPECT_EQ(dialog->GetItemText(IDC_CHART_FILE), c.stored);
        EXPECT_EQ(doc->m_bImageLoaded, c.loads);
        if (c.loads) {
            EXPECT_EQ(doc->m_nImageWidth, c.width);
            EXPECT_NE(corners(), before) << "the corners are held on the new image";
        } else {
            EXPECT_EQ(corners(), before) << "nothing is clamped against an image that did not load";
        }
    }
    // notes.txt failed to load, so the width reported after the last case is 0.
    EXPECT_EQ(doc->m_nImageWidth, 0) << "the last choice did not load";
}

} // namespace

namespace {

// The running editor on the sample project with the PDF plug-in: the view makes the chart
// dialog in the dialog bar, which shows the first chart; pictures of both.
TEST(ChartDialogInTheEditor, SampleProjectPictures)
{
    testsupport::QtApp();
    // The test needs the PDF plug-in and is skipped when that plug-in is not built.
    if (!testsupport::PdfPluginBuilt())
        GTEST_SKIP() << "Leafcast is not built";
    testsupport::ScratchFolder folder("chart-dialog-picture");
    testsupport::StartWithPluginList(folder, "Leafcast.dll\n");
    *GetEditorSettings() = CEditorSettings();
    const std::filesystem::path sample = std::filesystem::path(ZORVANE_SAMPLES_DIR) / "project";
    std::filesystem::copy(sample, folder.Path() / "sample", std::filesystem::copy_options::recursive);
    GetEditorSettings()->m_strProjectFilename = (folder.Path() / "sample" / "Gazetta.xml").string();
    GetEditorSettings()->m_strProjectDirectory = (folder.Path() / "sample").string();
    // A fixed screen size gives the window and the pictures a known size.
    GetEditorSettings()->m_nScreenWidth = 1300;
    GetEditorSettings()->m_nScreenHeight = 900;
    {
        // The application lives only inside this block, so it is destroyed before the plug-ins are
        // unloaded below.
        CZorvaneApp app;
        ASSERT_TRUE(app.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(platform::ui::MainWindow());
        ASSERT_NE(frame, nullptr);
        auto* dialog = dynamic_cast<CiddGazetta*>(frame->GetView()->ChartDialog());
        ASSERT_NE(dialog, nullptr);
        // The view puts the chart dialog inside the main frame's dialog bar.
        EXPECT_EQ(dialog->Widget()->parentWidget(), frame->m_wndDialogBar.Widget());
        EXPECT_EQ(dialog->GetCount(IDC_AREA_COMBO), 3);
        EXPECT_EQ(dialog->GetItemText(IDC_CHART_FILE), "vfr\\hill-country.pdf");
        CZorvaneDoc* doc = frame->GetDocument();
        ASSERT_TRUE(doc->m_bImageLoaded) << "the PDF plug-in shows the first chart";
        EXPECT_NE(dialog->Page(PageKind::TwoPoint), nullptr);
        // Posted events are delivered before the picture is taken, so it shows the dialog after
        // what was posted has been handled.
        ASSERT_TRUE(testsupport::DeliverPostedEvents());
        if (const auto dir = platform::testing::ScreenshotDir()) {
            EXPECT_TRUE(frame->SaveImage((*dir / "zorvane-editor-sample.png").string()));
        }
        auto* tabs = dialog->ItemAs<QTabBar>(IDC_PAGE_TABS);
        // The click lands on the centre of tab 1, the map-boundaries tab.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        ASSERT_NE(dialog->Page(PageKind::MapBoundaries), nullptr);
        ASSERT_TRUE(testsupport::DeliverPostedEvents());
        if (const auto dir = platform::testing::ScreenshotDir()) {
            EXPECT_TRUE(dialog->SaveImage((*dir / "zorvane-chart-dialog.png").string()));
        }
        // The exit command closes the editor before the application object is destroyed.
        frame->SendCommand(platform::ui::kCommandAppExit);
    }
    GetPluginManager()->UnloadPlugins();
}

} // namespace
