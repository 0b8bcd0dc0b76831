#include "platform/ui/Dialog.h"

#include <cstdio>
#include <vector>

#include <QLineEdit>

#include "DataExchangeStop.h"
#include "DialogWidgets.h"
#include "platform/Numbers.h"
#include "platform/Strings.h"
#include "platform/ui/Text.h"

namespace platform::ui {
namespace {

bool IsRadio(ControlKind kind)
{
    return kind == ControlKind::RadioButton || kind == ControlKind::ManualRadio;
}

// Blanks that the number checks of dialogs allow around a number.
constexpr std::string_view kDialogBlanks = " \t";

// Whole number with blanks around it, as the integer check of dialogs reads it.
bool ParseDialogInt(const std::string& text, int& value)
{
    return platform::WholeInt(platform::Trim(text, kDialogBlanks), value);
}

bool ParseDialogDouble(const std::string& text, double& value)
{
    const std::string_view body = platform::Trim(text, kDialogBlanks);
    return !body.empty() && platform::WholeDouble(body, value);
}

} // namespace

void DataExchange::Text(int id, std::string& value)
{
    if (!m_saving) {
        m_dialog.SetItemText(id, value);
        return;
    }
    // A field left as the value was shown gives back the value's own bytes, so text that is not
    // UTF-8 (shown as Windows-1252) is not re-encoded when nobody touched it.
    std::string shown = m_dialog.GetItemText(id);
    if (shown != FromQt(ToQt(value)))
        value = std::move(shown);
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
    throw detail::ExchangeStopped{};
}

} // namespace platform::ui
