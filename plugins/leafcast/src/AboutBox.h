#pragma once
// The plug-in's about box: its display name and a modal dialog naming the PDF renderer.
#include <string>

#include "platform/ui/Dialog.h"
#include "plugins/IAboutBox.h"

namespace Orx::Qel::Leafcast {

// The about dialog's control table (template 101).
platform::ui::DialogTemplate AboutTemplate();

class CAboutBox final : public IAboutBox_01 {
public:
    const char* GetProperty(const char* key) override;
    bool QueryFlag(int first, int second) override;
    std::intptr_t ShowAbout(platform::ui::Window* parent) override;

private:
    std::string m_strValue; // the value GetProperty answers
};

} // namespace Orx::Qel::Leafcast
