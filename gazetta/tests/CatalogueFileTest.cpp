// The catalogue file: its exact form, the legacy forms, bad files, and saving safely.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GazettaLibrary.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/TempFolder.h"
#include "platform/Prompt.h"

namespace {

using gazetta_test::CatalogueTest;
using platform::testing::ReadBytes;
using platform::testing::TempFolder;
using platform::testing::WriteBytes;
namespace PointType = GazettaV2::GeoPointType;
namespace Method = GazettaV2::GeoReferenceMethod;

// Every saved file starts with this declaration and ends each line with CRLF, as the expected
// texts below show. Tests compare with it directly or check the start with rfind(kDeclaration, 0).
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// A catalogue file of one area holding the given chart elements.
std::string FileWithCharts(const std::string& charts, const std::string& version = "5")
{
    // The root carries the given version (5 unless a test passes another), one area named A, and
    // the chart markup pasted in unchanged, so a test writes only the Chart elements it checks.
    return "<?xml version=\"1.0\"?><Gazetta Version=\"" + version + "\"><Area><Name>A</Name>" + charts + "</Area></Gazetta>";
}

// Gives each test a temporary folder, a scripted prompt sink that records messages and hands out
// queued answers, and helpers that pass a catalogue through real files. Load replaces cat with a
// new catalogue.
class CatalogueFileTest : public CatalogueTest {
protected:
    // Loads the text into a fresh catalogue.
    bool Load(const std::string& text)
    {
        // The text goes to in.xml, and the file stays there, so later steps can load it again by
        // path, as the reload and first-generation checks do.
        WriteBytes(folder.File("in.xml"), text);
        // A new catalogue for each Load, so nothing from an earlier load merges into this one.
        cat = gazetta_test::NewCatalogue();
        return cat->LoadFile(folder.File("in.xml").c_str());
    }
    std::string Save()
    {
        const std::string path = folder.File("out.xml");
        // A failed save is recorded but the test goes on, reading whatever bytes the file then
        // holds.
        EXPECT_TRUE(cat->SaveFile(path.c_str()));
        return ReadBytes(path);
    }
    // Holds one geo point's fields. The defaulted == compares the doubles exactly, so expected
    // coordinates must match bit for bit.
    struct Point {
        int type, x, y;
        double latitude, longitude;
        bool operator==(const Point&) const = default;
    };
    Point PointAt(int area, int chart, int point)
    {
        // Zero-filled, so a getter that fails still leaves fields that can be compared instead of
        // leftover values.
        Point p{};
        EXPECT_TRUE(cat->GetGeoPoint(area, chart, point, &p.type, &p.x, &p.y, &p.latitude, &p.longitude));
        return p;
    }
    int PointCount(int area, int chart)
    {
        // -1 marks a count the getter never wrote, since a real count is never negative.
        int count = -1;
        cat->GetGeoPointCount(area, chart, &count);
        return count;
    }

