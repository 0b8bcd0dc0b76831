/*
 * Qt widget subclasses that carry a dialog's behaviour. DialogWidget finds its Dialog through a
 * WindowCore child and sends OK, Cancel, Enter, Escape and close to that Dialog's commands instead
 * of QDialog's own handling. PushButton can look pressed without being held down. SingleSelectList
 * emits userSelected for selections made by mouse or keys. UpDownControl emits deltaPos from its
 * arrows or its buddy's arrow keys. EditRules limits typing in a line edit, and FocusWatcher runs
 * a callback when its watched object loses focus.
 */
#include "DialogWidgets.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "WindowCore.h"
#include "platform/ui/Dialog.h"

namespace platform::ui {

DialogWidget::DialogWidget(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

// The owner is whatever Dialog is behind the first WindowCore child. Without one, every handler
// below does nothing.
Dialog* DialogWidget::Owner() const
{
    for (QObject* child : children()) {
        if (auto* core = dynamic_cast<detail::WindowCore*>(child))
            return dynamic_cast<Dialog*>(core->Owner());
    }
    return nullptr;
}

// Overridden so that QDialog never closes on its own and OK goes through SendCommand like a
// button.
void DialogWidget::accept()
{
    if (Dialog* owner = Owner())
        owner->SendCommand(kIdOk);
}

void DialogWidget::reject()
{
    if (Dialog* owner = Owner())
        owner->SendCommand(kIdCancel);
}

void DialogWidget::keyPressEvent(QKeyEvent* event)
{
    // With no owner, the key is dropped entirely.
    Dialog* owner = Owner();
    if (!owner)
        return;
    if (owner->OnKeyPress(event->key()))
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter presses the focused push button, else the default one (OK).
        int id = kIdOk;
        // The last DefaultButton row in the table wins, and kIdOk is used when there is none.
        for (const auto& row : owner->Template().controls) {
            if (row.kind == ControlKind::DefaultButton)
                id = row.id;
        }
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
            return;
        }
        owner->SendCommand(id);
        return;
    }
    case Qt::Key_Escape:
        owner->SendCommand(kIdCancel);
        return;
    default:
        // Goes to QWidget instead of QDialog so QDialog's own Enter and Escape handling never
        // runs.
        QWidget::keyPressEvent(event);
    }
}

void DialogWidget::closeEvent(QCloseEvent* event)
{
    // The object decides what closing means.
    event->ignore();
    if (Dialog* owner = Owner())
        owner->OnClose();
}

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    // A real press clears any pressed look set by the program.
    connect(this, &QAbstractButton::pressed, this, [this] { SetPressedLook(false); });
}

void PushButton::SetPressedLook(bool pressed)
{
    if (m_pressedLook == pressed)
        return;
    m_pressedLook = pressed;
    update();
}

void PushButton::initStyleOption(QStyleOptionButton* option) const
{
    QPushButton::initStyleOption(option);
    // Sunken replaces raised so the style draws the button as if held down.
    if (m_pressedLook) {
        option->state |= QStyle::State_Sunken;
        option->state &= ~QStyle::State_Raised;
    }
}

SingleSelectList::SingleSelectList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QItemSelectionModel::SelectionFlags SingleSelectList::selectionCommand(const QModelIndex& index,
                                                                       const QEvent* event) const
{
    // The press selects. The toolkit would select again on the release after a press on the
    // selected entry, by then under a list that a double click may have refilled.
    if (event && event->type() == QEvent::MouseButtonRelease)
        return QItemSelectionModel::NoUpdate;
    QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    // A click with Ctrl would toggle the entry off; here it selects it like any click.
    if (index.isValid() && (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)))
        return QItemSelectionModel::ClearAndSelect;
    return flags;
}

int SingleSelectList::SelectedRow() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    // Returns -1 when nothing is selected.
    return selected.isEmpty() ? -1 : row(selected.first());
}

void SingleSelectList::TellWhenChangedFrom(int previousRow)
{
    if (SelectedRow() != previousRow)
        emit userSelected();
}

// Reports on every press on a selected entry, even when the selection has not changed, so clicking
// the current entry again is still reported.
void SingleSelectList::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    // By now the pressed entry is current and selected.
    QListWidgetItem* pressed = itemAt(event->position().toPoint());
    if (pressed && pressed->isSelected())
        emit userSelected();
}

// Drag-selection and key moves are reported only when the selected row actually changes.
void SingleSelectList::mouseMoveEvent(QMouseEvent* event)
{
    const int before = SelectedRow();
    QListWidget::mouseMoveEvent(event);
    TellWhenChangedFrom(before);
}

void SingleSelectList::keyPressEvent(QKeyEvent* event)
{
    const int before = SelectedRow();
    QListWidget::keyPressEvent(event);
    TellWhenChangedFrom(before);
}

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    for (auto* button : {up, down}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    up->setObjectName("up");
    down->setObjectName("down");
    // Up gives -1 and down gives +1, and both repeat while held.
    connect(up, &QToolButton::clicked, this, [this] { emit deltaPos(-1); });
    connect(down, &QToolButton::clicked, this, [this] { emit deltaPos(1); });
}

// The filter moves from any old buddy to the new one, and it is installed only when arrow keys
// should step.
void UpDownControl::SetBuddy(QWidget* buddy, bool arrowKeys)
{
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy && arrowKeys)
        m_buddy->installEventFilter(this);
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down are consumed only while the control is enabled, so the buddy never sees them
    // then. Every other event passes through.
    if (watched == m_buddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            emit deltaPos(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Follows the parent edit's text through textChanged, so validate compares each edit against what
// is shown. If the parent is not a QLineEdit, the current text stays empty.
EditRules::EditRules(QObject* parent, bool digitsOnly, bool upperCase)
    : QValidator(parent), m_digitsOnly(digitsOnly), m_upperCase(upperCase)
{
    if (auto* edit = qobject_cast<QLineEdit*>(parent)) {
        m_current = edit->text();
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_current = text; });
    }
}

QValidator::State EditRules::validate(QString& input, int& /*position*/) const
{
    const QString& current = m_current;
    if (input == current)
        return Acceptable; // set by the program, or unchanged
    if (m_upperCase)
        input = input.toUpper();
    // Counts non-digits instead of demanding all digits, so text set by the program can still be
    // edited. For example, with current "12a", "12ab" is rejected and "1a" is accepted.
    if (m_digitsOnly) {
        auto nonDigits = [](const QString& text) {
            return std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isDigit(); });
        };
        if (nonDigits(input) > nonDigits(current))
            return Invalid;
    }
    // Text over the limit is rejected only when it grows, so text that is already too long can
    // still be shortened. For example, with a limit of 5 and current "abcdefg", "abcdef" is
    // accepted and "abcdefgh" is rejected.
    if (m_maxChars > 0 && input.size() > m_maxChars && input.size() > current.size())
        return Invalid;
    return Acceptable;
}

bool FocusWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // Losing focus to a popup is not reported. The event is never consumed.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        m_onFocusOut();
    return QObject::eventFilter(watched, event);
}

} // namespace platform::ui
