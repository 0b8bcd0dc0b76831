/*
 * Tests RefreshChartNavaids, which moves a chart's navaid points to the radio database's position
 * for their ident and reports whether anything moved. The fixture builds a little-endian radio
 * file in memory and loads it. The file holds two far-apart navaids that share one ident, plus one
 * other navaid. The fixture then adds a two-point chart, and its helpers add points at pixel (10,
 * 10) with ident slot 0 set.
 */
#include <span>

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "RadioFileBuilder.h"
#include "zorvane/audit/NavaidRefresh.h"
#include "zorvane/geo/IdentCode.h"
#include "zorvane/geo/RadioDatabase.h"

namespace zorvane::audit {
namespace {

namespace PointType = GazettaV2::GeoPointType;

// A radio database with two navaids "VOR" far apart and one "NDB".
class NavaidRefreshTest : public testing::CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        zorvane::testing::RadioFileBuilder builder;
        // The database idents are given with a trailing blank, while the points below get the bare
        // text. The test expects the two forms to match.
        builder.Add({IdentTextToCode("VOR "), 45, 7.03125, 'V'});
        builder.Add({IdentTextToCode("VOR "), -33.75, 151.875, 'V'});
        builder.Add({IdentTextToCode("NDB "), 11.25, 22.5, 'N'});
        const std::vector<std::byte> file = builder.Build(zorvane::testing::ByteOrder::Little);
        ASSERT_TRUE(m_radioDB.LoadRadioDatabase(std::span(file)));
        m_chart = AddChart(GazettaV2::GeoReferenceMethod::TwoPoint);
    }

    int AddIdentPoint(int type, double lat, double lon, const char* ident)
    {
        const int point = m_catalogue->AddGeoPoint(m_chart.area, m_chart.chart, type, 10, 10, lat, lon);
        m_catalogue->SetGeoPointIdent(m_chart.area, m_chart.chart, point, 0, ident);
        return point;
    }

    std::pair<double, double> Position(int point)
    {
        return {m_catalogue->GetGeoPointLatitude(m_chart.area, m_chart.chart, point),
                m_catalogue->GetGeoPointLongitude(m_chart.area, m_chart.chart, point)};
    }

    CWynRadioDB m_radioDB;
    ChartRef m_chart;
};

TEST_F(NavaidRefreshTest, MovesNavaidPointsToTheNearestNavaidOfTheirIdent)
{
    // Each VOR point lies near a different database entry with that ident, so the refresh must
    // choose by distance, not take the first match.
    const int nearSydney = AddIdentPoint(PointType::NavAidLocation, -33.7, 151.8, "VOR");
    const int nearAlps = AddIdentPoint(PointType::NavAidLocation, 45.1, 7, "VOR");
    const int unknown = AddIdentPoint(PointType::NavAidLocation, 1, 2, "XYZ");
    const int notNavaid = AddIdentPoint(PointType::GeoPoint, 11, 22, "NDB"); // only NavAidLocation points

    // Returns true because points moved. The unknown ident and the GeoPoint keep the positions
    // they were given.
    EXPECT_TRUE(RefreshChartNavaids(*m_catalogue, m_radioDB, m_chart));
    EXPECT_EQ(Position(nearSydney), std::pair(-33.75, 151.875));
    EXPECT_EQ(Position(nearAlps), std::pair(45.0, 7.03125));
    EXPECT_EQ(Position(unknown), std::pair(1.0, 2.0));
    EXPECT_EQ(Position(notNavaid), std::pair(11.0, 22.0));

    // Now every point is where the database has it: checked, not changed.
    EXPECT_FALSE(RefreshChartNavaids(*m_catalogue, m_radioDB, m_chart));
}

TEST_F(NavaidRefreshTest, NothingChangesWithoutALoadedDatabaseOrAChart)
{
    const int point = AddIdentPoint(PointType::NavAidLocation, 10, 20, "NDB");
    CWynRadioDB empty;
    // A database that was never loaded changes nothing. Chart 5 of an area holding a single chart
    // is no chart, so that call returns false too.
    EXPECT_FALSE(RefreshChartNavaids(*m_catalogue, empty, m_chart));
    EXPECT_EQ(Position(point), std::pair(10.0, 20.0));
    EXPECT_FALSE(RefreshChartNavaids(*m_catalogue, m_radioDB, {m_chart.area, 5}));
}

} // namespace
} // namespace zorvane::audit
