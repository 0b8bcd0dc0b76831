/*
 * Checks typed positions, which need a hemisphere letter and must lie within range, idents trimmed
 * to capitals, and one-pixel steps kept within plus or minus kPixelLimit.
 */
#include "zorvane/editing/PointEntry.h"

#include <gtest/gtest.h>

namespace zorvane::editing {
namespace {

TEST(PointEntry, TypedPositions)
{
    EXPECT_DOUBLE_EQ(*AcceptLatitude("N45 30 00.00"), 45.5);
    EXPECT_DOUBLE_EQ(*AcceptLatitude("s45.5"), -45.5);
    // Without a hemisphere letter, a position is refused.
    EXPECT_FALSE(AcceptLatitude("45 30"));
    EXPECT_FALSE(AcceptLatitude("N90 30")); // beyond the pole
    EXPECT_DOUBLE_EQ(*AcceptLongitude("W122 15 00.00"), -122.25);
    EXPECT_DOUBLE_EQ(*AcceptLongitude("E180"), 180.0);
    EXPECT_FALSE(AcceptLongitude("E180 30")); // parsed as 180.5: no catalogue point holds it
    EXPECT_FALSE(AcceptLongitude("W180 00 01"));
    EXPECT_FALSE(AcceptLongitude("N45"));
}

TEST(PointEntry, IdentAndSteps)
{
    EXPECT_EQ(NormalizeIdent("  abq \t"), "ABQ");
    EXPECT_EQ(NormalizeIdent("   "), "");
    EXPECT_EQ(StepPixel(10, -1), 9);
    EXPECT_EQ(StepPixel(0, -1), -1);
    EXPECT_EQ(StepPixel(kPixelLimit, 1), kPixelLimit);
    EXPECT_EQ(StepPixel(-kPixelLimit, -1), -kPixelLimit);
    // 2'147'483'647 is the largest int, so adding 1 would overflow; the result is held at the
    // limit instead.
    EXPECT_EQ(StepPixel(2'147'483'647, 1), kPixelLimit); // a stored value beyond the limit
}

} // namespace
} // namespace zorvane::editing
