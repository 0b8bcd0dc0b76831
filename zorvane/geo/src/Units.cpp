/*
 * Names distance units and converts lengths between meters and each unit by unit code. It also
 * finds the radius of the circle through three points. An unknown unit code gives an empty name
 * and a zero result in both directions.
 */
#include "zorvane/geo/Units.h"

#include <cmath>

namespace zorvane {

const char* DistanceUnitName(int unitCode)
{
    static const char* const names[kDistanceUnitCount] = {
        "Nautical Miles", "Feet", "Statute Miles", "Meters", "Kilometers"};
    // Codes outside 0 to kDistanceUnitCount - 1 get an empty name.
    if (unitCode < 0 || unitCode >= kDistanceUnitCount)
        return "";
    return names[unitCode];
}

// The factor is 1 / 1852, the inverse of the conversion on the next line.
double MetersToNauticalMiles(double meters) { return meters * 0.0005399568034557236; }
double NauticalMilesToMeters(double nauticalMiles) { return nauticalMiles * 1852; }
// The factor is 1 / 0.3048.
double MetersToFeet(double meters) { return meters * 3.280839895; }
double FeetToMeters(double feet) { return feet * 0.3048; }
// The factor is 1 / 1609.344.
double MetersToStatuteMiles(double meters) { return meters * 0.0006213711922; }
double StatuteMilesToMeters(double statuteMiles) { return statuteMiles * 1609.344; }

double MetersToUnit(int unitCode, double meters)
{
    switch (unitCode) {
    case kNauticalMiles: return MetersToNauticalMiles(meters);
    case kFeet: return MetersToFeet(meters);
    case kStatuteMiles: return MetersToStatuteMiles(meters);
    case kMeters: return meters;
    case kKilometers: return meters / 1000;
    default: return 0;
    }
}

double UnitToMeters(int unitCode, double value)
{
    switch (unitCode) {
    case kNauticalMiles: return NauticalMilesToMeters(value);
    case kFeet: return FeetToMeters(value);
    case kStatuteMiles: return StatuteMilesToMeters(value);
    case kMeters: return value;
    case kKilometers: return value * 1000;
    default: return 0;
    }
}

double CircleRadiusFromThreePoints(double x1, double y1, double x2, double y2, double x3, double y3)
{
    // Equal y values in either pair make that bisector vertical with no finite slope, and such
    // inputs return 0, as collinear points do.
    if (y2 == y1 || y3 == y2)
        return 0;
    // Slopes of the two perpendicular bisectors and the midpoints they pass through.
    const double t = -(x2 - x1) / (y2 - y1);
    const double v = -(x3 - x2) / (y3 - y2);
    if (t == v)
        return 0; // parallel bisectors: the points are on one line
    const double u1 = (x1 + x2) / 2, m1 = (y1 + y2) / 2;
    const double u2 = (x2 + x3) / 2, m2 = (y2 + y3) / 2;
    // This x is where y = m1 + t(x - u1) meets y = m2 + v(x - u2). For example, the points (0,1),
    // (1,0), (0,-1) give t = 1 and v = -1, which places the centre at (0,0) with radius 1.
    const double centreX = (m2 - m1 + t * u1 - v * u2) / (t - v);
    const double centreY = m1 + t * (centreX - u1);
    const double dx = centreX - x1, dy = centreY - y1;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace zorvane
