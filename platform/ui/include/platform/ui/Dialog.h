#pragma once
// Dialogs built from a control table. Code and tests find every control by its resource id.
//
// Notifications follow the rules programs rely on: setting an edit's text notifies a change only
// when the text differs; setting a selection or a check from code notifies nothing; a selection
// the user makes notifies once the entry is selected (in a list, every click on an entry, also
// on the one already current); leaving a control is reported as a kill-focus notification.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/Export.h"
#include "platform/ui/Scroll.h"
#include "platform/ui/Window.h"

namespace platform::ui {

enum class ControlKind {
    Static,        // text label
    Icon,          // picture (set with SetItemIcon)
    Edit,          // single-line edit
    MultiLineEdit, // multi-line edit (read-only with kReadOnly)
    Button,        // push button; sends its id as a command
    DefaultButton, // push button answering Enter
    CheckBox,      // automatic check box
    RadioButton,   // automatic radio button; exclusive within its group
    ManualRadio,   // radio button that only the program marks
    GroupBox,      // frame with a title
    ListBox,
    ComboBox,      // drop-down list (not editable)
    Tab,           // row of tabs; the program places the pages
    VScrollBar,    // scroll bar control (SetScrollInfo, OnScroll)
    UpDown,        // pair of arrows sending position changes (OnDeltaPos)
    SimpleCombo,   // combo box whose list is always shown, with an edit above it
    DropDownCombo, // combo box with an edit field and a drop-down list
};

// Control styles (bit flags).
enum ControlStyle : unsigned {
    kGroup = 1u << 0,       // starts a group (radio buttons)
    kDisabled = 1u << 1,
    kHidden = 1u << 2,
    kReadOnly = 1u << 3,
    kNumber = 1u << 4,      // edit accepts typed digits only
    kUpperCase = 1u << 5,   // edit turns typed letters into capitals
    kRightAlign = 1u << 6,
    kCentre = 1u << 7,
    kNoTabStop = 1u << 8,
    kAutoBuddy = 1u << 9,   // up-down control: tied to the control just before it in the table
    kArrowKeys = 1u << 10,  // up-down control: Up and Down in its buddy act as the arrows
};

// One control; position and size in dialog units (a quarter of the average character width,
// an eighth of the character height of the dialog's font).
struct ControlSpec {
    int id = 0; // 0 or -1: a control the program never addresses
    ControlKind kind = ControlKind::Static;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;
    unsigned style = 0;
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int cx = 0, cy = 0;       // client size in dialog units
    bool child = false;       // a child panel (no caption) rather than a window of its own
    std::vector<ControlSpec> controls;
};

class Dialog;
namespace detail { class ControlBuilder; }

// Moves values between a dialog's controls and its members (see Dialog::UpdateData).
class PLATFORM_EXPORT DataExchange {
public:
    DataExchange(Dialog& dialog, bool saving) : m_dialog(dialog), m_saving(saving) {}
    // True: controls to members; false: members to controls.
    bool Saving() const { return m_saving; }
    Dialog& Owner() const { return m_dialog; }

    void Text(int id, std::string& value);
    // Whole number; refused with "Please enter an integer." when saving.
    void Int(int id, int& value);
    // Number; refused with "Please enter a number." when saving.
    void Double(int id, double& value);
    // Check box: 0 clear, 1 checked.
    void Check(int id, int& value);
    // Radio group starting at firstId: index of the marked button, -1 when none.
    void Radio(int firstId, int& index);
    // Limits typing to max characters; saving refuses a longer text with
    // "Please enter no more than <max> characters.". A longer text already shown stays whole.
    void MaxChars(int id, const std::string& value, int max);
    // Shows the message, puts the focus on the control and stops the exchange.
    [[noreturn]] void Fail(int id, const std::string& message);

private:
    Dialog& m_dialog;
    bool m_saving;
};

class PLATFORM_EXPORT Dialog : public Window {
public:
    explicit Dialog(DialogTemplate dialogTemplate);
    ~Dialog() override;

    // Runs the dialog modally over parent (the main window when null); answers the code given to
    // EndDialog (kIdOk, kIdCancel, ...), or -1 when the window could not be made (also when
    // the program has no Qt application). Messages
    // posted to other windows keep being delivered meanwhile. The window is gone on return.
    int DoModal(Window* parent = nullptr);
    // Creates the dialog modeless: a child panel inside parent for a child template, else a
    // window of its own kept above parent. OnInitDialog runs before this returns.
    bool Create(Window* parent);
    bool Create(QWidget* parent);
    void EndDialog(int result);

    // Runs DoDataExchange; false when a value was refused (the exchange stopped there).
    bool UpdateData(bool save = true);

    const DialogTemplate& Template() const { return m_template; }

