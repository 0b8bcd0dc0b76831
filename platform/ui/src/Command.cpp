/*
 * Runs a target's command handlers and update handlers by id; each call returns false when the
 * target has no handler for that id, so the caller can try the next target.
 */
#include "platform/ui/Command.h"

namespace platform::ui {

bool CommandTarget::RunCommand(int id)
{
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    CommandHandler handler = it->second; // the handler may destroy or replace itself
    handler();
    return true;
}

bool CommandTarget::UpdateCommand(CommandUI& ui)
{
    // The lookup key is the id carried by the UI state object itself.
    auto it = m_updates.find(ui.Id());
    if (it == m_updates.end())
        return false;
    it->second(ui);
    return true;
}

} // namespace platform::ui
