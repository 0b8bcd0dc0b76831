/*
 * Writes small GeoTIFF fixture files and wraps libgeotiff's per-call conversions as a reference to
 * compare against. Each writer calls StartImage to set the tags of a 16 x 16 grey image, adds its
 * georeference tags and GeoTIFF keys, and then calls FinishImage to write the pixels and close the
 * file. CLibgeotiffReference keeps the open file, its GTIF handle and the definition read from
 * them for as long as it lives, and each conversion uses both the handle and the definition.
 */
#include "GeoTiffFixtures.h"

#include <geovalues.h>
#include <xtiffio.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace gazetta::geotiff::testing {

// Fields in order: name, model type, coordinate system code, layout, tie pixel (i, j), its model
// position (x, y), scale across and down, and rotation in degrees; an optional last field sets the
// raster type.
const GeoTiffFixture kUtm32{"utm32.tif", ModelTypeProjected, 32632, Layout::TiePoint, 0.0, 0.0, 480000.0, 5560000.0,
                            25.0, 25.0, 0.0};
const GeoTiffFixture kLambert93{"lambert93.tif", ModelTypeProjected, 2154, Layout::TiePoint, 10.0, 20.0, 600500.0,
                                6899000.0, 50.0, 50.0, 0.0};
const GeoTiffFixture kBritishGrid{"bng.tif", ModelTypeProjected, 27700, Layout::TiePoint, 0.5, 0.5, 350050.0, 299975.0,
                                  100.0, 50.0, 0.0};
const GeoTiffFixture kUtm32Matrix{"utm32-matrix.tif", ModelTypeProjected, 32632, Layout::Matrix, 0.0, 0.0, 480000.0,
                                  5560000.0, 20.0, 20.0, 30.0};
const GeoTiffFixture kWebMercator{"webmercator.tif", ModelTypeProjected, 3857, Layout::TiePoint, 0.0, 0.0, 1000000.0,
                                  6000000.0, 100.0, 100.0, 0.0};
const GeoTiffFixture kUtm32PixelIsPoint{"utm32-point.tif", ModelTypeProjected, 32632, Layout::TiePoint, 0.0, 0.0,
                                        480000.0, 5560000.0, 25.0, 25.0, 0.0, RasterPixelIsPoint};
const GeoTiffFixture kGeographic{"geographic.tif", ModelTypeGeographic, 4326, Layout::TiePoint, 0.0, 0.0, 8.0, 51.0,
                                 0.01, 0.01, 0.0};
// A model type of 0 writes no GeoTIFF keys, and Layout::None writes no tie point, scale or matrix
// tags.
const GeoTiffFixture kPlainTiff{"plain.tif", 0, 0, Layout::None, 0, 0, 0, 0, 0, 0, 0};
const GeoTiffFixture kUtmWithoutTiePoint{"utm32-no-tie.tif", ModelTypeProjected, 32632, Layout::None, 0, 0, 0, 0, 0, 0, 0};

const LambertKeys kUserLambert{33.0, 45.0, 23.0, -96.0, 0.0, 0.0};

namespace {

// Width, height and rows per strip, so the whole image is a single strip.
constexpr int kSize = 16;

TIFF* StartImage(const std::string& path)
{
    // XTIFFOpen is libgeotiff's open, which registers the GeoTIFF tags so that the TIFFSetField
    // calls for them take effect.
    TIFF* tiff = XTIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        throw std::runtime_error("cannot write " + path);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kSize);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kSize);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kSize);
    return tiff;
}

void FinishImage(TIFF* tiff)
{
    // Every pixel is grey 128, and rows are written in order from 0 to kSize - 1 into the single
    // strip.
    std::vector<unsigned char> row(kSize, 128);
    for (int y = 0; y < kSize; ++y)
        TIFFWriteScanline(tiff, row.data(), y, 0);
    XTIFFClose(tiff);
}

} // namespace

void WriteGeoTiff(const std::string& path, const GeoTiffFixture& fixture)
{
    TIFF* tiff = StartImage(path);
    if (fixture.layout == Layout::TiePoint) {
        // The tie point is (i, j, k) paired with (x, y, z), with both heights 0.
        double tiePoint[6] = {fixture.tieI, fixture.tieJ, 0.0, fixture.tieX, fixture.tieY, 0.0};
        double scale[3] = {fixture.scaleX, fixture.scaleY, 0.0};
        TIFFSetField(tiff, TIFFTAG_GEOTIEPOINTS, 6, tiePoint);
        TIFFSetField(tiff, TIFFTAG_GEOPIXELSCALE, 3, scale);
    } else if (fixture.layout == Layout::Matrix) {
        // Converts degrees to radians with pi taken as acos(-1); for 30 degrees, c is about 0.866
        // and s is 0.5.
        const double angle = fixture.rotationDegrees * std::acos(-1.0) / 180.0;
        const double c = std::cos(angle), s = std::sin(angle);
        // The matrix is stored row by row, so x = scaleX·c·i + scaleY·s·j + tieX and y =
        // scaleX·s·i − scaleY·c·j + tieY. For kUtm32Matrix, pixel (1, 0) maps to (480017.32,
        // 5560010), and pixel (0, 0) maps to the tie position.
        double matrix[16] = {fixture.scaleX * c, fixture.scaleY * s, 0.0, fixture.tieX,
                             fixture.scaleX * s, -fixture.scaleY * c, 0.0, fixture.tieY,
                             0.0, 0.0, 0.0, 0.0,
                             0.0, 0.0, 0.0, 1.0};
        TIFFSetField(tiff, TIFFTAG_GEOTRANSMATRIX, 16, matrix);
    }
    if (fixture.modelType != 0) {
        GTIF* gtif = GTIFNew(tiff);
        GTIFKeySet(gtif, GTModelTypeGeoKey, TYPE_SHORT, 1, fixture.modelType);
        GTIFKeySet(gtif, GTRasterTypeGeoKey, TYPE_SHORT, 1, fixture.rasterType);
        // A projected model names its system through ProjectedCSTypeGeoKey; any other nonzero
        // model type uses GeographicTypeGeoKey.
        if (fixture.modelType == ModelTypeProjected)
            GTIFKeySet(gtif, ProjectedCSTypeGeoKey, TYPE_SHORT, 1, fixture.epsg);
        else
            GTIFKeySet(gtif, GeographicTypeGeoKey, TYPE_SHORT, 1, fixture.epsg);
        // This stores the keys as tags of the open directory, so it must run before FinishImage
        // closes the file.
        GTIFWriteKeys(gtif);
        GTIFFree(gtif);
    }
    FinishImage(tiff);
}

