#pragma once
// The hardware parameter page of the panel. It shows radio groups for the line settings but
// moves no data: loading opens the settings key and storing refreshes the page's controls only.
#include <string>
#include <vector>

#include "framework/ComponentInterface.h"

class CPanelSetupPage : public CBasePage {
public:
    static constexpr unsigned kDialogId = 4500;

    struct RadioGroup {
        const char* caption;
        std::vector<const char*> choices;
    };

    CPanelSetupPage();
    ~CPanelSetupPage() override;
    const CRuntimeClass* GetRuntimeClass() const override;

    static const char* Title() { return "JUB Hardware Parameters"; }
    static const char* Caption() { return "JUB Setup"; }
    static const std::vector<RadioGroup>& RadioGroups();

    void LoadSettings(const std::string& subKey) override;
    void StoreSettings(const std::string& subKey) override;
};

// Creates the page; the component does not offer it.
CBasePage* CreateSetupPage();
