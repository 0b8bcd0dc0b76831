#include "jub/PanelSetupPage.h"

#include "jub/ControlPanelComponent.h"
#include "platform/Settings.h"

CPanelSetupPage::CPanelSetupPage() : CBasePage(kDialogId) {}
CPanelSetupPage::~CPanelSetupPage() = default;

const CRuntimeClass* CPanelSetupPage::GetRuntimeClass() const
{
    static const CRuntimeClass runtimeClass{"CPanelSetupPage"};
    return &runtimeClass;
}

const std::vector<CPanelSetupPage::RadioGroup>& CPanelSetupPage::RadioGroups()
{
    static const std::vector<RadioGroup> groups = {
        {"Port Number:", {"COM 1", "COM 2"}},
        {"Parity:", {"Even", "None", "Odd"}},
        {"Data Bits:", {"7", "8"}},
        {"Stop Bits:", {"1", "2"}},
        {"Baud Rate:", {"1200", "2400", "4800", "9600"}},
    };
    return groups;
}

void CPanelSetupPage::LoadSettings(const std::string& subKey)
{
    // The key is opened for reading and closed again; no value is read.
    platform::SettingsKey key(platform::SettingsHive::LocalMachine, ConfigurationKeyPath(subKey));
    (void)key;
}

void CPanelSetupPage::StoreSettings(const std::string& /*subKey*/)
{
    // With a window the controls are read back; no value is written.
    if (HasWindow())
        UpdateData(true);
}

CBasePage* CreateSetupPage() { return new CPanelSetupPage; }
