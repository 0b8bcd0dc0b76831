#pragma once
// Small GeoTIFF files written with libtiff and libgeotiff for the tests and the benchmark, and
// libgeotiff's own per-call conversion path to compare against.
#include <geo_normalize.h>
#include <geotiffio.h>
#include <geovalues.h>
#include <tiffio.h>

#include <string>

namespace gazetta::geotiff::testing {

// How the file ties pixels to the model.
enum class Layout {
    None,     // no georeferencing tags
    TiePoint, // one tie point and a pixel scale
    Matrix,   // a transformation matrix (here a scaled rotation), no tie point or scale
};

// What a fixture file carries. Model positions and scales are in the model's units.
struct GeoTiffFixture {
    const char* name;
    int modelType;             // ModelTypeProjected, ModelTypeGeographic, or 0 for no GeoTIFF keys
    int epsg;                  // projected or geographic coordinate system code
    Layout layout;
    double tieI, tieJ;         // pixel of the tie point
    double tieX, tieY;         // its model position (for a matrix: the model position of pixel 0, 0)
    double scaleX, scaleY;     // model units per pixel across and down
    double rotationDegrees;    // matrix layout: rotation of the pixel grid
    int rasterType = RasterPixelIsArea; // or RasterPixelIsPoint: the tie point is a pixel's centre
};

// UTM zone 32N on WGS 84: 25 m pixels, pixel (0, 0) at (480000, 5560000).
extern const GeoTiffFixture kUtm32;
// Lambert conformal conic on GRS 80 (RGF93 / Lambert-93): 50 m pixels, pixel (10, 20) at
// (600500, 6899000).
extern const GeoTiffFixture kLambert93;
// Transverse Mercator on the Airy ellipsoid (British National Grid): 100 m by 50 m pixels,
// pixel (0.5, 0.5) at (350050, 299975).
extern const GeoTiffFixture kBritishGrid;
// UTM zone 32N with a matrix: 20 m pixels turned by 30 degrees, pixel (0, 0) at (480000, 5560000).
extern const GeoTiffFixture kUtm32Matrix;
// WGS 84 / Pseudo-Mercator (EPSG 3857, Web Mercator): 100 m pixels, pixel (0, 0) at (1000000, 6000000).
extern const GeoTiffFixture kWebMercator;
// kUtm32 marked "pixel is point": (480000, 5560000) is the centre of pixel (0, 0).
extern const GeoTiffFixture kUtm32PixelIsPoint;
// Geographic WGS 84: 0.01 degree pixels from (8, 51).
extern const GeoTiffFixture kGeographic;
// A plain TIFF without GeoTIFF keys or tags.
extern const GeoTiffFixture kPlainTiff;
// UTM keys but neither tie point nor pixel scale.
extern const GeoTiffFixture kUtmWithoutTiePoint;

// Writes a 16 x 16 grey image carrying the fixture's georeference.
void WriteGeoTiff(const std::string& path, const GeoTiffFixture& fixture);

// A Lambert conformal conic with two standard parallels on WGS 84 that the file defines by its
// own keys (no projected system code), in degrees and metres.
struct LambertKeys {
    double parallel1, parallel2;
    double originLatitude, originLongitude;
    double falseEasting, falseNorthing;
};
// Parallels 33 and 45 from 23 N 96 W, false origin (0, 0).
extern const LambertKeys kUserLambert;
// Writes a 16 x 16 grey image in that projection: 1000 m pixels, pixel (0, 0) at (0, 1000000).
void WriteLambertGeoTiff(const std::string& path, const LambertKeys& keys);

// libgeotiff's documented conversion path: GTIFProj4FromLatLong + GTIFPCSToImage and
// GTIFImageToPCS + GTIFProj4ToLatLong on a file opened with XTIFFOpen.
class CLibgeotiffReference {
public:
    explicit CLibgeotiffReference(const std::string& path);
    ~CLibgeotiffReference();
    CLibgeotiffReference(const CLibgeotiffReference&) = delete;
    CLibgeotiffReference& operator=(const CLibgeotiffReference&) = delete;

    bool IsOpen() const { return m_bDefnRead; }
    GTIFDefn& Definition() { return m_defn; }
    // latitude/longitude in, pixel x into *longitude and y into *latitude.
    bool LatLonToPixel(double* latitude, double* longitude);
    // pixel in, longitude into *x and latitude into *y.
    bool PixelToLatLon(double* x, double* y);

private:
    TIFF* m_tiff = nullptr;
    GTIF* m_gtif = nullptr;
    GTIFDefn m_defn{};
    bool m_bDefnRead = false;
};

} // namespace gazetta::geotiff::testing
