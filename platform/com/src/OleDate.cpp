#include "platform/com/OleDate.h"

#include <cmath>

namespace platform::com {
namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kHalfSecond = 0.5 / kSecondsPerDay;
// 30 December 1899 counted in days from 1 March of year 0 (the civil-date algorithm's origin).

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
long DaysFromCivil(long y, int m, int d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, int& year, int& month, int& day)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

long OleEpoch()
{
    static const long epoch = DaysFromCivil(1899, 12, 30);
    return epoch;
}

} // namespace

std::optional<DateParts> DateToParts(DATE value)
{
    if (!std::isfinite(value) || value < kMinDate || value > kMaxDate)
        return std::nullopt;
    // Round to the second away from the epoch, then split: the whole part (toward zero) is the
    // day, the distance to it the time of day.
    const double rounded = value + (value > 0 ? kHalfSecond : -kHalfSecond);
    const double whole = std::trunc(rounded);
    const double fraction = std::fabs(rounded - whole);
    long seconds = static_cast<long>(fraction * kSecondsPerDay);
    if (seconds >= 86400)
        seconds = 86399;
    DateParts parts;
    CivilFromDays(OleEpoch() + static_cast<long>(whole), parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    return parts;
}

std::optional<DATE> PartsToDate(const DateParts& parts, double fractionOfSecond)
{
    if (parts.month < 1 || parts.month > 12 || parts.day < 1 || parts.day > 31 || parts.hour < 0 ||
        parts.hour > 23 || parts.minute < 0 || parts.minute > 59 || parts.second < 0 || parts.second > 59 ||
        !(fractionOfSecond >= 0 && fractionOfSecond < 1))
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    const long days = DaysFromCivil(parts.year, parts.month, parts.day) - OleEpoch();
    CivilFromDays(days + OleEpoch(), year, month, day);
    if (day != parts.day) // 31 April and the like
        return std::nullopt;
    const double time = (parts.hour * 3600 + parts.minute * 60 + parts.second + fractionOfSecond) / kSecondsPerDay;
    const double value = days >= 0 ? days + time : days - time;
    if (value < kMinDate || value > kMaxDate)
        return std::nullopt;
    return value;
}

} // namespace platform::com
