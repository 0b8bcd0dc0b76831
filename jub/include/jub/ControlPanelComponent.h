#pragma once
// The control panel as a framework component: configured from the settings store, it opens the
// panel's serial port, finds the first page, registers the value cache's update callback and
// starts the panel driver; stopping (or deleting) it ends the driver. The framework cannot
// remove an update callback: once registered, it stays harmless after the stop, and the library
// stays loaded so that the framework can go on calling it.
#include <memory>
#include <string>

#include "framework/ComponentInterface.h"
#include "jub/PanelDriver.h"
#include "platform/Settings.h"

class CControlPanelComponent : public CComponentInterface {
public:
    // The argument is the configuration key below "Software\Veltraco\OrxSuite".
    explicit CControlPanelComponent(const std::string& argument);

protected:
    void InitializeComponentConfig() override;

public:
    // Stops a panel that is still running.
    ~CControlPanelComponent() override;
    void StopComponent() override { StopPanel(); }

    // A value of the key as text; empty when it is absent. Cut at the first NUL.
    virtual std::string ReadRegistryString(const platform::SettingsKey& key, const std::string& name);

    void StopPanel();
    bool IsRunning() const { return m_pDriver && m_pDriver->IsRunning(); }

private:
    std::unique_ptr<CPanelDriver> m_pDriver;
    bool m_bPanelCounted = false; // this component's panel counts as running for the callback
};

// Where the configuration of a component lives.
std::string ConfigurationKeyPath(const std::string& configKey);

// Creates the panel's port from the configuration texts, keeps it as the state's g_pSerialPort
// and opens it.
bool OpenSerialPort(CPanelState& state, const std::string& port, const std::string& baud, const std::string& byteSize,
                    const std::string& parity, const std::string& stopBits, const std::string& bufferSize);
// Sets the page folder (with a trailing backslash once the main page opens) and the first page.
bool LocatePageFile(CPanelState& state, const std::string& pagePath, const std::string& mainPageFile);
void SetRefreshRate(CPanelState& state, int rate);
// The framework's update callback: refreshes the value cache while a panel of this library runs.
void OnCommsUpdate();
