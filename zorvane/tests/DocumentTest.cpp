// The editor's document on real project files, with the real catalogue library and the pattern
// image type: where the project is found, the undo copy, chart images and their method, the
// map-boundary points, and New / Open / Save / Save As / Open Radio Database.
#include <filesystem>

#include <gtest/gtest.h>

#include "EditorTestProject.h"
#include "ProjectLocation.h"
#include "ZorvaneDoc.h"
#include "platform/Environment.h"
#include "platform/FileTime.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using namespace zorvane;
using testsupport::EditorTestProject;
using testsupport::SavedCatalogue;
using GazettaV2::GeoPointType::MapBoundary;
using platform::PromptAnswer;

// Mirrors the five outputs of GetGeoPoint (type, pixel x and y, latitude, longitude),
// zero-initialised before the call fills them.
struct Point {
    int type = 0, x = 0, y = 0;
    double lat = 0, lon = 0;
};

// Reads from the document's current area and chart, so a chart must have been selected first; the
// point index usually comes from m_nBoundaryPoint.
Point PointOf(CZorvaneDoc& doc, int point)
{
    Point p;
    doc.m_pGazetta->GetGeoPoint(doc.m_nCurArea, doc.m_nCurChart, point, &p.type, &p.x, &p.y, &p.lat, &p.lon);
    return p;
}

// Takes any area and chart, not just the current one; the -1 start is what comes back if the call
// leaves the output unwritten.
int Method(CZorvaneDoc& doc, int area, int chart)
{
    int method = -1;
    doc.m_pGazetta->GetGeoReferenceMethod(area, chart, &method);
    return method;
}

// Counts every area in the catalogue, the hidden undo-copy area included, which is why the
// two-area test project reports 3 once a chart is selected.
int AreaCount(CZorvaneDoc& doc)
{
    int count = 0;
    doc.m_pGazetta->GetAreaCount(&count);
    return count;
}

// SetUp writes the project files, but the document is built lazily by Doc(), so a test can first
// change settings, environment variables or the catalogue text that construction reads.
struct DocumentFixture : ::testing::Test {
    void SetUp() override { project.WriteProject(); }
    CZorvaneDoc& Doc()
    {
        // Constructing CZorvaneDoc is what finds and loads the start project, so this is the
        // moment the prepared settings are read.
        if (!doc)
            doc = std::make_unique<CZorvaneDoc>();
        return *doc;
    }
    // The document is destroyed here, before the fixture's project member, so it never outlives
    // the files it has open.
    void TearDown() override { doc.reset(); }

    EditorTestProject project{"document"};
    std::unique_ptr<CZorvaneDoc> doc;
};

// Each case feeds FindStartProject the settings' file and folder, a data root and whether the
// settings could be read. Both settings values must be non-empty to be used; otherwise the root
// gives "<root>/Dat/Gazetta.xml", and an unset or empty root gives nothing. A %name% is expanded
// only when that variable is set.
TEST(ProjectLocation, SettingsThenTheDataRootThenNothing)
{
    // One variable with a value for expansion, and one known to be unset, whose reference must
    // survive unexpanded.
    setenv("VELTRACO_T_DATA", "/srv/data", 1);
    unsetenv("VELTRACO_T_UNSET");
    struct Case {
        const char* file;
        const char* folder;
        const char* root;
        ProjectLocation expected;
        // Defaults to true so that only the two last cases state it.
        bool read = true; // false: a settings file that may name the project could not be read
    } cases[] = {
        {"/p/Gazetta.xml", "/p", "/root", {"/p/Gazetta.xml", "/p"}},
        {"/p/Gazetta.xml", "", "/root", {"/root/Dat/Gazetta.xml", "/root/Dat"}},
        {"", "/p", "/root", {"/root/Dat/Gazetta.xml", "/root/Dat"}},
        {"", "", nullptr, {"", ""}},
        {"", "", "", {"", ""}}, // set to nothing: not set
        {"/p/Gazetta.xml", "", "", {"", ""}},
        {"%VELTRACO_T_DATA%/Gazetta.xml", "/p", nullptr, {"/srv/data/Gazetta.xml", "/p"}},
        {"%VELTRACO_T_UNSET%/Gazetta.xml", "%VELTRACO_T_DATA%", nullptr, {"%VELTRACO_T_UNSET%/Gazetta.xml", "%VELTRACO_T_DATA%"}},
        // Settings that could not be read may name a project: the data root's does not stand in.
        {"", "", "/root", {"", ""}, false},
        {"/p/Gazetta.xml", "/p", "/root", {"/p/Gazetta.xml", "/p"}, false},
    };
    // A null root means the variable is removed, while "" means it is set to the empty string; the
    // two cases must give the same result.
    for (const auto& c : cases) {
        if (c.root)
            setenv("Plotara", c.root, 1);
        else
            unsetenv("Plotara");
        const ProjectLocation location = FindStartProject(c.file, c.folder, c.read);
        EXPECT_EQ(location.file, c.expected.file) << c.file << " | " << c.folder;
        EXPECT_EQ(location.directory, c.expected.directory) << c.file << " | " << c.folder;
    }
    // Cleared so that later tests in the same process do not start from this data root.
    unsetenv("Plotara");
}

