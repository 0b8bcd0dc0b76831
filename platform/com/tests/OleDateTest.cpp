// DATE values to calendar parts and back: the epoch, days before it, rounding to the second,
// and the limits.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/com/OleDate.h"

namespace {

using namespace platform::com;

TEST(OleDate, SplitsIntoCalendarPartsRoundedToTheSecond)
{
    struct Case {
        double value;
        DateParts parts;
    };
    constexpr double kSecond = 1.0 / 86400;
    const Case cases[] = {
        {0.0, {1899, 12, 30, 0, 0, 0}},
        {1.5, {1899, 12, 31, 12, 0, 0}},
        {-1.25, {1899, 12, 29, 6, 0, 0}},   // before the epoch the fraction still counts forward
        {-0.5, {1899, 12, 30, 12, 0, 0}},   // the same time as +0.5
        {-1.75, {1899, 12, 29, 18, 0, 0}},
        {45356.375, {2024, 3, 5, 9, 0, 0}},
        {45356.375 + 59.6 * kSecond, {2024, 3, 5, 9, 1, 0}}, // rounds up across the minute
        {45356.375 + 59.4 * kSecond, {2024, 3, 5, 9, 0, 59}},
        {60.0, {1900, 2, 28, 0, 0, 0}},
        {61.0, {1900, 3, 1, 0, 0, 0}},      // 1900 is no leap year
        {kMinDate, {100, 1, 1, 0, 0, 0}},
        {kMaxDate, {9999, 12, 31, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::optional<DateParts> parts = DateToParts(c.value);
        ASSERT_TRUE(parts) << c.value;
        EXPECT_EQ(std::tie(parts->year, parts->month, parts->day, parts->hour, parts->minute, parts->second),
                  std::tie(c.parts.year, c.parts.month, c.parts.day, c.parts.hour, c.parts.minute, c.parts.second))
            << c.value;
        if (c.value == std::trunc(c.value * 4) / 4) {
            std::optional<DATE> back = PartsToDate(c.parts);
            ASSERT_TRUE(back) << c.value;
            EXPECT_EQ(DateToParts(*back)->hour, c.parts.hour) << c.value; // -0.5 comes back as +0.5
        }
    }
}

TEST(OleDate, RefusesValuesOutOfRangeAndDatesThatDoNotExist)
{
    for (double value : {std::nan(""), double(INFINITY), -double(INFINITY), kMinDate - 0.25, kMaxDate + 0.5, 1e300})
        EXPECT_FALSE(DateToParts(value)) << value;
    EXPECT_FALSE(PartsToDate({2024, 4, 31, 0, 0, 0}));
    EXPECT_FALSE(PartsToDate({2023, 2, 29, 0, 0, 0}));
    EXPECT_FALSE(PartsToDate({99, 12, 31, 0, 0, 0}));
    EXPECT_FALSE(PartsToDate({2024, 1, 1, 24, 0, 0}));
    EXPECT_EQ(PartsToDate({1899, 12, 29, 6, 0, 0}), -1.25);
    EXPECT_EQ(PartsToDate({2024, 2, 29, 0, 0, 0}), 45351.0);
}

} // namespace
