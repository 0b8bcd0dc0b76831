#include "jub/ControlPanelComponent.h"

#include <new>

#include "framework/CommsShared.h"
#include "jub/CommsValueCache.h"
#include "platform/Files.h"
#include "platform/Module.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"

namespace {

// Panels of this library that are running. The framework calls the update callback for as long
// as the process runs (it cannot remove one); the callback touches the cache only while a panel
// runs.
std::atomic<int> g_nRunningPanels{0};

const char kDisplayName[] = "Simulation Control Panel";
const char kBuildDate[] = __DATE__ " " __TIME__;

// A page file is a regular file that opens for reading (a folder would open too on Linux, and
// opening a FIFO would wait for a writer).
bool OpensForReading(const std::string& storedName)
{
    return static_cast<bool>(platform::OpenRegularFile(platform::ToFileSystemPath(storedName)));
}

} // namespace

std::string ConfigurationKeyPath(const std::string& configKey) { return "Software\\Veltraco\\OrxSuite\\" + configKey; }

bool OpenSerialPort(CPanelState& state, const std::string& port, const std::string& baud, const std::string& byteSize,
                    const std::string& parity, const std::string& stopBits, const std::string& bufferSize)
{
    state.g_pSerialPort.reset(new (std::nothrow) CSerialPort(port, baud, byteSize, parity, stopBits, bufferSize));
    return state.g_pSerialPort && state.g_pSerialPort->Open();
}

bool LocatePageFile(CPanelState& state, const std::string& pagePath, const std::string& mainPageFile)
{
    state.g_strPagePath = pagePath;
    state.g_strCurrentPage = mainPageFile;
    std::string folder = pagePath;
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    if (!OpensForReading(folder + mainPageFile))
        return false;
    state.g_strPagePath = folder;
    return true;
}

void SetRefreshRate(CPanelState& state, int rate) { state.g_nRefreshRate = rate; }

void OnCommsUpdate()
{
    if (g_nRunningPanels.load(std::memory_order_acquire) > 0)
        g_commsCache.RefreshCache();
}

CControlPanelComponent::CControlPanelComponent(const std::string& argument)
    : CComponentInterface(kDisplayName, argument)
{
    m_strBuildDate = kBuildDate;
}

CControlPanelComponent::~CControlPanelComponent() { StopPanel(); }

std::string CControlPanelComponent::ReadRegistryString(const platform::SettingsKey& key, const std::string& name)
{
    std::string value;
    if (auto text = key.ReadString(name))
        value = *text;
    else if (auto number = key.ReadNumber(name))
        value = std::to_string(*number); // a number value reads as its decimal text
    return value.substr(0, value.find('\0'));
}

void CControlPanelComponent::InitializeComponentConfig()
{
    CComponentInterface::InitializeComponentConfig();

    StopPanel(); // a second configuration replaces the first panel
    m_pDriver.reset(new (std::nothrow) CPanelDriver);
    if (!m_pDriver)
        return;

    platform::SettingsKey key(platform::SettingsHive::LocalMachine, ConfigurationKeyPath(m_strConfigKey));
    if (!key.Exists())
        return; // configured, idle
    const std::string serialPort = ReadRegistryString(key, "SerialPort");
    const std::string baudRate = ReadRegistryString(key, "BaudRate");
    const std::string byteSize = ReadRegistryString(key, "ByteSize");
    const std::string stopBits = ReadRegistryString(key, "StopBits");
    const std::string parity = ReadRegistryString(key, "Parity");
    const std::string mainPageFile = ReadRegistryString(key, "MainPageFile");
    const std::string pagePath = ReadRegistryString(key, "PagePath");
    const std::string bufferSize = ReadRegistryString(key, "BufferSize");
    const std::string refreshRate = ReadRegistryString(key, "RefreshRate");

    CPanelState& state = m_pDriver->State();
    const bool portOpen = OpenSerialPort(state, serialPort, baudRate, byteSize, parity, stopBits, bufferSize);
    const bool pageFound = LocatePageFile(state, pagePath, mainPageFile);
    SetRefreshRate(state, platform::LeadingWholeInt(refreshRate));

    if (portOpen && pageFound) {
        // The framework may call the callback after this library has been freed: it stays
        // loaded from now on.
        platform::PinModuleOf(reinterpret_cast<const void*>(&OnCommsUpdate));
        g_nRunningPanels.fetch_add(1, std::memory_order_release);
        m_bPanelCounted = true;
        CCommsShared::AddUpdateCallback(OnCommsUpdate);
        m_pDriver->StartThread();
    } else {
        StopPanel();
    }
}

void CControlPanelComponent::StopPanel()
{
    if (!m_pDriver)
        return;
    if (m_bPanelCounted) {
        // From here the callback leaves the cache alone (unless another panel runs); one that
        // is refreshing now holds the cache lock, which the driver's clearing waits for.
        g_nRunningPanels.fetch_sub(1, std::memory_order_release);
        m_bPanelCounted = false;
    }
    m_pDriver->StopThread();
    m_pDriver.reset();
}
