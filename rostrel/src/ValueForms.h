#pragma once
// The text of one record value in a list line. A value is used as it comes: a form shows only
// the variant type it is made for and leaves every other type out.
#include <optional>
#include <string>

#include "platform/com/Types.h"

namespace rostrel {

enum class ValueForm {
    Text,     // VT_BSTR: its text (a null BSTR is the empty text)
    Integer,  // VT_I4: decimal
    DateTime, // VT_DATE: "%y-%m-%d %H:%M"
    Time,     // VT_DATE: "%H:%M"
    Duration, // VT_I4: the value times 0.0001 (single precision), 4 significant digits
};

// The value's text, none when the value is absent (VT_EMPTY, VT_NULL), of another type, or a
// date that is NaN or out of range.
std::optional<std::string> FormatValue(const platform::com::VARIANT& value, ValueForm form);

// A date by a strftime format (rounded to the second); none when NaN or out of range.
std::optional<std::string> FormatDate(platform::com::DATE date, const char* format);
// A number in the general form with `digits` significant digits, as the C runtime's gcvt writes
// it: fixed for magnitudes from 0.1 to below 10^digits, else an exponent of three digits; trailing
// zeros go, the decimal point stays ("1.5", "2.", "1.235e+004", "5.e-004").
std::string GeneralFormat(double value, int digits);

} // namespace rostrel