    TempFolder folder;
    // Tests either check that messages stays empty or inspect each message's text, caption,
    // buttons and icon. Answers must be queued before the call that asks.
    platform::ScriptedPromptSink prompts;
};

// An empty catalogue saves as the declaration and a self-closed root with version 5. The
// first-generation class writes version 4 instead, so each class stamps its own version on a save.
TEST_F(CatalogueFileTest, EmptyCatalogueIsTheRootAlone)
{
    EXPECT_EQ(Save(), kDeclaration + "<Gazetta Version=\"5\"/>\r\n");
    EXPECT_TRUE(cat->LoadFile(folder.File("out.xml").c_str()));
    EXPECT_EQ(cat->GetNumAreas(), 0);
    auto first = gazetta_test::NewFirstGeneration();
    EXPECT_TRUE(first->SaveFile(folder.File("v4.xml").c_str()));
    EXPECT_EQ(ReadBytes(folder.File("v4.xml")), kDeclaration + "<Gazetta Version=\"4\"/>\r\n");
}

// Fixes the exact bytes of a chart: four spaces per level, CRLF line ends, chart attributes in
// alphabetical order, &, < and > escaped, the default FileDateTime, and doubles written as
// DoubleText does (0.1 as 0.10000000000000001, 1852 with no fraction).
TEST_F(CatalogueFileTest, ExactFormOfAChart)
{
    const int chart = AddChart(Method::ThreePointCirclePerimeter);
    cat->SetAreaName(0, "North & South");
    cat->SetChartName(0, chart, "Circle <1>");
    cat->SetChartFileName(0, chart, "vfr\\a.pdf");
    cat->SetReferenceDistancePixels(0, chart, 120.5);
    cat->SetReferenceDistanceMeters(0, chart, 1852);
    cat->AddGeoPoint(0, chart, PointType::GeoPoint, 10, 20, 0.1, -0.5);
    cat->AddGeoPoint(0, chart, PointType::CirclePerimeter, 30, 40, 0.0, 0.0);
    // The empty ident set here is still written as Ident="", while the first point, which has no
    // ident, writes none. The CirclePerimeter point writes no latitude or longitude.
    cat->SetGeoPointIdent(0, chart, 1, 0, "");
    EXPECT_EQ(Save(), kDeclaration
        + "<Gazetta Version=\"5\">\r\n"
          "    <Area>\r\n"
          "        <Name>North &amp; South</Name>\r\n"
          "        <Chart File=\"vfr\\a.pdf\" FileDateTime=\"1900:1:1:0:0:0:0\" GeoReferenceMethod=\"ThreePointCirclePerimeter\" Name=\"Circle &lt;1&gt;\">\r\n"
          "            <ReferenceDistancePixels>120.5</ReferenceDistancePixels>\r\n"
          "            <ReferenceDistanceMeters>1852</ReferenceDistanceMeters>\r\n"
          "            <ReferenceDistanceUnits>0</ReferenceDistanceUnits>\r\n"
          "            <MapRotationAngledegrees>0</MapRotationAngledegrees>\r\n"
          "            <GeoPoint GeoPointType=\"GeoPoint\" Latitude=\"0.10000000000000001\" Longitude=\"-0.5\" X=\"10\" Y=\"20\"/>\r\n"
          "            <GeoPoint GeoPointType=\"CirclePerimeter\" Ident=\"\" X=\"30\" Y=\"40\"/>\r\n"
          "        </Chart>\r\n"
          "    </Area>\r\n"
          "</Gazetta>\r\n");
}

// For each method, the same chart settings are saved and the text is searched. TwoPoint must write
// the rotation, ReferenceLine the units, and the unknown number 9 writes no GeoReferenceMethod
// attribute. Only None writes no GeoPoint elements.
TEST_F(CatalogueFileTest, WhatEachMethodWrites)
{
    struct Case { int method; const char* attribute; const char* children; };
    const Case cases[] = {
        {Method::None, "GeoReferenceMethod=\"None\"", ""},
        {Method::TwoPoint, "GeoReferenceMethod=\"TwoPoint\"", "<MapRotationAngledegrees>12.5</MapRotationAngledegrees>"},
        {Method::ReferenceLine, "GeoReferenceMethod=\"ReferenceLine\"", "<ReferenceDistanceUnits>3</ReferenceDistanceUnits>"},
        {Method::EmbededGeoReferenceData, "GeoReferenceMethod=\"EmbededGeoReferenceData\"", ""},
        {9, "Name=", ""},
    };
    for (const Case& c : cases) {
        // Clear resets the catalogue between cases, so each save holds only this case's chart.
        cat->Clear();
        const int chart = AddChart(c.method);
        cat->SetChartName(0, chart, "c");
        cat->SetChartFileName(0, chart, "c.tif");
        cat->SetMapRotation(0, chart, 12.5);
        cat->SetReferenceDistanceUnits(0, chart, 3);
        cat->AddGeoPoint(0, chart, PointType::MapBoundary, 1, 2, 3.0, 4.0);
        const std::string text = Save();
        EXPECT_NE(text.find(c.attribute), std::string::npos) << c.method;
        // An empty children string is found in any text, so those cases check only the attribute.
        EXPECT_NE(text.find(c.children), std::string::npos) << c.method;
        EXPECT_EQ(text.find("GeoReferenceMethod") == std::string::npos, c.method == 9);
        EXPECT_EQ(text.find("<GeoPoint") == std::string::npos, c.method == Method::None) << c.method;
    }
}

// A chart is saved only when it has both a name and a file. The first chart has only a name and
// the second only a file, so no Chart element appears.
TEST_F(CatalogueFileTest, ChartsWithoutNameOrFileAreLeftOut)
{
    const int chart = AddChart();
    cat->SetChartName(0, chart, "named only");
    cat->SetChartFileName(0, cat->AddChart(0), "file only.pdf");
    EXPECT_EQ(Save().find("<Chart"), std::string::npos);
}

TEST_F(CatalogueFileTest, RoundTripKeepsEveryValue)
{
    const int chart = AddChart(Method::TwoPoint);
    cat->SetChartName(0, chart, "c");
    cat->SetChartFileName(0, chart, "c.pdf");
    cat->SetMapRotation(0, chart, -33.3);
    cat->SetFileDateTime(0, chart, 2024, 2, 29, 23, 59, 58, 999);
    cat->AddGeoPoint(0, chart, PointType::GeoPoint, -5, 7, 51.123456789012345, -0.1);
    cat->AddGeoPoint(0, chart, PointType::NavAidLocation, 100, 200, -89.999999, 179.5);
    cat->SetGeoPointIdent(0, chart, 1, 0, "LON");
    // Adds point types 3, 5, 6, 7 and 8, each at pixel position (type, type) with coordinates
    // 1/type and -1/type, whose decimal forms do not end.
    for (int type : {3, 5, 6, 7, 8})
        cat->AddGeoPoint(0, chart, type, type, type, 1.0 / type, -1.0 / type);
    const std::string first = Save();
    ASSERT_TRUE(Load(first));
    EXPECT_EQ(Save(), first);
    double rotation = 0;
    cat->GetMapRotation(0, 0, &rotation);
    EXPECT_EQ(rotation, -33.3);
    EXPECT_EQ(PointAt(0, 0, 0), (Point{1, -5, 7, 51.123456789012345, -0.1}));
    char ident[8];
    EXPECT_TRUE(cat->GetGeoPointIdent(0, 0, 1, 8, ident));
    EXPECT_STREQ(ident, "LON");
    // Points 0 and 1 are the two added above, then the loop's types follow in order. Index 4 is
    // therefore type 6, and index 6 is type 8 with latitude 1/8.
    EXPECT_EQ(PointAt(0, 0, 4).type, 6);
    EXPECT_EQ(PointAt(0, 0, 6).latitude, 1.0 / 8);
}

// How a point's type is chosen on load. No GeoPointType reads as GeoPoint (1). A non-empty Ident
// makes it NavAidLocation (2) whatever the type says. "Unknown" becomes GeoPoint only with both
// latitude and longitude and otherwise stays 0. An empty Ident counts as none.
TEST_F(CatalogueFileTest, PointTypesAndIdentsAsRead)
{
    struct Case { const char* attributes; int type; bool hasIdent; double latitude; };
    const Case cases[] = {
        {"X=\"1\" Y=\"2\"", 1, false, 0.0},                                         // no type: GeoPoint
        {"GeoPointType=\"GeoPoint\" Ident=\"ABC\" X=\"1\" Y=\"2\"", 2, true, 0.0},  // ident: NavAid
        {"GeoPointType=\"Unknown\" X=\"1\" Y=\"2\"", 0, false, 0.0},
        {"GeoPointType=\"Unknown\" Ident=\"A\" X=\"1\" Y=\"2\"", 2, true, 0.0},
        {"GeoPointType=\"Unknown\" Latitude=\"5\" Longitude=\"6\" X=\"1\" Y=\"2\"", 1, false, 5.0},
        {"GeoPointType=\"Unknown\" Latitude=\"5\" X=\"1\" Y=\"2\"", 0, false, 5.0},
        {"GeoPointType=\"MapBoundary\" Ident=\"\" X=\"1\" Y=\"2\"", 9, false, 0.0}, // empty ident: none
        {"GeoPointType=\"ScaleLineSegmentEnd\" Latitude=\"95\" X=\"1\" Y=\"2\"", 6, false, 95.0}, // no range test
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(FileWithCharts(std::string("<Chart Name=\"c\" File=\"f\" GeoReferenceMethod=\"TwoPoint\"><GeoPoint ")
                                        + c.attributes + "/></Chart>")))
            << c.attributes;
        EXPECT_EQ(PointAt(0, 0, 0).type, c.type) << c.attributes;
        EXPECT_EQ(PointAt(0, 0, 0).latitude, c.latitude) << c.attributes;
        char ident[8];
        // GetGeoPointIdent answers false for a point with no ident, which is how hasIdent is
        // observed.
        EXPECT_EQ(cat->GetGeoPointIdent(0, 0, 0, 8, ident), c.hasIdent) << c.attributes;
    }
}

