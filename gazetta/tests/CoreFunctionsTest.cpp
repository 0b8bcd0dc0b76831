// Plain functions of the library that the interface does not show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gazetta/Geodesy.h"
#include "GuardedDelete.h"
#include "StringList.h"

namespace {

using namespace gazetta;

// The expected values carry the tiny offsets from 90, 180 and 270 that the computation gives, and
// EXPECT_DOUBLE_EQ holds them to a few ulps. A change in the formula or its constants shows up
// here. Identical positions give 0.
TEST(Geodesy, TrueBearingUsesTheSystemsConstants)
{
    struct Case { double lat1, lon1, lat2, lon2, bearing; };
    const Case cases[] = {
        {0, 0, 1, 0, 0.0},
        {0, 0, -1, 0, 180.00000001381974},
        {0, 0, 0, -1, 269.9999999634338},
        {0, 0, 0, 1, 90.00000000690987},
        {0, 0, 1, 1, 44.99890915295144},
        {60, 0, 61, 1, 26.216721390332644},
        {40, -100, 40, -100, 0.0}, // the same position has a defined bearing
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TrueBearing(c.lat1, c.lon1, c.lat2, c.lon2), c.bearing)
            << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2;
}

// The given bearing is subtracted from the true bearing and the result folded by whole turns.
// 90.0000000069 - 350 = -259.99... becomes 100.0000000069, 0 - 180 stays -180, and 0 - (-270) =
// 270 becomes -90.
TEST(Geodesy, BearingDifferenceFoldsIntoHalfTurns)
{
    EXPECT_DOUBLE_EQ(BearingDifference(0, 0, 0, 1, 350), 100.00000000690989);
    EXPECT_EQ(BearingDifference(0, 0, 1, 0, 180), -180.0); // exactly -180 is not folded
    EXPECT_DOUBLE_EQ(BearingDifference(0, 0, 1, 0, -270), -90.0);
}

// Rotating (3, 4) about (1, 1) by 0.5 rad turns the offsets (2, 3) into (2cos + 3sin, 3cos -
// 2sin). The centre is not added back, so x and y hold the rotated offsets.
TEST(Geodesy, RotatePointTurnsClockwiseAndLeavesTheCentreOut)
{
    double x = 0, y = 0;
    EXPECT_TRUE(RotatePoint(&x, &y, 0.5, 3.0, 4.0, 1.0, 1.0));
    EXPECT_DOUBLE_EQ(x, 2.0 * std::cos(0.5) + 3.0 * std::sin(0.5));
    EXPECT_DOUBLE_EQ(y, 3.0 * std::cos(0.5) - 2.0 * std::sin(0.5));
}

TEST(StringList, SplitKeepsEmptyPiecesAndNeedsASeparator)
{
    struct Case { const char* text; std::vector<std::string> pieces; };
    const Case cases[] = {
        {"1900:1:1:0:0:0:0", {"1900", "1", "1", "0", "0", "0", "0"}},
        {"1900", {}},
        {"a::b", {"a", "", "b"}},
        {":a", {"", "a"}},
        {"a:", {"a", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pieces;
        SplitString(c.text, ':', pieces);
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
    std::vector<std::string> kept{"x"};
    SplitString("a:b", ':', kept);
    EXPECT_EQ(kept.size(), 3u); // appends, never empties first
}

TEST(StringList, JoinCountsPieces)
{
    std::string text = "old";
    EXPECT_EQ(JoinStrings(text, {"a", "b", "c"}, ':'), 3);
    EXPECT_EQ(text, "a:b:c");
    EXPECT_EQ(JoinStrings(text, {}, ':'), 0);
    EXPECT_EQ(text, "");
}

// Counts destructor runs, so the test can tell whether GuardedDelete really deleted an object.
struct Counted {
    static inline int destroyed = 0;
    ~Counted() { ++destroyed; }
};

TEST(GuardedDelete, SkipsDebugFillValuesAndNullsLiveObjects)
{
    // Each listed value, null included, must be left unchanged and never deleted. Only the real
    // object below is deleted, and its pointer is set to null.
    for (std::uintptr_t fill : {0x0u, 0x1u, 0xABABABABu, 0xBAADF00Du, 0xCCCCCCCCu, 0xCDCDCDCDu, 0xFEEEFEEEu}) {
        auto* pointer = reinterpret_cast<Counted*>(fill);
        GuardedDelete(pointer);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer), fill);
    }
    EXPECT_EQ(Counted::destroyed, 0);
    auto* live = new Counted;
    GuardedDelete(live);
    EXPECT_EQ(live, nullptr);
    EXPECT_EQ(Counted::destroyed, 1);
}

} // namespace
