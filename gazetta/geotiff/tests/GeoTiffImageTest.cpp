#include "geotiff/GeoTiffImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <vector>

#include "GeoTiffFixtures.h"
#include "MutexHolder.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/TempFolder.h"

namespace gazetta::geotiff::testing {
namespace {

constexpr double kDegreeTolerance = 1e-9;
constexpr double kPixelTolerance = 1e-6;

struct Area {
    const GeoTiffFixture* fixture;
    double south, north, west, east; // a box of positions on the chart
};

const Area kProjectedAreas[] = {
    {&kUtm32, 49.2, 50.3, 8.2, 9.9},
    {&kLambert93, 47.5, 49.2, 1.5, 3.5},
    {&kBritishGrid, 51.0, 53.0, -3.5, -0.5},
    {&kUtm32Matrix, 49.2, 50.3, 8.2, 9.9},
};

class GeoTiffImageTest : public ::testing::Test {
protected:
    std::string Write(const GeoTiffFixture& fixture)
    {
        std::string path = m_folder.File(fixture.name);
        WriteGeoTiff(path, fixture);
        return path;
    }

    platform::testing::TempFolder m_folder;
};

// Both directions match libgeotiff's own per-call functions over a sweep of each chart, and
// a pixel comes back to itself through latitude/longitude.
TEST_F(GeoTiffImageTest, ProjectedChartsConvertAsLibgeotiffDoes)
{
    for (const Area& area : kProjectedAreas) {
        SCOPED_TRACE(area.fixture->name);
        const std::string path = Write(*area.fixture);
        CGeoTiffImage image;
        CLibgeotiffReference reference(path);
        ASSERT_TRUE(reference.IsOpen());
        constexpr int kSteps = 8;
        for (int i = 0; i <= kSteps; ++i) {
            for (int j = 0; j <= kSteps; ++j) {
                const double latitude = area.south + (area.north - area.south) * i / kSteps;
                const double longitude = area.west + (area.east - area.west) * j / kSteps;
                double lat = latitude, lon = longitude;
                ASSERT_TRUE(image.LatLonToPixel(path, &lat, &lon)) << latitude << " " << longitude;
                double refLat = latitude, refLon = longitude;
                ASSERT_TRUE(reference.LatLonToPixel(&refLat, &refLon));
                EXPECT_NEAR(lon, refLon, kPixelTolerance);
                EXPECT_NEAR(lat, refLat, kPixelTolerance);

                // Pixels from -1000 to 5000 in both directions.
                const double px = -1000.0 + 6000.0 * i / kSteps + 0.25;
                const double py = -1000.0 + 6000.0 * j / kSteps + 0.75;
                double x = px, y = py;
                ASSERT_TRUE(image.PixelToLatLon(path, &x, &y)) << px << " " << py;
                double refX = px, refY = py;
                ASSERT_TRUE(reference.PixelToLatLon(&refX, &refY));
                EXPECT_NEAR(x, refX, kDegreeTolerance);
                EXPECT_NEAR(y, refY, kDegreeTolerance);

                double backY = y, backX = x;
                ASSERT_TRUE(image.LatLonToPixel(path, &backY, &backX));
                EXPECT_NEAR(backX, px, kPixelTolerance);
                EXPECT_NEAR(backY, py, kPixelTolerance);
            }
        }
    }
}

TEST_F(GeoTiffImageTest, KnownPositionOnUtmChart)
{
    // 50 N 9 E is (500000, 5538630.702867) in UTM zone 32N: 800 pixels right of the tie point
    // and (5560000 - 5538630.702867) / 25 pixels below it.
    const std::string path = Write(kUtm32);
    CGeoTiffImage image;
    double latitude = 50.0, longitude = 9.0;
    ASSERT_TRUE(image.LatLonToPixel(path, &latitude, &longitude));
    EXPECT_NEAR(longitude, 800.0, 1e-5);
    EXPECT_NEAR(latitude, 854.77188532, 1e-5);

    double x = 800.0, y = 854.77188532;
    ASSERT_TRUE(image.PixelToLatLon(path, &x, &y));
    EXPECT_NEAR(x, 9.0, 1e-9);
    EXPECT_NEAR(y, 50.0, 1e-9);
}

// Positions that gdaltransform gives for a fixture (-t_srs "+proj=longlat +datum=WGS84"),
// pixel to longitude/latitude and back (-i).
struct GdalPosition {
    double x, y;                 // pixel
    double longitude, latitude;  // degrees
};

void ExpectGdalPositions(const std::string& path, std::initializer_list<GdalPosition> toLatLon,
                         std::initializer_list<GdalPosition> toPixel)
{
    CGeoTiffImage image;
    for (const GdalPosition& p : toLatLon) {
        double x = p.x, y = p.y;
        ASSERT_TRUE(image.PixelToLatLon(path, &x, &y)) << p.x << " " << p.y;
        EXPECT_NEAR(x, p.longitude, kDegreeTolerance) << p.x << " " << p.y;
        EXPECT_NEAR(y, p.latitude, kDegreeTolerance) << p.x << " " << p.y;
    }
    for (const GdalPosition& p : toPixel) {
        double latitude = p.latitude, longitude = p.longitude;
        ASSERT_TRUE(image.LatLonToPixel(path, &latitude, &longitude)) << p.longitude << " " << p.latitude;
        EXPECT_NEAR(longitude, p.x, kPixelTolerance) << p.longitude << " " << p.latitude;
        EXPECT_NEAR(latitude, p.y, kPixelTolerance) << p.longitude << " " << p.latitude;
    }
}

// Lambert conformal conic, by EPSG code and by its own keys, and UTM.
TEST_F(GeoTiffImageTest, ProjectedChartsConvertAsGdalDoes)
{
    const std::string userLambert = m_folder.File("user-lambert.tif");
    WriteLambertGeoTiff(userLambert, kUserLambert);
    ExpectGdalPositions(userLambert,
                        {{0, 0, -96, 31.8889365757792},
                         {8, 8, -95.9156994384684, 31.8169162490441},
                         {-1000, 5000, -102.662195628522, -8.38445269713253},
                         {3000, -2000, -57.312487258534, 44.1075361866328}},
                        {{-93.4513286661356, -123.854116598417, -97, 33},
                         {509.26002329601, -913.936960889851, -90, 40}});
    ExpectGdalPositions(Write(kLambert93),
                        {{0, 0, 1.62821672534859, 49.1919136604426},
                         {8, 8, 1.6337976896313, 49.1883804054398},
                         {-1000, 5000, 1.02819296855677, 46.9333398403592},
                         {3000, -2000, 3.69807131049539, 50.0963176215663}},
                        {{1261.24663900668, 1553.77611472839, 2.5, 48.5},
                         {-1095.38695986078, 7071.32005627519, 1, 46}});
    ExpectGdalPositions(Write(kUtm32),
                        {{0, 0, 8.71981504044112, 50.1918555455897},
                         {-1000, 5000, 8.38394404010015, 49.066220393912}},
                        {{800, 854.771885301016, 9, 50},
                         {-648.148771797198, 3073.56204757132, 8.5, 49.5}});
}

// A false origin of 1e300 m made libgeotiff's PROJ text overrun its buffer, and the C library
// ended the process. Such a chart, and one with infinite or undefined numbers there, does not
// convert, and the same image then serves a real chart.
TEST_F(GeoTiffImageTest, AbsurdFalseOriginDoesNotConvert)
{
    const std::string real = m_folder.File("user-lambert.tif");
    WriteLambertGeoTiff(real, kUserLambert);
    CGeoTiffImage image;
    for (double value : {1e300, -1e300, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(value);
        LambertKeys keys = kUserLambert;
        keys.falseEasting = keys.falseNorthing = value;
        const std::string path = m_folder.File("absurd.tif");
        WriteLambertGeoTiff(path, keys);
        double latitude = 33.0, longitude = -97.0;
        EXPECT_FALSE(image.LatLonToPixel(path, &latitude, &longitude));
        double x = 4.0, y = 4.0;
        EXPECT_FALSE(image.PixelToLatLon(path, &x, &y));
        EXPECT_TRUE(image.Close());

        latitude = 33.0;
        longitude = -97.0;
        ASSERT_TRUE(image.LatLonToPixel(real, &latitude, &longitude));
        EXPECT_NEAR(longitude, -93.4513286661356, kPixelTolerance);
        EXPECT_NEAR(latitude, -123.854116598417, kPixelTolerance);
    }
}

// Web Mercator is spherical Mercator on WGS 84 latitudes and longitudes; libgeotiff's own
// definition of EPSG 3857 is ellipsoidal Mercator, about 21 km further north here.
TEST_F(GeoTiffImageTest, WebMercatorConvertsAsGdalDoes)
{
    const std::string path = Write(kWebMercator);
    ExpectGdalPositions(path,
                        {{0, 0, 8.98315284119521, 47.3537047024331},
                         {8, 8, 8.99033936346817, 47.3488358208691},
                         {-1000, 5000, 8.08483755707569, 44.2228902348575},
                         {3000, -2000, 11.6780986935538, 48.5568505221407}},
                        {{18.7541713946212, 579.259275688906, 9, 47},
                         {-32263.8981586547, -50687.1565937949, -20, 70}});

    CLibgeotiffReference reference(path);
    double x = 0, y = 0;
    ASSERT_TRUE(reference.PixelToLatLon(&x, &y));
    EXPECT_GT(y - 47.3537047024331, 0.18) << "libgeotiff's definition is no longer ellipsoidal";
}

// "Pixel is point": the tie point is the centre of its pixel, half a pixel in from the corner
// that pixel positions count from.
TEST_F(GeoTiffImageTest, PixelIsPointShiftsHalfAPixelAsGdalDoes)
{
    const std::string point = Write(kUtm32PixelIsPoint);
    ExpectGdalPositions(point,
                        {{0, 0, 8.71963926881936, 50.1919675437236},
                         {0.5, 0.5, 8.71981504044112, 50.1918555455897},
                         {800.5, 855.27188532, 9, 50}},
                        {{800.5, 855.271885301016, 9, 50},
                         {-647.648771797198, 3074.06204757132, 8.5, 49.5}});

    // The same grid marked "pixel is area" is the same chart half a pixel further up and left.
    const std::string area = Write(kUtm32);
    CGeoTiffImage pointImage, areaImage;
    for (const auto& [px, py] : {std::pair{0.0, 0.0}, {12.25, -3.5}, {-700.0, 2900.75}}) {
        double x = px + 0.5, y = py + 0.5, areaX = px, areaY = py;
        ASSERT_TRUE(pointImage.PixelToLatLon(point, &x, &y));
        ASSERT_TRUE(areaImage.PixelToLatLon(area, &areaX, &areaY));
        EXPECT_NEAR(x, areaX, kDegreeTolerance);
        EXPECT_NEAR(y, areaY, kDegreeTolerance);
    }
}

// Conversions open the file once and keep it open: after the first one the file can be
// renamed away and the next conversion still answers, until the image is closed.
TEST_F(GeoTiffImageTest, ConversionsOpenTheFileOnceAndKeepItOpen)
{
    const std::string path = Write(kUtm32);
    CGeoTiffImage image;
    EXPECT_FALSE(image.IsOpenAs(path));
    double latitude = 50.0, longitude = 9.0;
    ASSERT_TRUE(image.LatLonToPixel(path, &latitude, &longitude));
    EXPECT_TRUE(image.IsOpenAs(path));

    ASSERT_EQ(std::rename(path.c_str(), m_folder.File("moved.tif").c_str()), 0);
    double x = 800.0, y = 854.77188532;
    EXPECT_TRUE(image.PixelToLatLon(path, &x, &y));
    EXPECT_TRUE(image.Open(path));

    EXPECT_TRUE(image.Close());
    EXPECT_FALSE(image.IsOpenAs(path));
    x = 800.0;
    y = 854.77188532;
    EXPECT_FALSE(image.PixelToLatLon(path, &x, &y));
    EXPECT_EQ(x, 800.0);
    EXPECT_EQ(y, 854.77188532);
    EXPECT_TRUE(image.Close()); // closing a closed image
}

TEST_F(GeoTiffImageTest, AnotherPathClosesAndOpensThatOne)
{
    const std::string utm = Write(kUtm32);
    const std::string lambert = Write(kLambert93);
    CGeoTiffImage image;
    ASSERT_TRUE(image.Open(utm));

    double latitude = 48.5, longitude = 2.5;
    ASSERT_TRUE(image.LatLonToPixel(lambert, &latitude, &longitude));
    EXPECT_TRUE(image.IsOpenAs(lambert));
    EXPECT_FALSE(image.IsOpenAs(utm));
    CLibgeotiffReference reference(lambert);
    double refLatitude = 48.5, refLongitude = 2.5;
    ASSERT_TRUE(reference.LatLonToPixel(&refLatitude, &refLongitude));
    EXPECT_NEAR(longitude, refLongitude, kPixelTolerance);
    EXPECT_NEAR(latitude, refLatitude, kPixelTolerance);

    // And back: the UTM definition and transformation replace the Lambert ones.
    latitude = 50.0;
    longitude = 9.0;
    ASSERT_TRUE(image.LatLonToPixel(utm, &latitude, &longitude));
    EXPECT_NEAR(longitude, 800.0, 1e-5);
}

// Files that open but cannot convert, and files that do not open. Values stay as given where
// the conversion stops before changing them.
TEST_F(GeoTiffImageTest, ChartsThatDoNotConvert)
{
    const auto check = [](const std::string& path, bool opens, bool keepsValues) {
        CGeoTiffImage image;
        double latitude = 51.05, longitude = 8.05;
        EXPECT_FALSE(image.LatLonToPixel(path, &latitude, &longitude));
        if (keepsValues) {
            EXPECT_EQ(latitude, 51.05);
            EXPECT_EQ(longitude, 8.05);
        }
        double x = 5.0, y = 5.0;
        EXPECT_FALSE(image.PixelToLatLon(path, &x, &y));
        EXPECT_EQ(image.Open(path), opens);
        EXPECT_EQ(image.IsOpenAs(path), opens);
    };
    struct Case {
        const GeoTiffFixture* fixture; // null: the file does not exist
        bool opens;
    };
    const Case cases[] = {
        {&kGeographic, true},          // geographic model: false both ways
        {&kUtmWithoutTiePoint, true},  // no tie point: projected values must not pass for pixels
        {&kPlainTiff, false},          // no GeoTIFF keys: the definition is not read, file closed
        {nullptr, false},              // missing file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture ? c.fixture->name : "missing");
        const std::string path = c.fixture ? Write(*c.fixture) : m_folder.File("missing.tif");
        check(path, c.opens, c.fixture != &kUtmWithoutTiePoint);
    }
    // What is not a regular file does not open either, and is never waited on.
    const std::string path = m_folder.File("entry.tif");
    platform::testing::ForEachNotRegularFile(path, [&](const char* what) {
        SCOPED_TRACE(what);
        check(path, false, true);
    });
}

// A pixel far outside the projection's domain has no latitude/longitude; the transformation
// stays usable for the next conversion.
TEST_F(GeoTiffImageTest, PixelOutsideTheProjectionAnswersFalse)
{
    const std::string path = Write(kUtm32);
    CGeoTiffImage image;
    double x = 1e8, y = 0.0;
    EXPECT_FALSE(image.PixelToLatLon(path, &x, &y));
    x = 800.0;
    y = 854.77188532;
    ASSERT_TRUE(image.PixelToLatLon(path, &x, &y));
    EXPECT_NEAR(x, 9.0, 1e-9);
    EXPECT_NEAR(y, 50.0, 1e-9);
}

// While another process holds "GazettaGeoTiffMutex" for longer than the 20 ms wait, every
// open, conversion and close answers false; once it lets go they work again.
TEST_F(GeoTiffImageTest, MutexHeldByAnotherProcess)
{
    const std::string utm = Write(kUtm32);
    const std::string lambert = Write(kLambert93);
    CGeoTiffImage image;
    ASSERT_TRUE(image.Open(utm));
    {
        CMutexHolderProcess holder;
        ASSERT_TRUE(holder.Start("GazettaGeoTiffMutex"));
        double latitude = 50.0, longitude = 9.0;
        EXPECT_FALSE(image.LatLonToPixel(utm, &latitude, &longitude));
        EXPECT_EQ(latitude, 50.0);
        EXPECT_EQ(longitude, 9.0);
        double x = 800.0, y = 854.77188532;
        EXPECT_FALSE(image.PixelToLatLon(utm, &x, &y));
        EXPECT_EQ(x, 800.0);

        CGeoTiffImage other;
        EXPECT_FALSE(other.Open(lambert));
        EXPECT_FALSE(image.Close());
        EXPECT_TRUE(image.IsOpenAs(utm)); // nothing was closed
        holder.Release();
    }
    double latitude = 50.0, longitude = 9.0;
    ASSERT_TRUE(image.LatLonToPixel(utm, &latitude, &longitude));
    EXPECT_NEAR(longitude, 800.0, 1e-5);
    EXPECT_NEAR(latitude, 854.77188532, 1e-5);
}

} // namespace
} // namespace gazetta::geotiff::testing