// Chart values that are read leniently: bad pieces fall back to defaults, but the load still
// succeeds.
TEST_F(CatalogueFileTest, ChartValuesAsRead)
{
    auto chartWith = [](const std::string& attributes, const std::string& children = "") {
        return FileWithCharts("<Chart Name=\"c\" File=\"f\" " + attributes + ">" + children + "</Chart>");
    };
    auto date = [&] {
        int d[7];
        cat->GetFileDateTime(0, 0, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6]);
        return std::vector<int>(d, d + 7);
    };
    auto meters = [&] {
        double m = -1;
        cat->GetReferenceDistanceMeters(0, 0, &m);
        return m;
    };

    // The FileDateTime pieces are read in order, and reading stops at the first piece that is not
    // a number. Here the piece "x" and the three after it all stay 0.
    ASSERT_TRUE(Load(chartWith("FileDateTime=\"2015:3:7:x:9:9:9\"")));
    EXPECT_EQ(date(), (std::vector<int>{2015, 3, 7, 0, 0, 0, 0}));
    // A text with no ':' splits into no pieces, because SplitString appends nothing, so the
    // default 1900:1:1 date stays.
    ASSERT_TRUE(Load(chartWith("FileDateTime=\"2015\"")));
    EXPECT_EQ(date(), (std::vector<int>{1900, 1, 1, 0, 0, 0, 0}));
    // An eighth piece is ignored, and month 99 and day -4 are kept as given.
    ASSERT_TRUE(Load(chartWith("FileDateTime=\"2015:99:-4:0:0:0:0:77\"")));
    EXPECT_EQ(date(), (std::vector<int>{2015, 99, -4, 0, 0, 0, 0})); // no limits on reading

    struct Distance { const char* text; double meters; };
    // The meters text must parse in full as a finite number. Trailing letters, a leading blank,
    // nan and inf fall back to 0.001, while -3 is accepted as it is.
    const Distance distances[] = {{"12", 12.0}, {"12a", 0.001}, {" 12", 0.001}, {"nan", 0.001}, {"inf", 0.001}, {"-3", -3.0}};
    for (const Distance& d : distances) {
        ASSERT_TRUE(Load(chartWith("GeoReferenceMethod=\"ReferenceLine\"",
                                   std::string("<ReferenceDistanceMeters>") + d.text + "</ReferenceDistanceMeters>")));
        EXPECT_EQ(meters(), d.meters) << d.text;
    }
    ASSERT_TRUE(Load(chartWith("GeoReferenceMethod=\"TwoPoint\"", "<MapRotationAngledegrees>400</MapRotationAngledegrees>")));
    double rotation = 0;
    cat->GetMapRotation(0, 0, &rotation);
    EXPECT_EQ(rotation, 400.0); // stored as read, not folded

    ASSERT_TRUE(Load(chartWith("GeoReferenceMethod=\"EmbededGeoReferenceData\"")));
    // A chart with the embedded method reports itself georeferenced even though it has no points.
    EXPECT_TRUE(cat->IsGeoReferenced(0, 0, 0));
    int method = -1;
    // A method name that is not recognised loads as method 0, and the load does not fail.
    ASSERT_TRUE(Load(chartWith("GeoReferenceMethod=\"Bogus\"")));
    cat->GetGeoReferenceMethod(0, 0, &method);
    EXPECT_EQ(method, 0);
}

