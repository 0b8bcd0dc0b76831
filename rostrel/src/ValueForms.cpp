/*
 * Turns record-set values into list text according to a column's form. Text and integers are
 * written as they are, dates go through strftime, and durations go through GeneralFormat. A value
 * whose VARIANT type does not match the form gives nullopt, and BuildRecordLine then treats the
 * column as absent.
 */
#include "ValueForms.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/com/BStr.h"
#include "platform/com/OleDate.h"

namespace rostrel {

using namespace platform::com;

namespace {

// Removes the zeros before the exponent (or the end) that follow the decimal point.
std::string WithoutTrailingZeros(const std::string& number)
{
    const size_t point = number.find('.');
    if (point == std::string::npos)
        return number;
    size_t exponent = number.find('e', point);
    if (exponent == std::string::npos)
        exponent = number.size();
    size_t last = exponent;
    // Trimming stops just after the point, so the point itself stays. For example, "1.500e+003"
    // becomes "1.5e+003" and "2.000" becomes "2.".
    while (last > point + 1 && number[last - 1] == '0')
        --last;
    return number.substr(0, last) + number.substr(exponent);
}

} // namespace

std::optional<std::string> FormatDate(DATE date, const char* format)
{
    const std::optional<DateParts> parts = DateToParts(date);
    // A date that DateToParts cannot split gives nullopt, and the column is left out.
    if (!parts)
        return std::nullopt;
    std::tm fields{};
    fields.tm_year = parts->year - 1900;
    fields.tm_mon = parts->month - 1;
    fields.tm_mday = parts->day;
    fields.tm_hour = parts->hour;
    fields.tm_min = parts->minute;
    fields.tm_sec = parts->second;
    char text[128];
    // strftime returns 0 when the text does not fit, which gives the empty text.
    const size_t length = std::strftime(text, sizeof text, format, &fields);
    return std::string(text, length);
}

std::string GeneralFormat(double value, int digits)
{
    char buffer[64];
    if (!std::isfinite(value)) {
        std::snprintf(buffer, sizeof buffer, "%g", value);
        return buffer;
    }
    // The magnitude of the value as it stands (not yet rounded to `digits`).
    int magnitude = -1;
    // Zero keeps magnitude -1 and so takes the fixed branch: with 4 digits that is "%#.4f", giving
    // "0.0000" and then "0.".
    if (value != 0) {
        std::snprintf(buffer, sizeof buffer, "%.16e", value);
        // The exponent is read from a 16-digit scientific form; 1234.5 gives
        // "1.2345000000000000e+03", so the magnitude is 3.
        magnitude = std::atoi(std::strchr(buffer, 'e') + 1);
    }
    // With 4 digits, 25000 (magnitude 4) goes scientific: "2.500e+04" becomes "2.500e+004" and
    // then "2.5e+004". 0.05 (magnitude -2) gives "5.e-002".
    if (magnitude < -1 || magnitude > digits - 1) {
        std::snprintf(buffer, sizeof buffer, "%#.*e", digits - 1, value);
        // Three exponent digits.
        std::string text = buffer;
        // sign indexes the exponent's sign character; the exponent digits follow it.
        const size_t sign = text.find('e') + 1;
        const std::string exponentDigits = text.substr(sign + 1);
        if (exponentDigits.size() < 3)
            text = text.substr(0, sign + 1) + std::string(3 - exponentDigits.size(), '0') + exponentDigits;
        return WithoutTrailingZeros(text);
    }
    // The number of decimals is digits-1-magnitude, so with 4 digits 1.5 prints as "1.500" and
    // becomes "1.5". Because the magnitude comes from the unrounded value, 9.99996 gives "10.000"
    // and then "10.".
    std::snprintf(buffer, sizeof buffer, "%#.*f", digits - 1 - magnitude, value);
    return WithoutTrailingZeros(buffer);
}

std::optional<std::string> FormatValue(const VARIANT& value, ValueForm form)
{
    switch (form) {
    case ValueForm::Text:
        if (value.vt != VT_BSTR)
            return std::nullopt;
        return BstrToUtf8(value.bstrVal);
    case ValueForm::Integer:
        if (value.vt != VT_I4)
            return std::nullopt;
        return std::to_string(value.lVal);
    case ValueForm::DateTime:
        if (value.vt != VT_DATE)
            return std::nullopt;
        return FormatDate(value.date, "%y-%m-%d %H:%M");
    case ValueForm::Time:
        if (value.vt != VT_DATE)
            return std::nullopt;
        return FormatDate(value.date, "%H:%M");
    case ValueForm::Duration:
        if (value.vt != VT_I4)
            return std::nullopt;
        // Hours in ten-thousandths, scaled in single precision as the records were written.
        return GeneralFormat(static_cast<double>(static_cast<float>(value.lVal) * 0.0001f), 4);
    }
    // Reached only for a form outside the cases above.
    return std::nullopt;
}

} // namespace rostrel
