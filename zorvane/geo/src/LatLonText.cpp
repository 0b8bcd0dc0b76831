#include "zorvane/geo/LatLonText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/Numbers.h"

namespace zorvane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The single pass over a coordinate text. Fields: 0 start, 1 after the first blanks,
// 2 degrees, 3 minutes, 4 seconds, 5 decimals of the seconds.
class LatLonParser {
public:
    explicit LatLonParser(std::string_view text) : m_text(text) {}

    double Parse()
    {
        while (m_pos < m_text.size() && Step()) {
        }
        if (m_sign == 0)
            return 0;
        double value = m_degrees > m_degreeLimit
            ? m_degreeLimit
            : m_degrees + m_minutes / 60 + m_seconds / 3600 + (m_fraction / m_divisor) / 3600;
        return m_sign < 0 ? -value : value;
    }

private:
    // Handles the character at m_pos (and any it consumes with it); false stops the pass.
    bool Step()
    {
        const char c = m_text[m_pos];
        if (c == ' ') {
            while (m_pos < m_text.size() && m_text[m_pos] == ' ')
                ++m_pos;
            ++m_field;
            return true;
        }
        ++m_pos;
        switch (c) {
        case '+': case 'N': case 'n': case 'E': case 'e':
            return TakeSign(+1, c == 'N' || c == 'n');
        case '-': case 'S': case 's': case 'W': case 'w':
            return TakeSign(-1, c == 'S' || c == 's');
        case '.':
            return TakePoint();
        default:
            return IsDigit(c) ? TakeDigit(c - '0') : false;
        }
    }

    bool TakeSign(int sign, bool latitude)
    {
        if (m_field > 1)
            return false;
        m_sign = sign;
        m_degreeDigitsLeft = latitude ? 2 : 3;
        m_degreeLimit = latitude ? 90 : 180;
        return true;
    }

    bool TakePoint()
    {
        if (m_field == 2 || m_field == 3)
            m_field = 4;
        else if (m_field == 4)
            m_field = 5;
        else if (m_field == 5)
            return false;
        while (m_pos < m_text.size() && m_text[m_pos] == ' ')
            ++m_pos;
        return true;
    }

    bool TakeDigit(int digit)
    {
        if (m_sign == 0)
            return false;
        if (m_field <= 1)
            m_field = 2;
        switch (m_field) {
        case 2:
            --m_degreeDigitsLeft;
            m_degrees = m_degrees * 10 + digit;
            if ((m_degrees * 10 > m_degreeLimit || m_degreeDigitsLeft <= 0) && NextIsDigit())
                m_field = 3;
            if (NextIs('.')) {
                m_minutes = SixtyTimesDecimalFromHere();
                return false;
            }
            return true;
        case 3:
            m_minutes = m_minutes * 10 + digit;
            if (m_minutes >= 60)
                m_minutes = std::fmod(m_minutes, 60);
            --m_minuteDigitsLeft;
            if ((m_minutes > 10 || m_minuteDigitsLeft <= 0) && NextIsDigit())
                m_field = 4;
            if (NextIs('.')) {
                m_seconds = SixtyTimesDecimalFromHere();
                return false;
            }
            return true;
        case 4:
            m_seconds = m_seconds * 10 + digit;
            if (m_seconds >= 60)
                m_seconds = std::fmod(m_seconds, 60);
            --m_secondDigitsLeft;
            if ((m_seconds > 10 || m_secondDigitsLeft <= 0) && NextIsDigit())
                m_field = 5;
            return true;
        case 5:
            // Digits past what a double can hold change nothing; taking them all would
            // overflow both numbers and give NaN.
            if (m_divisor < 1e17) {
                m_fraction = m_fraction * 10 + digit;
                m_divisor *= 10;
            }
            return true;
        default:
            return false;
        }
    }

    bool NextIs(char c) const { return m_pos < m_text.size() && m_text[m_pos] == c; }
    bool NextIsDigit() const { return m_pos < m_text.size() && IsDigit(m_text[m_pos]); }
    // The number that starts at the "." under m_pos, as in ".5", times 60. An exponent can make
    // it as large as a double goes; the product then stays at that size rather than becoming
    // infinite, which no file could hold.
    double SixtyTimesDecimalFromHere() const
    {
        return std::min(platform::LeadingDouble(m_text.substr(m_pos)) * 60, std::numeric_limits<double>::max());
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_field = 0;
    int m_sign = 0;
    int m_degreeDigitsLeft = 3;
    double m_degreeLimit = 180;
    int m_minuteDigitsLeft = 2;
    int m_secondDigitsLeft = 2;
    double m_degrees = 0;
    double m_minutes = 0;
    double m_seconds = 0;
    double m_fraction = 0;
    double m_divisor = 1;
};

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Hemisphere letter, whole degrees, whole minutes and "%05.2f" of the seconds left; a value
// just below a whole minute reads "N10 06 00.00", never "N10 05 60.00".
std::string FormatDms(double degrees, char positive, char negative, int degreeWidth)
{
    const double a = std::fabs(degrees);
    int wholeDegrees = static_cast<int>(a);
    const double minutes = (a - wholeDegrees) * 60;
    int wholeMinutes = static_cast<int>(minutes);
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%05.2f", (minutes - wholeMinutes) * 60);
    // Seconds that round up to a whole minute carry into the minutes and the degrees.
    if (std::strcmp(seconds, "60.00") == 0) {
        std::strcpy(seconds, "00.00");
        if (++wholeMinutes == 60) {
            wholeMinutes = 0;
            ++wholeDegrees;
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "%c%.*d %.2d %s", degrees >= 0 ? positive : negative, degreeWidth, wholeDegrees,
                  wholeMinutes, seconds);
    return text;
}

} // namespace

double ParseLatLon(std::string_view text)
{
    return LatLonParser(text).Parse();
}

bool ParseLatitude(std::string_view text, double* out)
{
    const std::string upper = UpperCase(text);
    if (upper.empty() || (upper[0] != 'N' && upper[0] != 'S' && upper[0] != '+' && upper[0] != '-'))
        return false;
    const double value = ParseLatLon(upper);
    if (value > 90) {
        *out = 90;
        return false;
    }
    if (value < -90) {
        *out = -90;
        return false;
    }
    *out = value;
    return true;
}

bool ParseLongitude(std::string_view text, double* out)
{
    const std::string upper = UpperCase(text);
    if (upper.empty() || (upper[0] != 'E' && upper[0] != 'W' && upper[0] != '+' && upper[0] != '-'))
        return false;
    *out = ParseLatLon(upper);
    return true;
}

std::string FormatLatitude(double degrees)
{
    if (!(degrees >= -90 && degrees <= 90))
        return "N00 00 00.00";
    return FormatDms(degrees, 'N', 'S', 2);
}

std::string FormatLongitude(double degrees)
{
    if (!(degrees >= -180 && degrees <= 180))
        return "W000 00 00.00";
    return FormatDms(degrees, 'E', 'W', 3);
}

} // namespace zorvane