    // Controls by id (null when there is none).
    QWidget* Item(int id) const;
    template <typename T> T* ItemAs(int id) const { return qobject_cast<T*>(Item(id)); }
    std::string GetItemText(int id) const;
    void SetItemText(int id, const std::string& text);
    void EnableItem(int id, bool enable = true);
    bool IsItemEnabled(int id) const;
    void FocusItem(int id);
    // Selects all the text of an edit.
    void SelectAllText(int id);
    void SetItemIcon(int id, const QIcon& icon);

    // A push button's pressed look, without making it a toggle (a click ends it, as on Windows).
    void SetButtonState(int id, bool pressed);
    bool GetButtonState(int id) const;

    bool IsChecked(int id) const;
    void SetCheck(int id, bool check);
    // Marks checkId among first..last and clears the others (0 clears all).
    void CheckRadioButton(int firstId, int lastId, int checkId);
    // The marked id among first..last, 0 when none.
    int CheckedRadioButton(int firstId, int lastId) const;

    // List boxes, combo boxes and tabs.
    int AddString(int id, const std::string& text);
    int InsertString(int id, int index, const std::string& text);
    bool DeleteString(int id, int index);
    void ResetContent(int id);
    int GetCount(int id) const;
    int GetCurSel(int id) const; // -1 when none
    void SetCurSel(int id, int index);
    // An entry's text as it was given, also bytes that are not UTF-8 (shown as Windows-1252).
    std::string GetItemString(int id, int index) const;
    // The first entry given exactly text's bytes, else the first equal to text without case; -1
    // when none.
    int FindStringExact(int id, const std::string& text) const;
    // Selects the first entry given exactly prefix's bytes, else the first that begins with prefix
    // (without case, from the top), and answers it; -1 leaves the selection alone (also for an
    // empty prefix). Notifies nothing.
    int SelectString(int id, const std::string& prefix);
    // The number an entry carries (0 until set); -1 for no such entry (also for index -1).
    void SetItemData(int id, int index, std::int64_t value);
    std::int64_t GetItemData(int id, int index) const;
    // List boxes: the entry shown at the top, the height of one entry in pixels, and the
    // control's client rectangle (the part that shows entries).
    int GetTopIndex(int id) const;
    void SetTopIndex(int id, int index);
    int GetItemHeight(int id) const;
    QRect GetItemClientRect(int id) const;

    // Scroll-bar controls (see Scroll.h).
    void SetScrollInfo(int id, const ScrollInfo& info);
    ScrollInfo GetScrollInfo(int id) const;

    // Notifications of controls.
    using Notify = std::function<void()>;
    void OnEditChange(int id, Notify handler);    // edit text changed (typing or code)
    void OnSelChange(int id, Notify handler);     // list, combo or tab selection changed by the user
    void OnDoubleClick(int id, Notify handler);   // list entry double-clicked
    void OnKillFocus(int id, Notify handler);     // a control lost the focus
    void OnScroll(int id, std::function<void(ScrollCode, int position)> handler);
    void OnDeltaPos(int id, std::function<void(int delta)> handler); // up-down arrows: up -1, down +1

    // Routes a command as a button click would.
    void SendCommand(int id);

    // Dialog units to pixels for this dialog's font.
    QRect MapDialogRect(int x, int y, int cx, int cy) const;
    // A rectangle given in pixels of the classic Windows dialog font (6 by 13 pixels a
    // character) in this dialog's pixels, so that it keeps its place among the controls, which
    // are laid out in dialog units.
    QRect MapWindowsPixelRect(const QRect& windowsPixels) const;

protected:
    // After the controls exist. The default exchanges data to the controls; answer true to let
    // the first control take the focus.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(DataExchange& /*dx*/) {}
    // Enter / OK button: data from the controls, then EndDialog(kIdOk).
    virtual void OnOK();
    // Escape / Cancel button: EndDialog(kIdCancel).
    virtual void OnCancel();
    // The window's close box: the Cancel command.
    virtual void OnClose();
    // A key pressed in the dialog; answer true to swallow it.
    virtual bool OnKeyPress(int /*qtKey*/) { return false; }
    // Builds the Qt controls; property sheets replace it.
    virtual void BuildControls(QWidget* widget);

    DialogTemplate m_template;

private:
    friend class DataExchange;
    friend class DialogWidget;
    friend class PropertySheet;
    friend class DialogBar;
    friend class detail::ControlBuilder;
    bool MakeWindow(QWidget* parent, bool modal);
    void Notified(int id, int kind);
    void NotifyScroll(int id, ScrollCode code, int position);
    void NotifyDeltaPos(int id, int delta);
    void ShowExchangeMessage(int id, const std::string& message);

    std::map<int, QWidget*> m_items;
    std::map<int, std::map<int, Notify>> m_notify; // kind -> id -> handler
    std::map<int, std::function<void(ScrollCode, int)>> m_scroll;
    std::map<int, std::function<void(int)>> m_deltaPos;
    int m_quiet = 0; // > 0 while code changes selections
    bool m_modal = false;
};

} // namespace platform::ui
