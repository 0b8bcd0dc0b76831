/*
 * Finds a navaid position by ident. LocateIdent first picks a reference position: the caller's, or
 * else the chart's reference point. It then encodes the ident and asks FindNavaid for the record
 * with that code that lies exactly at the reference, or else nearest to it by great-circle
 * distance. When the full code finds nothing, it retries with the ident split into a
 * four-character code and a class letter.
 */
#include "zorvane/geo/NavaidLookup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "zorvane/geo/ChartGeoPoints.h"
#include "zorvane/geo/IdentCode.h"

namespace zorvane {
namespace {

constexpr double kRadiansPerDegree = 0.01745329252;
// The radius is in feet, so GreatCircleDistance returns feet.
constexpr double kEarthRadiusFeet = 20897184;

// The chart's first type 1/2 point with both values non-zero, else the last such point,
// else (0, 0).
void ReferenceFromChart(GazettaV2::IGazettaV2& catalogue, int area, int chart, double& lat, double& lon)
{
    lat = lon = 0;
    const ChartGeoPoints points = ReadChartGeoPoints(catalogue, area, chart);
    for (const ChartGeoPoint& point : points) {
        if (!point.IsReference())
            continue;
        lat = point.latitude;
        lon = point.longitude;
        if (lat != 0 && lon != 0)
            return;
    }
}

} // namespace

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2)
{
    lat1 *= kRadiansPerDegree;
    lon1 *= kRadiansPerDegree;
    lat2 *= kRadiansPerDegree;
    lon2 *= kRadiansPerDegree;
    // This is the spherical law of cosines, giving the cosine of the central angle between the two
    // positions.
    const double cosine = std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(lon1 - lon2);
    // Rounding can carry the cosine of (nearly) equal or opposite positions past +-1.
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * kEarthRadiusFeet;
}

RadioRecord FindNavaid(CWynRadioDB& radioDB, std::uint32_t code, char classLetter, double lat, double lon,
                       int* matches)
{
    // A default RadioRecord tests false, which callers read as "not found".
    if (!radioDB.IsLoaded())
        return {};
    int count = 0;
    RadioRecord best;
    // Starting at the largest double makes the first record that passes the class filter the best
    // so far.
    double bestDistance = std::numeric_limits<double>::max();
    RadioRecord found;
    for (RadioRecord record = radioDB.FindFirstNavaidRecord(static_cast<std::int32_t>(code)); record;
         record = radioDB.FindNextNavaidRecord()) {
        // A class letter of 0 accepts every class; LocateIdent passes 0 on its first search.
        if (classLetter != 0 && classLetter != record.ClassLetter())
            continue;
        ++count;
        // An exact match ends the search at once, so the count then covers only the records up to
        // it.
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
    // If no record passes the filter, best is still empty and the result tests false.
    return found ? found : best;
}

bool LocateIdent(GazettaV2::IGazettaV2* catalogue, CWynRadioDB& radioDB, int area, int chart, std::string_view ident,
                 double* lat, double* lon)
{
    if (ident.size() <= 1 || !radioDB.IsLoaded())
        return false;
    // lat and lon act as both input and output: they come in as the reference and go out as the
    // result. If either is zero, the chart's reference is used instead, and a catalogue is then
    // required.
    double refLat = *lat, refLon = *lon;
    if (refLat == 0 || refLon == 0) {
        if (!catalogue)
            return false;
        ReferenceFromChart(*catalogue, area, chart, refLat, refLon);
    }

    // find_first_not_of returns npos for all-blank text, and taking the minimum with size turns
    // that into an empty string. Padding then gives four blanks, and "AB" becomes "AB  ".
    std::string text(ident.substr(std::min(ident.find_first_not_of(' '), ident.size())));
    if (text.size() < 4)
        text.resize(4, ' ');

    const std::uint32_t code = IdentTextToCode(text);
    RadioRecord record = FindNavaid(radioDB, code, 0, refLat, refLon, nullptr);
    if (!record) {
        char classLetter = ' ';
        // Only a five-character code changes here; a byte code is searched again, but limited to
        // records whose class is a blank.
        const std::uint32_t fourCharacterCode = SplitIdentCode(code, &classLetter);
        record = FindNavaid(radioDB, fourCharacterCode, classLetter, refLat, refLon, nullptr);
    }
    if (!record)
        return false;
    *lat = record.Latitude();
    *lon = record.Longitude();
    // On failure lat and lon keep the values they came in with.
    return true;
}

} // namespace zorvane
