#pragma once
// DATE values: days since 30 December 1899 00:00, the fraction the time of day. Before that day
// the whole part counts back and the fraction still counts forward in time: -1.25 is
// 29 December 1899 06:00.
#include <optional>

#include "platform/Export.h"
#include "platform/com/Types.h"

namespace platform::com {

struct DateParts {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

// The valid range: 1 January 100 to 31 December 9999 (whole days as the limits).
constexpr double kMinDate = -657434.0;
constexpr double kMaxDate = 2958465.0;

// The calendar parts, rounded to the nearest second; none for NaN or a value out of range.
PLATFORM_EXPORT std::optional<DateParts> DateToParts(DATE value);
// The DATE of the given parts plus a fraction of a second; none when out of range.
PLATFORM_EXPORT std::optional<DATE> PartsToDate(const DateParts& parts, double fractionOfSecond = 0);

} // namespace platform::com