// Six MapBoundary points are given, but only the first four are kept. The ordinary point after
// them still loads, as index 4 holding x = 9 shows.
TEST_F(CatalogueFileTest, FifthBoundaryCornerIsDropped)
{
    std::string points;
    for (int i = 0; i < 6; ++i)
        points += "<GeoPoint GeoPointType=\"MapBoundary\" X=\"" + std::to_string(i) + "\" Y=\"0\"/>";
    points += "<GeoPoint X=\"9\" Y=\"9\"/>";
    ASSERT_TRUE(Load(FileWithCharts("<Chart Name=\"c\" File=\"f\" GeoReferenceMethod=\"TwoPoint\">" + points + "</Chart>")));
    ASSERT_EQ(PointCount(0, 0), 5);
    EXPECT_EQ(PointAt(0, 0, 3).x, 3);
    EXPECT_EQ(PointAt(0, 0, 4).x, 9);
}

TEST_F(CatalogueFileTest, LegacyForms)
{
    const std::string legacyPoints =
        "<GeoReferenceData>"
        "<GeoPoint><X>10</X><Y>20</Y><Latitude>50.5</Latitude><Longitude>8.25</Longitude></GeoPoint>"
        "<GeoPoint X=\"30\" Y=\"40\" Latitude=\"95\" Longitude=\"9\"/>"
        "</GeoReferenceData>";
    // A version 1 chart keeps its Name and File as child elements and its points inside
    // GeoReferenceData. The points there may use child elements or attributes. Such a chart loads
    // with method TwoPoint.
    ASSERT_TRUE(Load(FileWithCharts("<Chart><Name>old</Name><File>old.pdf</File>" + legacyPoints + "</Chart>", "1")));
    EXPECT_STREQ(cat->GetChartName(0, 0), "old");
    EXPECT_STREQ(cat->GetChartFileName(0, 0, false), "old.pdf");
    int method = -1;
    cat->GetGeoReferenceMethod(0, 0, &method);
    EXPECT_EQ(method, Method::TwoPoint);
    ASSERT_EQ(PointCount(0, 0), 2);
    EXPECT_EQ(PointAt(0, 0, 0), (Point{1, 10, 20, 50.5, 8.25}));
    EXPECT_EQ(PointAt(0, 0, 1), (Point{1, 30, 40, 0.0, 9.0})); // refused latitude leaves 0

    // A current chart with a point list too: the list's two points follow, method TwoPoint.
    ASSERT_TRUE(Load(FileWithCharts("<Chart Name=\"c\" File=\"f\" GeoReferenceMethod=\"None\">" + legacyPoints + "</Chart>")));
    cat->GetGeoReferenceMethod(0, 0, &method);
    EXPECT_EQ(method, Method::TwoPoint);
    EXPECT_EQ(PointCount(0, 0), 2);

    // A legacy chart whose list fails adds no points; a list with one point gives a zero second.
    ASSERT_TRUE(Load(FileWithCharts("<Chart><Name>n</Name><File>f</File><GeoReferenceData><GeoPoint X=\"a\" Y=\"1\"/></GeoReferenceData></Chart>")));
    EXPECT_EQ(PointCount(0, 0), 0);
    ASSERT_TRUE(Load(FileWithCharts("<Chart><Name>n</Name><File>f</File><GeoReferenceData><GeoPoint X=\"3\" Y=\"1\"/></GeoReferenceData></Chart>")));
    EXPECT_EQ(PointAt(0, 0, 1), (Point{1, 0, 0, 0.0, 0.0}));
}

// The current class accepts versions 1 to 5, and its GetFileVersion stays 5 after any load. The
// first-generation class accepts 1 to 4 and reports the number it read even when it refuses it.
// The number is an optional leading blank, an optional sign and the leading digits, so 4.9 and
// 4e-1 read as 4 and 0.5e1 as 0. A missing attribute reads as 0.
TEST_F(CatalogueFileTest, VersionIsReadByItsLeadingNumberAndKeptWhenRefused)
{
    struct Case { const char* root; bool v2; bool v1; int v1Version; };
    const Case cases[] = {
        {"<Gazetta Version=\"5\"/>", true, false, 5},
        {"<Gazetta Version=\"4\"/>", true, true, 4},
        {"<Gazetta Version=\"1\"/>", true, true, 1},
        {"<Gazetta Version=\"0\"/>", false, false, 0},
        {"<Gazetta/>", false, false, 0},
        {"<Gazetta Version=\" 3abc\"/>", true, true, 3},
        {"<Gazetta Version=\"6\"/>", false, false, 6},
        {"<Gazetta Version=\"4.9\"/>", true, true, 4},
        {"<Gazetta Version=\"4e-1\"/>", true, true, 4},  // digits only: no exponent
        {"<Gazetta Version=\"0.5e1\"/>", false, false, 0},
        {"<Gazetta Version=\"-3\"/>", false, false, -3},
        {"<Other Version=\"2\"/>", true, true, 2}, // the root's name is not checked
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.root), c.v2) << c.root;
        EXPECT_EQ(cat->GetFileVersion(), 5);
        auto first = gazetta_test::NewFirstGeneration();
        // The first-generation class reads the same in.xml that Load just wrote.
        EXPECT_EQ(first->LoadFile(folder.File("in.xml").c_str()), c.v1) << c.root;
        EXPECT_EQ(first->GetFileVersion(), c.v1Version) << c.root;
    }
    // A loaded version is written back.
    ASSERT_TRUE(Load("<Gazetta Version=\"3\"/>"));
    // An accepted version read from a file is written back as it was, not replaced by 5.
    EXPECT_EQ(Save(), kDeclaration + "<Gazetta Version=\"3\"/>\r\n");
}

