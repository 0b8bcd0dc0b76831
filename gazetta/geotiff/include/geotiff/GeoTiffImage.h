#pragma once
// The GeoTIFF side of a chart whose georeference is embedded in its image (method 4).
//
// A chart owns one CGeoTiffImage. The image is opened lazily by the first conversion, read for
// its tags only (never pixel data), and kept open until the chart closes it. Every open,
// conversion and close is serialised across threads and processes by the named mutex
// "GazettaGeoTiffMutex", of which each image holds its own handle for its whole life.
#include <memory>
#include <string>

namespace gazetta {

class CGeoTiffImage {
public:
    CGeoTiffImage();   // opens this image's handle of "GazettaGeoTiffMutex"
    ~CGeoTiffImage();  // closes the image, then the handle

    CGeoTiffImage(const CGeoTiffImage&) = delete;
    CGeoTiffImage& operator=(const CGeoTiffImage&) = delete;

    // Opens fullPath (a file-system path) or finds it already open under that path.
    bool Open(const std::string& fullPath);
    // Frees the GeoKey handle and closes the file; false when the mutex was not had in time.
    bool Close();
    // True when open under fullPath.
    bool IsOpenAs(const std::string& fullPath) const;

    // Conversions. Each first opens fullPath as Open does (nothing to do when already open).
    // latitude/longitude in degrees in, pixel x/y out in place (x into *longitude, y into
    // *latitude); false leaves values unchanged or holding projected coordinates.
    bool LatLonToPixel(const std::string& fullPath, double* latitude, double* longitude);
    // pixel x/y in, longitude into *x and latitude into *y.
    bool PixelToLatLon(const std::string& fullPath, double* x, double* y);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Registers the extra GeoTIFF TIFF tags with libtiff once per process (under "TIFFlib_mutex").
void InstallTiffTagExtender();

} // namespace gazetta