// With empty settings, only the data root can point at the project, so the catalogue is copied to
// "<root>/Dat/Gazetta.xml". The document also registers itself in the application globals.
TEST_F(DocumentFixture, StartLoadsTheProjectFromTheDataRoot)
{
    *GetEditorSettings() = CEditorSettings(); // no project in the settings
    // Set before Doc() and removed right after, because only construction reads it.
    setenv("Plotara", project.Path().string().c_str(), 1);
    std::filesystem::create_directories(project.Path() / "Dat");
    std::filesystem::copy_file(project.ProjectFile(), project.Path() / "Dat" / "Gazetta.xml");
    CZorvaneDoc& doc = Doc();
    unsetenv("Plotara");
    EXPECT_TRUE(doc.m_bProjectLoaded);
    EXPECT_EQ(doc.m_strProjectFile, (project.Path() / "Dat" / "Gazetta.xml").string());
    EXPECT_EQ(AreaCount(doc), 2);
    EXPECT_EQ(doc.m_nCurArea, -1) << "no chart is current until the chart dialog selects one";
    EXPECT_EQ(GetAppGlobals()->m_pDocument, &doc);
}

// The data root is set to the empty string, so the Dat folder's Gazetta.xml beside the project is
// not loaded, the file name stays empty and no areas exist.
TEST_F(DocumentFixture, EmptyDataRootLoadsNothingFromTheCurrentFolder)
{
    *GetEditorSettings() = CEditorSettings();
    setenv("Plotara", "", 1);
    std::filesystem::create_directories(project.Path() / "Dat"); // the current folder's "Dat"
    std::filesystem::copy_file(project.ProjectFile(), project.Path() / "Dat" / "Gazetta.xml");
    CZorvaneDoc& doc = Doc();
    unsetenv("Plotara");
    EXPECT_FALSE(doc.m_bProjectLoaded);
    EXPECT_EQ(doc.m_strProjectFile, "");
    EXPECT_EQ(AreaCount(doc), 0);
}

// Selecting chart (0,0) appends the undo copy as area 2. Saving writes only the two real areas and
// then makes a fresh copy, so Undo returns to the saved X of 77 rather than the original.
TEST_F(DocumentFixture, UndoCopyIsAHiddenLastAreaThatNeverReachesTheFile)
{
    CZorvaneDoc& doc = Doc();
    ASSERT_TRUE(doc.m_bProjectLoaded);
    ASSERT_TRUE(doc.SelectChart(0, 0));
    EXPECT_EQ(AreaCount(doc), 3);
    EXPECT_EQ(doc.m_nUndoArea, 2);
    EXPECT_EQ(doc.m_nUndoChart, 0);
    // The undo area has an index in range, yet SelectChart refuses it and keeps area 0 current.
    EXPECT_FALSE(doc.SelectChart(2, 0)) << "the undo copy itself cannot be selected";
    EXPECT_EQ(doc.m_nCurArea, 0);

    // An edit, saved: the file has the edit and no undo area; Undo then goes back to the save.
    doc.m_pGazetta->SetGeoPointX(0, 0, 0, 77);
    // The save also takes a new undo copy, which is why the later restore gives 77 and not the
    // value from before the edit.
    doc.OnSaveProject();
    EXPECT_EQ(AreaCount(doc), 3) << "a new undo copy after the save";
    doc.m_pGazetta->SetGeoPointX(0, 0, 0, 99);
    doc.RestoreUndoCopy();
    EXPECT_EQ(doc.m_pGazetta->GetGeoPointX(0, 0, 0), 77);
    SavedCatalogue saved(project.ProjectFile());
    ASSERT_TRUE(saved.Loaded());
    EXPECT_EQ(saved.Areas(), 2);
    EXPECT_EQ(saved->GetGeoPointX(0, 0, 0), 77);
    // The four MapBoundary points were created when the chart was selected, so they reach the file
    // without any explicit edit.
    EXPECT_EQ(saved.PointsOfType(0, 0, MapBoundary), 4) << "the boundary points made when it was shown";
    // Searches for a second "Alpha" after the first; npos shows the undo copy's duplicate of the
    // chart was not written.
    EXPECT_EQ(testsupport::ReadText(project.ProjectFile()).find("Alpha", testsupport::ReadText(project.ProjectFile()).find("Alpha") + 1),
              std::string::npos) << "the chart is written once";
}