TEST_F(CatalogueFileTest, AVersionTheReaderRefusedIsNotWrittenBack)
{
    // The refused version stays readable through GetFileVersion, but a save writes the class's
    // own highest version, so the file written can be read again.
    for (const char* root : {"<Gazetta Version=\"6\"/>", "<Gazetta Version=\"0\"/>", "<Gazetta Version=\"-3\"/>"}) {
        ASSERT_FALSE(Load(root)) << root;
        EXPECT_EQ(Save(), kDeclaration + "<Gazetta Version=\"5\"/>\r\n") << root;
        auto first = gazetta_test::NewFirstGeneration();
        EXPECT_FALSE(first->LoadFile(folder.File("in.xml").c_str())) << root;
        // After its refused load, the first-generation class saves with its own version 4, so
        // loading that file succeeds.
        ASSERT_TRUE(first->SaveFile(folder.File("first.xml").c_str()));
        EXPECT_TRUE(first->LoadFile(folder.File("first.xml").c_str())) << root;
        EXPECT_EQ(first->GetFileVersion(), 4) << root;
    }
}

// Areas with the same name merge into the first one. Within an area, a chart whose name is already
// there is dropped, so each "one" with file dup is left out and area A ends with "one" (file 1)
// and "two".
TEST_F(CatalogueFileTest, AreasOfOneNameMergeAndChartNamesStayUnique)
{
    const std::string text =
        "<Gazetta Version=\"5\">"
        "<Area><Name>A</Name><Chart Name=\"one\" File=\"1\"/><Chart Name=\"one\" File=\"dup\"/></Area>"
        "<Area><Name>B</Name></Area>"
        "<Area><Name>A</Name><Chart Name=\"two\" File=\"2\"/><Chart Name=\"one\" File=\"dup\"/></Area>"
        "</Gazetta>";
    ASSERT_TRUE(Load(text));
    ASSERT_EQ(cat->GetNumAreas(), 2);
    ASSERT_EQ(cat->GetNumCharts(0), 2);
    EXPECT_STREQ(cat->GetChartFileName(0, 0, false), "1");
    EXPECT_STREQ(cat->GetChartName(0, 1), "two");

    // Loading again without Clear adds nothing new; after DeleteArea the name makes a new area.
    ASSERT_TRUE(cat->LoadFile(folder.File("in.xml").c_str()));
    EXPECT_EQ(cat->GetNumAreas(), 2);
    EXPECT_EQ(cat->GetNumCharts(0), 2);
    // Deleting A makes B area 0. The reload then merges B into it and appends a new A at index 1
    // with A's charts.
    cat->DeleteArea(0);
    ASSERT_TRUE(cat->LoadFile(folder.File("in.xml").c_str()));
    EXPECT_EQ(cat->GetNumAreas(), 2);
    EXPECT_STREQ(cat->GetAreaName(1), "A");
    EXPECT_EQ(cat->GetNumCharts(0), 0); // B read again into its known area
}

