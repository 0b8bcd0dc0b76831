// Registration of the GeoTIFF tags (and the two GDAL tags) with libtiff, once per process.
#include <tiffio.h>

#include "geotiff/GeoTiffImage.h"
#include "NamedMutexWait.h"

namespace gazetta {
namespace {

char kGeoPixelScale[] = "GeoPixelScale";
char kGeoTransformationMatrix[] = "GeoTransformationMatrix";
char kGeoTiePoints[] = "GeoTiePoints";
char kGeoKeyDirectory[] = "GeoKeyDirectory";
char kGeoDoubleParams[] = "GeoDoubleParams";
char kGeoAsciiParams[] = "GeoASCIIParams";
char kGdalMetadata[] = "GDAL_METADATA";
char kGdalNoData[] = "GDAL_NODATA";

// tag, read count, write count, type, field bit, may change, count passed, name
const TIFFFieldInfo kExtraTiffFields[] = {
    {33550, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, kGeoPixelScale},
    {34264, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, kGeoTransformationMatrix},
    {33922, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, kGeoTiePoints},
    {34735, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_SHORT, FIELD_CUSTOM, 1, 1, kGeoKeyDirectory},
    {34736, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, kGeoDoubleParams},
    {34737, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_ASCII, FIELD_CUSTOM, 1, 0, kGeoAsciiParams},
    {42112, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_ASCII, FIELD_CUSTOM, 0, 0, kGdalMetadata},
    {42113, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_ASCII, FIELD_CUSTOM, 0, 0, kGdalNoData},
};
constexpr int kExtraTiffFieldCount = sizeof kExtraTiffFields / sizeof kExtraTiffFields[0];

constexpr unsigned kTagLockRetryMs = 1000;

// Both are changed only while "TIFFlib_mutex" is held.
constinit bool g_bTagExtenderPending = true;
constinit TIFFExtendProc g_pfnPreviousTagExtender = nullptr;

constinit geotiff::CKeptNamedMutex g_hTiffLibMutex("TIFFlib_mutex");

// Called by libtiff for every directory it sets up; chains to the extender it replaced.
void TiffTagExtender(TIFF* tiff)
{
    TIFFMergeFieldInfo(tiff, kExtraTiffFields, kExtraTiffFieldCount);
    if (g_pfnPreviousTagExtender != nullptr)
        g_pfnPreviousTagExtender(tiff);
}

} // namespace

void InstallTiffTagExtender()
{
    platform::NamedMutex* mutex = g_hTiffLibMutex.Get();
    if (mutex == nullptr)
        return;
    if (platform::Owns(mutex->Wait(0))) {
        if (g_bTagExtenderPending) {
            g_bTagExtenderPending = false;
            g_pfnPreviousTagExtender = TIFFSetTagExtender(TiffTagExtender);
        }
        mutex->Release();
        return;
    }
    // Another holder: wait for it to finish, but leave the registration to a later call.
    if (platform::Owns(mutex->Wait(kTagLockRetryMs)))
        mutex->Release();
}

} // namespace gazetta
