#pragma once
// Makes the Qt controls of a dialog's control table: one small maker per control kind.
#include <functional>
#include <map>

#include <QWidget>

#include "platform/ui/Dialog.h"

class QButtonGroup;

namespace platform::ui::detail {

// What a control reports to its dialog.
enum NotifyKind { kChange, kSelChange, kDoubleClick, kKillFocus };

class ControlBuilder {
public:
    ControlBuilder(Dialog& dialog, QWidget* dialogWidget);

    // The control of one row, placed, styled and connected to the dialog.
    QWidget* Make(const ControlSpec& row);

private:
    using Self = std::function<Dialog*()>; // the dialog while it owns its window

    QWidget* MakeStatic(const ControlSpec& row);
    QWidget* MakeIcon(const ControlSpec& row);
    QWidget* MakeEdit(const ControlSpec& row);
    QWidget* MakeMultiLineEdit(const ControlSpec& row);
    QWidget* MakeButton(const ControlSpec& row);
    QWidget* MakeCheckBox(const ControlSpec& row);
    QWidget* MakeRadioButton(const ControlSpec& row);
    QWidget* MakeGroupBox(const ControlSpec& row);
    QWidget* MakeListBox(const ControlSpec& row);
    QWidget* MakeComboBox(const ControlSpec& row);
    QWidget* MakeTab(const ControlSpec& row);
    QWidget* MakeScrollBar(const ControlSpec& row);
    QWidget* MakeUpDown(const ControlSpec& row);

    Dialog& m_dialog;
    QWidget* m_widget;
    Self m_self;
    int m_groupNumber = 0;
    std::map<int, QButtonGroup*> m_radioGroups; // automatic radio buttons by group
    QWidget* m_previous = nullptr;              // the control made last (an up-down's buddy)
};

} // namespace platform::ui::detail
