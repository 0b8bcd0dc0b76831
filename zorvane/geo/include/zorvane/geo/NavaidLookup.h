#pragma once
// Choosing a navaid of the radio database by its ident near a position.
#include <cstdint>
#include <string_view>

#include "zorvane/geo/RadioDatabase.h"

namespace GazettaV2 {
class IGazettaV2;
}

namespace zorvane {

// Great-circle distance in feet between two positions in degrees (spherical earth).
double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2);

// The navaid with this ident code (and class letter, unless it is 0) nearest to (lat, lon):
// one at exactly that position at once, else the nearest, the earlier one on a tie.
// *matches (when given) counts the records of that code and class seen. None, with matches
// untouched, when the database is not loaded.
RadioRecord FindNavaid(CWynRadioDB& radioDB, std::uint32_t code, char classLetter, double lat, double lon,
                       int* matches);

// The position of the navaid with this ident nearest to a reference position, into *lat and
// *lon. The reference is (*lat, *lon) when neither is 0; otherwise it comes from the chart's
// points of type 1 or 2 in index order: the first whose latitude and longitude are both
// non-zero, else the last such point, else (0, 0) (the catalogue is needed only then).
// Leading blanks of the ident are dropped and it is padded to four characters; an ident that
// is not in the database as it stands is also tried as a four-character ident with its fifth
// character as class letter. False, with *lat and *lon unchanged, for an ident of at most
// one character, an unloaded database, no catalogue when one is needed, or no such navaid.
bool LocateIdent(GazettaV2::IGazettaV2* catalogue, CWynRadioDB& radioDB, int area, int chart, std::string_view ident,
                 double* lat, double* lon);

} // namespace zorvane
