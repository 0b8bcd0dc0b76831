#pragma once
// Locale-independent readers of numbers in text.
//
// The number form: optional blanks, optional sign, decimal digits with an optional fraction,
// optional exponent. No hex, no "inf", no "nan". Out-of-range values saturate.
#include <string_view>

#include "platform/Export.h"

namespace platform {

// The leading number of the text; the rest is ignored. No number gives 0.
PLATFORM_EXPORT double LeadingDouble(std::string_view text);
// The same number with its fraction and exponent applied, then truncated toward zero and
// saturated to the type's range: "1e2" is 100, "3.9" is 3. Not how atoi reads: see LeadingWhole.
PLATFORM_EXPORT long long LeadingDoubleTruncated(std::string_view text);
PLATFORM_EXPORT int LeadingDoubleTruncatedInt(std::string_view text);

// The leading whole number as the C library's atol and atoi read it: blanks, a sign, decimal
// digits; a fraction or an exponent ends the number ("1e2" is 1, "3.9" is 3). Saturates to the
// type's range. The reader for whole numbers kept as text.
PLATFORM_EXPORT long long LeadingWhole(std::string_view text);
PLATFORM_EXPORT int LeadingWholeInt(std::string_view text);

// The whole text must be one number: no blanks, nothing after it. False leaves value untouched.
PLATFORM_EXPORT bool WholeDouble(std::string_view text, double& value);
// The same, but a number beyond the largest double is refused instead of saturated.
PLATFORM_EXPORT bool WholeDoubleInRange(std::string_view text, double& value);
// A sign and decimal digits only (no fraction, no exponent), refused when the number does not
// fit the type. A caller that clamps larger numbers to limits of its own reads them as long long.
PLATFORM_EXPORT bool WholeInt(std::string_view text, int& value);
PLATFORM_EXPORT bool WholeLongLong(std::string_view text, long long& value);

// A double truncated toward zero into an int, saturating at the int range; NaN gives 0.
PLATFORM_EXPORT int TruncateToInt(double value);

} // namespace platform
