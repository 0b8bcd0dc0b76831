#pragma once
// The reference distance of the circle and scale-line pages: shown in the chart's unit,
// stored in metres and in pixels.
#include <optional>
#include <string>
#include <string_view>

namespace zorvane::editing {

// The unit the page shows and reads for a stored unit code: the code itself when it is one of
// the five units, else the first entry of the unit list (the one the combo box shows).
int ShownUnit(int storedUnitCode);

// "%3.1f" of the metres in the shown unit.
std::string FormatDistance(double meters, int storedUnitCode);

// The leading number of a field's text (0 when it has none); none when it is not finite
// ("1e400").
std::optional<double> LeadingNumber(std::string_view text);

// Metres from a typed distance in the shown unit; none when the text or the result is not
// finite.
std::optional<double> MetersFromDistanceText(std::string_view text, int storedUnitCode);

// The circle page's pixel radius from its three perimeter points: none when point 2 shares
// its row with point 1 or point 3, or when no circle passes through them (one straight line).
std::optional<double> CirclePixelRadius(int x1, int y1, int x2, int y2, int x3, int y3);

// Length of the scale line in pixels.
double ScaleLinePixels(int beginX, int beginY, int endX, int endY);

} // namespace zorvane::editing
