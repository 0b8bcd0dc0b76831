#include "geotiff/GeoTiffProjection.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "GeoTiffFixtures.h"
#include "platform/testing/TempFolder.h"

namespace gazetta::geotiff::testing {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The definition that libgeotiff reads from a fixture file.
GTIFDefn ReadDefinition(const std::string& path)
{
    CLibgeotiffReference reference(path);
    EXPECT_TRUE(reference.IsOpen()) << path;
    return reference.Definition();
}

// Sets one number of a definition. The axes and the unit are set as user-defined ones, so that
// libgeotiff prints them rather than the name of a known ellipsoid or unit.
struct Field {
    const char* name;
    std::function<void(GTIFDefn&, double)> set;
};

const Field kFields[] = {
    {"semi-major axis", [](GTIFDefn& d, double v) { d.Ellipsoid = KvUserDefined; d.SemiMajor = v; }},
    {"semi-minor axis", [](GTIFDefn& d, double v) { d.Ellipsoid = KvUserDefined; d.SemiMinor = v; }},
    {"length unit", [](GTIFDefn& d, double v) { d.UOMLength = KvUserDefined; d.UOMLengthInMeters = v; }},
    {"angle unit", [](GTIFDefn& d, double v) { d.UOMAngleInDegrees = v; }},
    {"prime meridian", [](GTIFDefn& d, double v) { d.PMLongToGreenwich = v; }},
    {"datum shift", [](GTIFDefn& d, double v) { d.TOWGS84Count = 7; d.TOWGS84[6] = v; }},
};

const double kAbsurdValues[] = {1e300, -1e300, kInfinity, -kInfinity, kNaN};

class GeoTiffProjectionTest : public ::testing::Test {
protected:
    platform::testing::TempFolder m_folder;
};

// libgeotiff prints a definition's numbers into a fixed buffer: a huge one overran it and the
// C library ended the process. Every such number now makes the chart one that does not convert
// in either direction, with the values left as given; the same definition with its own numbers
// converts. Web Mercator, whose system comes from PROJ's database, is refused alike.
TEST_F(GeoTiffProjectionTest, AbsurdNumbersMakeNoTransformation)
{
    const std::string lambertPath = m_folder.File("lambert.tif");
    WriteLambertGeoTiff(lambertPath, kUserLambert);
    const std::string webMercatorPath = m_folder.File("webmercator.tif");
    WriteGeoTiff(webMercatorPath, kWebMercator);
    struct Base {
        const char* name;
        GTIFDefn definition;
    };
    const Base bases[] = {{"user-defined Lambert", ReadDefinition(lambertPath)},
                          {"Web Mercator", ReadDefinition(webMercatorPath)}};
    for (const Base& base : bases) {
        SCOPED_TRACE(base.name);
        {
            GTIFDefn definition = base.definition;
            CGeoTiffProjection projection;
            double x = -95.0, y = 40.0;
            EXPECT_TRUE(projection.FromLatLong(definition, &x, &y));
            EXPECT_TRUE(projection.ToLatLong(definition, &x, &y));
            EXPECT_NEAR(x, -95.0, 1e-9);
            EXPECT_NEAR(y, 40.0, 1e-9);
        }
        // Every field above, and each projection parameter in its place (used or not).
        std::vector<Field> fields(std::begin(kFields), std::end(kFields));
        for (int i = 0; i < MAX_GTIF_PROJPARMS; ++i)
            fields.push_back({"projection parameter", [i](GTIFDefn& d, double v) { d.ProjParm[i] = v; }});
        for (std::size_t f = 0; f < fields.size(); ++f) {
            for (double value : kAbsurdValues) {
                SCOPED_TRACE(std::string(fields[f].name) + " " + std::to_string(f) + " = " + std::to_string(value));
                GTIFDefn definition = base.definition;
                fields[f].set(definition, value);
                CGeoTiffProjection projection;
                double x = -95.0, y = 40.0;
                EXPECT_FALSE(projection.FromLatLong(definition, &x, &y));
                EXPECT_EQ(x, -95.0);
                EXPECT_EQ(y, 40.0);
                x = 1000.0;
                y = 2000.0;
                EXPECT_FALSE(projection.ToLatLong(definition, &x, &y));
                EXPECT_EQ(x, 1000.0);
                EXPECT_EQ(y, 2000.0);
            }
        }
    }
}

// The other side of the check: every number at the edge of what it lets through, for every
// projection method libgeotiff knows, gives a PROJ text that libgeotiff's buffers hold (an
// overrun ends the process). Whether PROJ makes a projection of it does not matter here.
TEST_F(GeoTiffProjectionTest, NumbersAtTheEdgeOfTheCheckFitLibgeotiffsText)
{
    const std::string path = m_folder.File("lambert.tif");
    WriteLambertGeoTiff(path, kUserLambert);
    GTIFDefn edge = ReadDefinition(path);
    edge.Ellipsoid = KvUserDefined;
    edge.SemiMajor = edge.SemiMinor = 1e8;
    edge.Datum = KvUserDefined;
    edge.TOWGS84Count = 7;
    for (double& value : edge.TOWGS84)
        value = -1e6;
    edge.UOMLength = KvUserDefined;
    edge.UOMLengthInMeters = 1e-6;
    edge.PMLongToGreenwich = -360.0;
    edge.ProjCode = edge.Projection = KvUserDefined;
    // Unnamed parameters are held to the widest bound, that of lengths; the sign adds a digit.
    edge.nParms = MAX_GTIF_PROJPARMS;
    for (int i = 0; i < MAX_GTIF_PROJPARMS; ++i) {
        edge.ProjParmId[i] = 0;
        edge.ProjParm[i] = -1e9;
    }
    std::vector<int> methods = {CT_HotineObliqueMercatorAzimuthCenter};
    for (int method = CT_TransverseMercator; method <= CT_CylindricalEqualArea; ++method)
        methods.push_back(method);
    for (int method : methods) {
        SCOPED_TRACE(method);
        GTIFDefn definition = edge;
        definition.CTProjection = static_cast<short>(method);
        CGeoTiffProjection projection;
        double x = 0.0, y = 0.0;
        projection.FromLatLong(definition, &x, &y);
        projection.ToLatLong(definition, &x, &y);
    }
}

} // namespace
} // namespace gazetta::geotiff::testing
