/*
 * TrueBearing treats a short stretch of the earth as flat. It turns the degree differences into
 * feet, scaling longitude by the cosine of the mean latitude, and takes atan2(east, north), which
 * gives an angle measured clockwise from north. BearingDifference subtracts a reference bearing
 * from that result and folds the difference into range. RotatePoint is independent of both.
 */
#include "gazetta/Geodesy.h"

#include <cmath>

namespace gazetta {
namespace {

// The constants below are the system's own; results depend on them to the last digit
// (due east is 90.00000000690987, not 90).
constexpr double kFeetPerDegree = 364566.9294;
constexpr double kHalfDegreeToRadians = 0.01745329252;
constexpr double kTiny = 2.75e-6;
constexpr double kEast = 1.570796327;
constexpr double kWest = 4.71238898;
constexpr double kSouth = 3.141592654;
constexpr double kToDegrees = 57.29577951;

} // namespace

double TrueBearing(double lat1, double lon1, double lat2, double lon2)
{
    // The 0.5 factor turns the sum of the latitudes into their mean before the cosine is taken.
    const double dx = std::cos((lat1 + lat2) * 0.5 * kHalfDegreeToRadians) * (lon2 - lon1) * kFeetPerDegree;
    const double dy = (lat2 - lat1) * kFeetPerDegree;
    // kTiny is in feet, the same unit as dx and dy.
    const bool eastTiny = std::fabs(dx) < kTiny;
    const bool northTiny = std::fabs(dy) < kTiny;

    double bearing = 0.0; // both components tiny: the same position, bearing 0
    if (eastTiny && northTiny)
        bearing = 0.0;
    else if (northTiny)
        bearing = dx > 0 ? kEast : kWest;
    else if (eastTiny)
        bearing = dy > 0 ? 0.0 : kSouth;
    else
        bearing = std::atan2(dx, dy);

    bearing *= kToDegrees;
    if (bearing > 360.0)
        bearing -= 360.0;
    if (bearing < 0.0)
        bearing += 360.0;
    return bearing;
}

double BearingDifference(double lat1, double lon1, double lat2, double lon2, double bearing)
{
    double difference = TrueBearing(lat1, lon1, lat2, lon2) - bearing;
    // Two passes shift the value by up to 720 degrees. Example: a true bearing of 10 and a
    // reference of 350 give -340, which becomes 20.
    for (int i = 0; i < 2; ++i) {
        if (difference < -180.0)
            difference += 360.0;
        else if (difference > 180.0)
            difference -= 360.0;
    }
    return difference;
}

bool RotatePoint(double* outX, double* outY, double angle, double x, double y, double centreX,
                 double centreY)
{
    const double u = x - centreX;
    const double v = y - centreY;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    *outX = u * c + v * s;
    *outY = v * c - u * s;
    return true;
}

} // namespace gazetta