// An out-of-range area fails outright, but an out-of-range chart index (7) succeeds with chart 0
// taken and no undo copy, so the area count stays 2.
TEST_F(DocumentFixture, SelectingAChartOutOfRangeTakesChartZeroWithoutAnUndoCopy)
{
    CZorvaneDoc& doc = Doc();
    EXPECT_FALSE(doc.SelectChart(5, 0));
    EXPECT_TRUE(doc.SelectChart(0, 7));
    EXPECT_EQ(doc.m_nCurChart, 0);
    EXPECT_FALSE(doc.HasUndoCopy());
    EXPECT_EQ(AreaCount(doc), 2);
    EXPECT_TRUE(doc.SelectChart(0, 1));
    // Chart 1 loads its 200 by 100 pattern image, the size the next test's corners are built from.
    EXPECT_TRUE(doc.m_bImageLoaded);
    EXPECT_EQ(doc.m_nImageWidth, 200);
    EXPECT_EQ(doc.m_nImageHeight, 100);
}

// For an image of 200 by 100, the new corners sit at pixels (0,0), (199,0), (0,99) and (199,99).
// Their latitude and longitude are ±0.1 because Beta has no method and cannot convert pixels to
// degrees.
TEST_F(DocumentFixture, NewChartGetsFourCornersAndAPixelOnlyChartKeepsTheirDegrees)
{
    CZorvaneDoc& doc = Doc();
    ASSERT_TRUE(doc.SelectChart(0, 1)); // "Beta": no method, no points
    const Point nw = PointOf(doc, doc.m_nBoundaryPoint[kNorthWest]);
    const Point ne = PointOf(doc, doc.m_nBoundaryPoint[kNorthEast]);
    const Point sw = PointOf(doc, doc.m_nBoundaryPoint[kSouthWest]);
    const Point se = PointOf(doc, doc.m_nBoundaryPoint[kSouthEast]);
    struct Expected { Point seen; int x, y; double lat, lon; } corners[] = {
        {nw, 0, 0, 0.1, -0.1}, {ne, 199, 0, 0.1, 0.1}, {sw, 0, 99, -0.1, -0.1}, {se, 199, 99, -0.1, 0.1},
    };
    for (const auto& c : corners) {
        EXPECT_EQ(c.seen.type, MapBoundary);
        EXPECT_EQ(c.seen.x, c.x);
        EXPECT_EQ(c.seen.y, c.y);
        EXPECT_DOUBLE_EQ(c.seen.lat, c.lat) << "a failed conversion stores no pixels as degrees";
        EXPECT_DOUBLE_EQ(c.seen.lon, c.lon);
    }

    // Recalculating a chart that cannot convert changes nothing.
    doc.m_pGazetta->SetGeoPointX(0, 1, doc.m_nBoundaryPoint[kSouthEast], 40);
    doc.RecalcBoundaryPoints(0, 1);
    EXPECT_DOUBLE_EQ(PointOf(doc, doc.m_nBoundaryPoint[kSouthEast]).lat, -0.1);
    EXPECT_DOUBLE_EQ(PointOf(doc, doc.m_nBoundaryPoint[kSouthEast]).lon, 0.1);
}

