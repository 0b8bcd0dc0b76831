// Pixel <-> latitude/longitude by the two-point and the conic method, and the georeferenced test.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GazettaLibrary.h"

namespace {

using gazetta_test::CatalogueTest;
namespace PointType = GazettaV2::GeoPointType;
namespace Method = GazettaV2::GeoReferenceMethod;

// A TwoPoint chart whose points sit in this index order: a GeoPoint at pixel (100, 100) for 40 N,
// -100 E, a CirclePerimeter point, and a NavAidLocation at (300, 300) for 39 N, -99 E. The tests
// reach the second reference as index 2.
class TwoPointTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        chart = AddChart(Method::TwoPoint);
        cat->AddGeoPoint(0, chart, PointType::GeoPoint, 100, 100, 40.0, -100.0);
        cat->AddGeoPoint(0, chart, PointType::CirclePerimeter, 5, 5, 0.0, 0.0); // not a reference
        cat->AddGeoPoint(0, chart, PointType::NavAidLocation, 300, 300, 39.0, -99.0);
    }
    int chart = 0;
};

// LatLonToPixel converts in place and leaves x in the longitude slot and y in the latitude slot,
// while PixelToLatLon writes longitude into x and latitude into y. For example, 39.5 and -99.5 lie
// halfway between the references, so they map to (200, 200), which lies halfway between their
// pixels.
TEST_F(TwoPointTest, ConvertsBothWays)
{
    struct Case { double latitude, longitude, x, y; };
    const Case cases[] = {
        {39.5, -99.5, 200.0, 200.0},
        // degrees per pixel come from the latitude difference, so P1 misses its own column
        {40.0, -100.0, 122.837541661228, 100.0},
    };
    for (const Case& c : cases) {
        double a = c.latitude, b = c.longitude;
        ASSERT_TRUE(cat->LatLonToPixel(0, chart, &a, &b));
        EXPECT_NEAR(b, c.x, 1e-9);
        EXPECT_NEAR(a, c.y, 1e-9);
        double x = c.x, y = c.y;
        ASSERT_TRUE(cat->PixelToLatLon(0, chart, &x, &y));
        EXPECT_NEAR(x, c.longitude, 1e-12);
        EXPECT_NEAR(y, c.latitude, 1e-12);
    }
}

// Latitudes from -90 to 90 and longitudes from -180 to 180 convert, with both ends included. A
// millionth past either end, or NaN, is refused.
TEST_F(TwoPointTest, RangeOfTheForwardConversion)
{
    struct Case { double latitude, longitude; bool answer; };
    const Case cases[] = {
        {90.0, -180.0, true}, {-90.0, 180.0, true}, {90.000001, 0.0, false},
        {0.0, -180.000001, false}, {std::nan(""), 0.0, false},
    };
    for (const Case& c : cases) {
        double a = c.latitude, b = c.longitude;
        EXPECT_EQ(cat->LatLonToPixel(0, chart, &a, &b), c.answer) << c.latitude << "," << c.longitude;
        if (!c.answer) {
            EXPECT_EQ(b, c.longitude); // unchanged
        }
    }
}

TEST_F(TwoPointTest, RotationRoundTrips)
{
    for (double rotation : {30.0, -90.0, 180.0, 12.5}) {
        cat->SetMapRotation(0, chart, rotation);
        double a = 39.2, b = -99.7;
        ASSERT_TRUE(cat->LatLonToPixel(0, chart, &a, &b));
        // After the forward call b holds x and a holds y, so they go back as x and y, and the
        // inverse writes longitude into b and latitude into a.
        ASSERT_TRUE(cat->PixelToLatLon(0, chart, &b, &a));
        EXPECT_NEAR(a, 39.2, 1e-9) << rotation;
        EXPECT_NEAR(b, -99.7, 1e-9) << rotation;
    }
}

// Deleting index 2 leaves one reference point. On failure the two directions differ: the forward
// call zeroes its outputs, while the inverse leaves them as they were.
TEST_F(TwoPointTest, OneReferencePointIsNotEnough)
{
    cat->DeleteGeoPoint(0, chart, 2);
    double a = 39.5, b = -99.5;
    EXPECT_FALSE(cat->LatLonToPixel(0, chart, &a, &b));
    EXPECT_EQ(a, 0.0); // written also on failure
    EXPECT_EQ(b, 0.0);
    double x = 1.0, y = 2.0;
    EXPECT_FALSE(cat->PixelToLatLon(0, chart, &x, &y));
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 2.0);
}

