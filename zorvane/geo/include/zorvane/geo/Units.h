#pragma once
// Distance units of the editor's reference distances, and the circle through three points.
//
// Reference distances are stored in metres; each chart keeps the code of the unit in which
// the editor shows them. The factors are kept as the editor has always used them: they are
// not derived from one another, so a conversion and its inverse need not give back exactly
// the value they started from.

namespace zorvane {

// Unit codes, in the order the unit combo boxes list them.
enum DistanceUnit : int {
    kNauticalMiles = 0,
    kFeet = 1,
    kStatuteMiles = 2,
    kMeters = 3,
    kKilometers = 4,
};
inline constexpr int kDistanceUnitCount = 5;

// "Nautical Miles", "Feet", "Statute Miles", "Meters", "Kilometers"; the empty text for any
// other code.
const char* DistanceUnitName(int unitCode);

double MetersToNauticalMiles(double meters);
double NauticalMilesToMeters(double nauticalMiles);
double MetersToFeet(double meters);
double FeetToMeters(double feet);
double MetersToStatuteMiles(double meters);
double StatuteMilesToMeters(double statuteMiles);

// A distance in metres shown in the given unit, and a value typed in that unit in metres.
// A code outside the table gives 0.
double MetersToUnit(int unitCode, double meters);
double UnitToMeters(int unitCode, double value);

// Radius of the circle through three image points: the centre is where the perpendicular
// bisectors of (p1, p2) and (p2, p3) meet. 0 when p2 shares its y with p1 or with p3, and
// when the three points lie on one line (no circle passes through them).
double CircleRadiusFromThreePoints(double x1, double y1, double x2, double y2, double x3, double y3);

} // namespace zorvane
