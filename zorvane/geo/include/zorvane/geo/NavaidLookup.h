#pragma once
// Choosing a navaid of the radio database by its ident near a position.
#include <cstdint>

#include "zorvane/geo/RadioDatabase.h"

namespace zorvane {

// Great-circle distance in feet between two positions in degrees (spherical earth).
double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2);

// The navaid with this ident code (and class letter, unless it is 0) nearest to (lat, lon):
// one at exactly that position at once, else the nearest, the earlier one on a tie.
// *matches (when given) counts the records of that code and class seen. None, with matches
// untouched, when the database is not loaded.
RadioRecord FindNavaid(CWynRadioDB& radioDB, std::uint32_t code, char classLetter, double lat, double lon,
                       int* matches);

} // namespace zorvane
