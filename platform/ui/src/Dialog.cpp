#include "platform/ui/Dialog.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>

#include "DialogWidgets.h"
#include "ComboBoxes.h"
#include "WindowCore.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/Strings.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Text.h"

namespace platform::ui {
namespace {

enum NotifyKind { kChange, kSelChange, kDoubleClick, kKillFocus };

// Thrown by DataExchange::Fail, caught by UpdateData.
struct ExchangeStopped {};

class Quiet {
public:
    explicit Quiet(int& counter) : m_counter(counter) { ++m_counter; }
    ~Quiet() { --m_counter; }

private:
    int& m_counter;
};

bool IsRadio(ControlKind kind)
{
    return kind == ControlKind::RadioButton || kind == ControlKind::ManualRadio;
}

// A label shows '&' as a mnemonic marker: "&&" is a literal ampersand.
QString WithoutMnemonics(const QString& text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        result.append(text[i]);
    }
    return result;
}

// Marks or clears a button, also the marked button of an exclusive group.
void SetButtonChecked(QAbstractButton* button, bool check)
{
    QButtonGroup* group = button->group();
    bool exclusive = group && group->exclusive();
    if (exclusive && !check)
        group->setExclusive(false);
    button->setChecked(check);
    if (exclusive && !check)
        group->setExclusive(true);
}

// Blanks that the number checks of dialogs allow around a number.
constexpr std::string_view kDialogBlanks = " \t";

// Whole number with blanks around it, as the integer check of dialogs reads it.
bool ParseDialogInt(const std::string& text, int& value)
{
    const std::string body(platform::Trim(text, kDialogBlanks));
    if (body.empty())
        return false;
    size_t digits = (body[0] == '-' || body[0] == '+') ? 1 : 0;
    if (digits == body.size())
        return false;
    for (size_t i = digits; i < body.size(); ++i) {
        if (body[i] < '0' || body[i] > '9')
            return false;
    }
    errno = 0;
    long long parsed = std::strtoll(body.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseDialogDouble(const std::string& text, double& value)
{
    const std::string_view body = platform::Trim(text, kDialogBlanks);
    return !body.empty() && platform::WholeDouble(body, value);
}

} // namespace

// ---- data exchange --------------------------------------------------------------------------

void DataExchange::Text(int id, std::string& value)
{
    if (m_saving)
        value = m_dialog.GetItemText(id);
    else
        m_dialog.SetItemText(id, value);
}

void DataExchange::Int(int id, int& value)
{
    if (!m_saving) {
        m_dialog.SetItemText(id, std::to_string(value));
        return;
    }
    int parsed = 0;
    if (!ParseDialogInt(m_dialog.GetItemText(id), parsed))
        Fail(id, "Please enter an integer.");
    value = parsed;
}

void DataExchange::Double(int id, double& value)
{
    if (!m_saving) {
        char text[64];
        std::snprintf(text, sizeof text, "%.15g", value);
        m_dialog.SetItemText(id, text);
        return;
    }
    double parsed = 0;
    if (!ParseDialogDouble(m_dialog.GetItemText(id), parsed))
        Fail(id, "Please enter a number.");
    value = parsed;
}

void DataExchange::Check(int id, int& value)
{
    if (m_saving)
        value = m_dialog.IsChecked(id) ? 1 : 0;
    else
        m_dialog.SetCheck(id, value != 0);
}

void DataExchange::Radio(int firstId, int& index)
{
    // The group runs from firstId to the next control that starts a group.
    std::vector<int> buttons;
    const auto& controls = m_dialog.Template().controls;
    bool inGroup = false;
    for (const auto& row : controls) {
        if (inGroup && (row.style & kGroup))
            break;
        if (row.id == firstId)
            inGroup = true;
        if (inGroup && IsRadio(row.kind))
            buttons.push_back(row.id);
    }
    if (m_saving) {
        index = -1;
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (m_dialog.IsChecked(buttons[i])) {
                index = static_cast<int>(i);
                break;
            }
        }
        return;
    }
    for (size_t i = 0; i < buttons.size(); ++i)
        m_dialog.SetCheck(buttons[i], static_cast<int>(i) == index);
}

void DataExchange::MaxChars(int id, const std::string& value, int max)
{
    if (!m_saving) {
        if (auto* edit = m_dialog.ItemAs<QLineEdit>(id)) {
            if (auto* rules = qobject_cast<const EditRules*>(edit->validator()))
                const_cast<EditRules*>(rules)->SetMaxChars(max);
        }
        return;
    }
    if (ToQt(value).size() > max)
        Fail(id, "Please enter no more than " + std::to_string(max) + " characters.");
}

void DataExchange::Fail(int id, const std::string& message)
{
    m_dialog.ShowExchangeMessage(id, message);
    throw ExchangeStopped{};
}

// ---- dialog ---------------------------------------------------------------------------------

Dialog::Dialog(DialogTemplate dialogTemplate) : m_template(std::move(dialogTemplate)) {}

Dialog::~Dialog()
{
    DestroyWidgetNow();
}

void Dialog::ShowExchangeMessage(int id, const std::string& message)
{
    platform::ShowMessage(message, ApplicationTitle(), PromptButtons::Ok, PromptIcon::Warning);
    FocusItem(id);
    SelectAllText(id);
}

bool Dialog::UpdateData(bool save)
{
    DataExchange dx(*this, save);
    try {
        DoDataExchange(dx);
    } catch (const ExchangeStopped&) {
        return false;
    }
    return true;
}

QRect Dialog::MapDialogRect(int x, int y, int cx, int cy) const
{
    QFontMetrics metrics(Widget() ? Widget()->font() : QApplication::font());
    static const QString kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    double unitX = metrics.horizontalAdvance(kAlphabet) / 52.0 / 4.0;
    double unitY = metrics.height() / 8.0;
    auto px = [](int v, double unit) { return static_cast<int>(v * unit + 0.5); };
    return QRect(px(x, unitX), px(y, unitY), px(cx, unitX), px(cy, unitY));
}

void Dialog::BuildControls(QWidget* widget)
{
    // Every connection reaches this object only while it owns the window.
    auto self = [live = SelfWhileAttached()] { return static_cast<Dialog*>(live()); };
    int groupNumber = 0;
    std::map<int, QButtonGroup*> radioGroups;
    std::vector<QWidget*> groupBoxes;
    for (const auto& row : m_template.controls) {
        if (row.style & kGroup)
            ++groupNumber;
        const QString text = ToQt(row.text);
        const int id = row.id;
        QWidget* control = nullptr;
        switch (row.kind) {
        case ControlKind::Static: {
            auto* label = new QLabel(WithoutMnemonics(text), widget);
            label->setWordWrap(true);
            label->setAlignment((row.style & kCentre) ? Qt::AlignHCenter | Qt::AlignTop
                                : (row.style & kRightAlign) ? Qt::AlignRight | Qt::AlignTop
                                                             : Qt::AlignLeft | Qt::AlignTop);
            control = label;
            break;
        }
        case ControlKind::Icon:
            control = new QLabel(widget);
            break;
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(text, widget);
            edit->setReadOnly(row.style & kReadOnly);
            if (row.style & kRightAlign)
                edit->setAlignment(Qt::AlignRight);
            edit->setValidator(new EditRules(edit, row.style & kNumber, row.style & kUpperCase));
            QObject::connect(edit, &QLineEdit::textChanged, widget, [self, id] { if (Dialog* d = self()) d->Notified(id, kChange); });
            control = edit;
            break;
        }
        case ControlKind::MultiLineEdit: {
            auto* edit = new QPlainTextEdit(text, widget);
            edit->setReadOnly(row.style & kReadOnly);
            QObject::connect(edit, &QPlainTextEdit::textChanged, widget, [self, id] { if (Dialog* d = self()) d->Notified(id, kChange); });
            control = edit;
            break;
        }
        case ControlKind::Button:
        case ControlKind::DefaultButton: {
            auto* button = new QPushButton(text, widget);
            button->setAutoDefault(false);
            button->setDefault(row.kind == ControlKind::DefaultButton);
            QObject::connect(button, &QPushButton::clicked, widget, [self, id] { if (Dialog* d = self()) d->SendCommand(id); });
            control = button;
            break;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(text, widget);
            QObject::connect(box, &QCheckBox::clicked, widget, [self, id] { if (Dialog* d = self()) d->SendCommand(id); });
            control = box;
            break;
        }
        case ControlKind::RadioButton:
        case ControlKind::ManualRadio: {
            QRadioButton* radio = row.kind == ControlKind::ManualRadio ? new ManualRadioButton(text, widget)
                                                                        : new QRadioButton(text, widget);
            radio->setAutoExclusive(false);
            if (row.kind == ControlKind::RadioButton) {
                QButtonGroup*& group = radioGroups[groupNumber];
                if (!group) {
                    group = new QButtonGroup(widget);
                    group->setExclusive(true);
                }
                group->addButton(radio);
            }
            QObject::connect(radio, &QRadioButton::clicked, widget, [self, id] { if (Dialog* d = self()) d->SendCommand(id); });
            control = radio;
            break;
        }
        case ControlKind::GroupBox:
            control = new QGroupBox(WithoutMnemonics(text), widget);
            groupBoxes.push_back(control);
            break;
        case ControlKind::ListBox:
        case ControlKind::SimpleCombo: {
            auto* list = row.kind == ControlKind::SimpleCombo ? new SimpleComboBox(widget) : new QListWidget(widget);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            QObject::connect(list, &QListWidget::currentRowChanged, widget, [self, id] {
                Dialog* d = self();
                if (d && d->m_quiet == 0)
                    d->Notified(id, kSelChange);
            });
            QObject::connect(list, &QListWidget::itemDoubleClicked, widget, [self, id] { if (Dialog* d = self()) d->Notified(id, kDoubleClick); });
            control = list;
            break;
        }
        case ControlKind::ComboBox:
        case ControlKind::DropDownCombo: {
            QComboBox* combo = row.kind == ControlKind::DropDownCombo ? new DropDownComboBox(widget) : new QComboBox(widget);
            QObject::connect(combo, &QComboBox::currentIndexChanged, widget, [self, id] {
                Dialog* d = self();
                if (d && d->m_quiet == 0)
                    d->Notified(id, kSelChange);
            });
            control = combo;
            break;
        }
        case ControlKind::Tab: {
            auto* tabs = new QTabBar(widget);
            tabs->setExpanding(false);
            QObject::connect(tabs, &QTabBar::currentChanged, widget, [self, id] {
                Dialog* d = self();
                if (d && d->m_quiet == 0)
                    d->Notified(id, kSelChange);
            });
            control = tabs;
            break;
        }
        case ControlKind::VScrollBar: {
            auto* bar = new QScrollBar(Qt::Vertical, widget);
            QObject::connect(bar, &QScrollBar::actionTriggered, widget, [self, id, bar](int action) {
                Dialog* d = self();
                if (!d)
                    return;
                ScrollCode code;
                switch (action) {
                case QAbstractSlider::SliderSingleStepAdd: code = ScrollCode::LineDown; break;
                case QAbstractSlider::SliderSingleStepSub: code = ScrollCode::LineUp; break;
                case QAbstractSlider::SliderPageStepAdd: code = ScrollCode::PageDown; break;
                case QAbstractSlider::SliderPageStepSub: code = ScrollCode::PageUp; break;
                case QAbstractSlider::SliderToMinimum: code = ScrollCode::Top; break;
                case QAbstractSlider::SliderToMaximum: code = ScrollCode::Bottom; break;
                case QAbstractSlider::SliderMove: code = ScrollCode::ThumbTrack; break;
                default: return;
                }
                auto it = d->m_scroll.find(id);
                if (it != d->m_scroll.end())
                    it->second(code, bar->sliderPosition());
            });
            QObject::connect(bar, &QScrollBar::sliderReleased, widget, [self, id, bar] {
                Dialog* d = self();
                if (!d)
                    return;
                auto it = d->m_scroll.find(id);
                if (it != d->m_scroll.end()) {
                    it->second(ScrollCode::ThumbPosition, bar->sliderPosition());
                    it->second(ScrollCode::EndScroll, bar->sliderPosition());
                }
            });
            control = bar;
            break;
        }
        case ControlKind::UpDown: {
            auto* arrows = new UpDownControl(widget);
            QObject::connect(arrows, &UpDownControl::deltaPos, widget, [self, id](int delta) {
                Dialog* d = self();
                if (!d)
                    return;
                auto it = d->m_deltaPos.find(id);
                if (it != d->m_deltaPos.end())
                    it->second(delta);
            });
            control = arrows;
            break;
        }
        }
        control->setGeometry(MapDialogRect(row.x, row.y, row.cx, row.cy));
        control->setEnabled(!(row.style & kDisabled));
        if (row.style & kNoTabStop)
            control->setFocusPolicy(Qt::ClickFocus);
        if (row.style & kHidden)
            control->hide();
        control->installEventFilter(new FocusWatcher(control, [self, id] { if (Dialog* d = self()) d->Notified(id, kKillFocus); }));
        if (id > 0)
            m_items[id] = control;
    }
    // Frames stay behind the controls they surround.
    for (QWidget* box : groupBoxes)
        box->lower();
}