// Names and values that differ only in their carriage returns and line feeds, as another
// program may write them (bare line feeds, lone carriage returns): each stays a name of its own,
// so no area merges and no chart is dropped when the saved file is loaded again.
TEST_F(CatalogueFileTest, LineEndsInNamesAndValuesSurviveLoadSaveLoad)
{
    // Names that differ only in where CR and LF stand. If saving changed line ends, the reload
    // would merge areas and drop charts with duplicate names, and the count checks would fail.
    const std::vector<std::string> names = {"South", "\rSouth", "South\r", "X\nY",       "X\r\nY", "X\rY",
                                            "X\r\r\nY", "X\n\rY", "X\r\n\r\nY", "X\n\nY", "\rX\r\n"};
    // Blank names only for charts: a blank area name reads as none.
    std::vector<std::string> chartNames = {"\r", "\n", "\r\n", "\n\r", "\r\r\n"};
    chartNames.insert(chartNames.end(), names.begin(), names.end());
    std::string text = "<Gazetta Version=\"5\">";
    for (const std::string& name : names)
        text += "<Area><Name>" + name + "</Name></Area>";
    text += "<Area><Name>Charts</Name>";
    for (const std::string& name : chartNames)
        text += "<Chart Name=\"" + name + "\" File=\"" + name + "\" GeoReferenceMethod=\"TwoPoint\">"
                "<GeoPoint X=\"1\" Y=\"2\" Ident=\"" + name + "\"/></Chart>";
    text += "</Area></Gazetta>";

    // Every area, chart, file and ident as loaded.
    const auto contents = [&] {
        std::vector<std::string> lines;
        for (int area = 0; area < cat->GetNumAreas(); ++area) {
            lines.push_back(std::string("area ") + cat->GetAreaName(area));
            for (int chart = 0; chart < cat->GetNumCharts(area); ++chart) {
                char ident[16] = "";
                cat->GetGeoPointIdent(area, chart, 0, sizeof ident, ident);
                lines.push_back(std::string("chart ") + cat->GetChartName(area, chart) + "|" +
                                cat->GetChartFileName(area, chart, false) + "|" + ident);
            }
        }
        return lines;
    };
    ASSERT_TRUE(Load(text));
    const std::vector<std::string> loaded = contents();
    // One area for each name plus the Charts area shows that no two names merged on the first
    // load.
    ASSERT_EQ(cat->GetNumAreas(), static_cast<int>(names.size()) + 1);
    ASSERT_EQ(cat->GetNumCharts(cat->GetNumAreas() - 1), static_cast<int>(chartNames.size()));
    const std::string saved = Save();
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(contents(), loaded);
    // The second save must match the first, so each line end has one stable written form.
    EXPECT_EQ(Save(), saved);
}

// The bundled catalogues have no such line ends: they save byte for byte as they are.
TEST_F(CatalogueFileTest, BundledCataloguesSaveAsTheyAre)
{
    // Both files are read from the source tree through GAZETTA_SOURCE_DIR. Each must load and then
    // save back byte for byte.
    for (const char* file : {"/samples/project/Gazetta.xml", "/TestData/Gazetta.xml"}) {
        const std::string original = ReadBytes(std::string(GAZETTA_SOURCE_DIR) + file);
        ASSERT_TRUE(Load(original)) << file;
        EXPECT_EQ(Save(), original) << file;
    }
}

// Character references load as the bytes they name, and those bytes save and load again.
TEST_F(CatalogueFileTest, CharacterReferencesLoadAsTheCharactersTheyName)
{
    // Decimal, hex and named references are mixed. "&#38;#0;" loads as the four characters "&#0;"
    // and not as a zero byte, because each reference is decoded only once.
    const std::string references = "&#65;&#13;&#10;&#xE9;&amp;&#38;#0;&lt;";
    const std::string bytes = "A\r\n\xC3\xA9&&#0;<";
    ASSERT_TRUE(Load("<Gazetta Version=\"5\"><Area><Name>" + references + "</Name>"
                     "<Chart Name=\"" + references + "\" File=\"" + references + "\" GeoReferenceMethod=\"TwoPoint\">"
                     "<GeoPoint X=\"1\" Y=\"2\" Ident=\"" + references + "\"/></Chart></Area></Gazetta>"));
    // The first pass checks the values as loaded. The second checks them after a save and reload,
    // so the escaping written by a save must read back as the same bytes.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(std::string(cat->GetAreaName(0)), bytes) << pass;
        EXPECT_EQ(std::string(cat->GetChartName(0, 0)), bytes) << pass;
        EXPECT_EQ(std::string(cat->GetChartFileName(0, 0, false)), bytes) << pass;
        char ident[32] = "";
        cat->GetGeoPointIdent(0, 0, 0, sizeof ident, ident);
        EXPECT_EQ(std::string(ident), bytes) << pass;
        ASSERT_TRUE(Load(Save()));
    }
}

// No text reaches a save with a zero byte in it: an ident given with a length that reaches past
// one ends there, as every text of the interface does.
TEST_F(CatalogueFileTest, AnIdentEndsAtItsZeroByteWhateverTheLength)
{
    ASSERT_TRUE(Load(FileWithCharts("<Chart Name=\"c\" File=\"f\" GeoReferenceMethod=\"TwoPoint\">"
                                    "<GeoPoint X=\"1\" Y=\"2\" Ident=\"X\"/></Chart>")));
    // The length 5 reaches past the zero byte, but only "AB" is kept, and the save and reload
    // bring back just that.
    ASSERT_TRUE(cat->SetGeoPointIdent(0, 0, 0, 5, "AB\0CD"));
    ASSERT_TRUE(Load(Save()));
    char ident[8] = "";
    EXPECT_TRUE(cat->GetGeoPointIdent(0, 0, 0, sizeof ident, ident));
    EXPECT_EQ(std::string(ident), "AB");
}

