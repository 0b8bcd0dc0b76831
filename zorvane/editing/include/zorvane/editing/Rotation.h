#pragma once
// The chart's map rotation as the georeference pages derive, step and show it.
//
// The catalogue keeps the rotation folded into [-180, 180]; the two-point page computes it
// unfolded (pixel angle less geographic bearing, anywhere in [-360, 360]).
#include <optional>
#include <string>
#include <string_view>

namespace zorvane::editing {

// A georeference point as the two-point page reads it from the catalogue.
struct PointFix {
    int x = 0;
    int y = 0;
    double latitude = 0.0;
    double longitude = 0.0;
};

// Pixel angle of the line from point 1 to point 2 (clockwise from the image's up direction)
// less the flat-earth bearing between their positions; none when both share a pixel position.
std::optional<double> RotationFromTwoPoints(const PointFix& first, const PointFix& second);

// Into [-180, 180], as the catalogue stores it, in constant time whatever the size (a file may
// hold any finite value). Infinity has no angle: it gives NaN, as NaN does.
double FoldRotation(double degrees);

// Whether a new rotation differs from the stored one by more than a tenth of a degree as an
// angle (180.5 and -179.5 are the same rotation).
bool RotationChangedNoticeably(double storedDegrees, double newDegrees);

// One step of the rotation's up-down control: a negative position change adds a degree, a
// positive one takes one away, wrapping past +-180 (180.00 gives -179).
double StepRotation(double degrees, int positionChange);

// The rotation field's text: the whole text, less trailing degree signs (UTF-8 or the single
// byte 0xB0), must be a finite decimal number: no blanks, no hexadecimal. Beyond +-180 it is
// clamped.
struct RotationEntry {
    double degrees = 0.0;
    bool clamped = false; // the field should be rewritten
};
std::optional<RotationEntry> ReadRotationText(std::string_view text);

// "12.35°" (two decimals and the degree sign, UTF-8).
std::string FormatRotation(double degrees);

} // namespace zorvane::editing