// Alpha has two reference points and converts, so each corner's stored degrees must equal a fresh
// conversion of its pixel position. Its south-east corner at (399, 299) is the image's last pixel.
TEST_F(DocumentFixture, GeoreferencedChartGetsItsCornersFromTheConversion)
{
    CZorvaneDoc& doc = Doc();
    ASSERT_TRUE(doc.SelectChart(0, 0)); // "Alpha": two points, so it converts
    for (int corner : doc.m_nBoundaryPoint) {
        const Point p = PointOf(doc, corner);
        // The conversion works in place: pixel x goes in through lon and pixel y through lat, and
        // both come back as degrees.
        double lon = p.x, lat = p.y;
        ASSERT_TRUE(doc.m_pGazetta->PixelToLatLon(0, 0, &lon, &lat));
        EXPECT_DOUBLE_EQ(p.lat, lat) << corner;
        EXPECT_DOUBLE_EQ(p.lon, lon) << corner;
    }
    EXPECT_EQ(PointOf(doc, doc.m_nBoundaryPoint[kSouthEast]).x, 399);
    EXPECT_EQ(PointOf(doc, doc.m_nBoundaryPoint[kSouthEast]).y, 299);

    // A corner moved far outside is brought back onto the image, on both sides.
    doc.m_pGazetta->SetGeoPointX(0, 0, doc.m_nBoundaryPoint[kNorthEast], 5000);
    // One corner goes past the right edge and another above the top; EnsureBoundaryPoints clamps x
    // 5000 to 399 and y -3 to 0.
    doc.m_pGazetta->SetGeoPointY(0, 0, doc.m_nBoundaryPoint[kNorthWest], -3);
    doc.EnsureBoundaryPoints();
    EXPECT_EQ(PointOf(doc, doc.m_nBoundaryPoint[kNorthEast]).x, 399);
    EXPECT_EQ(PointOf(doc, doc.m_nBoundaryPoint[kNorthWest]).y, 0);
}

// The expected indices follow each point's latitude and longitude, not its pixel corner. Index 2,
// at pixel (199,0), has latitude 1 and longitude -1, so it is north-west; index 0, at latitude -1
// and longitude 1, is south-east.
TEST_F(DocumentFixture, CornersAreOrderedByTheirPositions)
{
    // NW lies south of SW, and west and east are swapped in the file.
    std::string catalogue = testsupport::kTestProject;
    // Swaps Beta's self-closing element for one holding four boundary points; find() relies on
    // kTestProject containing this exact text.
    const std::string beta = R"(<Chart File="charts\beta.pat" GeoReferenceMethod="None" Name="Beta"/>)";
    catalogue.replace(catalogue.find(beta), beta.size(), R"(<Chart File="charts\beta.pat" GeoReferenceMethod="None" Name="Beta">
            <GeoPoint GeoPointType="MapBoundary" Latitude="-1" Longitude="1" X="0" Y="99"/>
            <GeoPoint GeoPointType="MapBoundary" Latitude="1" Longitude="1" X="0" Y="0"/>
            <GeoPoint GeoPointType="MapBoundary" Latitude="1" Longitude="-1" X="199" Y="0"/>
            <GeoPoint GeoPointType="MapBoundary" Latitude="-1" Longitude="-1" X="199" Y="99"/>
        </Chart>)");
    // Rewritten before Doc() so that construction loads the altered catalogue.
    project.WriteProject(catalogue);
    CZorvaneDoc& doc = Doc();
    ASSERT_TRUE(doc.SelectChart(0, 1));
    EXPECT_EQ(doc.m_nBoundaryPoint[kNorthWest], 2);
    EXPECT_EQ(doc.m_nBoundaryPoint[kNorthEast], 1);
    EXPECT_EQ(doc.m_nBoundaryPoint[kSouthWest], 3);
    EXPECT_EQ(doc.m_nBoundaryPoint[kSouthEast], 0);
}

