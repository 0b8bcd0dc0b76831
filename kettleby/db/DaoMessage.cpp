/*
 * Turns a database exception into a message box carrying only its description.
 */
#include "DaoMessage.h"

#include "platform/Prompt.h"

namespace kettleby {

void ShowDaoError(const platform::dao::DaoException& error)
{
    platform::ShowMessage(error.Description(), {}, platform::PromptButtons::Ok, platform::PromptIcon::None);
}

} // namespace kettleby