bool Dialog::MakeWindow(QWidget* parent, bool modal)
{
    // Without the program's application there is nothing to show a window in.
    if (HasWindow() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    Qt::WindowFlags flags = m_template.child && !modal ? Qt::WindowFlags(Qt::Widget)
                                                        : Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                              Qt::WindowCloseButtonHint;
    auto* widget = new DialogWidget(parent, flags);
    if (flags == Qt::WindowFlags(Qt::Widget))
        widget->setWindowFlags(Qt::Widget); // QDialog makes itself a window unless told again
    AttachWidget(widget);
    BuildControls(widget);
    QRect client = MapDialogRect(0, 0, m_template.cx, m_template.cy);
    if (m_template.child && !modal)
        widget->resize(client.size());
    else
        widget->setFixedSize(client.size());
    widget->setWindowTitle(ToQt(m_template.caption));
    return true;
}

int Dialog::DoModal(Window* parent)
{
    if (!parent)
        parent = MainWindow();
    if (!MakeWindow(parent ? parent->Widget() : nullptr, true))
        return -1;
    auto* widget = static_cast<DialogWidget*>(Widget());
    m_modal = true;
    widget->setResult(-1);
    OnInitDialog();
    int result = widget->result();
    if (Widget() == widget && result == -1)
        result = widget->exec();
    m_modal = false;
    if (Widget() == widget)
        DestroyWindow();
    return result;
}

bool Dialog::Create(Window* parent)
{
    return Create(parent ? parent->Widget() : nullptr);
}

bool Dialog::Create(QWidget* parent)
{
    if (!MakeWindow(parent, false))
        return false;
    OnInitDialog();
    if (Widget())
        Widget()->show();
    return HasWindow();
}

void Dialog::EndDialog(int result)
{
    auto* widget = static_cast<DialogWidget*>(Widget());
    if (!widget)
        return;
    if (m_modal)
        widget->done(result); // ends exec, or makes DoModal skip it when called before
    else
        widget->hide();
}

bool Dialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void Dialog::OnOK()
{
    if (!UpdateData(true))
        return;
    EndDialog(kIdOk);
}

void Dialog::OnCancel()
{
    EndDialog(kIdCancel);
}

void Dialog::OnClose()
{
    SendCommand(kIdCancel);
}

void Dialog::SendCommand(int id)
{
    if (!HasWindow())
        return;
    if (RunCommand(id))
        return;
    if (id == kIdOk)
        OnOK();
    else if (id == kIdCancel)
        OnCancel();
}

void Dialog::Notified(int id, int kind)
{
    if (!HasWindow())
        return;
    auto byKind = m_notify.find(kind);
    if (byKind == m_notify.end())
        return;
    auto it = byKind->second.find(id);
    if (it == byKind->second.end())
        return;
    Notify handler = it->second;
    handler();
}

void Dialog::OnEditChange(int id, Notify handler) { m_notify[kChange][id] = std::move(handler); }
void Dialog::OnSelChange(int id, Notify handler) { m_notify[kSelChange][id] = std::move(handler); }
void Dialog::OnDoubleClick(int id, Notify handler) { m_notify[kDoubleClick][id] = std::move(handler); }
void Dialog::OnKillFocus(int id, Notify handler) { m_notify[kKillFocus][id] = std::move(handler); }

void Dialog::OnScroll(int id, std::function<void(ScrollCode, int)> handler)
{
    m_scroll[id] = std::move(handler);
}

void Dialog::OnDeltaPos(int id, std::function<void(int)> handler)
{
    m_deltaPos[id] = std::move(handler);
}

// ---- controls -------------------------------------------------------------------------------

QWidget* Dialog::Item(int id) const
{
    if (!HasWindow())
        return nullptr;
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

std::string Dialog::GetItemText(int id) const
{
    QWidget* item = Item(id);
    if (auto* edit = qobject_cast<QLineEdit*>(item))
        return FromQt(edit->text());
    if (auto* edit = qobject_cast<QPlainTextEdit*>(item))
        return FromQt(edit->toPlainText().replace('\n', "\r\n"));
    if (auto* label = qobject_cast<QLabel*>(item))
        return FromQt(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(item))
        return FromQt(button->text());
    if (auto* box = qobject_cast<QGroupBox*>(item))
        return FromQt(box->title());
    if (auto* combo = qobject_cast<QComboBox*>(item))
        return FromQt(combo->currentText());
    return {};
}

void Dialog::SetItemText(int id, const std::string& text)
{
    QWidget* item = Item(id);
    const QString value = ToQt(text);
    // Text that is already there is not set again, so no change is notified.
    if (auto* edit = qobject_cast<QLineEdit*>(item)) {
        if (edit->text() != value) {
            if (auto* rules = qobject_cast<const EditRules*>(edit->validator()))
                const_cast<EditRules*>(rules)->SetCurrent(value); // typing rules do not apply
            edit->setText(value);
        }
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(item)) {
        QString plain = QString(value).replace("\r\n", "\n");
        if (edit->toPlainText() != plain)
            edit->setPlainText(plain);
    } else if (auto* label = qobject_cast<QLabel*>(item)) {
        label->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(item)) {
        button->setText(value);
    } else if (auto* box = qobject_cast<QGroupBox*>(item)) {
        box->setTitle(value);
    }
}

void Dialog::EnableItem(int id, bool enable)
{
    if (QWidget* item = Item(id))
        item->setEnabled(enable);
}

bool Dialog::IsItemEnabled(int id) const
{
    QWidget* item = Item(id);
    return item && item->isEnabled();
}

void Dialog::ShowItem(int id, bool show)
{
    if (QWidget* item = Item(id))
        item->setVisible(show);
}

void Dialog::FocusItem(int id)
{
    if (QWidget* item = Item(id))
        item->setFocus(Qt::OtherFocusReason);
}

void Dialog::SelectAllText(int id)
{
    if (auto* edit = ItemAs<QLineEdit>(id))
        edit->selectAll();
}

void Dialog::SetItemIcon(int id, const QIcon& icon)
{
    QWidget* item = Item(id);
    if (auto* label = qobject_cast<QLabel*>(item))
        label->setPixmap(icon.pixmap(label->size().boundedTo(QSize(32, 32))));
    else if (auto* button = qobject_cast<QAbstractButton*>(item))
        button->setIcon(icon);
}

bool Dialog::IsChecked(int id) const
{
    auto* button = ItemAs<QAbstractButton>(id);
    return button && button->isChecked();
}

void Dialog::SetCheck(int id, bool check)
{
    if (auto* button = ItemAs<QAbstractButton>(id)) {
        button->setCheckable(true);
        SetButtonChecked(button, check);
    }
}

void Dialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id) {
        if (Item(id) && id != checkId)
            SetCheck(id, false);
    }
    if (checkId >= firstId && checkId <= lastId)
        SetCheck(checkId, true);
}

