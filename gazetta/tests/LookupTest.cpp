// Charts found by position (through their MapBoundary corners) and by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "GazettaLibrary.h"

namespace {

using gazetta_test::CatalogueTest;
namespace PointType = GazettaV2::GeoPointType;

struct Corner { double latitude, longitude; };

class LookupTest : public CatalogueTest {
protected:
    // Adds a chart to area 0, creating the area when there is none. Point 0 is a GeoPoint, and
    // count MapBoundary corners follow at index 1 onward. Only the corners' latitude and longitude
    // are varied, since every pixel is 0.
    int AddBoundedChart(const char* name, std::array<Corner, 4> corners, int count = 4)
    {
        if (cat->GetNumAreas() == 0)
            cat->AddArea();
        const int chart = cat->AddChart(0);
        cat->SetChartName(0, chart, name);
        cat->AddGeoPoint(0, chart, PointType::GeoPoint, 0, 0, 1.0, 1.0);
        for (int i = 0; i < count; ++i)
            cat->AddGeoPoint(0, chart, PointType::MapBoundary, 0, 0, corners[i].latitude, corners[i].longitude);
        return chart;
    }
    int Hits(double latitude, double longitude)
    {
        // Starts at -1, so a count that was never written stands out.
        int count = -1;
        EXPECT_TRUE(cat->FindChartsAtPosition(latitude, longitude, &count));
        return count;
    }
    // A box from 39 to 41 N and from -101 to -99 E, with its corners in the order north-west,
    // north-east, south-east, south-west.
    static constexpr std::array<Corner, 4> kBox{{{41, -101}, {41, -99}, {39, -99}, {39, -101}}};
};

// A point on the northern or southern edge counts as inside. A point on the western or eastern
// edge, or on a corner, does not.
TEST_F(LookupTest, EdgesAndCornersOfOneChart)
{
    AddBoundedChart("box", kBox);
    struct Case { double latitude, longitude; int hits; };
    const Case cases[] = {
        {40, -100, 1},   // strictly inside
        {41.5, -100, 0}, // north of both northern corners
        {41, -100, 1},   // northern edge: d1 = 0
        {39, -100, 1},   // southern edge: d2 = 0
        {40, -101, 0},   // western edge: d1 = 90.00000000690987
        {40, -99, 0},    // eastern edge: d2 = 90.00000003656618
        {41, -101, 0},   // exactly on the north-west corner: a defined answer
        {39, -99, 0},    // exactly on the south-east corner
        {38, -100, 0}, {40, -102, 0}, {40, -98, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hits(c.latitude, c.longitude), c.hits) << c.latitude << "," << c.longitude;
}

TEST_F(LookupTest, CornerOrderDoesNotMatterAndThreeCornersAreNotABoundary)
{
    std::array<Corner, 4> corners = kBox;
    // Sorting by latitude and then longitude lets next_permutation, using the same comparison, run
    // through all 24 orders of the four corners.
    std::sort(corners.begin(), corners.end(), [](Corner a, Corner b) {
        return a.latitude < b.latitude || (a.latitude == b.latitude && a.longitude < b.longitude);
    });
    do {
        cat->Clear();
        AddBoundedChart("box", corners);
        EXPECT_EQ(Hits(40, -100), 1);
        EXPECT_EQ(Hits(41, -100), 1);
    } while (std::next_permutation(corners.begin(), corners.end(), [](Corner a, Corner b) {
        return a.latitude < b.latitude || (a.latitude == b.latitude && a.longitude < b.longitude);
    }));
    cat->Clear();
    // With only three MapBoundary corners, nothing is found.
    AddBoundedChart("three", kBox, 3);
    EXPECT_EQ(Hits(40, -100), 0);
}

// Of these positions only latitude 90 is accepted. The count is 0 in every case, including the
// accepted one.
TEST_F(LookupTest, RangeOfPositions)
{
    AddBoundedChart("box", kBox);
    struct Case { double latitude, longitude; bool answer; };
    const Case cases[] = {
        {-90, 0, false}, {0, -180, false}, {0, 180, false}, {90, 0, true},
        {90.5, 0, false}, {std::nan(""), 0, false},
    };
    for (const Case& c : cases) {
        int count = -1;
        EXPECT_EQ(cat->FindChartsAtPosition(c.latitude, c.longitude, &count), c.answer) << c.latitude << "," << c.longitude;
        EXPECT_EQ(count, 0);
    }
}

TEST_F(LookupTest, HitsAreCachedPerPosition)
{
    AddBoundedChart("a", kBox);
    AddBoundedChart("b", {{{45, -110}, {45, -90}, {35, -90}, {35, -110}}});
    // (40, -100) lies inside both a and b, which are chart indices 0 and 1.
    EXPECT_EQ(Hits(40, -100), 2);
    int area = 5, chart = 5;
    EXPECT_TRUE(cat->GetChartAtPosition(40, -100, 1, &area, &chart));
    EXPECT_EQ(area, 0);
    EXPECT_EQ(chart, 1);
    // Hit index 2 is past the two hits, so the call fails and writes -1 to both outputs.
    EXPECT_FALSE(cat->GetChartAtPosition(40, -100, 2, &area, &chart));
    EXPECT_EQ(area, -1);
    EXPECT_EQ(chart, -1);

    // A new position searches by itself; the cache is not refreshed by changes.
    EXPECT_TRUE(cat->GetChartAtPosition(44, -100, 0, &area, &chart));
    EXPECT_EQ(chart, 1);
    // (44, -100) lies only in b. After b is deleted, the same position still answers chart 1.
    cat->DeleteChart(0, 1);
    EXPECT_TRUE(cat->GetChartAtPosition(44, -100, 0, &area, &chart));
    EXPECT_EQ(chart, 1);

    // A refused search empties the hits but keeps the last position.
    int count = 0;
    // Latitude -90 is refused. The next query at (44, -100), the kept position, then finds no hits
    // and fails.
    EXPECT_FALSE(cat->FindChartsAtPosition(-90, 0, &count));
    EXPECT_FALSE(cat->GetChartAtPosition(44, -100, 0, &area, &chart));
}

TEST_F(LookupTest, SearchesSeeEveryChangeOfTheCorners)
{
    const int chart = AddBoundedChart("box", kBox); // points: 0 reference, 1..4 corners
    ASSERT_EQ(Hits(40, -100), 1);
    struct Step { const char* what; std::function<void()> change; int hits; };
    // Retyping point 3 leaves three corners and no hit, and the added fifth corner makes four
    // again. Deleting the north-west corner at index 1 leaves three once more.
    const Step steps[] = {
        {"latitude", [&] { cat->SetGeoPointLatitude(0, chart, 1, 38.5); }, 0},
        {"back", [&] { cat->SetGeoPointLatitude(0, chart, 1, 41); }, 1},
        {"set point", [&] { cat->SetGeoPoint(0, chart, 2, PointType::MapBoundary, 0, 0, 39.5, -100.5); }, 0},
        {"set back", [&] { cat->SetGeoPoint(0, chart, 2, PointType::MapBoundary, 0, 0, 41, -99); }, 1},
        {"retype", [&] { cat->SetGeoPoint(0, chart, 3, PointType::GeoPoint, 0, 0, 39, -99); }, 0},
        {"fifth corner", [&] { cat->AddGeoPoint(0, chart, PointType::MapBoundary, 0, 0, 39, -99); }, 1},
        {"delete", [&] { cat->DeleteGeoPoint(0, chart, 1); }, 0},
        {"insert", [&] { cat->InsertGeoPoint(0, chart, 0); }, 0},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(Hits(40, -100), s.hits) << s.what;
    }
    int dstArea = 0, dstChart = chart;
    const int other = AddBoundedChart("other", {{{10, 10}, {10, 11}, {9, 11}, {9, 10}}});
    // With the box chart's index as the destination, the copy of other gives two charts at (9.5,
    // 10.5) and none at (40, -100).
    cat->CopyChart(0, other, &dstArea, &dstChart);
    EXPECT_EQ(Hits(40, -100), 0);
    EXPECT_EQ(Hits(9.5, 10.5), 2);
}

TEST_F(LookupTest, ChartsByName)
{
    AddBoundedChart("No_Name", kBox);
    cat->AddArea();
    cat->SetChartName(1, cat->AddChart(1), "No_Name");
    cat->SetChartName(1, cat->AddChart(1), "other");
    // Area 0 chart 0 and area 1 chart 0 are both named No_Name, and area 1 chart 1 is named other.
    // Occurrence 1 is the match in area 1. A failed lookup leaves area and chart at 9, where
    // GetChartAtPosition writes -1.
    struct Case { const char* name; bool ignoreCase; int occurrence; bool answer; int area, chart; };
    const Case cases[] = {
        {"NO_NAME", true, 0, true, 0, 0},
        {"NO_NAME", false, 0, false, 9, 9},
        {"No_Name", false, 1, true, 1, 0},
        {"No_Name", false, 2, false, 9, 9},
        {"No_Name", false, -1, false, 9, 9},
        {"OTHER", true, 0, true, 1, 1},
        {nullptr, true, 0, false, 9, 9},
    };
    for (const Case& c : cases) {
        int area = 9, chart = 9;
        EXPECT_EQ(cat->GetChartByName(c.name, c.ignoreCase, c.occurrence, &area, &chart), c.answer)
            << (c.name ? c.name : "null") << " " << c.occurrence;
        EXPECT_EQ(area, c.area);
        EXPECT_EQ(chart, c.chart);
    }
    int area = -1, chart = -1;
    // The three-argument overload finds other at chart 1.
    EXPECT_TRUE(cat->GetChartByName("other", &area, &chart));
    EXPECT_EQ(chart, 1);
}

} // namespace
