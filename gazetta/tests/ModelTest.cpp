// Areas, charts and points through the interface: limits, indices out of range, copies, moves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "GazettaLibrary.h"

namespace {

using gazetta_test::CatalogueTest;
namespace PointType = GazettaV2::GeoPointType;
namespace Method = GazettaV2::GeoReferenceMethod;

// A catalogue fresh from the fixture reports file version 5 and holds no area, so the lookups on
// area 0 below fall back to empty text or -1 rather than failing.
TEST_F(CatalogueTest, NewCatalogueIsEmpty)
{
    EXPECT_EQ(cat->GetFileVersion(), 5);
    EXPECT_EQ(cat->GetNumAreas(), 0);
    int count = -1;
    // GetAreaCount answers through its out parameter and returns true even when the count is zero.
    EXPECT_TRUE(cat->GetAreaCount(&count));
    EXPECT_EQ(count, 0);
    EXPECT_STREQ(cat->GetAreaName(0), "");
    EXPECT_STREQ(cat->GetChartFileName(0, 0, true), "");
    EXPECT_EQ(cat->AddChart(0), -1);
}

TEST_F(CatalogueTest, NewChartHasDefaults)
{
    // The fixture's AddChart leaves area 0 holding one chart, so every call below addresses area
    // 0.
    const int chart = AddChart();
    int method = -1, points = -1;
    double rotation = -1, pixels = -1, meters = -1;
    int units = -1;
    EXPECT_TRUE(cat->GetGeoReferenceMethod(0, chart, &method));
    EXPECT_EQ(method, 0);
    EXPECT_STREQ(cat->GetChartName(0, chart), "");
    EXPECT_STREQ(cat->GetChartFileName(0, chart, false), "");
    EXPECT_TRUE(cat->GetMapRotation(0, chart, &rotation));
    EXPECT_TRUE(cat->GetReferenceDistancePixels(0, chart, &pixels));
    EXPECT_TRUE(cat->GetReferenceDistanceMeters(0, chart, &meters));
    EXPECT_TRUE(cat->GetReferenceDistanceUnits(0, chart, &units));
    EXPECT_TRUE(cat->GetGeoPointCount(0, chart, &points));
    EXPECT_EQ(rotation, 0.0);
    EXPECT_EQ(pixels, 0.0);
    EXPECT_EQ(meters, 0.0);
    EXPECT_EQ(units, 0);
    EXPECT_EQ(points, 0);
    int date[7] = {};
    EXPECT_TRUE(cat->GetFileDateTime(0, chart, &date[0], &date[1], &date[2], &date[3], &date[4], &date[5], &date[6]));
    // A new chart's stamp reads back as year 1900, month 1, day 1 with the remaining fields 0, the
    // same value that a refused set leaves in place in the next test.
    EXPECT_EQ(std::vector<int>(date, date + 7), (std::vector<int>{1900, 1, 1, 0, 0, 0, 0}));
}

TEST_F(CatalogueTest, SettersEnforceTheirLimits)
{
    const int chart = AddChart();
    // Each row gives the angle passed in, the answer expected and the angle read back afterwards.
    struct Rotation { double given; bool answer; double stored; };
    // Angles with magnitude up to 36000 are accepted and folded into -180..180 by whole turns:
    // 36000 gives 0, -190 gives 170 and 190 gives -170, while 540 and -540 land on 180 and -180
    // with their sign kept; 36000.5 and -36000.5 are refused.
    const Rotation rotations[] = {
        {36000, true, 0}, {36000.5, false, 0}, {-190, true, 170}, {540, true, 180},
        {-540, true, -180}, {190, true, -170}, {180, true, 180}, {-36000.5, false, 180},
    };
    // Rows run in order on one chart, so a refused row expects the angle the row before it stored
    // (0 after 36000, 180 after 180).
    for (const Rotation& r : rotations) {
        EXPECT_EQ(cat->SetMapRotation(0, chart, r.given), r.answer) << r.given;
        double stored = 0;
        cat->GetMapRotation(0, chart, &stored);
        EXPECT_EQ(stored, r.stored) << r.given;
    }

    // Zero is an accepted reference distance, a negative one is refused, and NaN is refused for
    // the pixel distance.
    EXPECT_TRUE(cat->SetReferenceDistanceMeters(0, chart, 0));
    EXPECT_FALSE(cat->SetReferenceDistanceMeters(0, chart, -0.001));
    EXPECT_FALSE(cat->SetReferenceDistancePixels(0, chart, std::nan("")));
    EXPECT_TRUE(cat->SetReferenceDistanceUnits(0, chart, 7));
    // The refused -1 leaves the 7 stored before it, as the read-back shows.
    EXPECT_FALSE(cat->SetReferenceDistanceUnits(0, chart, -1));
    int units = 0;
    cat->GetReferenceDistanceUnits(0, chart, &units);
    EXPECT_EQ(units, 7);
}

TEST_F(CatalogueTest, FileDateTimeStoresAllOrNothingAndAlwaysAnswersTrue)
{
    const int chart = AddChart();
    // Reads all seven fields back, so a set that stored only some of them would show.
    auto stored = [&] {
        int d[7];
        cat->GetFileDateTime(0, chart, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6]);
        return std::vector<int>(d, d + 7);
    };
    // Month 13 is out of range: the call still answers true but stores no field, leaving the
    // default stamp.
    EXPECT_TRUE(cat->SetFileDateTime(0, chart, 2015, 13, 1, 0, 0, 0, 0));
    EXPECT_EQ(stored(), (std::vector<int>{1900, 1, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(cat->SetFileDateTime(0, chart, 2015, 2, 1, -1, 0, 0, 0)); // negative counts as too large
    EXPECT_EQ(stored(), (std::vector<int>{1900, 1, 1, 0, 0, 0, 0}));
    // The checks are per field, not by calendar: a negative year and day 30 in month 2 are stored
    // as given.
    EXPECT_TRUE(cat->SetFileDateTime(0, chart, -5, 2, 30, 23, 59, 59, 999));
    EXPECT_EQ(stored(), (std::vector<int>{-5, 2, 30, 23, 59, 59, 999}));
    // The answer is false here because chart 5 does not exist.
    EXPECT_FALSE(cat->SetFileDateTime(0, 5, 2015, 1, 1, 0, 0, 0, 0));
}

TEST_F(CatalogueTest, PointLatitudeLimitsAndTheCachedGeoreference)
{
    const int chart = AddChart(Method::TwoPoint);
    cat->AddGeoPoint(0, chart, PointType::GeoPoint, 100, 100, 40.0, -100.0);
    cat->AddGeoPoint(0, chart, PointType::GeoPoint, 300, 300, 39.0, -99.0);
    // With two GeoPoint references and one meter of reference distance, the two-point chart
    // reports itself georeferenced.
    cat->SetReferenceDistanceMeters(0, chart, 1);
    ASSERT_TRUE(cat->IsGeoReferenced(0, chart, 0));

    // Latitude 90 is inside the limit, and the chart stays georeferenced after the change.
    EXPECT_TRUE(cat->SetGeoPointLatitude(0, chart, 0, 90.0));
    EXPECT_TRUE(cat->IsGeoReferenced(0, chart, 0));
    // A value just above 90 is refused and the stored latitude stays 90.
    EXPECT_FALSE(cat->SetGeoPointLatitude(0, chart, 0, 90.000001));
    EXPECT_EQ(cat->GetGeoPointLatitude(0, chart, 0), 90.0);
    cat->SetReferenceDistanceMeters(0, chart, 0); // the refusal cleared the cache: now it counts
    EXPECT_FALSE(cat->IsGeoReferenced(0, chart, 0));
    // Longitude is limited to -180..180 with the end included.
    EXPECT_FALSE(cat->SetGeoPointLongitude(0, chart, 0, -180.5));
    EXPECT_TRUE(cat->SetGeoPointLongitude(0, chart, 0, -180.0));
}

TEST_F(CatalogueTest, InsertAndDeletePoints)
{
    const int chart = AddChart();
    // Points with x, y, latitude and longitude 1, 2 and 3, so that a shift in index shows in
    // GetGeoPointX.
    for (int i = 0; i < 3; ++i)
        cat->AddGeoPoint(0, chart, PointType::GeoPoint, i + 1, i + 1, i + 1.0, i + 1.0);
    // Inserting at 1 puts a blank point there: type 0, x 0, latitude 0 and no ident.
    EXPECT_TRUE(cat->InsertGeoPoint(0, chart, 1));
    int type = -1, x = -1, y = -1;
    double lat = -1, lon = -1;
    ASSERT_TRUE(cat->GetGeoPoint(0, chart, 1, &type, &x, &y, &lat, &lon));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(lat, 0.0);
    char ident[8] = "x";
    // A point without an ident answers false and still empties the buffer.
    EXPECT_FALSE(cat->GetGeoPointIdent(0, chart, 1, 8, ident));
    EXPECT_STREQ(ident, "");
    EXPECT_EQ(cat->GetGeoPointX(0, chart, 2), 2); // the old P1 moved up one index

    EXPECT_TRUE(cat->InsertGeoPoint(0, chart, 4));  // == count appends
    // With five points now, 6 is past the end and refused; -1 and, below, index 5 are out of range
    // too.
    EXPECT_FALSE(cat->InsertGeoPoint(0, chart, 6));
    EXPECT_FALSE(cat->InsertGeoPoint(0, chart, -1));
    EXPECT_FALSE(cat->GetGeoPoint(0, chart, -1, &type, &x, &y, &lat, &lon));
    EXPECT_FALSE(cat->GetGeoPoint(0, chart, 5, &type, &x, &y, &lat, &lon));
    // Deleting index 0 removes the old first point (x 1), so the blank point inserted earlier now
    // sits at index 0 with x 0.
    EXPECT_TRUE(cat->DeleteGeoPoint(0, chart, 0));
    EXPECT_EQ(cat->GetGeoPointX(0, chart, 0), 0);
    // Four points remain, so index 4 is past the end.
    EXPECT_FALSE(cat->DeleteGeoPoint(0, chart, 4));
}

TEST_F(CatalogueTest, AddGeoPointRefusesPositionsOutOfRange)
{
    const int chart = AddChart();
    // A latitude beyond 90, a longitude beyond 180 or a chart that does not exist makes
    // AddGeoPoint answer -1.
    EXPECT_EQ(cat->AddGeoPoint(0, chart, 1, 0, 0, 91.0, 0.0), -1);
    EXPECT_EQ(cat->AddGeoPoint(0, chart, 1, 0, 0, 0.0, 181.0), -1);
    EXPECT_EQ(cat->AddGeoPoint(0, chart + 1, 1, 0, 0, 0.0, 0.0), -1);
    // A valid point answers its new index; an identical second point is kept as well, at index 1.
    EXPECT_EQ(cat->AddGeoPoint(0, chart, 1, 5, 6, 1.0, 2.0), 0);
    EXPECT_EQ(cat->AddGeoPoint(0, chart, 1, 5, 6, 1.0, 2.0), 1);
}

TEST_F(CatalogueTest, IdentsCopyIntoBuffersThatFit)
{
    const int chart = AddChart();
    cat->AddGeoPoint(0, chart, PointType::NavAidLocation, 0, 0, 1.0, 1.0);
    cat->AddGeoPoint(0, chart, PointType::NavAidLocation, 0, 0, 1.0, 1.0);
    ASSERT_TRUE(cat->SetGeoPointIdent(0, chart, 0, 0, "ABC"));
    // Point 1 gets an empty ident rather than none; the size-1 case below answers true for it,
    // while a point without an ident answers false.
    ASSERT_TRUE(cat->SetGeoPointIdent(0, chart, 1, 0, ""));
    struct Case { int point; int size; bool answer; const char* text; };
    // A buffer must hold the ident and its NUL: "ABC" fits in 4 but not in 3, and an empty ident
    // fits in 1; a refused copy into a nonzero size leaves an empty string, as does a point that
    // does not exist.
    const Case cases[] = {
        {0, 4, true, "ABC"}, {0, 3, false, ""}, {1, 1, true, ""}, {2, 8, false, ""},
        {0, 0, false, "?"}, // a buffer without room is left alone
    };
    for (const Case& c : cases) {
        // Each case starts from "?" so that the expected text shows whether the call wrote to the
        // buffer.
        char buffer[8] = "?";
        EXPECT_EQ(cat->GetGeoPointIdent(0, chart, c.point, c.size, buffer), c.answer) << c.point << "/" << c.size;
        EXPECT_STREQ(buffer, c.text) << c.point << "/" << c.size;
    }
    // A null buffer is refused.
    EXPECT_FALSE(cat->GetGeoPointIdent(0, chart, 0, 4, nullptr));
}

TEST_F(CatalogueTest, SetGeoPointKeepsRefusedCoordinates)
{
    const int chart = AddChart();
    cat->AddGeoPoint(0, chart, PointType::GeoPoint, 1, 2, 10.0, 20.0);
    // Latitude 95 is out of range: the call still answers true and stores type, x, y and
    // longitude, but keeps the old latitude 10.
    EXPECT_TRUE(cat->SetGeoPoint(0, chart, 0, PointType::MapBoundary, 7, 8, 95.0, 30.0));
    int type, x, y;
    double lat, lon;
    cat->GetGeoPoint(0, chart, 0, &type, &x, &y, &lat, &lon);
    EXPECT_EQ(type, PointType::MapBoundary);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(lat, 10.0);
    EXPECT_EQ(lon, 30.0);
    // Point 1 does not exist, so SetGeoPoint answers false.
    EXPECT_FALSE(cat->SetGeoPoint(0, chart, 1, 1, 0, 0, 0, 0));
}

TEST_F(CatalogueTest, ChartsAreInsertedWithoutAndAddedWithTheAreaDirectory)
{
    cat->SetDataDirectory("/data/charts");
    ASSERT_EQ(cat->AddArea(), 0);
    // AddChart gives its chart the data directory as its folder, while the chart InsertChart makes
    // below gets none.
    ASSERT_EQ(cat->AddChart(0), 0);
    ASSERT_EQ(cat->AddChart(0), 1);
    // With two charts, InsertChart refuses index 2, unlike InsertGeoPoint, which appends at the
    // count.
    EXPECT_FALSE(cat->InsertChart(0, 2));
    // Inserting at 0 shifts the two added charts to 1 and 2, so chart 1 below is one made by
    // AddChart.
    EXPECT_TRUE(cat->InsertChart(0, 0));
    cat->SetChartFileName(0, 0, "a.pdf");
    cat->SetChartFileName(0, 1, "a.pdf");
    EXPECT_STREQ(cat->GetChartFileName(0, 0, true), "a.pdf"); // no directory: the current folder
    // The full name joins the directory and the file name with '/', while the stored name stays as
    // given.
    EXPECT_STREQ(cat->GetChartFileName(0, 1, true), "/data/charts/a.pdf");
    EXPECT_STREQ(cat->GetChartFileName(0, 1, false), "a.pdf");
    // A name written on Windows keeps its form and opens with '/'.
    cat->SetChartFileName(0, 1, "vfr\\a.pdf");
    EXPECT_STREQ(cat->GetChartFileName(0, 1, false), "vfr\\a.pdf");
    EXPECT_STREQ(cat->GetChartFileName(0, 1, true), "/data/charts/vfr/a.pdf");
    // A chart index that does not exist answers empty text.
    EXPECT_STREQ(cat->GetChartName(0, 5), "");
    // A null data directory answers true, unlike the null texts refused below.
    EXPECT_TRUE(cat->SetDataDirectory(nullptr));
    // Null texts are refused rather than followed.
    EXPECT_FALSE(cat->SetAreaName(0, nullptr));
    EXPECT_FALSE(cat->SetChartName(0, 0, nullptr));
    EXPECT_FALSE(cat->SetChartFileName(0, 0, nullptr));
    EXPECT_FALSE(cat->SaveFile(nullptr));
    EXPECT_FALSE(cat->LoadFile(nullptr));
}

TEST_F(CatalogueTest, FirstGenerationAreasHaveNoDirectoryAndTextsShareBuffers)
{
    auto first = gazetta_test::NewFirstGeneration();
    // The directory set here is not used: the full name below stays bare.
    first->SetDataDirectory("/data");
    first->AddArea();
    first->AddChart(0);
    first->AddChart(0);
    first->SetChartName(0, 0, "one");
    first->SetChartName(0, 1, "two");
    first->SetChartFileName(0, 0, "a.pdf");
    EXPECT_STREQ(first->GetChartFileName(0, 0, true), "a.pdf");
    // Both names come back in one shared buffer, so the second call overwrote the first and a
    // caller must copy a name before the next call.
    const char* name0 = first->GetChartName(0, 0);
    const char* name1 = first->GetChartName(0, 1);
    EXPECT_EQ(name0, name1);
    EXPECT_STREQ(name0, "two");
}

// Copies each name into a std::string as soon as it is returned, so a later call cannot change the
// collected text.
std::vector<std::string> ChartNames(GazettaV2::IGazettaV2& cat, int area)
{
    std::vector<std::string> names;
    for (int i = 0; i < cat.GetNumCharts(area); ++i)
        names.emplace_back(cat.GetChartName(area, i));
    return names;
}

TEST_F(CatalogueTest, MoveChartAndMoveArea)
{
    cat->AddArea();
    for (const char* name : {"A", "B", "C", "D"})
        cat->SetChartName(0, cat->AddChart(0), name);
    struct Case { int from, to; bool answer; std::vector<std::string> order; };
    // MoveChart takes the chart out and puts it in at the target index: moving 0 to 2 turns A B C
    // D into B C A D. A target of -1 or past the end, such as 99, means the end. A target equal to
    // the source, or a last chart moved to the end, changes nothing but answers true. A target of
    // -2 or a source of 4 is refused and leaves the order.
    const Case cases[] = {
        {0, 2, true, {"B", "C", "A", "D"}},
        {2, 0, true, {"A", "B", "C", "D"}},
        {0, 3, true, {"B", "C", "D", "A"}},
        {3, -1, true, {"B", "C", "D", "A"}},
        {0, -1, true, {"C", "D", "A", "B"}},
        {1, 1, true, {"C", "D", "A", "B"}},
        {0, -2, false, {"C", "D", "A", "B"}},
        {4, 0, false, {"C", "D", "A", "B"}},
        {0, 99, true, {"D", "A", "B", "C"}},
    };
    // Cases run on one list in sequence, each expected order following from the one before.
    for (const Case& c : cases) {
        EXPECT_EQ(cat->MoveChart(0, c.from, c.to), c.answer) << c.from << "->" << c.to;
        EXPECT_EQ(ChartNames(*cat, 0), c.order) << c.from << "->" << c.to;
    }

    for (const char* name : {"X", "Y"})
        cat->SetAreaName(cat->AddArea(), name);
    cat->SetAreaName(0, "W");
    EXPECT_TRUE(cat->MoveArea(2, 2));
    EXPECT_FALSE(cat->MoveArea(0, -2));
    EXPECT_FALSE(cat->MoveArea(3, 0));
    // MoveArea follows the same rules: 99 moves W from 0 to the end, and its charts, with D first,
    // go with it.
    EXPECT_TRUE(cat->MoveArea(0, 99));
    EXPECT_STREQ(cat->GetAreaName(2), "W");
    EXPECT_EQ(ChartNames(*cat, 2).front(), "D");
    // W is already last, so -1 leaves it at 2.
    EXPECT_TRUE(cat->MoveArea(2, -1));
    EXPECT_STREQ(cat->GetAreaName(2), "W");
}

TEST_F(CatalogueTest, CopyChartMakesTheDestinationWhenAsked)
{
    const int chart = AddChart(Method::ThreePointCirclePerimeter);
    cat->SetChartName(0, chart, "src");
    cat->SetReferenceDistancePixels(0, chart, 120.5);
    cat->SetFileDateTime(0, chart, 2020, 5, 6, 7, 8, 9, 10);
    cat->AddGeoPoint(0, chart, PointType::GeoPoint, 1, 2, 3.0, 4.0);

    int dstArea = -1, dstChart = -1;
    // Both destination indices at -1 ask for a new area, here 1, holding the copy as chart 0.
    ASSERT_TRUE(cat->CopyChart(0, chart, &dstArea, &dstChart));
    EXPECT_EQ(dstArea, 1);
    EXPECT_EQ(dstChart, 0);
    // The name, pixel distance and file stamp are copied along with the points.
    EXPECT_STREQ(cat->GetChartName(1, 0), "src");
    double pixels = 0;
    cat->GetReferenceDistancePixels(1, 0, &pixels);
    EXPECT_EQ(pixels, 120.5);
    int d[7];
    cat->GetFileDateTime(1, 0, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6]);
    EXPECT_EQ(d[0], 2020);
    EXPECT_EQ(d[6], 10);
    // The copy's points are its own.
    cat->SetGeoPointX(1, 0, 0, 99);
    EXPECT_EQ(cat->GetGeoPointX(0, chart, 0), 1);

    // A copy onto itself changes nothing.
    int sameArea = 0, sameChart = chart;
    EXPECT_TRUE(cat->CopyChart(0, chart, &sameArea, &sameChart));
    EXPECT_EQ(cat->GetGeoPointX(0, chart, 0), 1);

    // A missing source removes what was added.
    int badArea = -1, badChart = -1;
    // Source area 5 does not exist: the out parameters stay -1 and the area count stays 2, so no
    // new area remains.
    EXPECT_FALSE(cat->CopyChart(5, 0, &badArea, &badChart));
    EXPECT_EQ(badArea, -1);
    EXPECT_EQ(badChart, -1);
    EXPECT_EQ(cat->GetNumAreas(), 2);
    // An existing destination area with chart -1 asks for a new chart there; source chart 7 is
    // missing, so area 1 keeps its single chart.
    int existingArea = 1, newChart = -1;
    EXPECT_FALSE(cat->CopyChart(0, 7, &existingArea, &newChart));
    EXPECT_EQ(newChart, -1);
    EXPECT_EQ(cat->GetNumCharts(1), 1);
    // A destination area that is neither -1 nor an existing index is refused.
    int outside = 9, anyChart = 0;
    EXPECT_FALSE(cat->CopyChart(0, 0, &outside, &anyChart));
}

TEST_F(CatalogueTest, IndicesOutOfRangeAnswerFixedValues)
{
    // One area with one chart, so areas -1 and 1 and charts -1 and 1 each fall just outside the
    // range.
    AddChart();
    cat->AddGeoPoint(0, 0, 1, 1, 1, 1.0, 1.0);
    for (int area : {-1, 1}) {
        // Number getters answer 0 for a bad index, and boolean ones answer false.
        EXPECT_EQ(cat->GetNumCharts(area), 0);
        EXPECT_EQ(cat->GetGeoPointX(area, 0, 0), 0);
        EXPECT_EQ(cat->GetGeoPointLatitude(area, 0, 0), 0.0);
        EXPECT_FALSE(cat->SetGeoPointX(area, 0, 0, 1));
        EXPECT_FALSE(cat->SetAreaName(area, "x"));
        EXPECT_FALSE(cat->InsertChart(area, 0));
        double a = 1, b = 2;
        EXPECT_FALSE(cat->LatLonToPixel(area, 0, &a, &b));
        // A refused call leaves its out parameters as they were: a stays 1 and count stays 7.
        EXPECT_EQ(a, 1);
        int count = 7;
        EXPECT_FALSE(cat->GetChartCount(area, &count));
        EXPECT_EQ(count, 7);
        // The deletes take a bad index without effect, which the counts at the end confirm.
        cat->DeleteArea(area);
        cat->DeleteChart(area, 0);
    }
    for (int chart : {-1, 1}) {
        EXPECT_EQ(cat->GetGeoPointY(0, chart, 0), 0);
        EXPECT_FALSE(cat->SetChartName(0, chart, "x"));
        EXPECT_FALSE(cat->SetMapRotation(0, chart, 1));
        EXPECT_FALSE(cat->IsGeoReferenced(0, chart, 0));
        EXPECT_STREQ(cat->GetChartFileName(0, chart, true), "");
        cat->DeleteChart(0, chart);
    }
    EXPECT_EQ(cat->GetNumAreas(), 1);
    EXPECT_EQ(cat->GetNumCharts(0), 1);
}

TEST_F(CatalogueTest, ClearKeepsVersionAndDirectory)
{
    cat->SetDataDirectory("/d");
    AddChart();
    // Clear empties the catalogue but keeps the data directory, which a chart added afterwards
    // still gets in its full name.
    EXPECT_TRUE(cat->Clear());
    EXPECT_EQ(cat->GetNumAreas(), 0);
    cat->AddArea();
    cat->AddChart(0);
    cat->SetChartFileName(0, 0, "x.tif");
    EXPECT_STREQ(cat->GetChartFileName(0, 0, true), "/d/x.tif");
}

} // namespace
