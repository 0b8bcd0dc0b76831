// Searching list and combo boxes, and the number each entry carries.
#include <string>
#include <vector>

#include <QComboBox>
#include <QListWidget>

#include "EntryText.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Text.h"

namespace platform::ui {
namespace {

using detail::kEntryBytesRole;
using detail::kItemDataRole;

// A list or combo box entry: the text it shows and the text it gives back (its stored bytes).
struct Entry {
    QString shown;
    std::string given;
};

// The entries of a list or combo box, or nothing for other controls.
std::vector<Entry> Entries(QWidget* item)
{
    std::vector<Entry> entries;
    if (auto* list = qobject_cast<QListWidget*>(item)) {
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* entry = list->item(i);
            entries.push_back({entry->text(), detail::EntryText(entry->text(), entry->data(kEntryBytesRole))});
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(item)) {
        for (int i = 0; i < combo->count(); ++i) {
            const QString shown = combo->itemText(i);
            entries.push_back({shown, detail::EntryText(shown, combo->itemData(i, kEntryBytesRole))});
        }
    }
    return entries;
}

// The first entry that gives back exactly these bytes; -1 when none. Searched first, so that a
// name is not taken for another that differs only in case or in the bytes of its characters.
int FindBytes(const std::vector<Entry>& entries, const std::string& text)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].given == text)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

int Dialog::FindStringExact(int id, const std::string& text) const
{
    const std::vector<Entry> entries = Entries(Item(id));
    if (const int exact = FindBytes(entries, text); exact >= 0)
        return exact;
    const QString wanted = ToQt(text);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].shown.compare(wanted, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int Dialog::SelectString(int id, const std::string& prefix)
{
    const QString wanted = ToQt(prefix);
    if (wanted.isEmpty())
        return -1;
    const std::vector<Entry> entries = Entries(Item(id));
    int found = FindBytes(entries, prefix);
    for (size_t i = 0; found < 0 && i < entries.size(); ++i) {
        if (entries[i].shown.startsWith(wanted, Qt::CaseInsensitive))
            found = static_cast<int>(i);
    }
    if (found >= 0)
        SetCurSel(id, found);
    return found;
}

void Dialog::SetItemData(int id, int index, std::int64_t value)
{
    QWidget* item = Item(id);
    if (auto* list = qobject_cast<QListWidget*>(item)) {
        if (QListWidgetItem* entry = list->item(index))
            entry->setData(kItemDataRole, QVariant::fromValue<qint64>(value));
    } else if (auto* combo = qobject_cast<QComboBox*>(item)) {
        if (index >= 0 && index < combo->count())
            combo->setItemData(index, QVariant::fromValue<qint64>(value), kItemDataRole);
    }
}

std::int64_t Dialog::GetItemData(int id, int index) const
{
    QVariant value;
    QWidget* item = Item(id);
    if (auto* list = qobject_cast<QListWidget*>(item)) {
        QListWidgetItem* entry = list->item(index);
        if (!entry)
            return -1;
        value = entry->data(kItemDataRole);
    } else if (auto* combo = qobject_cast<QComboBox*>(item)) {
        if (index < 0 || index >= combo->count())
            return -1;
        value = combo->itemData(index, kItemDataRole);
    } else {
        return -1;
    }
    return value.isValid() ? value.toLongLong() : 0;
}

} // namespace platform::ui
