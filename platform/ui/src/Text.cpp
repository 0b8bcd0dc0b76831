/*
 * Turns program text into a QString by way of UTF-16, and turns it back with toStdString.
 */
#include "platform/ui/Text.h"

#include "platform/Utf16.h"

namespace platform::ui {

QString ToQt(std::string_view text)
{
    return QString::fromStdU16String(platform::ToUtf16(text));
}

std::string FromQt(const QString& text)
{
    return text.toStdString();
}

} // namespace platform::ui
