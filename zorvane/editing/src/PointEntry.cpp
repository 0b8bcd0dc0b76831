/*
 * Checks values typed into a point page. Coordinates go through the shared parsers and then a
 * check that they are finite or in range. Idents are trimmed and put in capitals, and arrow steps
 * are held within kPixelLimit.
 */
#include "zorvane/editing/PointEntry.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "zorvane/geo/LatLonText.h"

namespace zorvane::editing {

std::optional<double> AcceptLatitude(std::string_view text)
{
    double value = 0.0;
    if (!ParseLatitude(text, &value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> AcceptLongitude(std::string_view text)
{
    double value = 0.0;
    // The test is written negated so that NaN is refused as well. For example, "E180 30" parses as
    // 180.5 and is refused.
    if (!ParseLongitude(text, &value) || !(value >= -180.0 && value <= 180.0))
        return std::nullopt;
    return value;
}

std::string NormalizeIdent(std::string_view text)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    std::string ident(text);
    std::transform(ident.begin(), ident.end(), ident.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return ident;
}

int StepPixel(int position, int delta)
{
    // The sum is taken in long long so it cannot overflow before the clamp. For example, 999999999
    // + 5 clamps to 1000000000.
    const long long moved = static_cast<long long>(position) + delta;
    return static_cast<int>(std::clamp<long long>(moved, -kPixelLimit, kPixelLimit));
}

} // namespace zorvane::editing
