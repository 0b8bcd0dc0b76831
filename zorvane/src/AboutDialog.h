#pragma once
// Help > About: the program's version and the about boxes of the plug-ins.
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "plugins/IAboutBox.h"

namespace zorvane {

class CiddAbout : public platform::ui::Dialog {
public:
    CiddAbout();
    ~CiddAbout() override; // destroys the about boxes

    // "name version": "Plotara Editor 2.4.x.x" unless the program carries version information.
    static std::string GetProductVersionText();

    std::string m_strVersion;
    const std::vector<IAboutBox_01*>& AboutBoxes() const { return m_aboutBoxes; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::ui::DataExchange& dx) override;

private:
    void OnAboutPlugin();

    std::vector<IAboutBox_01*> m_aboutBoxes; // owned
};

} // namespace zorvane