void WriteLambertGeoTiff(const std::string& path, const LambertKeys& keys)
{
    TIFF* tiff = StartImage(path);
    // Pixel (0, 0) lies at model (0, 1000000), and each pixel is 1000 m.
    double tiePoint[6] = {0.0, 0.0, 0.0, 0.0, 1000000.0, 0.0};
    double scale[3] = {1000.0, 1000.0, 0.0};
    TIFFSetField(tiff, TIFFTAG_GEOTIEPOINTS, 6, tiePoint);
    TIFFSetField(tiff, TIFFTAG_GEOPIXELSCALE, 3, scale);
    GTIF* gtif = GTIFNew(tiff);
    GTIFKeySet(gtif, GTModelTypeGeoKey, TYPE_SHORT, 1, ModelTypeProjected);
    GTIFKeySet(gtif, GTRasterTypeGeoKey, TYPE_SHORT, 1, RasterPixelIsArea);
    GTIFKeySet(gtif, GeographicTypeGeoKey, TYPE_SHORT, 1, GCS_WGS_84);
    // The system and the projection are both user-defined, so the definition is built from the
    // method and parameter keys that follow rather than from a code.
    GTIFKeySet(gtif, ProjectedCSTypeGeoKey, TYPE_SHORT, 1, KvUserDefined);
    GTIFKeySet(gtif, ProjectionGeoKey, TYPE_SHORT, 1, KvUserDefined);
    GTIFKeySet(gtif, ProjCoordTransGeoKey, TYPE_SHORT, 1, CT_LambertConfConic_2SP);
    GTIFKeySet(gtif, ProjLinearUnitsGeoKey, TYPE_SHORT, 1, Linear_Meter);
    GTIFKeySet(gtif, ProjStdParallel1GeoKey, TYPE_DOUBLE, 1, keys.parallel1);
    GTIFKeySet(gtif, ProjStdParallel2GeoKey, TYPE_DOUBLE, 1, keys.parallel2);
    GTIFKeySet(gtif, ProjFalseOriginLatGeoKey, TYPE_DOUBLE, 1, keys.originLatitude);
    GTIFKeySet(gtif, ProjFalseOriginLongGeoKey, TYPE_DOUBLE, 1, keys.originLongitude);
    GTIFKeySet(gtif, ProjFalseOriginEastingGeoKey, TYPE_DOUBLE, 1, keys.falseEasting);
    GTIFKeySet(gtif, ProjFalseOriginNorthingGeoKey, TYPE_DOUBLE, 1, keys.falseNorthing);
    GTIFWriteKeys(gtif);
    GTIFFree(gtif);
    FinishImage(tiff);
}

CLibgeotiffReference::CLibgeotiffReference(const std::string& path)
{
    // Each step runs only if the one before it succeeded; IsOpen reports false when the open,
    // GTIFNew or GTIFGetDefn fails.
    m_tiff = XTIFFOpen(path.c_str(), "r");
    if (m_tiff != nullptr)
        m_gtif = GTIFNew(m_tiff);
    m_bDefnRead = m_gtif != nullptr && GTIFGetDefn(m_gtif, &m_defn);
}

CLibgeotiffReference::~CLibgeotiffReference()
{
    // Frees the handles in the reverse order of their creation.
    if (m_gtif != nullptr)
        GTIFFree(m_gtif);
    if (m_tiff != nullptr)
        XTIFFClose(m_tiff);
}

bool CLibgeotiffReference::LatLonToPixel(double* latitude, double* longitude)
{
    // Converts latitude/longitude to model coordinates through the definition, then model
    // coordinates to pixels through the file's tags. The second step runs only if the first
    // succeeds, and longitude is passed as x.
    return GTIFProj4FromLatLong(&m_defn, 1, longitude, latitude) && GTIFPCSToImage(m_gtif, longitude, latitude);
}

bool CLibgeotiffReference::PixelToLatLon(double* x, double* y)
{
    // Converts pixels to model coordinates, then model coordinates to longitude in *x and latitude
    // in *y. The projection step is skipped if the pixel step fails.
    return GTIFImageToPCS(m_gtif, x, y) && GTIFProj4ToLatLong(&m_defn, 1, x, y);
}

} // namespace gazetta::geotiff::testing
