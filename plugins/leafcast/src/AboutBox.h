#pragma once
// The plug-in's about box: its display name and a modal dialog naming the PDF renderer.
#include <string>

#include "plugins/IAboutBox.h"

namespace Orx::Qel::Leafcast {

class CAboutBox final : public IAboutBox_01 {
public:
    const char* GetProperty(const char* key) override;
    bool QueryFlag(int first, int second) override;
    std::intptr_t ShowAbout(QWidget* parent) override;

private:
    std::string m_strValue; // the value GetProperty answers
};

} // namespace Orx::Qel::Leafcast
