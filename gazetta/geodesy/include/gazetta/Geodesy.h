#pragma once
// Flat-earth bearings shared by the lookup by position and the editor's map rotation, and the
// rotation of pixel offsets used by the conversions.

namespace gazetta {

// Bearing in degrees from position 1 to position 2, clockwise from north, in [0, 360).
// Two positions closer than a few millionths of a foot answer 0.
double TrueBearing(double lat1, double lon1, double lat2, double lon2);

// TrueBearing(position 1, position 2) - bearing, folded into [-180, 180].
double BearingDifference(double lat1, double lon1, double lat2, double lon2, double bearing);

// (outX, outY) := (u cos a + v sin a, v cos a - u sin a) with (u, v) = (x, y) - centre;
// the centre is not added back. Angle in radians.
bool RotatePoint(double* outX, double* outY, double angle, double x, double y, double centreX,
                 double centreY);

constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRadiansToDegrees = 57.29577951308232;

} // namespace gazetta
