/*
 * Tests the chart geo point readers against a real catalogue from NewTestCatalogue. SetUp adds one
 * area in which chart 0 holds three points of different types and chart 1 holds none. The tests
 * check that values come back in index order and that later catalogue edits are seen. They also
 * check that bad area, chart or point numbers give no value, while the list form gives an empty
 * list.
 */
#include <gtest/gtest.h>

#include "TestCatalogue.h"
#include "gazetta/IGazetta.h"
#include "zorvane/geo/ChartGeoPoints.h"

namespace zorvane {
namespace {

namespace Type = GazettaV2::GeoPointType;

// A real catalogue with one chart of three points of different types and one chart without
// points.
class ChartGeoPointsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // LastModuleError reports why no catalogue could be made.
        ASSERT_NE(m_catalogue, nullptr) << platform::LastModuleError();
        m_area = m_catalogue->AddArea();
        for (int chart : {0, 1})
            ASSERT_EQ(m_catalogue->AddChart(m_area), chart);
        for (const ChartGeoPoint& p : kPoints)
            ASSERT_EQ(m_catalogue->AddGeoPoint(m_area, 0, p.type, p.x, p.y, p.latitude, p.longitude), p.index);
    }

    // The x values include the int32 maximum and minimum to check the full range, and the last
    // point has zero latitude and longitude.
    static constexpr ChartGeoPoint kPoints[] = {
        {0, Type::CirclePerimeter, 10, -20, 1.5, -2.25},
        {1, Type::NavAidLocation, 2147483647, 0, -89.5, 179.75},
        {2, Type::None, -2147483647 - 1, 300, 0, 0},
    };

    testing::TestCatalogue m_catalogue = testing::NewTestCatalogue();
    // The area stays -1 until SetUp adds one.
    int m_area = -1;
};

void ExpectSame(const ChartGeoPoint& read, const ChartGeoPoint& stored)
{
    EXPECT_EQ(read.index, stored.index);
    EXPECT_EQ(read.type, stored.type) << "point " << stored.index;
    EXPECT_EQ(read.x, stored.x) << "point " << stored.index;
    EXPECT_EQ(read.y, stored.y) << "point " << stored.index;
    EXPECT_EQ(read.latitude, stored.latitude) << "point " << stored.index;
    EXPECT_EQ(read.longitude, stored.longitude) << "point " << stored.index;
}

TEST_F(ChartGeoPointsTest, EveryPointInIndexOrderWithItsValues)
{
    const std::optional<ChartGeoPoints> points = TryReadChartGeoPoints(*m_catalogue, m_area, 0);
    ASSERT_TRUE(points);
    ASSERT_EQ(points->size(), std::size(kPoints));
    for (size_t i = 0; i < points->size(); ++i)
        ExpectSame((*points)[i], kPoints[i]);

    // The catalogue as it is now: a point moved since is read where it lies.
    m_catalogue->SetGeoPointX(m_area, 0, 1, 77);
    const std::optional<ChartGeoPoint> moved = ReadChartGeoPoint(*m_catalogue, m_area, 0, 1);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->index, 1);
    EXPECT_EQ(moved->x, 77);
    EXPECT_EQ(moved->type, Type::NavAidLocation);
}

TEST_F(ChartGeoPointsTest, ChartWithoutPointsIsEmptyAndNoChartIsNone)
{
    const std::optional<ChartGeoPoints> none = TryReadChartGeoPoints(*m_catalogue, m_area, 1);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    // The cases are chart 2, one past the last chart; a negative chart; an area that was never
    // added; and a negative area.
    struct Case { int area, chart; } missing[] = {{m_area, 2}, {m_area, -1}, {m_area + 1, 0}, {-1, 0}};
    for (const Case& c : missing) {
        EXPECT_FALSE(TryReadChartGeoPoints(*m_catalogue, c.area, c.chart)) << c.area << " " << c.chart;
        EXPECT_TRUE(ReadChartGeoPoints(*m_catalogue, c.area, c.chart).empty()) << c.area << " " << c.chart;
    }
    EXPECT_EQ(ReadChartGeoPoints(*m_catalogue, m_area, 0).size(), std::size(kPoints));
}

TEST_F(ChartGeoPointsTest, OnePointOutOfRangeIsNone)
{
    struct Case { int area, chart, point; } missing[] = {
        {m_area, 0, -1}, {m_area, 0, 3}, {m_area, 1, 0}, {m_area, 2, 0}, {m_area + 1, 0, 0},
    };
    for (const Case& c : missing)
        EXPECT_FALSE(ReadChartGeoPoint(*m_catalogue, c.area, c.chart, c.point))
            << c.area << " " << c.chart << " " << c.point;
    const std::optional<ChartGeoPoint> last = ReadChartGeoPoint(*m_catalogue, m_area, 0, 2);
    ASSERT_TRUE(last);
    ExpectSame(*last, kPoints[2]);
}

TEST(ChartGeoPoint, OnlyGeoPointsAndNavaidLocationsAreReferences)
{
    for (int type = -1; type <= 10; ++type) {
        ChartGeoPoint point;
        point.type = type;
        // point.type takes any int here, so every value from -1 through 10 is tried against the
        // two reference types.
        EXPECT_EQ(point.IsReference(), type == Type::GeoPoint || type == Type::NavAidLocation) << "type " << type;
    }
}

} // namespace
} // namespace zorvane
