#include "zorvane/editing/Rotation.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "gazetta/Geodesy.h"
#include "platform/Numbers.h"

namespace zorvane::editing {
namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;

// Trailing degree signs, in UTF-8 (C2 B0) or as the Windows-1252 byte B0.
std::string_view WithoutTrailingDegreeSigns(std::string_view text)
{
    for (;;) {
        if (text.size() >= 2 && text.substr(text.size() - 2) == "\xC2\xB0")
            text.remove_suffix(2);
        else if (!text.empty() && text.back() == '\xB0')
            text.remove_suffix(1);
        else
            return text;
    }
}

} // namespace

std::optional<double> RotationFromTwoPoints(const PointFix& first, const PointFix& second)
{
    if (first.x == second.x && first.y == second.y)
        return std::nullopt;
    double geo = 0.0;
    if (first.latitude != second.latitude || first.longitude != second.longitude)
        geo = gazetta::BearingDifference(first.latitude, first.longitude, second.latitude, second.longitude, 0.0);
    // Differences in double: positions far apart must not overflow an int.
    const double dx = static_cast<double>(second.x) - first.x;
    const double dy = static_cast<double>(first.y) - second.y; // image rows grow downward
    double pix = std::acos(dy / std::sqrt(dx * dx + dy * dy)) * kRadiansToDegrees;
    if (second.x < first.x)
        pix = -pix;
    return pix - geo;
}

double FoldRotation(double degrees)
{
    // fmod is exact, so this equals taking 360 away (or adding it) until the value is inside,
    // at once also for values that the steps of 360 no longer change (1e17 and beyond).
    // Above 180 the result lies in (-180, 180], below -180 in [-180, 180).
    if (degrees > 180.0) {
        degrees = std::fmod(degrees, 360.0); // [0, 360)
        if (degrees > 180.0)
            degrees -= 360.0;
    } else if (degrees < -180.0) {
        degrees = std::fmod(degrees, 360.0) + 0.0; // (-360, 0]; a whole number of turns is +0
        if (degrees < -180.0)
            degrees += 360.0;
    }
    return degrees;
}

bool RotationChangedNoticeably(double storedDegrees, double newDegrees)
{
    return std::fabs(FoldRotation(newDegrees - storedDegrees)) > 0.1;
}

double StepRotation(double degrees, int positionChange)
{
    if (positionChange < 0) {
        degrees += 1.0;
        if (degrees > 180.0)
            degrees -= 360.0;
    } else if (positionChange > 0) {
        degrees -= 1.0;
        if (degrees < -180.0)
            degrees += 360.0;
    }
    return degrees;
}

std::optional<RotationEntry> ReadRotationText(std::string_view text)
{
    double value = 0.0;
    if (!platform::WholeDoubleInRange(WithoutTrailingDegreeSigns(text), value))
        return std::nullopt;
    RotationEntry entry{value, false};
    if (value < -180.0 || value > 180.0) {
        entry.degrees = value < 0 ? -180.0 : 180.0;
        entry.clamped = true;
    }
    return entry;
}

std::string FormatRotation(double degrees)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f\xC2\xB0", degrees);
    return text;
}

} // namespace zorvane::editing
