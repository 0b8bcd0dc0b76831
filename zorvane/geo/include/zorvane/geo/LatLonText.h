#pragma once
// Latitude and longitude as the editor shows and reads them: a hemisphere letter, degrees,
// minutes and seconds with two decimals ("N45 30 15.50", "W122 15 00.00").
#include <string>
#include <string_view>

namespace zorvane {

// Degrees from a text such as "N45 30 15.5", "S45.5", "W12230" or "+45 30". The fields may be
// run together or separated by blanks; minutes and seconds above 59 wrap. Degrees above the
// hemisphere's limit (90 after N/S, else 180) give the limit. 0 when no sign or hemisphere
// letter comes before the first digit.
double ParseLatLon(std::string_view text);

// The text must start with N, S, + or - (any case); out is then set. A value beyond +-90 is
// clamped into out and refused. Other texts are refused and out is left unchanged.
bool ParseLatitude(std::string_view text, double* out);
// The text must start with E, W, + or - (any case); there is no range check.
bool ParseLongitude(std::string_view text, double* out);

// "N45 30 00.00" / "S33 52 03.00"; a value outside -90..90 gives "N00 00 00.00".
std::string FormatLatitude(double degrees);
// "E007 30 00.00" / "W122 15 00.00"; a value outside -180..180 gives "W000 00 00.00".
std::string FormatLongitude(double degrees);

} // namespace zorvane
