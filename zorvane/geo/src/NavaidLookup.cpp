#include "zorvane/geo/NavaidLookup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorvane {
namespace {

constexpr double kRadiansPerDegree = 0.01745329252;
constexpr double kEarthRadiusFeet = 20897184;

} // namespace

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2)
{
    lat1 *= kRadiansPerDegree;
    lon1 *= kRadiansPerDegree;
    lat2 *= kRadiansPerDegree;
    lon2 *= kRadiansPerDegree;
    const double cosine = std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(lon1 - lon2);
    // Rounding can carry the cosine of (nearly) equal or opposite positions past +-1.
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * kEarthRadiusFeet;
}

RadioRecord FindNavaid(CWynRadioDB& radioDB, std::uint32_t code, char classLetter, double lat, double lon,
                       int* matches)
{
    if (!radioDB.IsLoaded())
        return {};
    int count = 0;
    RadioRecord best;
    double bestDistance = std::numeric_limits<double>::max();
    RadioRecord found;
    for (RadioRecord record = radioDB.FindFirstNavaidRecord(static_cast<std::int32_t>(code)); record;
         record = radioDB.FindNextNavaidRecord()) {
        if (classLetter != 0 && classLetter != record.ClassLetter())
            continue;
        ++count;
        if (record.Latitude() == lat && record.Longitude() == lon) {
            found = record;
            break;
        }
        const double distance = GreatCircleDistance(lat, lon, record.Latitude(), record.Longitude());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = record;
        }
    }
    if (matches)
        *matches = count;
    return found ? found : best;
}

} // namespace zorvane