int Dialog::CheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id) {
        if (IsChecked(id))
            return id;
    }
    return 0;
}

int Dialog::AddString(int id, const std::string& text)
{
    return InsertString(id, -1, text);
}

int Dialog::InsertString(int id, int index, const std::string& text)
{
    Quiet quiet(m_quiet);
    QWidget* item = Item(id);
    const QString value = ToQt(text);
    if (auto* list = qobject_cast<QListWidget*>(item)) {
        if (index < 0 || index > list->count())
            index = list->count();
        list->insertItem(index, value);
        return index;
    }
    if (auto* combo = qobject_cast<QComboBox*>(item)) {
        if (index < 0 || index > combo->count())
            index = combo->count();
        combo->insertItem(index, value);
        return index;
    }
    if (auto* tabs = qobject_cast<QTabBar*>(item))
        return tabs->insertTab(index < 0 ? tabs->count() : index, value);
    return -1;
}

bool Dialog::DeleteString(int id, int index)
{
    Quiet quiet(m_quiet);
    QWidget* item = Item(id);
    if (index < 0 || index >= GetCount(id))
        return false;
    if (auto* list = qobject_cast<QListWidget*>(item))
        delete list->takeItem(index);
    else if (auto* combo = qobject_cast<QComboBox*>(item))
        combo->removeItem(index);
    else if (auto* tabs = qobject_cast<QTabBar*>(item))
        tabs->removeTab(index);
    return true;
}

