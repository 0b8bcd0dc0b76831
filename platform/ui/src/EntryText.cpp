/*
 * Converts entry text both ways: bytes that are not valid UTF-8 are kept as a byte array, and are
 * given back only while the shown text still equals their conversion.
 */
#include "EntryText.h"

#include <QByteArray>

#include "platform/Utf16.h"
#include "platform/ui/Text.h"

namespace platform::ui::detail {

QVariant EntryBytes(const std::string& text)
{
    if (platform::IsValidUtf8(text))
        return {};
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string EntryText(const QString& shown, const QVariant& kept)
{
    if (kept.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = kept.toByteArray();
        std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
        if (ToQt(text) == shown)
            return text;
    }
    return FromQt(shown);
}

} // namespace platform::ui::detail