TEST_F(CatalogueFileTest, DataDirectoryComesFromThePath)
{
    auto fullPathOfNewChart = [&] {
        cat->Clear();
        cat->AddArea();
        cat->AddChart(0);
        cat->SetChartFileName(0, 0, "a.pdf");
        return std::string(cat->GetChartFileName(0, 0, true));
    };
    cat->SetDataDirectory("/before");
    // A path with no folder part leaves the earlier data directory in place, and the failed load
    // does not change it either.
    EXPECT_FALSE(cat->LoadFile("missing.xml"));
    EXPECT_EQ(fullPathOfNewChart(), "/before/a.pdf");
    EXPECT_FALSE(cat->LoadFile("C:\\Data\\Project\\cat.xml")); // kept although the load fails
    // The directory is the text before the path's last backslash, and '/' joins it to the chart's
    // file name.
    EXPECT_EQ(fullPathOfNewChart(), "C:\\Data\\Project/a.pdf");
    WriteBytes(folder.File("cat.xml"), FileWithCharts("<Chart Name=\"c\" File=\"vfr\\c.pdf\"/>"));
    cat->Clear();
    ASSERT_TRUE(cat->LoadFile(folder.File("cat.xml").c_str()));
    // The chart's stored backslash comes out as '/' in the full path.
    EXPECT_EQ(std::string(cat->GetChartFileName(0, 0, true)), folder.Path() + "/vfr/c.pdf");

    // Opened by a bare name from its folder: the charts are found from the current folder.
    const auto saved = std::filesystem::current_path();
    // The current folder is put back before the assert, so a failure does not leave later tests
    // running in the temporary folder.
    std::filesystem::current_path(folder.Path());
    cat = gazetta_test::NewCatalogue();
    const bool loaded = cat->LoadFile("cat.xml");
    std::filesystem::current_path(saved);
    ASSERT_TRUE(loaded);
    // With no folder in the loaded path, the full name is the chart file alone, with its backslash
    // turned into '/'.
    EXPECT_STREQ(cat->GetChartFileName(0, 0, true), "vfr/c.pdf");
}

TEST_F(CatalogueFileTest, ManyAttributesInReverseOrderLoadWithTheLaterDuplicate)
{
    // 40,000 other attributes in descending order come before the real ones. The real ones must
    // still be found, and of the two X attributes the later one, 7, is used.
    std::string point = "<GeoPoint";
    for (int i = 40000; i > 0; --i)
        point.append(" z").append(std::to_string(i)).append("=\"").append(std::to_string(i)).append("\"");
    point += " Y=\"2\" X=\"1\" Latitude=\"10\" Longitude=\"20\" X=\"7\"/>";
    ASSERT_TRUE(Load(FileWithCharts("<Chart Name=\"c\" File=\"c.pdf\" GeoReferenceMethod=\"TwoPoint\">" + point +
                                    "</Chart>")));
    EXPECT_EQ(PointAt(0, 0, 0), (Point{PointType::GeoPoint, 7, 2, 10.0, 20.0}));
}

