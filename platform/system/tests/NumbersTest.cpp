/*
 * Tests two families of text-to-number functions. Leading ones skip leading whitespace, read the
 * longest number at the start, ignore the rest, and give 0 when none is found. Whole ones accept
 * only text that is one number from first to last character, report success, and leave the output
 * untouched on failure. Hex, inf and nan are never read as such. Out-of-range values saturate in
 * the Leading family and in WholeDouble, while WholeDoubleInRange, WholeInt and WholeLongLong
 * refuse them.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

TEST(Numbers, LeadingNumber)
{
    // An exponent needs digits, so "2e" and "2e+" both give 2. Reading stops at the comma in
    // "1,5". "0x10" stops after its 0, and "1e-999" underflows to 0.
    struct Case { const char* text; double value; } cases[] = {
        {"12", 12}, {" 12", 12}, {"\t-3.5xyz", -3.5}, {"+7", 7}, {"12a", 12}, {"1e3", 1000},
        {"1.5E-2", 0.015}, {"2e", 2}, {"2e+", 2}, {".5", 0.5}, {"5.", 5}, {"0x10", 0}, {"inf", 0},
        {"nan", 0}, {"", 0}, {"-", 0}, {".", 0}, {"abc", 0}, {"1,5", 1}, {"1e999", DBL_MAX},
        {"-1e999", -DBL_MAX}, {"1e-999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::LeadingDouble(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, LeadingDoubleTruncatedAppliesTheExponentAndSaturates)
{
    // The text is read as a double and then truncated toward zero with saturation, so "1e2" gives
    // 100 and "-3.9" gives -3.
    struct Case { const char* text; int value; } cases[] = {
        {"42", 42}, {" -17 rest", -17}, {"3.9", 3}, {"-3.9", -3}, {"1e2", 100},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"x1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::LeadingDoubleTruncatedInt(c.text), c.value) << '"' << c.text << '"';
    // The long long form saturates the same way, so "1e30" gives LLONG_MAX.
    EXPECT_EQ(platform::LeadingDoubleTruncated("1e30"), LLONG_MAX);
}

TEST(Numbers, LeadingWholeNumberStopsAtAFractionOrExponent)
{
    // Only digits are read, so "1e2" stops at the e and gives 1. Only one sign is accepted, so
    // "+-1" gives 0. One past LLONG_MAX saturates rather than wrapping.
    struct Case { const char* text; long long value; } cases[] = {
        {"42", 42}, {" \t-17 rest", -17}, {"+5", 5}, {"3.9", 3}, {"-3.9", -3}, {"1e2", 1}, {"2E1", 2},
        {".5", 0}, {"x1", 0}, {"", 0}, {"-", 0}, {"+-1", 0}, {"0x10", 0}, {"007", 7},
        {"9223372036854775807", LLONG_MAX}, {"-9223372036854775808", LLONG_MIN},
        {"9223372036854775808", LLONG_MAX}, {"-99999999999999999999", LLONG_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::LeadingWhole(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(platform::LeadingWholeInt("99999999999"), INT_MAX);
    EXPECT_EQ(platform::LeadingWholeInt("-99999999999"), INT_MIN);
    // Reading stops at the point of "-12.5e3", giving -12.
    EXPECT_EQ(platform::LeadingWholeInt("-12.5e3"), -12);
}

TEST(Numbers, WholeTextNumber)
{
    // Whitespace on either side is refused, and so is "1e" with no exponent digits, even though
    // the Leading form accepts such text.
    struct Case { const char* text; bool ok; double value; } cases[] = {
        {"12", true, 12}, {"-0.25", true, -0.25}, {"1e3", true, 1000}, {"+4", true, 4},
        {" 12", false, 0}, {"12 ", false, 0}, {"12a", false, 0}, {"0x10", false, 0},
        {"inf", false, 0}, {"nan", false, 0}, {"-inf", false, 0}, {"", false, 0}, {"1e", false, 0},
        {"1e999", true, DBL_MAX},
    };
    for (const auto& c : cases) {
        // The output starts at -1 so that a failed parse that wrote to it would be caught.
        double value = -1;
        EXPECT_EQ(platform::WholeDouble(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -1) << '"' << c.text << '"';
    }
}

TEST(Numbers, WholeTextNumberInRange)
{
    // An underflow such as 1e-400 is accepted as 0, but an overflow in either direction is
    // refused.
    struct Case { const char* text; bool ok; double value; } cases[] = {
        {"-0.25", true, -0.25}, {"1.7976931348623157e308", true, DBL_MAX}, {"1e-400", true, 0},
        {"1e400", false, 0}, {"-1e309", false, 0}, {"12a", false, 0}, {"inf", false, 0},
    };
    for (const auto& c : cases) {
        double value = -1;
        EXPECT_EQ(platform::WholeDoubleInRange(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -1) << '"' << c.text << '"';
    }
}

TEST(Numbers, WholeTextInt)
{
    // The bounds are exact: INT_MIN and INT_MAX pass, and one beyond either is refused.
    struct Case { const char* text; bool ok; int value; } cases[] = {
        {"12", true, 12}, {"+4", true, 4}, {"007", true, 7}, {"-2147483648", true, INT_MIN},
        {"2147483647", true, INT_MAX}, {"2147483648", false, 0}, {"-2147483649", false, 0},
        {"99999999999999999999", false, 0}, {"1.0", false, 0}, {"1e1", false, 0}, {" 1", false, 0},
        {"1 ", false, 0}, {"+-1", false, 0}, {"0x10", false, 0}, {"-", false, 0}, {"", false, 0},
    };
    for (const auto& c : cases) {
        int value = -1;
        EXPECT_EQ(platform::WholeInt(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -1) << '"' << c.text << '"';
    }
}

TEST(Numbers, WholeTextLongLong)
{
    // Values beyond int pass here; only values beyond long long are refused, by exactly one step
    // at either end.
    struct Case { const char* text; bool ok; long long value; } cases[] = {
        {"99999999999", true, 99999999999}, {"-99999999999", true, -99999999999}, {"+7", true, 7},
        {"9223372036854775807", true, LLONG_MAX}, {"-9223372036854775808", true, LLONG_MIN},
        {"9223372036854775808", false, 0}, {"-9223372036854775809", false, 0}, {"12a", false, 0},
        {"1e3", false, 0}, {"\t1", false, 0}, {"-", false, 0}, {"", false, 0},
    };
    for (const auto& c : cases) {
        long long value = -1;
        EXPECT_EQ(platform::WholeLongLong(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -1) << '"' << c.text << '"';
    }
}

TEST(Numbers, TruncateToIntSaturates)
{
    // Conversion truncates toward zero and clamps to the int range. 2147483647.5 truncates to
    // INT_MAX, and NaN gives 0.
    struct Case { double value; int expected; } cases[] = {
        {2.9, 2}, {-2.9, -2}, {1e300, INT_MAX}, {-1e300, INT_MIN}, {2147483647.5, INT_MAX}, {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::TruncateToInt(c.value), c.expected) << c.value;
}

} // namespace
