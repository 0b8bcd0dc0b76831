// Searching list and combo boxes, and the number each entry carries.
#include <QComboBox>
#include <QListWidget>

#include "EntryText.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Text.h"

namespace platform::ui {
namespace {

using detail::kItemDataRole;

// The entries' texts of a list or combo box, or nothing for other controls.
QStringList EntryTexts(QWidget* item)
{
    QStringList texts;
    if (auto* list = qobject_cast<QListWidget*>(item)) {
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(item)) {
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    }
    return texts;
}

} // namespace

int Dialog::FindStringExact(int id, const std::string& text) const
{
    const QString wanted = ToQt(text);
    const QStringList texts = EntryTexts(Item(id));
    for (int i = 0; i < texts.size(); ++i) {
        if (texts[i].compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Dialog::SelectString(int id, const std::string& prefix)
{
    const QString wanted = ToQt(prefix);
    if (wanted.isEmpty())
        return -1;
    const QStringList texts = EntryTexts(Item(id));
    for (int i = 0; i < texts.size(); ++i) {
        if (texts[i].startsWith(wanted, Qt::CaseInsensitive)) {
            SetCurSel(id, i);
            return i;
        }
    }
    return -1;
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
