/*
 * Tests the great-circle distance in feet and FindNavaid. FindNavaid picks the record of one ident
 * code, optionally of one class letter, that is nearest to a reference position, and reports how
 * many records it weighed. FindNavaidTest loads each builder's records as a big-endian file into
 * its CWynRadioDB before searching. A database that was never loaded finds nothing.
 */
#include "zorvane/geo/NavaidLookup.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "RadioFileBuilder.h"
#include "zorvane/geo/IdentCode.h"

namespace zorvane {
namespace {

using testing::ByteOrder;
using testing::RadioFileBuilder;

constexpr double kDegree = 0.01745329252;
constexpr double kFeetPerRadian = 20897184;

TEST(GreatCircleDistance, FeetOnASphere)
{
    // One degree along the equator or along a meridian is kDegree radians, times kFeetPerRadian
    // feet.
    EXPECT_NEAR(GreatCircleDistance(0, 0, 0, 1), kDegree * kFeetPerRadian, 1e-3);
    EXPECT_NEAR(GreatCircleDistance(0, 0, 1, 0), kDegree * kFeetPerRadian, 1e-3);
    EXPECT_NEAR(GreatCircleDistance(60, 10, 60, 10), 0, 1e-9);
    // Antipodal points lie pi radians apart, checked to within one foot.
    EXPECT_NEAR(GreatCircleDistance(0, 0, 0, 180), std::acos(-1.0) * kFeetPerRadian, 1);
    EXPECT_NEAR(GreatCircleDistance(90, 0, -90, 0), std::acos(-1.0) * kFeetPerRadian, 1);
}

TEST(GreatCircleDistance, NearlyEqualPositionsGiveNoNaN)
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> latitude(-89, 89), longitude(-179, 179);
    for (int i = 0; i < 100000; ++i) {
        const double lat = latitude(random), lon = longitude(random);
        // nextafter gives the next representable latitude above lat, so the two positions differ
        // by far less than a foot.
        const double nearLat = std::nextafter(lat, 100.0);
        const double distance = GreatCircleDistance(nearLat, lon, lat, lon);
        ASSERT_FALSE(std::isnan(distance)) << lat << " " << lon;
        ASSERT_LT(distance, 1.0);
        ASSERT_FALSE(std::isnan(GreatCircleDistance(lat, lon, -lat, lon + 180)));
    }
}

class FindNavaidTest : public ::testing::Test {
protected:
    void Load(const RadioFileBuilder& builder)
    {
        const std::vector<std::byte> file = builder.Build(ByteOrder::Big);
        ASSERT_TRUE(m_db.LoadRadioDatabase(std::span(file)));
    }

    CWynRadioDB m_db;
    const std::uint32_t m_vor = IdentTextToCode("VOR ");
};

TEST_F(FindNavaidTest, NothingWithoutADatabase)
{
    // matches keeps its 42 when there is no database to search.
    int matches = 42;
    EXPECT_FALSE(FindNavaid(m_db, m_vor, 0, 0, 0, &matches));
    EXPECT_EQ(matches, 42);
}

TEST_F(FindNavaidTest, NearestOfSeveralWithOneIdent)
{
    // Positions that the file stores exactly (multiples of 45 / 2^29 degrees).
    RadioFileBuilder builder;
    builder.Add({m_vor, 45, -101.25, 'V'});
    builder.Add({m_vor, 56.25, 11.25, 'V'});
    builder.Add({m_vor, -33.75, 157.5, 'T'});
    builder.Add({IdentTextToCode("OTHR"), 56.25, 11.25, 'V'});
    Load(builder);

    struct Case { char letter; double lat, lon; double foundLat; int matches; };
    const Case cases[] = {
        {0, 45, -90, 45, 3},
        {0, 50, 12, 56.25, 3},
        {0, -20, 120, -33.75, 3},
        {'V', -20, 120, 56.25, 2},  // only class V counts
        {'T', 56.25, 11.25, -33.75, 1},
        {0, 56.25, 11.25, 56.25, 2}, // at its exact position: answered at once
    };
    // In the last case the search stops at the second record, whose position equals the reference,
    // so the third record is never counted and matches is 2 instead of 3.
    for (const Case& c : cases) {
        int matches = -1;
        const RadioRecord found = FindNavaid(m_db, m_vor, c.letter, c.lat, c.lon, &matches);
        ASSERT_TRUE(found) << c.lat << " " << c.lon;
        EXPECT_EQ(found.Latitude(), c.foundLat) << c.lat << " " << c.lon;
        EXPECT_EQ(matches, c.matches) << c.lat << " " << c.lon;
    }
    int matches = -1;
    // No record has class X: the result is empty and matches is set to 0; a null count pointer is
    // also accepted.
    EXPECT_FALSE(FindNavaid(m_db, m_vor, 'X', 0, 0, &matches));
    EXPECT_EQ(matches, 0);
    EXPECT_FALSE(FindNavaid(m_db, IdentTextToCode("NONE"), 0, 0, 0, &matches));
    EXPECT_FALSE(FindNavaid(m_db, m_vor, 'X', 0, 0, nullptr));
}

TEST_F(FindNavaidTest, TieKeepsTheEarlierRecord)
{
    RadioFileBuilder builder;
    // Both records lie one degree of longitude from (0, 0), an exact tie.
    builder.Add({m_vor, 0, 1, 'A'});
    builder.Add({m_vor, 0, -1, 'B'});
    Load(builder);
    EXPECT_EQ(FindNavaid(m_db, m_vor, 0, 0, 0, nullptr).ClassLetter(), 'A');
}

// A reference a hair away from a navaid (where the rounding of the distance formula can leave
// the acos argument just above 1) still finds that navaid, not a farther one of the same ident.
TEST_F(FindNavaidTest, NavaidAHairAwayIsTheNearest)
{
    // Both coordinates are whole multiples of 180 / 2^31 degrees, the same step as 45 / 2^29
    // above; 'F' sits one degree north of 'N'.
    const double lat = -88927654 * (180.0 / 2147483648.0), lon = -827797319 * (180.0 / 2147483648.0);
    RadioFileBuilder builder;
    builder.Add({m_vor, lat + 1, lon, 'F'});
    builder.Add({m_vor, lat, lon, 'N'});
    Load(builder);
    // The reference is one representable latitude above 'N', so only rounding separates the two.
    EXPECT_EQ(FindNavaid(m_db, m_vor, 0, std::nextafter(lat, 100.0), lon, nullptr).ClassLetter(), 'N');
}

} // namespace
} // namespace zorvane