// The image decides the method only when it loads. Chart (1,0) embeds a georeference and becomes
// embedded; chart (0,1), marked embedded but without one, falls back to None; chart (0,2) fails to
// load and keeps both its method and its zero points.
TEST_F(DocumentFixture, TheImageDecidesTheEmbeddedMethodOnlyWhenItLoads)
{
    CZorvaneDoc& doc = Doc();
    ASSERT_TRUE(doc.SelectChart(1, 0)); // carries its own georeference
    EXPECT_EQ(Method(doc, 1, 0), GazettaV2::GeoReferenceMethod::EmbededGeoReferenceData);

    // Stored as embedded, but the image has none: back to no method.
    doc.m_pGazetta->SetGeoReferenceMethod(0, 1, GazettaV2::GeoReferenceMethod::EmbededGeoReferenceData);
    ASSERT_TRUE(doc.SelectChart(0, 1));
    EXPECT_EQ(Method(doc, 0, 1), GazettaV2::GeoReferenceMethod::None);

    // An image that does not load changes neither the method nor the points.
    doc.m_pGazetta->SetGeoReferenceMethod(0, 2, GazettaV2::GeoReferenceMethod::EmbededGeoReferenceData);
    ASSERT_TRUE(doc.SelectChart(0, 2));
    EXPECT_FALSE(doc.m_bImageLoaded);
    EXPECT_EQ(Method(doc, 0, 2), GazettaV2::GeoReferenceMethod::EmbededGeoReferenceData);
    int points = -1;
    doc.m_pGazetta->GetGeoPointCount(0, 2, &points);
    EXPECT_EQ(points, 0);
}

// Chart (2,0) of the sample project shows no image, yet saving must keep its embedded method, its
// four boundary points and the first point's exact latitude.
TEST_F(DocumentFixture, SampleGeoTiffChartKeepsItsMethodAndCornersThroughSave)
{
    // No image type here reads TIFF: the chart shows no image.
    const std::filesystem::path samples = ZORVANE_SAMPLES_DIR;
    std::filesystem::copy(samples / "project", project.Path() / "sample", std::filesystem::copy_options::recursive);
    const auto file = project.Path() / "sample" / "Gazetta.xml";
    // The settings name the copied sample, so the document loads it at construction.
    GetEditorSettings()->m_strProjectFilename = file.string();
    GetEditorSettings()->m_strProjectDirectory = file.parent_path().string();
    CZorvaneDoc& doc = Doc();
    ASSERT_TRUE(doc.m_bProjectLoaded);
    ASSERT_TRUE(doc.SelectChart(2, 0));
    EXPECT_FALSE(doc.m_bImageLoaded);
    doc.OnSaveProject();
    SavedCatalogue saved(file);
    ASSERT_TRUE(saved.Loaded());
    EXPECT_EQ(saved.Method(2, 0), GazettaV2::GeoReferenceMethod::EmbededGeoReferenceData);
    EXPECT_EQ(saved.PointsOfType(2, 0, MapBoundary), 4);
    EXPECT_DOUBLE_EQ(saved->GetGeoPointLatitude(2, 0, 0), 31.012604428610363);
}

// The access and modification times of alpha.pat are set to a known instant. Selecting the chart
// records its file time, which must read back in UTC with nanoseconds cut to milliseconds
// (654000000 ns gives 654 ms).
TEST_F(DocumentFixture, ChartFileTimeIsStoredInUtc)
{
    const auto alpha = project.Path() / "project" / "charts" / "alpha.pat";
    struct timespec times[2] = {{1793610487, 654000000}, {1793610487, 654000000}}; // 2026-11-02 09:08:07.654
    ASSERT_EQ(utimensat(AT_FDCWD, alpha.c_str(), times, 0), 0);
    CZorvaneDoc& doc = Doc();
    ASSERT_TRUE(doc.SelectChart(0, 0));
    int y, mo, d, h, mi, s, ms;
    ASSERT_TRUE(doc.m_pGazetta->GetFileDateTime(0, 0, &y, &mo, &d, &h, &mi, &s, &ms));
    EXPECT_EQ((platform::FileTime{y, mo, d, h, mi, s, ms}), (platform::FileTime{2026, 11, 2, 9, 8, 7, 654}));
}

