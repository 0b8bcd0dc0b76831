#pragma once
// Small makers of control-table rows for the lesson pages (positions in dialog units).
#include <string>

#include "platform/ui/Dialog.h"

namespace kettleby::layout {

using platform::ui::ControlKind;
using platform::ui::ControlSpec;

inline ControlSpec Group(std::string text, int x, int y, int cx, int cy)
{
    return {-1, ControlKind::GroupBox, std::move(text), x, y, cx, cy};
}
// A label beside a field whose top is at y.
inline ControlSpec Label(std::string text, int x, int y, int cx = 45)
{
    return {-1, ControlKind::Static, std::move(text), x, y + 2, cx, 8};
}
inline ControlSpec Edit(int id, int x, int y, int cx = 40, unsigned style = 0)
{
    return {id, ControlKind::Edit, "", x, y, cx, 12, style};
}
inline ControlSpec Check(int id, std::string text, int x, int y, int cx = 75)
{
    return {id, ControlKind::CheckBox, std::move(text), x, y, cx, 10};
}
// The first button of a radio group carries kGroup.
inline ControlSpec Radio(int id, std::string text, int x, int y, bool first = false, int cx = 75)
{
    return {id, ControlKind::RadioButton, std::move(text), x, y, cx, 10, first ? platform::ui::kGroup : 0u};
}
inline ControlSpec DropDown(int id, int x, int y, int cx = 70)
{
    return {id, ControlKind::DropDownCombo, "", x, y, cx, 12};
}
inline ControlSpec Button(int id, std::string text, int x, int y, int cx = 50)
{
    return {id, ControlKind::Button, std::move(text), x, y, cx, 14};
}

} // namespace kettleby::layout
