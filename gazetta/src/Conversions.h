#pragma once
// Pixel <-> latitude/longitude arithmetic of the two-point and the conic methods.
// Forward: degrees in, pixel out. Inverse: pixel in, degrees out.
namespace gazetta {

class CChart;

bool TwoPointLatLonToPixel(const CChart& chart, double latitude, double longitude, double* x, double* y);
bool TwoPointPixelToLatLon(const CChart& chart, double x, double y, double* latitude, double* longitude);
bool LccLatLonToPixel(const CChart& chart, double latitude, double longitude, double* x, double* y);
bool LccPixelToLatLon(const CChart& chart, double x, double y, double* latitude, double* longitude);

} // namespace gazetta
