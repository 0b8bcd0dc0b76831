#pragma once
// The text of list, combo-box and tab entries. An entry given bytes that are not UTF-8 (shown as
// Windows-1252) keeps them, and gives them back while it shows what it was given, so a name read
// from a file and chosen from a list is the name that was read, not its re-encoding.
#include <string>

#include <QString>
#include <QVariant>

namespace platform::ui::detail {

// The number an entry carries (SetItemData) and the bytes it keeps, as roles of its model.
inline constexpr int kItemDataRole = Qt::UserRole;
inline constexpr int kEntryBytesRole = Qt::UserRole + 1;

// What an entry of this text keeps: its bytes when they are not UTF-8, else nothing.
QVariant EntryBytes(const std::string& text);
// The text of an entry that shows `shown` and keeps `kept`: the kept bytes while it shows them,
// else the shown text (UTF-8).
std::string EntryText(const QString& shown, const QVariant& kept);

} // namespace platform::ui::detail
