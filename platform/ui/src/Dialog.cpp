/*
 * Builds a dialog's Qt window from its control table and does the work the dialog's item calls
 * need. MakeWindow creates a DialogWidget, and BuildControls records each control with a positive
 * id in m_items. DoModal or Create then run OnInitDialog, which by default calls
 * UpdateData(false). OK, Cancel and closing all go through SendCommand, which gives RunCommand the
 * first chance before OnOK or OnCancel. Notification handlers are stored per kind and id, and
 * Notified runs them. Every item accessor looks controls up through Item, so each one does
 * nothing, or returns an empty value, while no window exists.
 */
#include "platform/ui/Dialog.h"

#include <cmath>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include "ControlBuilder.h"
#include "DataExchangeStop.h"
#include "DialogWidgets.h"
#include "EntryText.h"
#include "ScrollBarControl.h"
#include "WindowCore.h"
#include "platform/Prompt.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Text.h"

namespace platform::ui {
namespace {

// Raises the given counter for its scope and lowers it on every exit, exceptions included, so
// nested uses stack; the list and selection calls below hold one around their changes to m_quiet.
class Quiet {
public:
    explicit Quiet(int& counter) : m_counter(counter) { ++m_counter; }
    ~Quiet() { --m_counter; }

private:
    int& m_counter;
};

// Marks or clears a button, also the marked button of an exclusive group.
void SetButtonChecked(QAbstractButton* button, bool check)
{
    // An exclusive group ignores setChecked(false) on its checked button, so exclusivity is turned
    // off just long enough to clear it and then restored.
    QButtonGroup* group = button->group();
    bool exclusive = group && group->exclusive();
    if (exclusive && !check)
        group->setExclusive(false);
    button->setChecked(check);
    if (exclusive && !check)
        group->setExclusive(true);
}

} // namespace

// ---- dialog ---------------------------------------------------------------------------------

Dialog::Dialog(DialogTemplate dialogTemplate) : m_template(std::move(dialogTemplate)) {}

Dialog::~Dialog()
{
    DestroyWidgetNow();
}

// Called by DataExchange::Fail before it throws: after the warning, focus and a full selection
// land on the rejected field so the user can retype it at once.
void Dialog::ShowExchangeMessage(int id, const std::string& message)
{
    platform::ShowMessage(message, ApplicationTitle(), PromptButtons::Ok, PromptIcon::Warning);
    FocusItem(id);
    SelectAllText(id);
}

// With save set, controls are read into members; otherwise members are written into controls. A
// failing step throws ExchangeStopped, which ends the exchange with false; steps before it have
// already taken effect.
bool Dialog::UpdateData(bool save)
{
    DataExchange dx(*this, save);
    try {
        DoDataExchange(dx);
    } catch (const detail::ExchangeStopped&) {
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

// Turns pixel sizes laid out for the classic font back into dialog units and then into this font's
// pixels. For example, a width of 150 px is 100 units, which at 1.75 px per unit becomes 175 px.
QRect Dialog::MapWindowsPixelRect(const QRect& windowsPixels) const
{
    // The classic font gives 1.5 pixels a horizontal and 1.625 pixels a vertical dialog unit.
    auto units = [](int pixels, double perUnit) { return static_cast<int>(std::lround(pixels / perUnit)); };
    return MapDialogRect(units(windowsPixels.x(), 1.5), units(windowsPixels.y(), 1.625),
                         units(windowsPixels.width(), 1.5), units(windowsPixels.height(), 1.625));
}

// Controls are made in table order. A later row with the same positive id replaces the earlier
// entry in m_items.
void Dialog::BuildControls(QWidget* widget)
{
    detail::ControlBuilder builder(*this, widget);
    std::vector<QWidget*> groupBoxes;
    for (const auto& row : m_template.controls) {
        QWidget* control = builder.Make(row);
        // Group boxes are collected so that, once every control exists, each frame can be put
        // under controls made both before and after it.
        if (row.kind == ControlKind::GroupBox)
            groupBoxes.push_back(control);
        if (row.id > 0)
            m_items[row.id] = control;
    }
    // Frames stay behind the controls they surround.
    for (QWidget* box : groupBoxes)
        box->lower();
}

// Returns false if a window already exists. An embedded child template that is not modal becomes a
// plain widget sized to the template but resizable; every other case becomes a fixed-size dialog
// window.
bool Dialog::MakeWindow(QWidget* parent, bool modal)
{
    // Without the program's application there is nothing to show a window in.
    if (HasWindow() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    // Without the program's application there is nothing to show a window in.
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

// Returns -1 when no window can be made. The result is preset to -1 so that an EndDialog call
// inside OnInitDialog, which sets another result, makes exec be skipped. If OnInitDialog destroys
// the window, exec is skipped too. The window is destroyed afterwards only if it is still the one
// made here.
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

// Makes a modeless window and shows it after OnInitDialog. Returns false if OnInitDialog destroyed
// the window.
bool Dialog::Create(QWidget* parent)
{
    if (!MakeWindow(parent, false))
        return false;
    OnInitDialog();
    if (Widget())
        Widget()->show();
    return HasWindow();
}

// A modal dialog ends its exec loop with the result. A modeless one is only hidden and keeps its
// window and controls.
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

// If saving fails, the dialog stays open; the warning was already shown by the exchange.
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

// Closing takes the same path as the Cancel command, so a RunCommand handler for kIdCancel also
// sees the close.
void Dialog::OnClose()
{
    SendCommand(kIdCancel);
}

// RunCommand returning true means the command was handled. Only kIdOk and kIdCancel have default
// actions, and any other unhandled id is dropped.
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

// Handlers are looked up by kind and then by id. The handler is copied before it runs, so it can
// register a replacement for its own entry without destroying the function that is running.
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

// Each kind keeps one handler per id, and registering again replaces the earlier one.
void Dialog::OnEditChange(int id, Notify handler) { m_notify[detail::kChange][id] = std::move(handler); }
void Dialog::OnSelChange(int id, Notify handler) { m_notify[detail::kSelChange][id] = std::move(handler); }
void Dialog::OnDoubleClick(int id, Notify handler) { m_notify[detail::kDoubleClick][id] = std::move(handler); }
void Dialog::OnKillFocus(int id, Notify handler) { m_notify[detail::kKillFocus][id] = std::move(handler); }

// Copied before the call for the same reason as in Notified, and ignored while there is no window.
void Dialog::NotifyScroll(int id, ScrollCode code, int position)
{
    auto it = m_scroll.find(id);
    if (HasWindow() && it != m_scroll.end()) {
        auto handler = it->second;
        handler(code, position);
    }
}

void Dialog::NotifyDeltaPos(int id, int delta)
{
    auto it = m_deltaPos.find(id);
    if (HasWindow() && it != m_deltaPos.end()) {
        auto handler = it->second;
        handler(delta);
    }
}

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
    // Returns null when there is no window or the id was never recorded, which every item call
    // below relies on.
    if (!HasWindow())
        return nullptr;
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

// Multi-line text comes back with CRLF line breaks, the reverse of SetItemText. Lists, tab bars
// and other kinds give an empty string.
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
    if (auto* combo = qobject_cast<QComboBox*>(item)) {
        // The chosen entry's text, as long as it stands unchanged, is the entry's own.
        const int chosen = combo->currentIndex();
        // With no entry chosen, an empty QVariant is passed, so only the shown text is used.
        return detail::EntryText(combo->currentText(),
                                 chosen >= 0 ? combo->itemData(chosen, detail::kEntryBytesRole) : QVariant());
    }
    return {};
}

// Kinds without text, such as lists, are ignored.
void Dialog::SetItemText(int id, const std::string& text)
{
    QWidget* item = Item(id);
    const QString value = ToQt(text);
    // Text that is already there is not set again, so no change is notified.
    if (auto* edit = qobject_cast<QLineEdit*>(item)) {
        if (edit->text() != value) {
            // Marking the new text as current first makes EditRules::validate accept it unchanged,
            // so program text is not upper-cased or rejected for non-digits or length.
            if (auto* rules = qobject_cast<const EditRules*>(edit->validator()))
                const_cast<EditRules*>(rules)->SetCurrent(value); // typing rules do not apply
            edit->setText(value);
        }
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(item)) {
        // CRLF becomes a plain newline so the comparison and the stored text match what
        // GetItemText converts back.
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
    // The pixmap is no larger than 32 by 32 and no larger than the label itself.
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
        // Made checkable first so that even a plain push button can show a checked state.
        button->setCheckable(true);
        SetButtonChecked(button, check);
    }
}

// Clears every existing control in the range except checkId and then checks checkId. A checkId
// outside the range leaves the whole range unchecked.
void Dialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id) {
        if (Item(id) && id != checkId)
            SetCheck(id, false);
    }
    if (checkId >= firstId && checkId <= lastId)
        SetCheck(checkId, true);
}

// Returns the first checked id in the range, or 0 if none is checked. Missing ids count as
// unchecked.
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

// An index below zero or past the end appends. The index actually used is returned, or -1 for
// kinds without entries. For example, with 3 entries, index 7 inserts at 3 and returns 3. The
// entry's bytes are stored only when EntryBytes gives a valid value.
int Dialog::InsertString(int id, int index, const std::string& text)
{
    Quiet quiet(m_quiet);
    QWidget* item = Item(id);
    const QString value = ToQt(text);
    const QVariant bytes = detail::EntryBytes(text);
    if (auto* list = qobject_cast<QListWidget*>(item)) {
        if (index < 0 || index > list->count())
            index = list->count();
        auto* entry = new QListWidgetItem(value);
        if (bytes.isValid())
            entry->setData(detail::kEntryBytesRole, bytes);
        list->insertItem(index, entry);
        return index;
    }
    if (auto* combo = qobject_cast<QComboBox*>(item)) {
        if (index < 0 || index > combo->count())
            index = combo->count();
        combo->insertItem(index, value);
        if (bytes.isValid())
            combo->setItemData(index, bytes, detail::kEntryBytesRole);
        return index;
    }
    if (auto* tabs = qobject_cast<QTabBar*>(item)) {
        // QTabBar appends an out-of-range index itself and returns where the tab went.
        index = tabs->insertTab(index < 0 ? tabs->count() : index, value);
        if (bytes.isValid())
            tabs->setTabData(index, bytes);
        return index;
    }
    return -1;
}

bool Dialog::DeleteString(int id, int index)
{
    Quiet quiet(m_quiet);
    QWidget* item = Item(id);
    // GetCount is 0 for kinds without entries, so for them this always returns false.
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
        // QTabBar has no clear, so tabs are removed one at a time.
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
    // A list can have a current row with nothing selected, for example after clearSelection, and
    // that counts as no selection (-1).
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
        // An out-of-range index clears both the selection and the current row, so GetCurSel then
        // reports -1.
        if (index < 0 || index >= list->count()) {
            list->clearSelection();
            list->setCurrentRow(-1);
        } else {
            list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(item)) {
        // An index at or past the end leaves the combo box with no entry chosen.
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
        // QListWidget::item gives null out of range, so a bad index yields an empty string.
        return entry ? detail::EntryText(entry->text(), entry->data(detail::kEntryBytesRole)) : std::string();
    }
    if (auto* combo = qobject_cast<QComboBox*>(item)) {
        if (index < 0 || index >= combo->count())
            return {};
        return detail::EntryText(combo->itemText(index), combo->itemData(index, detail::kEntryBytesRole));
    }
    if (auto* tabs = qobject_cast<QTabBar*>(item))
        return detail::EntryText(tabs->tabText(index), tabs->tabData(index));
    return {};
}

void Dialog::SetButtonState(int id, bool pressed)
{
    // Only this program's PushButton has a pressed look. Other button kinds are ignored, and
    // GetButtonState reports false for them.
    if (auto* button = ItemAs<PushButton>(id))
        button->SetPressedLook(pressed);
}

bool Dialog::GetButtonState(int id) const
{
    auto* button = ItemAs<PushButton>(id);
    // A button counts as pressed when it only shows the pressed look or when it is really held
    // down.
    return button && (button->PressedLook() || button->isDown());
}

int Dialog::GetTopIndex(int id) const
{
    auto* list = ItemAs<QListWidget>(id);
    if (!list || list->count() == 0)
        return 0;
    // indexAt uses viewport coordinates, so the entry under the top-left corner is the first
    // visible one. An empty spot there gives row -1, which is reported as 0.
    const int row = list->indexAt(QPoint(1, 1)).row();
    return row < 0 ? 0 : row;
}

void Dialog::SetTopIndex(int id, int index)
{
    auto* list = ItemAs<QListWidget>(id);
    if (!list || index < 0 || index >= list->count())
        return;
    // Ignored out of range. Otherwise the list scrolls so that the entry is at the top of the
    // view.
    list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
}

int Dialog::GetItemHeight(int id) const
{
    auto* list = ItemAs<QListWidget>(id);
    if (!list)
        return 0;
    if (list->count() > 0)
        return list->sizeHintForRow(0);
    // An empty list: the height an entry would have.
    QListWidget probe;
    probe.setFont(list->font());
    probe.addItem("X");
    return probe.sizeHintForRow(0);
}

QRect Dialog::GetItemClientRect(int id) const
{
    QWidget* item = Item(id);
    // Scrolling controls report their viewport, which leaves out frames and scroll bars. Other
    // controls report their whole rectangle, and a missing one gives a null rectangle.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(item))
        return area->viewport()->rect();
    return item ? item->rect() : QRect();
}

void Dialog::SetScrollInfo(int id, const ScrollInfo& info)
{
    // Only ScrollBarControl items hold scroll info. Other ids are ignored when setting and give a
    // default ScrollInfo when read.
    if (auto* bar = ItemAs<detail::ScrollBarControl>(id))
        bar->SetInfo(info);
}

ScrollInfo Dialog::GetScrollInfo(int id) const
{
    auto* bar = ItemAs<detail::ScrollBarControl>(id);
    return bar ? bar->Info() : ScrollInfo{};
}

} // namespace platform::ui