TEST_F(CatalogueTest, TwoPointPixelsAtTheEndsOfTheIntRange)
{
    // Means and differences of pixels that do not fit an int still convert.
    const int chart = AddChart(Method::TwoPoint);
    // The x values 2147483647 and -2147483647 have a mean of 0 and a difference of 4294967294, and
    // the y values 0 and 2 have a mean of 1. Pixel (0, 1) is therefore the midpoint and gives
    // -99.5, 39.5.
    cat->AddGeoPoint(0, chart, PointType::GeoPoint, 2147483647, 0, 40.0, -100.0);
    cat->AddGeoPoint(0, chart, PointType::GeoPoint, -2147483647, 2, 39.0, -99.0);
    double x = 0.0, y = 1.0;
    ASSERT_TRUE(cat->PixelToLatLon(0, chart, &x, &y));
    EXPECT_DOUBLE_EQ(x, -99.5);
    EXPECT_DOUBLE_EQ(y, 39.5);
    // Both references now share x = 2147483647, whose double overflows an int. Since y = 1 is
    // still midway between 0 and 2, only the latitude is checked.
    cat->SetGeoPoint(0, chart, 1, PointType::GeoPoint, 2147483647, 2, 39.0, -99.0);
    x = 2147483647.0, y = 1.0;
    ASSERT_TRUE(cat->PixelToLatLon(0, chart, &x, &y));
    EXPECT_DOUBLE_EQ(y, 39.5);
}

// The answer turns true once a distance in meters is set. It stays true when the distance goes
// back to 0 and the method to None, and it turns false when the file name changes.
TEST_F(TwoPointTest, GeoreferencedNeedsADistanceOnceAndThenStays)
{
    EXPECT_FALSE(cat->IsGeoReferenced(0, chart, 0));
    cat->SetReferenceDistanceMeters(0, chart, 1);
    EXPECT_TRUE(cat->IsGeoReferenced(0, chart, 0));
    cat->SetReferenceDistanceMeters(0, chart, 0);
    cat->SetGeoReferenceMethod(0, chart, Method::None);
    EXPECT_TRUE(cat->IsGeoReferenced(0, chart, 0));
    cat->SetChartFileName(0, chart, "other.pdf");
    EXPECT_FALSE(cat->IsGeoReferenced(0, chart, 0));
}

// A MapBoundary point takes the latitude and longitude of its pixel, not the values passed in:
// pixel (200, 200) gives 39.5, -99.5. Moving the pixel recomputes them to exactly what
// PixelToLatLon answers there.
TEST_F(TwoPointTest, BoundaryCornersFollowTheirPixels)
{
    cat->SetReferenceDistanceMeters(0, chart, 1);
    const int corner = cat->AddGeoPoint(0, chart, PointType::MapBoundary, 200, 200, 0.0, 0.0);
    EXPECT_NEAR(cat->GetGeoPointLatitude(0, chart, corner), 39.5, 1e-12);
    EXPECT_NEAR(cat->GetGeoPointLongitude(0, chart, corner), -99.5, 1e-12);
    EXPECT_TRUE(cat->IsGeoReferenced(0, chart, 0)); // a boundary corner keeps the cache
    ASSERT_TRUE(cat->SetGeoPointX(0, chart, corner, 100));
    ASSERT_TRUE(cat->SetGeoPointY(0, chart, corner, 100));
    double x = 100, y = 100;
    cat->PixelToLatLon(0, chart, &x, &y);
    EXPECT_EQ(cat->GetGeoPointLatitude(0, chart, corner), y);
    EXPECT_EQ(cat->GetGeoPointLongitude(0, chart, corner), x);
}

// Adds one GeoPoint at pixel (500, 400) for the given latitude and longitude 10, with a scale of
// 1852 meters per 120.5 pixels. It relies on area 0 being the only area.
class ConicTest : public CatalogueTest {
protected:
    void Make(int method, double latitude)
    {
        chart = AddChart(method);
        cat->AddGeoPoint(0, chart, PointType::GeoPoint, 500, 400, latitude, 10.0);
        cat->SetReferenceDistanceMeters(0, chart, 1852.0);
        cat->SetReferenceDistancePixels(0, chart, 120.5);
    }
    int chart = 0;
};

