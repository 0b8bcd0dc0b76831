// The chart view's window-free rules: the client/image mapping, the wheel zoom, what the scroll
// bars show and where each scroll request moves the picture.
#include <cmath>

#include <gtest/gtest.h>

#include "view/PaneTexts.h"
#include "view/ScrollRules.h"
#include "view/ViewMapping.h"

namespace zorvane::view {
namespace {

using platform::ui::ScrollCode;

TEST(ViewMapping, ConvertsBothWaysTruncatingTowardZero)
{
    // Zoom 2 with client point (100,50) anchored to image point (10,20). Client (101,53) gives 10
    // + 1/2 = 10.5 and 20 + 3/2 = 21.5, which are cut to (10,21). Image (0,0) gives 100 - 10×2 =
    // 80 and 50 - 20×2 = 10.
    ViewMapping mapping{2.0, {100, 50}, 10.0, 20.0};
    EXPECT_EQ(mapping.ClientToImage(100, 50), (IntPoint{10, 20}));
    EXPECT_EQ(mapping.ClientToImage(101, 53), (IntPoint{10, 21}));
    EXPECT_EQ(mapping.ClientToImage(99, 47), (IntPoint{9, 18}));
    EXPECT_EQ(mapping.ImageToClient(10, 20), (IntPoint{100, 50}));
    EXPECT_EQ(mapping.ImageToClient(0, 0), (IntPoint{80, 10}));

    ViewMapping zoomedIn{2.0, {0, 0}, 0.0, 0.0};
    EXPECT_EQ(zoomedIn.ClientToImage(-1, -3), (IntPoint{0, -1})); // -0.5 and -1.5 toward zero
}

TEST(ViewMapping, MovingTheAnchorKeepsThePicture)
{
    ViewMapping mapping{1.189207115002721, {0, 0}, 123.0, 45.0};
    const ViewMapping before = mapping;
    // Re-anchoring at client (400,300) changes the anchored image point so that every image point
    // stays within one pixel of where it was drawn; the pixel of slack comes from truncation.
    mapping.MoveAnchor({400, 300});
    for (const IntPoint image : {IntPoint{0, 0}, IntPoint{123, 45}, IntPoint{1000, 700}}) {
        const IntPoint was = before.ImageToClient(image.x, image.y);
        const IntPoint now = mapping.ImageToClient(image.x, image.y);
        EXPECT_NEAR(now.x, was.x, 1);
        EXPECT_NEAR(now.y, was.y, 1);
    }
    EXPECT_EQ(mapping.ClientToImage(400, 300), before.ClientToImage(400, 300));
}

TEST(WheelZoom, StepsByAQuarterPowerOfTwoUpToTwo)
{
    // One notch of 120 multiplies the zoom by this factor, so four notches reach exactly 2.0, the
    // ceiling that a further notch cannot pass.
    EXPECT_EQ(ZoomAfterWheel(1.0, 120), 1.189207115002721);
    double zoom = 1.0;
    for (int notch = 0; notch < 4; ++notch)
        zoom = ZoomAfterWheel(zoom, 120);
    EXPECT_EQ(zoom, 2.0);
    EXPECT_EQ(ZoomAfterWheel(zoom, 120), 2.0);
    EXPECT_EQ(ZoomAfterWheel(1.0, 480), 2.0); // four notches in one turn
    EXPECT_DOUBLE_EQ(ZoomAfterWheel(1.0, -120), 1.0 / 1.189207115002721);
    EXPECT_DOUBLE_EQ(ZoomAfterWheel(1.0, -240), 1.0 / 1.189207115002721 / 1.189207115002721);
    // Less than a notch either way changes nothing.
    EXPECT_EQ(ZoomAfterWheel(1.5, 119), 1.5);
    EXPECT_EQ(ZoomAfterWheel(1.5, -119), 1.5);
    // Only whole notches count: 239 is one notch, and the remainder is dropped.
    EXPECT_EQ(ZoomAfterWheel(1.5, 239), 1.5 * 1.189207115002721);
}

TEST(WheelZoom, TwoHundredNotchesOutStayFiniteAndUsable)
{
    ViewMapping mapping;
    for (int notch = 0; notch < 200; ++notch) {
        // Re-anchoring before each notch mimics zooming about the mouse, so each step also moves
        // the anchor at an ever smaller zoom.
        mapping.MoveAnchor({640, 400}); // the mouse in the middle of a large client area
        mapping.zoom = ZoomAfterWheel(mapping.zoom, -120);
    }
    EXPECT_TRUE(std::isfinite(mapping.zoom));
    // Repeated notches stop at kMinZoom instead of shrinking toward zero.
    EXPECT_EQ(mapping.zoom, kMinZoom);
    // Every position of the client and of a large image converts without overflow.
    const IntPoint corner = mapping.ClientToImage(1920, 1080);
    EXPECT_LT(std::abs(corner.x), 10'000'000);
    const IntPoint far = mapping.ImageToClient(65535, 65535);
    EXPECT_LT(std::abs(far.x), 10'000);
    const ScrollBars bars = ScrollBarsFor(mapping, 1920, 1080, 65535, 65535);
    EXPECT_GT(bars.horizontal.max, 0);
    // And the way back in is open.
    EXPECT_GT(ZoomAfterWheel(mapping.zoom, 120), kMinZoom);
}

// Inputs for one scroll bar: the first and last image coordinates the client spans, the visible
// span in image units (last minus first in every case), the image size, and the bar state
// expected.
struct BarCase {
    const char* name;
    int first, last;
    double visible;
    int image;
    BarState expected;
};

TEST(ScrollBarTable, FollowsTheFourCases)
{
    const BarCase cases[] = {
        {"whole image from the left edge", 0, 800, 800.0, 400, {800, 800, 0}},
        {"image wider, shown from its start", 0, 800, 800.0, 2000, {2000, 800, 0}},
        {"room left of the image, image runs past the right", -100, 700, 800.0, 2000, {2100, 761, 0}},
        {"room on both sides", -100, 700, 800.0, 500, {700, 500, 0}},
        {"scrolled in, zoomed out", 300, 1900, 1600.0, 2000, {2000, 1600, 300}},
        {"scrolled past the end", 1500, 2300, 800.0, 2000, {2300, 695, 1500}},
        {"no image", 0, 800, 800.0, 0, {800, 800, 0}},
    };
    // A bar state holds the maximum, the page and a third value. When the view lies inside the
    // image, all three come straight from the inputs: 300 to 1900 of 2000 gives {2000, 1600, 300}.
    // When the view starts left of the image, the third value stays 0 and the maximum grows to
    // 2100, while the page is 800 × 2000 / 2100 = 761.9, cut down to 761.
    for (const BarCase& c : cases)
        EXPECT_EQ(BarFor(c.first, c.last, c.visible, c.image), c.expected) << c.name;
}

TEST(ScrollBarTable, BothBarsFromTheMapping)
{
    const ViewMapping mapping{0.5, {0, 0}, 300.0, -40.0};
    const ScrollBars bars = ScrollBarsFor(mapping, 800, 600, 2000, 1000);
    // At zoom 0.5 the 800-pixel client spans 1600 image columns, from 300 to 1900 of a 2000-wide
    // image, which is the in-image case of the table.
    EXPECT_EQ(bars.horizontal, (BarState{2000, 1600, 300}));
    // Top -40, bottom 1160 past the image's 1000: maximum 1160, page the image height.
    EXPECT_EQ(bars.vertical, (BarState{1160, 1000, 0}));
}

// One scroll request and its effect: the axis, code, thumb value, zoom, visible span and image
// size; the origin and stored thumb before the request; and both values as expected after it.
struct StepCase {
    const char* name;
    Axis axis;
    ScrollCode code;
    int thumb;
    double zoom, visible;
    int image;
    double origin;
    int stored;
    double expectedOrigin;
    int expectedStored;
};

// Line steps move by 1 / zoom image pixels, which is 2 at zoom 0.5 and 0.5 at zoom 2 horizontally,
// but never less than one pixel vertically. Page steps move by half the visible span, 400 of 800,
// and are kept between 0 and the image size minus the visible span, or stay at 0 when the whole
// image fits.
TEST(ScrollSteps, MoveTheOriginByTheTable)
{
    const Axis H = Axis::Horizontal, V = Axis::Vertical;
    const StepCase cases[] = {
        {"line left, zoomed out", H, ScrollCode::LineUp, 0, 0.5, 1600, 2000, 10, 7, 8, 7},
        {"line right, zoomed in", H, ScrollCode::LineDown, 0, 2.0, 400, 2000, 10, 7, 10.5, 7},
        {"line up, zoomed out", V, ScrollCode::LineUp, 0, 0.5, 1600, 2000, 10, 7, 8, 7},
        {"line up, zoomed in: one pixel", V, ScrollCode::LineUp, 0, 2.0, 400, 2000, 10, 7, 9, 7},
        {"line down, zoom 1", V, ScrollCode::LineDown, 0, 1.0, 800, 2000, 10, 7, 11, 7},
        {"page left stops at the start", H, ScrollCode::PageUp, 0, 1.0, 800, 2000, 100, 0, 0, 0},
        {"page left", H, ScrollCode::PageUp, 0, 1.0, 800, 2000, 1000, 0, 600, 0},
        {"page right stops at the end", H, ScrollCode::PageDown, 0, 1.0, 800, 2000, 1000, 0, 1200, 0},
        {"page right, whole image visible", H, ScrollCode::PageDown, 0, 1.0, 3000, 2000, -50, 0, 0, 0},
        {"page down", V, ScrollCode::PageDown, 0, 1.0, 800, 2000, 0, 0, 400, 0},
        {"drag forward stops at the end", H, ScrollCode::ThumbTrack, 1500, 1.0, 800, 2000, 100, 100, 1200, 1500},
        {"drag forward", H, ScrollCode::ThumbTrack, 300, 1.0, 800, 2000, 100, 100, 300, 300},
        {"drag back stops at the first column", H, ScrollCode::ThumbTrack, 0, 1.0, 800, 2000, 300, 500, 0, 0},
        {"drag back, whole image visible: no limit", H, ScrollCode::ThumbTrack, 10, 1.0, 3000, 2000, 5, 20, -5,
         10},
        {"thumb released", H, ScrollCode::ThumbPosition, 900, 1.0, 800, 2000, 100, 100, 100, 100},
        {"end of scrolling", V, ScrollCode::EndScroll, 0, 1.0, 800, 2000, 100, 100, 100, 100},
        {"left edge", H, ScrollCode::Top, 0, 1.0, 800, 2000, 700, 0, 0, 0},
        {"right edge", H, ScrollCode::Bottom, 0, 1.0, 800, 2000, 0, 0, 1200, 0},
        {"bottom, whole image visible", V, ScrollCode::Bottom, 0, 1.0, 3000, 2000, 40, 0, 0, 0},
    };
    // A thumb drag moves the origin by the thumb's change since the stored value, as 100 + (1500 -
    // 100) = 1500, clamped to 2000 - 800 = 1200, and stores the new thumb. With the whole image
    // visible there is no lower clamp, so 5 + (10 - 20) = -5. Release and end of scrolling change
    // nothing, and Top and Bottom jump to 0 and to the image size minus the visible span.
    for (const StepCase& c : cases) {
        // A copy, because ScrollOrigin writes the new stored thumb back through this argument.
        int stored = c.stored;
        const ScrollRequest request{c.axis, c.code, c.thumb, c.zoom, c.visible, c.image};
        EXPECT_DOUBLE_EQ(ScrollOrigin(c.origin, request, stored), c.expectedOrigin) << c.name;
        EXPECT_EQ(stored, c.expectedStored) << c.name;
    }
}

TEST(PaneTexts, PositionsHeldToTheImageAndTheirTexts)
{
    EXPECT_EQ(LimitToImage({450, 320}, 400, 300), (IntPoint{400, 300})); // the width itself, not one less
    EXPECT_EQ(LimitToImage({-7, 20}, 400, 300), (IntPoint{-7, 20}));      // no lower limit
    EXPECT_EQ(PixelPaneText({-7, 300}), "Pixel X=-7  Y=300");
    // 45.5 degrees north is 45 degrees 30 minutes, and 122.25 degrees west, from the negative
    // longitude, is 122 degrees 15 minutes, with seconds shown to two decimals.
    EXPECT_EQ(LatLonPaneText(45.5, -122.25), "Lat=N45 30 00.00  Lon=W122 15 00.00");
    EXPECT_EQ(RadioPaneNotLoaded().size(), 104u);
}

} // namespace
} // namespace zorvane::view
