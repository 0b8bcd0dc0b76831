#include "zorvane/geo/LatLonText.h"

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "platform/testing/CommaLocale.h"

namespace zorvane {
namespace {

constexpr double kUnchanged = -1234.5;

TEST(ParseLatLon, Examples)
{
    struct Case { const char* text; double degrees; };
    const Case cases[] = {
        {"N45 30 15.5", 45 + 30 / 60.0 + 15 / 3600.0 + 0.5 / 3600},
        {"N4530", 45.5},
        {"S45.5", -45.5},
        {"W12230", -122.5},
        {"N95", 90},                      // above the limit: the limit
        {"W185", -180},
        {"N90 30", 90.5},                 // 90 is not above the limit, minutes still count
        {"45 30", 0},                     // no sign or hemisphere
        {"", 0},
        {"N45 73", 45 + 13 / 60.0},       // minutes wrap at 60
        {"N4573", 45 + 13 / 60.0},
        {"N45 30 75", 45.5 + 15 / 3600.0}, // seconds wrap too
        {"n45 30", 45.5},
        {"N45 30   ", 45.5},              // trailing blanks end the text
        {"N 45 30", 45.5},                // blanks after the letter
        {"N453015.50", 45 + 30 / 60.0 + 15.5 / 3600},
        {"N45 30 15 5", 45 + 30 / 60.0 + 15.5 / 3600}, // a blank also opens the decimals
        {"N45 30.5", 45.5 + 30 / 3600.0}, // fraction of a minute
        {"N45 3 7", 45 + 3 / 60.0 + 7 / 3600.0},
        {"N45X30", 45},                   // an unknown character stops the pass
        {"N45 30 15. 5", 45 + 30 / 60.0 + 15.5 / 3600}, // blanks after "." skipped
        {"W190", -19},                    // three digits past the limit: the third is minutes
        {"E007 30 00.00", 7.5},
        {"E180 30", 180.5},
        {"+45", 45},
        {"-45 30", -45.5},
        {"N-45", -45},                    // the last sign wins, with its own limit
        {"N45 30 15 N", 45 + 30 / 60.0 + 15 / 3600.0}, // a late letter stops the pass
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ParseLatLon(c.text), c.degrees, 1e-12) << '"' << c.text << '"';
}

TEST(ParseLatLon, EndlessDecimalsStayFinite)
{
    const std::string text = "N45 30 15." + std::string(1000, '5');
    const double value = ParseLatLon(text);
    ASSERT_TRUE(std::isfinite(value));
    EXPECT_NEAR(value, 45 + 30 / 60.0 + (15 + 5 / 9.0) / 3600, 1e-12);

    // A decimal with a huge exponent after the degrees or the minutes stays a (huge) number.
    for (const char* huge : {"W0.1e999", "E45 30.5e999", "W1.9e308", "E45 30.9e308"}) {
        double out = 0;
        EXPECT_TRUE(ParseLongitude(huge, &out)) << huge;
        EXPECT_TRUE(std::isfinite(out)) << huge;
        EXPECT_TRUE(std::isfinite(ParseLatLon(huge))) << huge;
    }
}

TEST(ParseLatitude, AcceptsClampsAndRefuses)
{
    struct Case { const char* text; bool accepted; double out; };
    const Case cases[] = {
        {"n45 30", true, 45.5},
        {"N45 30 15.50", true, 45 + 30 / 60.0 + 15.5 / 3600},
        {"S33 52 03.00", true, -(33 + 52 / 60.0 + 3 / 3600.0)},
        {"+45 30", true, 45.5},
        {"-0 30", true, -0.5},
        {"N95", true, 90},
        {"N90 30", false, 90},
        {"S90 30", false, -90},
        {" N45", false, kUnchanged},      // a leading blank is refused
        {"E45", false, kUnchanged},
        {"45", false, kUnchanged},
        {"", false, kUnchanged},
    };
    for (const Case& c : cases) {
        double out = kUnchanged;
        EXPECT_EQ(ParseLatitude(c.text, &out), c.accepted) << '"' << c.text << '"';
        EXPECT_NEAR(out, c.out, 1e-12) << '"' << c.text << '"';
    }
}

TEST(ParseLongitude, AcceptsWithoutRangeCheck)
{
    struct Case { const char* text; bool accepted; double out; };
    const Case cases[] = {
        {"E180 30", true, 180.5},
        {"w122 15", true, -122.25},
        {"W122 15 00.00", true, -122.25},
        {"+7.5", true, 7.5},
        {"W185", true, -180},
        {"N45", false, kUnchanged},
        {" E45", false, kUnchanged},
        {"", false, kUnchanged},
    };
    for (const Case& c : cases) {
        double out = kUnchanged;
        EXPECT_EQ(ParseLongitude(c.text, &out), c.accepted) << '"' << c.text << '"';
        EXPECT_NEAR(out, c.out, 1e-12) << '"' << c.text << '"';
    }
}

// The editor started by a user whose locale writes a decimal comma: the seconds keep their point
// and read back as shown.
TEST(FormatLatLon, SecondsKeepTheirPointUnderACommaLocale)
{
    platform::testing::CommaLocale comma;
    if (!comma.ApplyAsProgram())
        GTEST_SKIP() << comma.Unavailable();
    const double latitude = 45 + 30 / 60.0 + 15.56 / 3600;
    EXPECT_EQ(FormatLatitude(latitude), "N45 30 15.56");
    EXPECT_EQ(FormatLongitude(-latitude), "W045 30 15.56");
    double read = 0;
    ASSERT_TRUE(ParseLatitude(FormatLatitude(latitude), &read));
    EXPECT_NEAR(read, latitude, 1e-9);
    EXPECT_NEAR(ParseLatLon("W045 30 15.56"), -latitude, 1e-9);
}

TEST(FormatLatLon, Examples)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { double degrees; const char* latitude; const char* longitude; };
    const Case cases[] = {
        {45.5, "N45 30 00.00", "E045 30 00.00"},
        {-33.8675, "S33 52 03.00", "W033 52 03.00"},
        {-0.5, "S00 30 00.00", "W000 30 00.00"},
        {0, "N00 00 00.00", "E000 00 00.00"},
        {7.5, "N07 30 00.00", "E007 30 00.00"},
        {90, "N90 00 00.00", "E090 00 00.00"},
        {-122.25, "N00 00 00.00", "W122 15 00.00"},
        {-180, "N00 00 00.00", "W180 00 00.00"},
        {95, "N00 00 00.00", "E095 00 00.00"},
        {181, "N00 00 00.00", "W000 00 00.00"},
        {-180.5, "N00 00 00.00", "W000 00 00.00"},
        {nan, "N00 00 00.00", "W000 00 00.00"},
        // Seconds that round up to 60 carry into the minutes and the degrees.
        {10.1, "N10 06 00.00", "E010 06 00.00"},
        {45.999999999, "N46 00 00.00", "E046 00 00.00"},
        {-12.0999999999, "S12 06 00.00", "W012 06 00.00"},
        {179.9999999999, "N00 00 00.00", "E180 00 00.00"},
        {45 + 30 / 60.0 + 15.555 / 3600, "N45 30 15.55", "E045 30 15.55"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatLatitude(c.degrees), c.latitude) << c.degrees;
        EXPECT_EQ(FormatLongitude(c.degrees), c.longitude) << c.degrees;
    }
}

// The seconds are "%05.2f" of what is left after the whole degrees and minutes: a typed tie
// shows as that rounds it, which is not always upwards.
TEST(FormatLatLon, TypedSecondsShowAsPrintfRoundsThem)
{
    struct Case { const char* typed; const char* shown; };
    const Case cases[] = {
        {"S34 53 11.025", "S34 53 11.02"},
        {"N34 53 11.035", "N34 53 11.04"},
        {"E012 00 59.995", "E012 00 59.99"},
        {"E012 00 59.996", "E012 01 00.00"},
        {"N89 59 59.999", "N90 00 00.00"},
        {"W179 59 59.996", "W180 00 00.00"},
    };
    for (const Case& c : cases) {
        double degrees = kUnchanged;
        const bool isLatitude = c.typed[0] == 'N' || c.typed[0] == 'S';
        ASSERT_TRUE(isLatitude ? ParseLatitude(c.typed, &degrees) : ParseLongitude(c.typed, &degrees)) << c.typed;
        EXPECT_EQ(isLatitude ? FormatLatitude(degrees) : FormatLongitude(degrees), c.shown) << c.typed;
    }
}

// Every formatted value reads back to the value it was made from, to the hundredth of a
// second, and formatting what was read gives the same text.
TEST(FormatLatLon, RoundTripOverASweep)
{
    const double hundredthOfSecond = 0.01 / 3600;
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> anyLatitude(-90, 90), anyLongitude(-180, 180);
    std::vector<double> latitudes, longitudes;
    for (double x = -90; x <= 90; x += 0.0137)
        latitudes.push_back(x);
    for (double x = -180; x <= 180; x += 0.0271)
        longitudes.push_back(x);
    for (int minute = -60 * 89; minute <= 60 * 89; minute += 7) {
        latitudes.push_back(minute / 60.0 - 1e-9); // just below a whole minute
        longitudes.push_back(2 * minute / 60.0 + 1e-9);
    }
    for (int i = 0; i < 20000; ++i) {
        latitudes.push_back(anyLatitude(random));
        longitudes.push_back(anyLongitude(random));
    }
    for (double x : latitudes) {
        const std::string text = FormatLatitude(x);
        double back = kUnchanged;
        ASSERT_TRUE(ParseLatitude(text, &back)) << x << " " << text;
        ASSERT_NEAR(back, x, hundredthOfSecond / 2 + 1e-12) << x << " " << text;
        ASSERT_EQ(FormatLatitude(back), text) << x;
    }
    for (double x : longitudes) {
        const std::string text = FormatLongitude(x);
        double back = kUnchanged;
        ASSERT_TRUE(ParseLongitude(text, &back)) << x << " " << text;
        ASSERT_NEAR(back, x, hundredthOfSecond / 2 + 1e-12) << x << " " << text;
        ASSERT_EQ(FormatLongitude(back), text) << x;
    }
}

} // namespace
} // namespace zorvane
