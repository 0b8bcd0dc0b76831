#include "zorvane/editing/Rotation.h"

#include <cmath>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "platform/testing/CommaLocale.h"

namespace zorvane::editing {
namespace {

TEST(Rotation, FromTwoPoints)
{
    struct Case {
        PointFix first, second;
        double expected;
    };
    const Case cases[] = {
        // Equal positions: the pixel angle alone.
        {{10, 30, 0, 0}, {10, 10, 0, 0}, 0.0},   // point 2 straight above
        {{10, 30, 0, 0}, {30, 10, 0, 0}, 45.0},  // up and to the right
        {{30, 10, 0, 0}, {10, 10, 0, 0}, -90.0}, // straight left
        {{10, 10, 0, 0}, {10, 30, 0, 0}, 180.0}, // straight below
        // Point 2 due north on the ground and straight above on the chart: north up.
        {{10, 30, 45, 7}, {10, 10, 46, 7}, 0.0},
        // Due east on the ground but straight above on the chart (the system's own constants).
        {{10, 30, 0, 7}, {10, 10, 0, 8}, -90.00000000690987},
        // Unfolded: pixel angle -135 (down and left) less bearing +90 (east) is -225 (the catalogue keeps 135).
        {{30, 10, 0, 7}, {10, 30, 0, 8}, -135.0 - 90.00000000690987},
        // Positions far apart: the difference of x does not overflow an int.
        {{-1'000'000'000, 0, 0, 0}, {1'000'000'000, 0, 0, 0}, 90.0},
    };
    for (const Case& c : cases) {
        const std::optional<double> rotation = RotationFromTwoPoints(c.first, c.second);
        ASSERT_TRUE(rotation) << c.expected;
        EXPECT_NEAR(*rotation, c.expected, 1e-9);
    }
    EXPECT_FALSE(RotationFromTwoPoints({5, 5, 1, 2}, {5, 5, 3, 4})); // one pixel position
}

TEST(Rotation, FoldAndNoticeableChange)
{
    EXPECT_DOUBLE_EQ(FoldRotation(-225.0), 135.0);
    EXPECT_DOUBLE_EQ(FoldRotation(190.0), -170.0);
    EXPECT_DOUBLE_EQ(FoldRotation(180.0), 180.0);
    // A rotation past 180 compared with its folded stored form is no change (no flash).
    EXPECT_FALSE(RotationChangedNoticeably(135.0, -225.0));
    EXPECT_FALSE(RotationChangedNoticeably(-179.95, 180.0));
    EXPECT_TRUE(RotationChangedNoticeably(12.0, 12.2));
    EXPECT_FALSE(RotationChangedNoticeably(12.0, 12.05));
}

// The fold as steps of 360, for values the steps can still change.
double FoldBySteps(double degrees)
{
    while (degrees > 180.0)
        degrees -= 360.0;
    while (degrees < -180.0)
        degrees += 360.0;
    return degrees;
}

TEST(Rotation, FoldGivesWhatStepsOf360GiveAtOnceForAnySize)
{
    for (double degrees : {0.0, -0.0, 12.35, 180.0, -180.0, 180.0000001, -180.0000001, 190.0, -225.0, 359.999, 360.0,
                           -360.0, 540.0, -540.0, 720.0, -720.0, 4.0235, 36000.0, -35999.75, 1234567.891, -987654.321,
                           3.6e6 + 0.5, -3.6e6 - 0.25}) {
        const double folded = FoldRotation(degrees);
        const double stepped = FoldBySteps(degrees);
        EXPECT_EQ(folded, stepped) << degrees;
        EXPECT_EQ(std::signbit(folded), std::signbit(stepped)) << degrees;
    }
    // Values that steps of 360 no longer change (they spun for ever): the exact remainder.
    const std::pair<double, double> huge[] = {
        {1e17, -80.0}, {-1e17, 80.0}, {1e308, -64.0}, {-1e308, 64.0},
        {std::numeric_limits<double>::max(), 128.0}, {-std::numeric_limits<double>::max(), -128.0},
    };
    for (const auto& [degrees, expected] : huge)
        EXPECT_EQ(FoldRotation(degrees), expected) << degrees;
    // No angle at all: NaN, at once.
    EXPECT_TRUE(std::isnan(FoldRotation(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(FoldRotation(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(FoldRotation(std::numeric_limits<double>::quiet_NaN())));
    // A stored rotation of 1e308 against a computed one: a change, found at once.
    EXPECT_TRUE(RotationChangedNoticeably(1e308, 4.0235));
}

TEST(Rotation, UpDownSteps)
{
    struct Case {
        double from;
        int change;
        double expected;
    };
    const Case cases[] = {
        {180.0, -1, -179.0}, {179.5, -1, -179.5}, {12.25, -1, 13.25}, {-180.0, 1, 179.0},
        {-179.5, 1, 179.5},  {0.0, 1, -1.0},      {0.0, -5, 1.0},     {7.0, 0, 7.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(StepRotation(c.from, c.change), c.expected) << c.from << " " << c.change;
}

TEST(Rotation, ReadsFieldTextWithEitherDegreeSign)
{
    struct Case {
        const char* text;
        double degrees;
        bool clamped;
    };
    const Case accepted[] = {
        {"12.35\xC2\xB0", 12.35, false},  // as a control gives it back (UTF-8)
        {"12.35\xB0", 12.35, false},      // the single byte of the Windows code page
        {"-7\xC2\xB0\xC2\xB0", -7, false},
        {"+7.5\xB0\xC2\xB0", 7.5, false},
        {"12.3456", 12.3456, false},
        {"200", 180, true},
        {"-200\xC2\xB0", -180, true},
        {"180", 180, false},
    };
    for (const Case& c : accepted) {
        const std::optional<RotationEntry> entry = ReadRotationText(c.text);
        ASSERT_TRUE(entry) << c.text;
        EXPECT_DOUBLE_EQ(entry->degrees, c.degrees) << c.text;
        EXPECT_EQ(entry->clamped, c.clamped) << c.text;
    }
    // Blanks anywhere, hexadecimal and the C library's other forms are not numbers here.
    for (const char* refused : {"", "\xC2\xB0", "abc", "12x", "1e400", "-1e400", "nan", "inf", "12\xC2", " 12 ", " 12",
                                "12 ", "12 \xC2\xB0", "12\xC2\xB0 ", "0x10", "0X1p3", "\t12", "- 12"})
        EXPECT_FALSE(ReadRotationText(refused)) << refused;
}

TEST(Rotation, FormatRoundTrips)
{
    EXPECT_EQ(FormatRotation(12.3456), "12.35\xC2\xB0");
    EXPECT_EQ(FormatRotation(-179.0), "-179.00\xC2\xB0");
    EXPECT_DOUBLE_EQ(ReadRotationText(FormatRotation(-0.5))->degrees, -0.5);
}

// The editor started by a user whose locale writes a decimal comma: the field still shows and
// reads a point, and a comma is no number.
TEST(Rotation, TextKeepsItsPointUnderACommaLocale)
{
    platform::testing::CommaLocale comma;
    if (!comma.ApplyAsProgram())
        GTEST_SKIP() << comma.Unavailable();
    EXPECT_EQ(FormatRotation(12.3456), "12.35\xC2\xB0");
    const std::optional<RotationEntry> typed = ReadRotationText("12.5");
    ASSERT_TRUE(typed);
    EXPECT_DOUBLE_EQ(typed->degrees, 12.5);
    EXPECT_DOUBLE_EQ(ReadRotationText(FormatRotation(-12.35))->degrees, -12.35);
    EXPECT_FALSE(ReadRotationText("12,5"));
}

} // namespace
} // namespace zorvane::editing
