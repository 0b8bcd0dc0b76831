#include "ListLineDelegate.h"

#include <algorithm>

#include <QWidget>

namespace rostrel {

QString CutLine(const QString& line, qsizetype characters)
{
    if (line.size() <= characters)
        return line;
    qsizetype kept = std::max<qsizetype>(characters, 0);
    if (kept > 0 && line[kept - 1].isHighSurrogate())
        --kept;
    return line.left(kept) + QChar(0x2026);
}

QString ListLineDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    if (value.typeId() != QMetaType::QString)
        return QStyledItemDelegate::displayText(value, locale);
    // A drawn character is at least a pixel wide (zero-width marks aside), so a line never shows
    // more characters than the list is wide; the style elides what is left.
    const auto* list = static_cast<const QWidget*>(parent());
    return QStyledItemDelegate::displayText(CutLine(value.toString(), list->width() + 1), locale);
}

} // namespace rostrel