TEST_F(CatalogueFileTest, BadFilesAnswerFalse)
{
    // With 100,000 unclosed nested elements, the file is both cut off and very deep, and the load
    // must still just return false.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    struct Case { const char* what; std::string text; };
    // Unlike the lenient chart values above, a missing or bad point coordinate (a fraction,
    // overflow, nan, inf, a trailing blank) fails the whole load. So do a DOCTYPE, an element
    // after the points, a missing file or area name, and any character reference that reads as a
    // zero byte or wraps around to one.
    const Case cases[] = {
        {"empty", ""},
        {"not XML", "this is not a catalogue"},
        {"cut off", "<Gazetta Version=\"5\"><Area><Name>A</Name>"},
        {"two roots", "<Gazetta Version=\"5\"/><Gazetta Version=\"5\"/>"},
        {"no root", "<?xml version=\"1.0\"?><!-- nothing -->"},
        {"deep nesting", "<Gazetta Version=\"5\">" + deep},
        {"area without name", "<Gazetta Version=\"5\"><Area><Chart Name=\"c\" File=\"f\"/></Area></Gazetta>"},
        {"chart without file", FileWithCharts("<Chart Name=\"c\"/>")},
        {"legacy chart without file", FileWithCharts("<Chart><Name>n</Name></Chart>")},
        {"point without x or y", FileWithCharts("<Chart Name=\"c\" File=\"f\"><GeoPoint Latitude=\"1\"/></Chart>")},
        {"point without y", FileWithCharts("<Chart Name=\"c\" File=\"f\"><GeoPoint X=\"1\"/></Chart>")},
        {"x not a number", FileWithCharts("<Chart Name=\"c\" File=\"f\"><GeoPoint X=\"abc\" Y=\"1\"/></Chart>")},
        {"x with a fraction", FileWithCharts("<Chart Name=\"c\" File=\"f\"><GeoPoint X=\"1.5\" Y=\"1\"/></Chart>")},
        {"x too large", FileWithCharts("<Chart Name=\"c\" File=\"f\"><GeoPoint X=\"99999999999\" Y=\"1\"/></Chart>")},
        {"latitude nan", FileWithCharts("<Chart Name=\"c\" File=\"f\"><GeoPoint X=\"1\" Y=\"1\" Latitude=\"nan\"/></Chart>")},
        {"longitude inf", FileWithCharts("<Chart Name=\"c\" File=\"f\"><GeoPoint X=\"1\" Y=\"1\" Longitude=\"-inf\"/></Chart>")},
        {"latitude with blank", FileWithCharts("<Chart Name=\"c\" File=\"f\"><GeoPoint X=\"1\" Y=\"1\" Latitude=\"1 \"/></Chart>")},
        {"element after points", FileWithCharts("<Chart Name=\"c\" File=\"f\"><GeoPoint X=\"1\" Y=\"1\"/><Other/></Chart>")},
        {"legacy point missing latitude", FileWithCharts("<Chart Name=\"c\" File=\"f\"><GeoPoint><X>1</X><Y>2</Y><Longitude>3</Longitude></GeoPoint></Chart>")},
        {"doctype", "<!DOCTYPE Gazetta><Gazetta Version=\"5\"/>"},
        // Character references that read as a zero byte, or wrap around to one in the parser.
        {"area name &#;", "<Gazetta Version=\"4\"><Area><Name>&#;</Name></Area></Gazetta>"},
        {"area name &#x;", "<Gazetta Version=\"4\"><Area><Name>&#x;</Name></Area></Gazetta>"},
        {"area name &#0;", "<Gazetta Version=\"5\"><Area><Name>A&#0;</Name></Area></Gazetta>"},
        {"chart name &#x0;", FileWithCharts("<Chart Name=\"&#x0;\" File=\"f\"/>")},
        {"chart file 2^64", FileWithCharts("<Chart Name=\"c\" File=\"&#18446744073709551616;\"/>")},
        {"ident 2^64 in hex", FileWithCharts("<Chart Name=\"c\" File=\"f\"><GeoPoint X=\"1\" Y=\"1\" "
                                             "Ident=\"&#x10000000000000000;\"/></Chart>")},
        {"ident 2^32", FileWithCharts("<Chart Name=\"c\" File=\"f\"><GeoPoint X=\"1\" Y=\"1\" "
                                      "Ident=\"&#4294967296;\"/></Chart>")},
        {"version &#0;", "<Gazetta Version=\"5&#0;\"/>"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Load(c.text)) << c.what;
    // An empty path, a folder, and each kind of entry ForEachNotRegularFile makes in place of a
    // regular file must also fail.
    EXPECT_FALSE(cat->LoadFile(""));
    EXPECT_FALSE(cat->LoadFile(folder.Path().c_str())); // a folder
    const std::string entry = folder.File("entry.xml");
    platform::testing::ForEachNotRegularFile(entry, [&](const char* what) {
        EXPECT_FALSE(cat->LoadFile(entry.c_str())) << what;
    });
    EXPECT_TRUE(prompts.messages.empty()); // loading never shows anything
}

// A failed load keeps the areas finished before the failure. B, whose second chart has no file, is
// lost entirely, including its valid first chart.
TEST_F(CatalogueFileTest, WhatWasReadBeforeAFailureStays)
{
    const std::string text =
        "<Gazetta Version=\"5\">"
        "<Area><Name>A</Name><Chart Name=\"one\" File=\"1\"/></Area>"
        "<Area><Name>B</Name><Chart Name=\"ok\" File=\"2\"/><Chart Name=\"bad\"/></Area>"
        "</Gazetta>";
    EXPECT_FALSE(Load(text));
    EXPECT_EQ(cat->GetNumAreas(), 1);
    EXPECT_STREQ(cat->GetAreaName(0), "A");
}

// Saving over a read-only file asks a Yes/No question with no caption. No returns false and leaves
// the old bytes. Yes writes the file and leaves it writable by its owner.
TEST_F(CatalogueFileTest, ReadOnlyFileIsOverwrittenOnlyWhenTheUserSaysYes)
{
    const std::string path = folder.File("ro.xml");
    WriteBytes(path, "old");
    chmod(path.c_str(), 0444);
    // The added chart gives the save something to write.
    AddChart();

    prompts.answers.push_back(platform::PromptAnswer::No);
    EXPECT_FALSE(cat->SaveFile(path.c_str()));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "The file: " + path + " is read-only.\nDo you want to overwrite this file?");
    EXPECT_EQ(prompts.messages[0].caption, "");
    EXPECT_EQ(prompts.messages[0].buttons, platform::PromptButtons::YesNo);
    EXPECT_EQ(prompts.messages[0].icon, platform::PromptIcon::Question);
    EXPECT_EQ(ReadBytes(path), "old");

    prompts.answers.push_back(platform::PromptAnswer::Yes);
    EXPECT_TRUE(cat->SaveFile(path.c_str()));
    EXPECT_EQ(prompts.messages.size(), 2u);
    // After the Yes, the file holds a real save, starting with the declaration.
    EXPECT_EQ(ReadBytes(path).rfind(kDeclaration, 0), 0u);
    struct stat status {};
    stat(path.c_str(), &status);
    EXPECT_TRUE(status.st_mode & S_IWUSR);
}

TEST_F(CatalogueFileTest, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    // The folder chain does not exist, so writing fails. The warning starts with "Write Failed.
    // Error: " and contains the path.
    const std::string missing = folder.File("no/such/folder/cat.xml");
    EXPECT_FALSE(cat->SaveFile(missing.c_str()));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text.rfind("Write Failed. Error: ", 0), 0u) << prompts.messages[0].text;
    EXPECT_NE(prompts.messages[0].text.find(missing), std::string::npos);
    EXPECT_EQ(prompts.messages[0].icon, platform::PromptIcon::Warning);

    // A path that names a folder is not replaced.
    EXPECT_FALSE(cat->SaveFile(folder.Path().c_str()));
    EXPECT_EQ(prompts.messages.size(), 2u);
    // An empty path also returns false; its messages are not counted here.
    EXPECT_FALSE(cat->SaveFile(""));
}

} // namespace
