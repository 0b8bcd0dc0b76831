/*
 * Turns each row of a dialog template into a Qt control on the dialog's widget and connects its
 * signals to the dialog's notifications or commands by the row's id. Every connection checks
 * m_self first, so a signal that comes after the dialog let go of its window is dropped. Make is
 * meant to be called once per row in template order: kGroup rows advance the radio group number,
 * and the last control made becomes the buddy candidate for a following up-down control.
 */
#include "ControlBuilder.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include "DialogWidgets.h"
#include "ScrollBarControl.h"
#include "ComboBoxes.h"
#include "platform/ui/Text.h"

namespace platform::ui::detail {
namespace {

// A label shows '&' as a mnemonic marker: "&&" is a literal ampersand.
QString WithoutMnemonics(const QString& text)
{
    // "&Name" becomes "Name" and "A&&B" becomes "A&B": an '&' is skipped and the character after
    // it is kept; a lone trailing '&' is kept as it is.
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        result.append(text[i]);
    }
    return result;
}

// Centring is checked first, so a style with both the centre and right-align flags is centred.
Qt::Alignment LabelAlignment(unsigned style)
{
    if (style & kCentre)
        return Qt::AlignHCenter | Qt::AlignTop;
    if (style & kRightAlign)
        return Qt::AlignRight | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

} // namespace

// m_self answers the dialog only while it still owns its present window, and null afterwards;
// every lambda below captures a copy of it.
ControlBuilder::ControlBuilder(Dialog& dialog, QWidget* dialogWidget)
    : m_dialog(dialog), m_widget(dialogWidget),
      m_self([live = dialog.SelfWhileAttached()] { return static_cast<Dialog*>(live()); })
{
}

QWidget* ControlBuilder::Make(const ControlSpec& row)
{
    // The number goes up before the control is made, so the row that carries kGroup is the first
    // member of the new group.
    if (row.style & kGroup)
        ++m_groupNumber;
    QWidget* control = nullptr;
    switch (row.kind) {
    case ControlKind::Static: control = MakeStatic(row); break;
    case ControlKind::Icon: control = MakeIcon(row); break;
    case ControlKind::Edit: control = MakeEdit(row); break;
    case ControlKind::MultiLineEdit: control = MakeMultiLineEdit(row); break;
    case ControlKind::Button:
    case ControlKind::DefaultButton: control = MakeButton(row); break;
    case ControlKind::CheckBox: control = MakeCheckBox(row); break;
    case ControlKind::RadioButton:
    case ControlKind::ManualRadio: control = MakeRadioButton(row); break;
    case ControlKind::GroupBox: control = MakeGroupBox(row); break;
    case ControlKind::ListBox:
    case ControlKind::SimpleCombo: control = MakeListBox(row); break;
    case ControlKind::ComboBox:
    case ControlKind::DropDownCombo: control = MakeComboBox(row); break;
    case ControlKind::Tab: control = MakeTab(row); break;
    case ControlKind::VScrollBar: control = MakeScrollBar(row); break;
    case ControlKind::UpDown: control = MakeUpDown(row); break;
    }
    // Template coordinates are dialog units; the dialog maps them to pixels.
    QRect place = m_dialog.MapDialogRect(row.x, row.y, row.cx, row.cy);
    // A combo box's height in a template includes its drop-down list; the box is one line.
    if (qobject_cast<QComboBox*>(control))
        place.setHeight(std::min(place.height(), control->sizeHint().height()));
    control->setGeometry(place);
    control->setEnabled(!(row.style & kDisabled));
    // A click can still focus the control, but Tab skips it.
    if (row.style & kNoTabStop)
        control->setFocusPolicy(Qt::ClickFocus);
    if (row.style & kHidden)
        control->hide();
    const int id = row.id;
    // The watcher belongs to the control, so it goes with it; it reports each loss of focus as
    // kKillFocus with the row's id.
    control->installEventFilter(new FocusWatcher(control, [self = m_self, id] {
        if (Dialog* d = self())
            d->Notified(id, kKillFocus);
    }));
    // This is set for every kind of control, statics included, and read by MakeUpDown for the next
    // row.
    m_previous = control;
    return control;
}

QWidget* ControlBuilder::MakeStatic(const ControlSpec& row)
{
    auto* label = new QLabel(WithoutMnemonics(ToQt(row.text)), m_widget);
    label->setWordWrap(true);
    label->setAlignment(LabelAlignment(row.style));
    return label;
}

QWidget* ControlBuilder::MakeIcon(const ControlSpec&)
{
    return new QLabel(m_widget);
}

QWidget* ControlBuilder::MakeEdit(const ControlSpec& row)
{
    auto* edit = new QLineEdit(ToQt(row.text), m_widget);
    edit->setReadOnly(row.style & kReadOnly);
    if (row.style & kRightAlign)
        edit->setAlignment(Qt::AlignRight);
    // The style's number and upper-case flags go to the validator, which checks what is typed.
    edit->setValidator(new EditRules(edit, row.style & kNumber, row.style & kUpperCase));
    // Qt also emits textChanged when the program sets the text, so kChange follows program changes
    // as well as typing.
    QObject::connect(edit, &QLineEdit::textChanged, m_widget, [self = m_self, id = row.id] {
        if (Dialog* d = self())
            d->Notified(id, kChange);
    });
    return edit;
}

QWidget* ControlBuilder::MakeMultiLineEdit(const ControlSpec& row)
{
    auto* edit = new QPlainTextEdit(ToQt(row.text), m_widget);
    edit->setReadOnly(row.style & kReadOnly);
    QObject::connect(edit, &QPlainTextEdit::textChanged, m_widget, [self = m_self, id = row.id] {
        if (Dialog* d = self())
            d->Notified(id, kChange);
    });
    return edit;
}

QWidget* ControlBuilder::MakeButton(const ControlSpec& row)
{
    auto* button = new PushButton(ToQt(row.text), m_widget);
    // With auto-default off, a focused button does not take over Enter; only a DefaultButton row
    // is the default.
    button->setAutoDefault(false);
    button->setDefault(row.kind == ControlKind::DefaultButton);
    // Buttons, check boxes and radio buttons send their id as a command, not as a notification.
    QObject::connect(button, &QPushButton::clicked, m_widget, [self = m_self, id = row.id] {
        if (Dialog* d = self())
            d->SendCommand(id);
    });
    return button;
}

QWidget* ControlBuilder::MakeCheckBox(const ControlSpec& row)
{
    auto* box = new QCheckBox(ToQt(row.text), m_widget);
    QObject::connect(box, &QCheckBox::clicked, m_widget, [self = m_self, id = row.id] {
        if (Dialog* d = self())
            d->SendCommand(id);
    });
    return box;
}

QWidget* ControlBuilder::MakeRadioButton(const ControlSpec& row)
{
    const QString text = ToQt(row.text);
    QRadioButton* radio = row.kind == ControlKind::ManualRadio ? new ManualRadioButton(text, m_widget)
                                                                : new QRadioButton(text, m_widget);
    // Qt's own exclusivity is off, so only the button group below makes radios exclusive;
    // ManualRadio rows are never grouped.
    radio->setAutoExclusive(false);
    if (row.kind == ControlKind::RadioButton) {
        // Automatic buttons of one group mark one another out.
        QButtonGroup*& group = m_radioGroups[m_groupNumber];
        if (!group) {
            group = new QButtonGroup(m_widget);
            group->setExclusive(true);
        }
        group->addButton(radio);
    }
    QObject::connect(radio, &QRadioButton::clicked, m_widget, [self = m_self, id = row.id] {
        if (Dialog* d = self())
            d->SendCommand(id);
    });
    return radio;
}

QWidget* ControlBuilder::MakeGroupBox(const ControlSpec& row)
{
    return new QGroupBox(WithoutMnemonics(ToQt(row.text)), m_widget);
}

QWidget* ControlBuilder::MakeListBox(const ControlSpec& row)
{
    // A simple combo box is a list with an edit above it.
    SingleSelectList* list = row.kind == ControlKind::SimpleCombo ? new SimpleComboBox(m_widget)
                                                                   : new SingleSelectList(m_widget);
    list->setUniformItemSizes(true);
    // Only selections the list reports as the user's become kSelChange, so rows selected through
    // the dialog's list operations stay silent.
    QObject::connect(list, &SingleSelectList::userSelected, m_widget, [self = m_self, id = row.id] {
        if (Dialog* d = self())
            d->Notified(id, kSelChange);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, m_widget, [self = m_self, id = row.id] {
        if (Dialog* d = self())
            d->Notified(id, kDoubleClick);
    });
    return list;
}

QWidget* ControlBuilder::MakeComboBox(const ControlSpec& row)
{
    QComboBox* combo = row.kind == ControlKind::DropDownCombo ? new DropDownComboBox(m_widget) : new QComboBox(m_widget);
    // Qt emits this for program changes too; while the dialog's m_quiet count is nonzero nothing
    // is reported.
    QObject::connect(combo, &QComboBox::currentIndexChanged, m_widget, [self = m_self, id = row.id] {
        Dialog* d = self();
        if (d && d->m_quiet == 0)
            d->Notified(id, kSelChange);
    });
    return combo;
}

QWidget* ControlBuilder::MakeTab(const ControlSpec& row)
{
    auto* tabs = new QTabBar(m_widget);
    // Tabs keep the width of their text instead of stretching across the bar.
    tabs->setExpanding(false);
    QObject::connect(tabs, &QTabBar::currentChanged, m_widget, [self = m_self, id = row.id] {
        Dialog* d = self();
        if (d && d->m_quiet == 0)
            d->Notified(id, kSelChange);
    });
    return tabs;
}

QWidget* ControlBuilder::MakeScrollBar(const ControlSpec& row)
{
    // Every scroll bar made here is vertical; VScrollBar is the only kind that reaches this.
    auto* bar = new ScrollBarControl(Qt::Vertical, m_widget);
    QObject::connect(bar, &ScrollBarControl::scrolled, m_widget, [self = m_self, id = row.id](ScrollCode code, int position) {
        if (Dialog* d = self())
            d->NotifyScroll(id, code, position);
    });
    return bar;
}

QWidget* ControlBuilder::MakeUpDown(const ControlSpec& row)
{
    auto* arrows = new UpDownControl(m_widget);
    // As on Windows, an up-down control takes the control made just before it as its buddy.
    if ((row.style & kAutoBuddy) && m_previous)
        arrows->SetBuddy(m_previous, row.style & kArrowKeys);
    // The arrows report a step delta, which the dialog receives with the row's id.
    QObject::connect(arrows, &UpDownControl::deltaPos, m_widget, [self = m_self, id = row.id](int delta) {
        if (Dialog* d = self())
            d->NotifyDeltaPos(id, delta);
    });
    return arrows;
}

} // namespace platform::ui::detail
