#pragma once
// Program text (8-bit, UTF-8 by convention) to and from UTF-16. Text that is not valid UTF-8 as
// a whole is read as Windows-1252, byte by byte, as files written on Windows often are.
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

} // namespace platform
