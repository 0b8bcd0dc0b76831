#include "geotiff/GeoTiffImage.h"

#include <geo_normalize.h>
#include <geotiffio.h>
#include <geovalues.h>
#include <tiffio.h>
#include <xtiffio.h>

#include <cmath>
#include <cstdint>

#include "geotiff/GeoTiffProjection.h"
#include "ImageModelTransform.h"
#include "NamedMutexWait.h"
#include "platform/Files.h"

namespace gazetta {
namespace {

constexpr char kImageMutexName[] = "GazettaGeoTiffMutex";
constexpr unsigned kOpenWaitMs = 20;
constexpr unsigned kConvertWaitMs = 20;
constexpr unsigned kCloseStepWaitMs = 100;

// A handle is live unless it is null, 1 or one of the debug heap's fill values.
bool IsLive(const void* handle)
{
    switch (reinterpret_cast<std::uintptr_t>(handle)) {
    case 0:
    case 1:
    case 0xABABABAB:
    case 0xBAADF00D:
    case 0xCCCCCCCC:
    case 0xCDCDCDCD:
    case 0xFEEEFEEE:
        return false;
    default:
        return true;
    }
}

bool BothFinite(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}

// Only a regular file is read: a FIFO or a device would hold the open, and with it the mutex
// that every user of GeoTIFF charts waits for.
TIFF* OpenTiff(const std::string& fullPath)
{
    platform::FileDescriptor fd = platform::OpenRegularFile(fullPath);
    if (!fd)
        return nullptr;
    TIFF* tiff = XTIFFFdOpen(fd.Get(), fullPath.c_str(), "r");
    if (tiff)
        fd.Release(); // closed with the TIFF
    return tiff;
}

} // namespace

struct CGeoTiffImage::State {
    std::unique_ptr<platform::NamedMutex> m_hGeoTiffMutex;
    TIFF* m_pTiff = nullptr;
    GTIF* m_pGtif = nullptr;
    std::string m_strOpenGeoTiffPath; // empty when closed
    GTIFDefn m_gtifDefn{};
    bool m_bGeoTiffDefnRead = false;
    geotiff::CGeoTiffProjection m_projection;    // built from m_gtifDefn while open
    geotiff::CImageModelTransform m_imageModel; // the tie point layout, read at open
    // "Pixel is point": the georeference names pixel centres, half a pixel in from the
    // corners that pixel positions count from.
    bool m_bPixelIsPoint = false;