TEST_F(ConicTest, ReferencePointMapsOntoItsOwnPixel)
{
    for (int method : {Method::ThreePointCirclePerimeter, Method::ReferenceLine}) {
        for (double rotation : {0.0, 25.0}) {
            // Clearing gives each method and rotation pair a fresh area, whose only chart is the
            // one Make adds.
            cat->Clear();
            Make(method, 52.5);
            cat->SetMapRotation(0, chart, rotation);
            double a = 52.5, b = 10.0;
            ASSERT_TRUE(cat->LatLonToPixel(0, chart, &a, &b));
            EXPECT_EQ(b, 500.0);
            EXPECT_EQ(a, 400.0);
            double x = 500.0, y = 400.0;
            ASSERT_TRUE(cat->PixelToLatLon(0, chart, &x, &y));
            // The forward quarter turn is pi/4 to nine decimals, the inverse uses pi/2 in
            // full: the way back lands 2 * (pi/4 - 0.785398163) = 8e-10 rad north.
            EXPECT_NEAR(y * M_PI / 180, 52.5 * M_PI / 180 + 7.95e-10, 1e-11);
            EXPECT_NEAR(x * M_PI / 180, 10.0 * M_PI / 180, 1e-12);
        }
    }
}

TEST_F(ConicTest, RoundTripAwayFromTheReference)
{
    Make(Method::ThreePointCirclePerimeter, -33.9);
    cat->SetMapRotation(0, chart, -40.0);
    double a = -34.4, b = 11.3;
    ASSERT_TRUE(cat->LatLonToPixel(0, chart, &a, &b));
    ASSERT_TRUE(cat->PixelToLatLon(0, chart, &b, &a));
    // The latitude is checked only to 1e-7 degrees, while the longitude is checked to 1e-9.
    EXPECT_NEAR(a, -34.4, 1e-7); // within the method's own quarter-turn offset
    EXPECT_NEAR(b, 11.3, 1e-9);
}

// A reference on the equator makes both directions fail, and x is left unchanged. With the only
// point deleted, the inverse fails too.
TEST_F(ConicTest, EquatorOrNoReferenceFails)
{
    Make(Method::ReferenceLine, 0.0);
    double a = 1.0, b = 1.0;
    EXPECT_FALSE(cat->LatLonToPixel(0, chart, &a, &b));
    double x = 3.0, y = 4.0;
    EXPECT_FALSE(cat->PixelToLatLon(0, chart, &x, &y));
    EXPECT_EQ(x, 3.0);
    cat->DeleteGeoPoint(0, chart, 0);
    x = 3.0;
    EXPECT_FALSE(cat->PixelToLatLon(0, chart, &x, &y));
}

// Method None and the values 7 and -1 give no conversion. The first pass adds the area, and later
// passes add charts 1 and 2 to it.
TEST_F(CatalogueTest, MethodsWithoutConversionFail)
{
    for (int method : {int(Method::None), 7, -1}) {
        const int chart = AddChart(method);
        double a = 1.0, b = 2.0;
        EXPECT_FALSE(cat->LatLonToPixel(0, chart, &a, &b));
        EXPECT_EQ(a, 1.0);
        EXPECT_FALSE(cat->PixelToLatLon(0, chart, &a, &b));
        EXPECT_EQ(b, 2.0);
    }
}

// Types are passed as raw numbers. For ThreePointCirclePerimeter, {1, 3, 3, 3} passes, but
// dropping one 3 or the 1 fails. For ReferenceLine, {2, 5, 6} passes, but not with the 6 made a 5
// or with 0 meters.
TEST_F(CatalogueTest, GeoreferencedTestPerMethod)
{
    struct Case { int method; std::vector<int> types; double meters; bool answer; };
    const Case cases[] = {
        {Method::ThreePointCirclePerimeter, {1, 3, 3, 3}, 1.0, true},
        {Method::ThreePointCirclePerimeter, {1, 3, 3}, 1.0, false},
        {Method::ThreePointCirclePerimeter, {3, 3, 3}, 1.0, false},
        {Method::ReferenceLine, {2, 5, 6}, 1.0, true},
        {Method::ReferenceLine, {2, 5, 5}, 1.0, false},
        {Method::ReferenceLine, {2, 5, 6}, 0.0, false},
        {Method::EmbededGeoReferenceData, {}, 1.0, false}, // only the catalogue file sets it
        {Method::None, {1, 1}, 1.0, false},
    };
    for (const Case& c : cases) {
        cat->Clear();
        const int chart = AddChart(c.method);
        for (int type : c.types)
            cat->AddGeoPoint(0, chart, type, 1, 1, 45.0, 5.0);
        cat->SetReferenceDistanceMeters(0, chart, c.meters);
        EXPECT_EQ(cat->IsGeoReferenced(0, chart, 0), c.answer) << c.method << " with " << c.types.size();
    }
}

} // namespace
