// Built only while the GeoTIFF library target is absent: every GeoTIFF operation fails.
#include "geotiff/GeoTiffImage.h"
#include "geotiff/OpenGeoTiffList.h"

namespace gazetta {

// State is empty because no image is ever opened: Open reports failure, IsOpenAs is false, and
// both conversions fail without touching their arguments.
struct CGeoTiffImage::State {};
CGeoTiffImage::CGeoTiffImage() = default;
CGeoTiffImage::~CGeoTiffImage() = default;
bool CGeoTiffImage::Open(const std::string&) { return false; }
bool CGeoTiffImage::Close() { return true; }
bool CGeoTiffImage::IsOpenAs(const std::string&) const { return false; }
bool CGeoTiffImage::LatLonToPixel(const std::string&, double*, double*) { return false; }
bool CGeoTiffImage::PixelToLatLon(const std::string&, double*, double*) { return false; }
void InstallTiffTagExtender() {}

COpenGeoTiffList::~COpenGeoTiffList() { Empty(); }
// Touch accepts any indices and records nothing, so PopOldest never has an entry to return and
// Empty has nothing to release.
bool COpenGeoTiffList::Touch(int, int) { return true; }
bool COpenGeoTiffList::PopOldest(int*, int*) { return false; }
void COpenGeoTiffList::Empty() {}

} // namespace gazetta