// New Project asks once with a save dialog for an .xml name, opens an empty project there, updates
// the document and settings paths, moves the current directory to the new folder and writes the
// empty file at once.
TEST_F(DocumentFixture, ProjectBuiltFromScratch)
{
    CZorvaneDoc& doc = Doc();
    ASSERT_TRUE(doc.SelectChart(0, 0));
    const auto fresh = project.Path() / "fresh" / "New.xml";
    std::filesystem::create_directories(fresh.parent_path());
    project.prompts.chosenFiles = {fresh.string()};
    doc.OnNewProject();
    ASSERT_EQ(project.prompts.fileDialogs.size(), 1u);
    EXPECT_TRUE(project.prompts.fileDialogs[0].save);
    EXPECT_EQ(project.prompts.fileDialogs[0].filter, "Xml Files (*.xml)|*.xml||");
    EXPECT_EQ(project.prompts.fileDialogs[0].defaultExtension, ".xml");
    EXPECT_TRUE(doc.m_bProjectLoaded) << "a new project is open for editing";
    EXPECT_FALSE(doc.m_bImageLoaded);
    EXPECT_EQ(doc.m_nCurArea, -1);
    EXPECT_EQ(AreaCount(doc), 0);
    EXPECT_EQ(doc.m_strProjectFile, fresh.string());
    EXPECT_EQ(doc.m_strProjectDirectory, fresh.parent_path().string());
    EXPECT_EQ(GetEditorSettings()->m_strProjectFilename, fresh.string());
    EXPECT_EQ(GetEditorSettings()->m_strProjectDirectory, fresh.parent_path().string());
    EXPECT_EQ(std::filesystem::current_path(), fresh.parent_path());
    ASSERT_TRUE(SavedCatalogue(fresh).Loaded()) << "the empty project is written at once";

    // An area and a chart in the new folder, shown and saved.
    testsupport::WriteText(fresh.parent_path() / "maps" / "one.pat", "30 20");
    const int area = doc.m_pGazetta->AddArea();
    const int chart = doc.m_pGazetta->AddChart(area);
    doc.m_pGazetta->SetAreaName(area, "Made");
    doc.m_pGazetta->SetChartName(area, chart, "First");
    doc.m_pGazetta->SetChartFileName(area, chart, ".\\maps\\one.pat");
    ASSERT_TRUE(doc.SelectChart(area, chart));
    EXPECT_TRUE(doc.m_bImageLoaded) << doc.m_pGazetta->GetChartFileName(area, chart, true);
    doc.OnSaveProject();
    SavedCatalogue saved(fresh);
    ASSERT_TRUE(saved.Loaded());
    EXPECT_EQ(saved.Areas(), 1);
    // The file keeps the relative name as given, not the resolved path.
    EXPECT_STREQ(saved->GetChartFileName(0, 0, false), ".\\maps\\one.pat");
}

// A failed Open answered No leaves no project and no image. The later Save, with no file name,
// asks through a second save dialog.
TEST_F(DocumentFixture, FailedOpenAnsweredNoLeavesTheOldFileAlone)
{
    CZorvaneDoc& doc = Doc();
    ASSERT_TRUE(doc.SelectChart(0, 0));
    const std::string before = testsupport::ReadText(project.ProjectFile());
    // The chosen files are used in turn: the missing file answers the Open dialog, and the empty
    // entry later cancels the Save dialog.
    project.prompts.chosenFiles = {(project.Path() / "nothing-here.xml").string(), ""};
    project.prompts.answers = {PromptAnswer::No};
    doc.OnOpenProject();
    ASSERT_EQ(project.prompts.messages.size(), 1u);
    EXPECT_EQ(project.prompts.messages[0].text,
              "The file does not exist or could not be read.  Do you wish to create/overwrite?");
    EXPECT_EQ(project.prompts.messages[0].buttons, platform::PromptButtons::YesNo);
    EXPECT_FALSE(doc.m_bProjectLoaded);
    EXPECT_FALSE(doc.m_bImageLoaded) << "the old chart's image is gone";
    EXPECT_EQ(AreaCount(doc), 0);

    doc.OnSaveProject(); // asks for a name; cancelled
    ASSERT_EQ(project.prompts.fileDialogs.size(), 2u);
    EXPECT_TRUE(project.prompts.fileDialogs[1].save);
    // Cancelling the save leaves the old file byte for byte as it was, and the settings still name
    // it.
    EXPECT_EQ(testsupport::ReadText(project.ProjectFile()), before);
    EXPECT_EQ(GetEditorSettings()->m_strProjectFilename, project.ProjectFile().string());
}

