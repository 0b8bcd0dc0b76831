#pragma once
// Program text (8-bit, UTF-8 by convention) to and from UTF-16, and to and from the
// Windows-1252 bytes of 8-bit devices. Text that is not valid UTF-8 as a whole is read as
// Windows-1252, byte by byte, as files written on Windows often are.
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform {

// True when the bytes are valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
PLATFORM_EXPORT bool IsValidUtf8(std::string_view text);
// UTF-8 text as UTF-16; text that is not valid UTF-8 is read as Windows-1252.
PLATFORM_EXPORT std::u16string ToUtf16(std::string_view text);
// UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
PLATFORM_EXPORT std::string FromUtf16(std::u16string_view text);

// Text for an 8-bit Windows-1252 device: each character becomes its byte there, '?' when it has
// none. Text that is not valid UTF-8 is Windows-1252 already and passes unchanged.
PLATFORM_EXPORT std::string ToWindows1252(std::string_view text);
// The number of characters (device bytes) that ToWindows1252 makes of the text.
PLATFORM_EXPORT size_t Windows1252Length(std::string_view text);
// Windows-1252 bytes as UTF-8.
PLATFORM_EXPORT std::string FromWindows1252(std::string_view bytes);

} // namespace platform
