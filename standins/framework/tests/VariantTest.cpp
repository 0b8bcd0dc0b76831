/*
 * Checks CVariant's type handling: conversions of unset values, setters that keep an existing type
 * code, text read by its leading number, ChangeType on held values, saturation of out-of-range
 * numbers, and access to array elements.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

#include "framework/Variant.h"

namespace {

// A text value has no type before Value is called, so the setter gives it type 9.
CVariant Text(const std::string& s)
{
    CVariant v;
    v.Value(s);
    return v;
}

TEST(Variant, UnsetValueConvertsToZeroAndEmptyText)
{
    CVariant v;
    // ChangeType on an unset value only records the code; it adds no element.
    v.ChangeType(4);
    EXPECT_FALSE(v.IsSet());
    EXPECT_EQ(v.Type(), 4);
    EXPECT_EQ(std::string(v), "");
    EXPECT_EQ(static_cast<long>(v), 0);
    EXPECT_FALSE(static_cast<bool>(v));
}

TEST(Variant, SetterTakesItsOwnTypeOnlyWhenNoneIsSet)
{
    CVariant fresh;
    fresh.Value(2.5, 1);
    EXPECT_EQ(fresh.Type(), 7);

    CVariant whole;
    whole.ChangeType(2);
    // The value is converted into whole-number type 2, so 2.9 is truncated to 2.
    whole.Value(2.9, 1); // converted into the whole-number type
    EXPECT_EQ(whole.Type(), 2);
    EXPECT_EQ(std::string(whole), "2");
}

TEST(Variant, TextConvertsByItsLeadingNumber)
{
    struct Case { std::string text; long asLong; double asDouble; bool asBool; };
    // Leading blanks are skipped and trailing junk is ignored, so "  -7abc" gives -7. "3.75" as a
    // long truncates to 3. bool is true for any nonzero number. "1e400" is too large for a double
    // and saturates to DBL_MAX and LONG_MAX.
    const Case cases[] = {
        {"42", 42, 42.0, true},     {"  -7abc", -7, -7.0, true}, {"3.75", 3, 3.75, true},
        {"", 0, 0.0, false},        {"abc", 0, 0.0, false},       {"0.0", 0, 0.0, false},
        {"1e400", LONG_MAX, DBL_MAX, true},
    };
    for (const auto& c : cases) {
        CVariant v = Text(c.text);
        EXPECT_EQ(static_cast<long>(v), c.asLong) << c.text;
        EXPECT_EQ(static_cast<double>(v), c.asDouble) << c.text;
        EXPECT_EQ(static_cast<bool>(v), c.asBool) << c.text;
    }
}

TEST(Variant, ChangeTypeConvertsTheHeldValue)
{
    struct Case { long type; std::string text; std::string shown; };
    // Code 5 is not among the named codes, so it is kept as a whole number and 7.5 shows as 7.
    // Code 8 shows any nonzero number as 1.
    const Case cases[] = {
        {4, "12.9", "12"}, {2, "-3", "-3"}, {6, "3.14", "3.14"}, {7, "0.1", "0.1"},
        {8, "5", "1"},     {8, "0", "0"},   {9, "x y", "x y"},   {5, "7.5", "7"},
    };
    for (const auto& c : cases) {
        CVariant v = Text(c.text);
        v.ChangeType(c.type);
        EXPECT_EQ(v.Type(), c.type);
        EXPECT_EQ(std::string(v), c.shown) << c.type << " " << c.text;
    }
}

TEST(Variant, OutOfRangeNumbersSaturate)
{
    CVariant big;
    big.Value(1e300, 1);
    EXPECT_EQ(static_cast<long>(big), LONG_MAX);
    EXPECT_EQ(static_cast<float>(big), FLT_MAX);
    // Stored as a float, 1e300 becomes FLT_MAX rather than an infinity.
    big.ChangeType(6);
    EXPECT_EQ(static_cast<float>(big), FLT_MAX);
}

TEST(Variant, ArrayElements)
{
    CVariant a;
    a.ChangeType(4);
    // The count of 3 makes three elements, each holding 0.
    a.Value(0L, 3);
    CVariant seven;
    seven.Value(7L, 1);
    ASSERT_TRUE(a.SetElement(2, seven));
    EXPECT_FALSE(a.SetElement(3, seven));
    EXPECT_EQ(std::string(a[2]), "7");
    EXPECT_EQ(a[2].Type(), 4);
    EXPECT_EQ(std::string(a[0]), "0");
    // An index past the end gives an unset value, which still carries type 4.
    EXPECT_FALSE(a[3].IsSet());
    EXPECT_EQ(std::string(a[3]), "");
}

} // namespace