// Answering Yes starts an empty project at the chosen path and records it in the document and the
// settings, and the next save writes a readable file there.
TEST_F(DocumentFixture, FailedOpenAnsweredYesStartsANewProjectThere)
{
    CZorvaneDoc& doc = Doc();
    const auto other = project.Path() / "other" / "Made.xml";
    std::filesystem::create_directories(other.parent_path());
    project.prompts.chosenFiles = {other.string()};
    project.prompts.answers = {PromptAnswer::Yes};
    doc.OnOpenProject();
    EXPECT_TRUE(doc.m_bProjectLoaded);
    EXPECT_EQ(doc.m_strProjectFile, other.string());
    EXPECT_EQ(doc.m_strProjectDirectory, other.parent_path().string());
    EXPECT_EQ(GetEditorSettings()->m_strProjectFilename, other.string());
    doc.OnSaveProject();
    EXPECT_TRUE(SavedCatalogue(other).Loaded());
}

// Save As asks to confirm overwriting and moves the document to the copy but leaves the settings
// alone. A later Open offers the copy's path as the dialog's starting point.
TEST_F(DocumentFixture, OpenAndSaveAsRoundTrip)
{
    CZorvaneDoc& doc = Doc();
    const auto copy = project.Path() / "project" / "Copy.xml";
    project.prompts.chosenFiles = {copy.string()};
    doc.OnSaveProjectAs();
    EXPECT_TRUE(project.prompts.fileDialogs[0].confirmOverwrite);
    EXPECT_EQ(doc.m_strProjectFile, copy.string());
    EXPECT_EQ(GetEditorSettings()->m_strProjectFilename, project.ProjectFile().string()) << "Save As keeps the settings";

    project.prompts.chosenFiles = {project.ProjectFile().string()};
    doc.OnOpenProject();
    EXPECT_EQ(project.prompts.fileDialogs[1].initialPath, copy.string());
    EXPECT_TRUE(doc.m_bProjectLoaded);
    EXPECT_EQ(AreaCount(doc), 2);
    SavedCatalogue saved(copy);
    ASSERT_TRUE(saved.Loaded());
    EXPECT_EQ(saved.Areas(), 2);
    EXPECT_STREQ(saved->GetChartName(1, 0), "Delta");
}

// Save As into another folder reads the saved file again, where a chart the file cannot hold
// ("Fresh", without an image file, before the others) is gone: the current chart stays current,
// found by its name (chart 0 of its area when it is the one gone), with its undo copy, and both
// open from the new folder.
TEST_F(DocumentFixture, SaveAsIntoAnotherFolderKeepsTheCurrentChartByItsName)
{
    // Only alpha.pat and beta.pat are written in the new folder, with sizes of their own (widths
    // 120 and 60), so the image width shows which file was opened from where.
    const auto moved = project.Path() / "moved" / "Gazetta.xml";
    const auto charts = moved.parent_path() / "charts";
    testsupport::WriteText(charts / "alpha.pat", "120 80");
    testsupport::WriteText(charts / "beta.pat", "60 50");
    // Once "Fresh" is inserted at index 0, Beta sits at 2 and drops back to 1 after the save.
    // Selecting Fresh itself leaves chart 0, now Alpha, current.
    struct Case { int selected; int current; const char* name; std::filesystem::path image; int width; } cases[] = {
        {2, 1, "Beta", charts / "beta.pat", 60},
        {0, 0, "Alpha", charts / "alpha.pat", 120}, // "Fresh" was current
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.WriteProject();
        // Destroying the document removes the image types, so the registry must create them again
        // before the next document is built.
        doc.reset(); // and with it the image types
        GetImageTypeRegistry()->CreateImageTypes();
        CZorvaneDoc& doc = Doc();
        // Inserted at the front, "Fresh" shifts every other chart of area 0 up by one.
        ASSERT_TRUE(doc.m_pGazetta->InsertChart(0, 0));
        doc.m_pGazetta->SetChartName(0, 0, "Fresh");
        ASSERT_TRUE(doc.SelectChart(0, c.selected));
        // Cleared so the count below sees only the message naming the left-out chart.
        project.prompts.messages.clear();
        project.prompts.chosenFiles = {moved.string()};
        doc.OnSaveProjectAs();
        EXPECT_EQ(project.prompts.messages.size(), 1u) << "\"Fresh\" is named as left out";
        EXPECT_EQ(doc.m_strProjectFile, moved.string());
        EXPECT_EQ(doc.m_nCurArea, 0);
        EXPECT_EQ(doc.m_nCurChart, c.current);
        EXPECT_STREQ(doc.m_pGazetta->GetChartName(0, c.current), c.name);
        EXPECT_EQ(doc.m_strImageFile, c.image.string());
        EXPECT_EQ(doc.m_nImageWidth, c.width);
        ASSERT_TRUE(doc.HasUndoCopy());
        EXPECT_EQ(AreaCount(doc), 3) << "North, South and the undo copy";
        EXPECT_STREQ(doc.m_pGazetta->GetChartName(doc.m_nUndoArea, doc.m_nUndoChart), c.name);
        EXPECT_EQ(doc.m_pGazetta->GetChartFileName(doc.m_nUndoArea, doc.m_nUndoChart, true), c.image.string());
        // Undo keeps the chart in the new folder.
        doc.RestoreUndoCopy();
        EXPECT_EQ(doc.m_pGazetta->GetChartFileName(0, c.current, true), c.image.string());
    }
}