void Dialog::ResetContent(int id)
{
    Quiet quiet(m_quiet);
    QWidget* item = Item(id);
    if (auto* list = qobject_cast<QListWidget*>(item))
        list->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(item))
        combo->clear();
    else if (auto* tabs = qobject_cast<QTabBar*>(item)) {
        while (tabs->count() > 0)
            tabs->removeTab(0);
    }
}

int Dialog::GetCount(int id) const
{
    QWidget* item = Item(id);
    if (auto* list = qobject_cast<QListWidget*>(item))
        return list->count();
    if (auto* combo = qobject_cast<QComboBox*>(item))
        return combo->count();
    if (auto* tabs = qobject_cast<QTabBar*>(item))
        return tabs->count();
    return 0;
}

int Dialog::GetCurSel(int id) const
{
    QWidget* item = Item(id);
    if (auto* list = qobject_cast<QListWidget*>(item)) {
        QListWidgetItem* current = list->currentItem();
        return current && current->isSelected() ? list->currentRow() : -1;
    }
    if (auto* combo = qobject_cast<QComboBox*>(item))
        return combo->currentIndex();
    if (auto* tabs = qobject_cast<QTabBar*>(item))
        return tabs->currentIndex();
    return -1;
}

void Dialog::SetCurSel(int id, int index)
{
    Quiet quiet(m_quiet);
    QWidget* item = Item(id);
    if (auto* list = qobject_cast<QListWidget*>(item)) {
        if (index < 0 || index >= list->count()) {
            list->clearSelection();
            list->setCurrentRow(-1);
        } else {
            list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(item)) {
        combo->setCurrentIndex(index < combo->count() ? index : -1);
    } else if (auto* tabs = qobject_cast<QTabBar*>(item)) {
        tabs->setCurrentIndex(index);
    }
}

std::string Dialog::GetItemString(int id, int index) const
{
    QWidget* item = Item(id);
    if (auto* list = qobject_cast<QListWidget*>(item)) {
        QListWidgetItem* entry = list->item(index);
        return entry ? FromQt(entry->text()) : std::string();
    }
    if (auto* combo = qobject_cast<QComboBox*>(item))
        return index >= 0 && index < combo->count() ? FromQt(combo->itemText(index)) : std::string();
    if (auto* tabs = qobject_cast<QTabBar*>(item))
        return FromQt(tabs->tabText(index));
    return {};
}

} // namespace platform::ui
