/*
 * Checks the distance-unit helpers and the three-point circle radius. Unit codes 0 to 4 follow the
 * combo order. Any other code gives an empty name, a zero conversion or a zero radius. Conversions
 * are compared exactly against products with the stored factors.
 */
#include "zorvane/geo/Units.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace zorvane {
namespace {

TEST(Units, NamesInComboOrder)
{
    const char* expected[] = {"Nautical Miles", "Feet", "Statute Miles", "Meters", "Kilometers"};
    // Each code from 0 up to kDistanceUnitCount indexes the expected name, so the array order is
    // the combo order; -1 and 5 lie just outside that range.
    for (int code = 0; code < kDistanceUnitCount; ++code)
        EXPECT_STREQ(DistanceUnitName(code), expected[code]);
    EXPECT_STREQ(DistanceUnitName(-1), "");
    EXPECT_STREQ(DistanceUnitName(5), "");
}

TEST(Units, FactorsAsStored)
{
    // Exact products with the stored factors; not derived from one another.
    EXPECT_EQ(MetersToNauticalMiles(1852), 1852 * 0.0005399568034557236);
    EXPECT_EQ(NauticalMilesToMeters(10), 18520);
    EXPECT_EQ(MetersToFeet(2), 2 * 3.280839895);
    EXPECT_EQ(FeetToMeters(10), 10 * 0.3048);
    EXPECT_EQ(MetersToStatuteMiles(1000), 1000 * 0.0006213711922);
    EXPECT_EQ(StatuteMilesToMeters(2), 2 * 1609.344);
    // The stored statute-mile factor is shorter than the exact reciprocal of 1609.344, so a
    // one-meter round trip lands a hair below 1.
    EXPECT_NE(StatuteMilesToMeters(MetersToStatuteMiles(1)), 1.0);
}

TEST(Units, ConversionByCode)
{
    struct Case { int code; double typed; double meters; };
    // Codes 5 and -1 are unknown, so any typed value converts to 0 meters.
    const Case cases[] = {
        {kNauticalMiles, 10, 18520}, {kFeet, 10, 3.048}, {kStatuteMiles, 1, 1609.344},
        {kMeters, 10, 10},           {kKilometers, 10, 10000},
        {5, 10, 0},                  {-1, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(UnitToMeters(c.code, c.typed), c.meters) << "unit " << c.code;

    char shown[32];
    // One decimal hides rounding: 1852 m is about 1.0000 NM and 1852 × 3.280839895 ≈ 6076.115 ft,
    // shown as "6076.1".
    std::snprintf(shown, sizeof shown, "%3.1f", MetersToUnit(kNauticalMiles, 1852));
    EXPECT_STREQ(shown, "1.0");
    std::snprintf(shown, sizeof shown, "%3.1f", MetersToUnit(kFeet, 1852));
    EXPECT_STREQ(shown, "6076.1");
    EXPECT_EQ(MetersToUnit(kKilometers, 1500), 1.5);
    EXPECT_EQ(MetersToUnit(kMeters, 1500), 1500);
    // An unknown code converts to 0.
    EXPECT_EQ(MetersToUnit(7, 1500), 0);
}

TEST(CircleRadius, ThroughThreePoints)
{
    struct Case { double x1, y1, x2, y2, x3, y3, radius; };
    // The first case is equidistant from (10, 0). A pair sharing a y value, or three points on one
    // line, is expected to give 0.
    const Case cases[] = {
        {0, 0, 10, 10, 20, 0, 10},     // centre (10, 0)
        {0, 0, 10, 0, 20, 10, 0},      // p1 and p2 share y
        {0, 0, 10, 10, 20, 10, 0},     // p2 and p3 share y
        {100, 0, 0, 100, -100, 0, 100}, // centre at the origin
        {3, 4, -4, 3, 5, 0, 5},        // on the circle of radius 5 about the origin
        {0, 0, 10, 10, 20, 20, 0},     // one line: no circle
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CircleRadiusFromThreePoints(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3), c.radius, 1e-9)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " " << c.x3 << "," << c.y3;
}

} // namespace
} // namespace zorvane
