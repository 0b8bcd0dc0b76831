#include <gtest/gtest.h>

#include "RadioFileBuilder.h"
#include "TestCatalogue.h"
#include "zorvane/geo/IdentCode.h"
#include "zorvane/geo/NavaidLookup.h"

namespace zorvane {
namespace {

using testing::ByteOrder;
using testing::RadioFileBuilder;

constexpr int kGeoPoint = 1, kNavAidLocation = 2, kCirclePerimeter = 3, kMapBoundary = 9;

// A real catalogue object from the library, as the editor gets it, with one chart, and a
// radio database with two navaids "VOR" far apart and one five-character navaid stored as
// the four-character "ABCD" with class letter X.
class LocateIdentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_catalogue = testing::NewTestCatalogue();
        ASSERT_NE(m_catalogue, nullptr) << platform::LastModuleError();
        m_area = m_catalogue->AddArea();
        m_chart = m_catalogue->AddChart(m_area);
        ASSERT_EQ(m_chart, 0);

        RadioFileBuilder builder;
        builder.Add({IdentTextToCode("VOR "), 45, 7.03125, 'V'});
        builder.Add({IdentTextToCode("VOR "), -33.75, 151.875, 'V'});
        builder.Add({IdentTextToCode("ABCD"), 11.25, 22.5, 'X'});
        const std::vector<std::byte> file = builder.Build(ByteOrder::Little);
        ASSERT_TRUE(m_radioDB.LoadRadioDatabase(std::span(file)));
    }

    void AddPoint(int type, double lat, double lon)
    {
        ASSERT_GE(m_catalogue->AddGeoPoint(m_area, m_chart, type, 10, 10, lat, lon), 0);
    }

    bool Locate(std::string_view ident, double& lat, double& lon)
    {
        return LocateIdent(m_catalogue.get(), m_radioDB, m_area, m_chart, ident, &lat, &lon);
    }

    testing::TestCatalogue m_catalogue;
    CWynRadioDB m_radioDB;
    int m_area = -1;
    int m_chart = -1;
};

TEST_F(LocateIdentTest, GivenReferencePicksTheNearestNavaid)
{
    struct Case { const char* ident; double refLat, refLon; bool found; double lat, lon; };
    const Case cases[] = {
        {"VOR", 40, 10, true, 45, 7.03125},
        {"VOR", -30, 140, true, -33.75, 151.875},
        {"VOR ", -30, 140, true, -33.75, 151.875},
        {"  VOR", -30, 140, true, -33.75, 151.875}, // leading blanks dropped
        {"ABCDX", 1, 1, true, 11.25, 22.5},         // found through its split code
        {"ABCDY", 1, 1, false, 1, 1},               // the class letter must match
        {"ABCD", 1, 1, true, 11.25, 22.5},
        {"NONE", 1, 1, false, 1, 1},
        {"V", 1, 1, false, 1, 1},                   // at most one character
        {"", 1, 1, false, 1, 1},
    };
    for (const Case& c : cases) {
        double lat = c.refLat, lon = c.refLon;
        EXPECT_EQ(Locate(c.ident, lat, lon), c.found) << '"' << c.ident << '"';
        EXPECT_EQ(lat, c.lat) << '"' << c.ident << '"';
        EXPECT_EQ(lon, c.lon) << '"' << c.ident << '"';
    }
}

TEST_F(LocateIdentTest, ReferenceFromTheChartsFirstPointWithBothValues)
{
    AddPoint(kMapBoundary, 44, 8);        // not a georeference point
    AddPoint(kCirclePerimeter, 44, 8);
    AddPoint(kGeoPoint, 0, 150);          // latitude 0: the walk goes on
    AddPoint(kNavAidLocation, -30, 150);  // the reference
    AddPoint(kGeoPoint, 44, 8);
    double lat = 0, lon = 0;
    ASSERT_TRUE(Locate("VOR", lat, lon));
    EXPECT_EQ(lat, -33.75);

    lat = 44, lon = 0; // one value 0 is enough to take the chart's reference
    ASSERT_TRUE(Locate("VOR", lat, lon));
    EXPECT_EQ(lat, -33.75);
}

TEST_F(LocateIdentTest, ChartWithoutCompletePointTakesTheLastOne)
{
    AddPoint(kGeoPoint, -30, 0);
    AddPoint(kNavAidLocation, 0, 150); // last type 1/2 point, no point with both values
    double lat = 0, lon = 0;
    ASSERT_TRUE(Locate("VOR", lat, lon));
    EXPECT_EQ(lat, -33.75);
}

TEST_F(LocateIdentTest, ChartWithoutPointsUsesTheOrigin)
{
    AddPoint(kMapBoundary, -30, 150);
    double lat = 0, lon = 0;
    ASSERT_TRUE(Locate("VOR", lat, lon));
    EXPECT_EQ(lat, 45); // nearer to (0, 0)

    lat = 0, lon = 0;
    EXPECT_TRUE(LocateIdent(m_catalogue.get(), m_radioDB, 7, 7, "VOR", &lat, &lon)); // no such chart
    EXPECT_EQ(lat, 45);
}

TEST_F(LocateIdentTest, FailsWithoutCatalogueOrDatabase)
{
    double lat = 0, lon = 0;
    EXPECT_FALSE(LocateIdent(nullptr, m_radioDB, m_area, m_chart, "VOR", &lat, &lon));
    lat = -30, lon = 140; // a complete reference needs no catalogue
    EXPECT_TRUE(LocateIdent(nullptr, m_radioDB, m_area, m_chart, "VOR", &lat, &lon));

    CWynRadioDB empty;
    lat = -30, lon = 140;
    EXPECT_FALSE(LocateIdent(m_catalogue.get(), empty, m_area, m_chart, "VOR", &lat, &lon));
    EXPECT_EQ(lat, -30);
    EXPECT_EQ(lon, 140);
}

} // namespace
} // namespace zorvane
