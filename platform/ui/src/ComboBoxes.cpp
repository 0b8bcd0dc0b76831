#include "ComboBoxes.h"

#include <string>

#include <QLineEdit>

#include "EntryText.h"

namespace platform::ui {

SimpleComboBox::SimpleComboBox(QWidget* parent) : SingleSelectList(parent), m_edit(new QLineEdit(this))
{
    setViewportMargins(0, m_edit->sizeHint().height() + 2, 0, 0);
    setFocusProxy(m_edit);
    // The edit shows the chosen entry, empty when none is chosen or the list is emptied; what the
    // user types chooses one and stays as typed.
    connect(this, &QListWidget::currentRowChanged, m_edit, [this](int row) {
        if (m_typing)
            return;
        QListWidgetItem* entry = item(row);
        m_edit->setText(entry ? entry->text() : QString());
    });
    connect(model(), &QAbstractItemModel::modelReset, m_edit, [this] {
        if (!m_typing)
            m_edit->clear();
    });
    connect(m_edit, &QLineEdit::textEdited, this, &SimpleComboBox::Typed);
}

SimpleComboBox::~SimpleComboBox()
{
    // The list's own teardown empties the model after this object is gone.
    disconnect(model(), nullptr, m_edit, nullptr);
    disconnect(this, nullptr, m_edit, nullptr);
}

void SimpleComboBox::Typed(const QString& text)
{
    // An entry that gives back the very bytes typed comes first; then the search without case.
    const std::string typed = text.toStdString();
    int match = -1;
    for (int i = 0; i < count() && match < 0 && !text.isEmpty(); ++i) {
        if (detail::EntryText(item(i)->text(), item(i)->data(detail::kEntryBytesRole)) == typed)
            match = i;
    }
    for (int i = 0; i < count() && match < 0 && !text.isEmpty(); ++i) {
        if (item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            match = i;
    }
    for (int i = 0; i < count() && match < 0 && !text.isEmpty(); ++i) {
        if (item(i)->text().startsWith(text, Qt::CaseInsensitive))
            match = i;
    }
    const int before = SelectedRow();
    m_typing = true;
    if (match < 0) {
        clearSelection();
        setCurrentRow(-1);
    } else {
        setCurrentRow(match, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(match));
    }
    m_typing = false;
    TellWhenChangedFrom(before);
}

void SimpleComboBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    const int frame = frameWidth();
    m_edit->setGeometry(frame, frame, width() - 2 * frame, m_edit->sizeHint().height());
}

DropDownComboBox::DropDownComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (currentIndex() < 0 || itemText(currentIndex()) == text)
            return;
        const int cursor = lineEdit()->cursorPosition();
        setCurrentIndex(-1);
        lineEdit()->setText(text);
        lineEdit()->setCursorPosition(cursor);
    });
}

} // namespace platform::ui