// The dialog requires an existing .bin file. When the chosen file does not load as a radio
// database, the global flag, the settings entry and the document's path are all cleared.
TEST_F(DocumentFixture, RadioDatabaseThatDoesNotLoadClearsTheSetting)
{
    CZorvaneDoc& doc = Doc();
    const auto bad = project.Path() / "bad.bin";
    testsupport::WriteText(bad, "not a radio database");
    project.prompts.chosenFiles = {bad.string()};
    doc.OnOpenRadioDatabase();
    ASSERT_EQ(project.prompts.fileDialogs.size(), 1u);
    EXPECT_TRUE(project.prompts.fileDialogs[0].fileMustExist);
    EXPECT_EQ(project.prompts.fileDialogs[0].filter, "Radio Database (*.bin)|*.bin||");
    EXPECT_FALSE(GetAppGlobals()->m_bRadioDbLoaded);
    EXPECT_EQ(GetEditorSettings()->m_strRadioDatabaseFilename, "");
    EXPECT_EQ(doc.m_strRadioDbFile, "");
}

// The conversion reports that its library is not loaded, and the catalogue keeps its two areas
// untouched.
TEST_F(DocumentFixture, OldProjectsNeedTheConversionLibrary)
{
    CZorvaneDoc& doc = Doc();
    doc.ConvertOldProject();
    ASSERT_EQ(project.prompts.messages.size(), 1u);
    EXPECT_EQ(project.prompts.messages[0].text, "OrxGeoTiff.dll was not loaded into memory.  Project cannot be morphed.");
    EXPECT_EQ(AreaCount(doc), 2);
}

} // namespace

namespace {

// Area 0 holds three charts; the added fourth has no image file, so the save warns with it on its
// own indented "North / Fresh" line and writes only the first three.
TEST_F(DocumentFixture, SavingNamesTheChartsTheFileCannotHold)
{
    CZorvaneDoc& doc = Doc();
    ASSERT_TRUE(doc.SelectChart(0, 0));
    doc.OnSaveProject();
    // The first save, with every chart having a file, must show no message at all.
    EXPECT_TRUE(project.prompts.messages.empty()) << "every chart has its image file";

    // A chart added and never given an image file is named, and only it stays out of the file.
    const int chart = doc.m_pGazetta->AddChart(0);
    doc.m_pGazetta->SetChartName(0, chart, "Fresh");
    doc.OnSaveProject();
    ASSERT_EQ(project.prompts.messages.size(), 1u);
    EXPECT_EQ(project.prompts.messages[0].icon, platform::PromptIcon::Warning);
    EXPECT_NE(project.prompts.messages[0].text.find("\n    North / Fresh\n"), std::string::npos)
        << project.prompts.messages[0].text;
    SavedCatalogue saved(project.ProjectFile());
    ASSERT_TRUE(saved.Loaded());
    int charts = 0;
    saved->GetChartCount(0, &charts);
    EXPECT_EQ(charts, 3);
}

} // namespace