    bool IsOpenAs(const std::string& fullPath) const
    {
        return m_strOpenGeoTiffPath == fullPath && IsLive(m_pTiff) && IsLive(m_pGtif);
    }
    // GTIFImageToPCS and GTIFPCSToImage, with the usual layout's tags read only once, and the
    // half-pixel shift of a "pixel is point" image (libgeotiff applies none; GDAL does).
    bool ImageToModel(double* x, double* y)
    {
        if (m_bPixelIsPoint) {
            *x -= 0.5;
            *y -= 0.5;
        }
        if (!m_imageModel.IsRead())
            return GTIFImageToPCS(m_pGtif, x, y);
        m_imageModel.ImageToModel(x, y);
        return true;
    }
    bool ModelToImage(double* x, double* y)
    {
        if (!m_imageModel.IsRead()) {
            if (!GTIFPCSToImage(m_pGtif, x, y))
                return false;
        } else {
            m_imageModel.ModelToImage(x, y);
        }
        if (m_bPixelIsPoint) {
            *x += 0.5;
            *y += 0.5;
        }
        return true;
    }
    void ReadRasterType()
    {
        unsigned short rasterType = RasterPixelIsArea;
        m_bPixelIsPoint = GTIFKeyGet(m_pGtif, GTRasterTypeGeoKey, &rasterType, 0, 1) == 1 &&
                          rasterType == RasterPixelIsPoint;
    }
};

CGeoTiffImage::CGeoTiffImage() : m_state(std::make_unique<State>())
{
    m_state->m_hGeoTiffMutex = platform::NamedMutex::Open(kImageMutexName);
}

CGeoTiffImage::~CGeoTiffImage()
{
    if (Close())
        return;
    // The mutex was not had in time. The handles belong to this image alone and nothing can
    // use them after it, so they are freed anyway rather than leaking the file.
    State& s = *m_state;
    if (IsLive(s.m_pGtif))
        GTIFFree(s.m_pGtif);
    if (IsLive(s.m_pTiff))
        XTIFFClose(s.m_pTiff);
}

bool CGeoTiffImage::IsOpenAs(const std::string& fullPath) const
{
    return m_state->IsOpenAs(fullPath);
}

bool CGeoTiffImage::Open(const std::string& fullPath)
{
    State& s = *m_state;
    if (s.IsOpenAs(fullPath))
        return true;
    Close();
    s.m_bGeoTiffDefnRead = false;
    // A close that did not get the mutex leaves the path set: then nothing is opened.
    if (s.m_strOpenGeoTiffPath.empty()) {
        geotiff::CNamedMutexWait wait(s.m_hGeoTiffMutex.get(), kOpenWaitMs);
        if (wait.Had()) {
            try {
                TIFFSetErrorHandler(nullptr);
                InstallTiffTagExtender();
                s.m_projection.Reset();
                s.m_imageModel.Clear();
                s.m_bPixelIsPoint = false;
                // A close that got the mutex for the file but not for the key handle left the
                // handle behind; it goes now, under the mutex, instead of leaking.
                if (IsLive(s.m_pGtif))
                    GTIFFree(s.m_pGtif);
                s.m_pGtif = nullptr;
                s.m_pTiff = OpenTiff(fullPath);
                if (IsLive(s.m_pTiff)) {
                    s.m_strOpenGeoTiffPath = fullPath;
                    s.m_pGtif = GTIFNew(s.m_pTiff);
                }
                if (IsLive(s.m_pTiff) && IsLive(s.m_pGtif) && GTIFGetDefn(s.m_pGtif, &s.m_gtifDefn)) {
                    s.m_bGeoTiffDefnRead = true;
                    s.m_imageModel.Read(s.m_pTiff);
                    s.ReadRasterType();
                }
            } catch (...) {
                // the open failed; closed again below
            }
        }
    }
    if (!s.m_bGeoTiffDefnRead) {
        Close();
        return false;
    }
    return true;
}

bool CGeoTiffImage::Close()
{
    State& s = *m_state;
    bool result = true;
    if (IsLive(s.m_pGtif)) {
        geotiff::CNamedMutexWait wait(s.m_hGeoTiffMutex.get(), kCloseStepWaitMs);
        if (wait.Had()) {
            GTIFFree(s.m_pGtif);
            s.m_pGtif = nullptr;
        } else {
            result = false;
        }
    }
    if (!IsLive(s.m_pTiff))
        return result;
    geotiff::CNamedMutexWait wait(s.m_hGeoTiffMutex.get(), kCloseStepWaitMs);
    if (!wait.Had())
        return false;
    XTIFFClose(s.m_pTiff);
    s.m_pTiff = nullptr;
    s.m_strOpenGeoTiffPath.clear();
    s.m_projection.Reset();
    s.m_imageModel.Clear();
    return result;
}

bool CGeoTiffImage::LatLonToPixel(const std::string& fullPath, double* latitude, double* longitude)
{
    State& s = *m_state;
    if (!Open(fullPath))
        return false;
    geotiff::CNamedMutexWait wait(s.m_hGeoTiffMutex.get(), kConvertWaitMs);
    if (!wait.Had())
        return false;
    try {
        if (s.m_gtifDefn.Model == ModelTypeGeographic)
            return false;
        // No transformation for this definition: the degrees must not pass for metres.
        if (!s.m_projection.FromLatLong(s.m_gtifDefn, longitude, latitude))
            return false;
        if (!IsLive(s.m_pGtif) || !BothFinite(*longitude, *latitude))
            return false;
        // Without tie points or a matrix the projected values would pass for pixels.
        if (!s.ModelToImage(longitude, latitude))
            return false;
        return BothFinite(*longitude, *latitude);
    } catch (...) {
        return false;
    }
}

bool CGeoTiffImage::PixelToLatLon(const std::string& fullPath, double* x, double* y)
{
    State& s = *m_state;
    Open(fullPath);
    if (s.m_strOpenGeoTiffPath != fullPath)
        return false;
    geotiff::CNamedMutexWait wait(s.m_hGeoTiffMutex.get(), kConvertWaitMs);
    if (!wait.Had())
        return false;
    try {
        if (!IsLive(s.m_pGtif))
            return false;
        if (!s.ImageToModel(x, y))
            return false;
        if (!BothFinite(*x, *y))
            return false;
        if (s.m_gtifDefn.Model == ModelTypeGeographic)
            return false;
        if (!s.m_projection.ToLatLong(s.m_gtifDefn, x, y))
            return false;
        // A point outside the projection's domain comes back infinite.
        return BothFinite(*x, *y);
    } catch (...) {
        return false;
    }
}

} // namespace gazetta
