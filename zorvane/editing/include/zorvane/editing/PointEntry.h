#pragma once
// Values typed into a point page's fields: latitude, longitude, ident, and the arrow steps.
#include <optional>
#include <string>
#include <string_view>

namespace zorvane::editing {

// The value to store for a typed latitude or longitude, or none when the text is refused:
// the parser refuses it, or the value is not one the catalogue stores ("E180 30" parses as
// 180.5, which no catalogue point may hold).
std::optional<double> AcceptLatitude(std::string_view text);
std::optional<double> AcceptLongitude(std::string_view text);

// An ident field's text as it is looked up: blanks removed at both ends, in capitals.
std::string NormalizeIdent(std::string_view text);

// Pixel positions stay within +-kPixelLimit, so that differences of two positions fit an int.
inline constexpr int kPixelLimit = 1'000'000'000;
// A position moved by one arrow step, held within the limit.
int StepPixel(int position, int delta);

} // namespace zorvane::editing
