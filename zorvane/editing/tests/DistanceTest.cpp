#include "zorvane/editing/Distance.h"

#include <gtest/gtest.h>

#include "platform/testing/CommaLocale.h"
#include "zorvane/editing/FieldEcho.h"

namespace zorvane::editing {
namespace {

TEST(Distance, ShownAndTyped)
{
    EXPECT_EQ(FormatDistance(1852, 0), "1.0");
    EXPECT_EQ(FormatDistance(1852, 1), "6076.1");
    EXPECT_EQ(FormatDistance(10000, 4), "10.0");
    EXPECT_EQ(FormatDistance(1852, 3), "1852.0");
    // A code outside the list is shown in the unit the list shows for it (its first entry).
    EXPECT_EQ(ShownUnit(7), 0);
    EXPECT_EQ(ShownUnit(-1), 0);
    EXPECT_EQ(FormatDistance(1852, 7), "1.0");

    EXPECT_DOUBLE_EQ(*MetersFromDistanceText("10", 0), 18520);
    EXPECT_DOUBLE_EQ(*MetersFromDistanceText("10", 4), 10000);
    EXPECT_DOUBLE_EQ(*MetersFromDistanceText("10", 1), 3.048);
    EXPECT_DOUBLE_EQ(*MetersFromDistanceText("10 nm", 3), 10);
    EXPECT_DOUBLE_EQ(*MetersFromDistanceText("", 3), 0);
    EXPECT_DOUBLE_EQ(*MetersFromDistanceText("abc", 3), 0);
    EXPECT_DOUBLE_EQ(*MetersFromDistanceText("-5", 3), -5); // the catalogue refuses it
    EXPECT_FALSE(MetersFromDistanceText("1e400", 3));
    EXPECT_FALSE(MetersFromDistanceText("1e306", 0)); // finite text, infinite metres
    EXPECT_DOUBLE_EQ(*MetersFromDistanceText("inf", 3), 0); // not a decimal number
}

// The editor started by a user whose locale writes a decimal comma: a point, shown and typed.
TEST(Distance, ShownAndTypedWithAPointUnderACommaLocale)
{
    platform::testing::CommaLocale comma;
    if (!comma.ApplyAsProgram())
        GTEST_SKIP() << comma.Unavailable();
    EXPECT_EQ(FormatDistance(2778, 0), "1.5");
    EXPECT_DOUBLE_EQ(*MetersFromDistanceText("1.5", 0), 2778);
    EXPECT_DOUBLE_EQ(*MetersFromDistanceText("1,5", 3), 1) << "a comma ends the number";
}

TEST(Distance, ShownTextIsNotReadBack)
{
    // The page shows 1852 m in feet; the text it wrote is no user change, so nothing is stored.
    FieldEcho radius;
    radius.Wrote(FormatDistance(1852, 1));
    EXPECT_FALSE(radius.IsUserChange("6076.1"));
    EXPECT_TRUE(radius.IsUserChange("6076.2"));
    EXPECT_NE(*MetersFromDistanceText("6076.1", 1), 1852.0); // what reading it back would store
    EXPECT_TRUE(FieldEcho().IsUserChange("")); // nothing written yet
}

TEST(Distance, CirclePixelRadius)
{
    struct Case {
        int x1, y1, x2, y2, x3, y3;
        double expected; // 0: no circle
    };
    const Case cases[] = {
        {0, 10, 10, 0, 20, 10, 10.0},
        {0, 0, 10, 10, 20, 0, 10.0},
        {0, 0, 10, 0, 20, 10, 0},   // points 1 and 2 on one row
        {0, 10, 10, 0, 20, 0, 0},   // points 2 and 3 on one row
        {0, 0, 10, 10, 20, 20, 0},  // a slanted straight line: no circle
        {0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<double> radius = CirclePixelRadius(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
        if (c.expected == 0)
            EXPECT_FALSE(radius) << c.x2 << "," << c.y2;
        else
            EXPECT_NEAR(radius.value_or(-1), c.expected, 1e-9);
    }
    EXPECT_DOUBLE_EQ(ScaleLinePixels(0, 0, 30, 40), 50.0);
    EXPECT_DOUBLE_EQ(ScaleLinePixels(-1'000'000'000, 0, 1'000'000'000, 0), 2e9);
}

} // namespace
} // namespace zorvane::editing
