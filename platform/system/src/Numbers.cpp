/*
 * Parses decimal numbers from text in two styles. The "Leading" functions skip leading blanks and
 * read as much of a number as is there, giving 0 when there is none. The "Whole" functions accept
 * only text that is a number from its first character to its last, and they report success.
 * Floating values are matched by MatchNumber first, and only the matched span is converted, with
 * the C locale; whole numbers are read digit by digit by ReadSignedDigits. A result that overflows
 * its type is clamped to the type's limits, not wrapped.
 */
#include "platform/Numbers.h"

#include <locale.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Length of the number that starts at text[0] (sign, digits, fraction, exponent), 0 if none.
size_t MatchNumber(std::string_view text)
{
    // Example matches: "-12.5e3x" gives 7 and ".5" gives 2. "1e" and "1e+" give 1, because an
    // exponent without digits is not part of the number. "." and "-" give 0.
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) { ++i; ++digits; }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) { ++i; ++digits; }
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" match while a lone
    // point does not.
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        if (e < text.size() && IsDigit(text[e])) {
            while (e < text.size() && IsDigit(text[e]))
                ++e;
            i = e;
        }
    }
    return i;
}

struct SignedDigits {
    long long value = 0; // saturated to the long long range
    size_t digits = 0;
    bool saturated = false;
};

// The optional sign and the decimal digits that start at text[i]; i moves past them.
SignedDigits ReadSignedDigits(std::string_view text, size_t& i)
{
    SignedDigits read;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Accumulated as a negative number, whose range is the larger one.
    long long value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++read.digits) {
        const int digit = text[i] - '0';
        // Overflow is tested before the step. value * 10 - digit stays at or above LLONG_MIN
        // exactly when value is at least (LLONG_MIN + digit) / 10, since dividing a negative
        // number rounds toward zero. Once saturated, every later digit keeps LLONG_MIN.
        read.saturated = read.saturated || value < (LLONG_MIN + digit) / 10;
        value = read.saturated ? LLONG_MIN : value * 10 - digit;
    }
    if (negative)
        read.value = value;
    else if (value == LLONG_MIN)
        read = {LLONG_MAX, read.digits, true};
    else
        read.value = -value;
    return read;
}

// The number's value; infinite when it lies beyond the largest double.
double ConvertUnbounded(std::string_view number)
{
    // The locale is made once; with it, strtod_l always takes '.' as the decimal point, whatever
    // locale the process has set.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    std::string copy(number);
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

double Convert(std::string_view number)
{
    const double value = ConvertUnbounded(number);
    if (std::isinf(value))
        return value > 0 ? DBL_MAX : -DBL_MAX;
    return value;
}

long long Saturate(double value)
{
    // A NaN is the only value unequal to itself; it truncates to 0.
    if (!(value == value))
        return 0;
    // 9.2233720368547758e18 is 2 to the power 63, the first double above LLONG_MAX; casting it or
    // anything larger would be undefined, so it clamps.
    if (value >= 9.2233720368547758e18)
        return LLONG_MAX;
    if (value <= -9.2233720368547758e18)
        return LLONG_MIN;
    return static_cast<long long>(value);
}

int SaturateToInt(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

double LeadingDouble(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    text.remove_prefix(start);
    size_t length = MatchNumber(text);
    // Text with no number, such as "" or "abc", yields 0.0; "  3.5kg" yields 3.5.
    return length == 0 ? 0.0 : Convert(text.substr(0, length));
}

long long LeadingDoubleTruncated(std::string_view text)
{
    return Saturate(LeadingDouble(text));
}

int LeadingDoubleTruncatedInt(std::string_view text) { return SaturateToInt(LeadingDoubleTruncated(text)); }

long long LeadingWhole(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    // No digits gives 0, so "x" and "" read as 0 and "-7px" reads as -7.
    return ReadSignedDigits(text, i).value;
}

int LeadingWholeInt(std::string_view text) { return SaturateToInt(LeadingWhole(text)); }

bool WholeDouble(std::string_view text, double& value)
{
    size_t length = MatchNumber(text);
    // Leading blanks or trailing characters make the match shorter than the text, so " 1" and "1 "
    // are rejected.
    if (length == 0 || length != text.size())
        return false;
    value = Convert(text);
    return true;
}

bool WholeDoubleInRange(std::string_view text, double& value)
{
    size_t length = MatchNumber(text);
    if (length == 0 || length != text.size())
        return false;
    const double converted = ConvertUnbounded(text);
    // WholeDouble clamps to DBL_MAX, but here a value beyond the double range is refused and value
    // is left unchanged.
    if (std::isinf(converted))
        return false;
    value = converted;
    return true;
}

bool WholeLongLong(std::string_view text, long long& value)
{
    size_t end = 0;
    const SignedDigits read = ReadSignedDigits(text, end);
    // A bare sign has no digits, and a value outside the long long range is refused, not clamped;
    // value is untouched on failure.
    if (read.digits == 0 || read.saturated || end != text.size())
        return false;
    value = read.value;
    return true;
}

bool WholeInt(std::string_view text, int& value)
{
    long long whole = 0;
    if (!WholeLongLong(text, whole) || whole < INT_MIN || whole > INT_MAX)
        return false;
    value = static_cast<int>(whole);
    return true;
}

int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The cast truncates toward zero, so 2.9 gives 2 and -2.9 gives -2; values at or past the int
    // limits clamp to them.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace platform
