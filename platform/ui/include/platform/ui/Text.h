#pragma once
// 8-bit program text at the Qt boundary: bytes that are valid UTF-8 are shown as UTF-8, other
// bytes as Windows-1252. Text read back from a control is UTF-8.
#include <QString>
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform::ui {

PLATFORM_EXPORT QString ToQt(std::string_view text);
PLATFORM_EXPORT std::string FromQt(const QString& text);

} // namespace platform::ui
