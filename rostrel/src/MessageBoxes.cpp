/*
 * Both wrappers call platform::ShowMessage with a single OK button; they differ only in caption
 * and icon.
 */
#include "MessageBoxes.h"

#include "platform/Prompt.h"
#include "platform/ui/Resources.h"

namespace rostrel {

void ShowApplicationMessage(const std::string& text)
{
    platform::ShowMessage(text, platform::ui::ApplicationTitle(), platform::PromptButtons::Ok,
                          platform::PromptIcon::Warning);
}

void ShowDialogMessage(const std::string& text, const std::string& caption)
{
    platform::ShowMessage(text, caption, platform::PromptButtons::Ok, platform::PromptIcon::None);
}

} // namespace rostrel
