#pragma once
// Help > About: the program's version and the about boxes of the plug-ins.
#include <memory>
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

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::ui::DataExchange& dx) override;

private:
    void OnAboutPlugin();

    std::vector<std::unique_ptr<IAboutBox_01>> m_aboutBoxes; // destroyed through the virtual destructor
};

} // namespace zorvane
