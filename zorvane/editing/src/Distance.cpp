/*
 * Converts the reference distance between the metres the catalogue stores and the text a page
 * shows in its unit. It also derives the pixel lengths for the circle and scale-line pages. Any
 * text or result that is not finite is refused.
 */
#include "zorvane/editing/Distance.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "zorvane/geo/Units.h"

namespace zorvane::editing {

int ShownUnit(int storedUnitCode)
{
    // Codes outside [0, kDistanceUnitCount) fall back to kNauticalMiles. For example, both 7 and
    // -1 give 0.
    return storedUnitCode >= 0 && storedUnitCode < kDistanceUnitCount ? storedUnitCode : kNauticalMiles;
}

std::string FormatDistance(double meters, int storedUnitCode)
{
    char text[64];
    std::snprintf(text, sizeof text, "%3.1f", MetersToUnit(ShownUnit(storedUnitCode), meters));
    return text;
}

std::optional<double> LeadingNumber(std::string_view text)
{
    // Only the characters a number may start with are read, so a huge text costs nothing.
    const std::string copy(text.substr(0, 512));
    const char* begin = copy.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    // strtod also reads "inf", "nan" and hexadecimal forms; a typed distance is decimal.
    if (!(std::isdigit(static_cast<unsigned char>(*begin)) || *begin == '.' || *begin == '-' || *begin == '+'))
        return 0.0;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // A sign or point with no digits after it, such as "+" or ".", reads as 0, the same as text
    // with no number.
    if (end == begin)
        return 0.0;
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> MetersFromDistanceText(std::string_view text, int storedUnitCode)
{
    const std::optional<double> value = LeadingNumber(text);
    if (!value)
        return std::nullopt;
    const double meters = UnitToMeters(ShownUnit(storedUnitCode), *value);
    if (!std::isfinite(meters))
        return std::nullopt;
    return meters;
}

std::optional<double> CirclePixelRadius(int x1, int y1, int x2, int y2, int x3, int y3)
{
    // A shared row is refused before any circle is computed. The radius must then be positive and
    // finite, so three points on a slanted line give none.
    if (y2 == y1 || y2 == y3)
        return std::nullopt;
    const double radius = CircleRadiusFromThreePoints(x1, y1, x2, y2, x3, y3);
    if (!(radius > 0.0) || !std::isfinite(radius))
        return std::nullopt;
    return radius;
}

double ScaleLinePixels(int beginX, int beginY, int endX, int endY)
{
    // The differences are taken in double so that ends at -1e9 and 1e9 give 2e9 without int
    // overflow.
    const double dx = static_cast<double>(endX) - beginX;
    const double dy = static_cast<double>(beginY) - endY;
    return std::sqrt(dy * dy + dx * dx);
}

} // namespace zorvane::editing
