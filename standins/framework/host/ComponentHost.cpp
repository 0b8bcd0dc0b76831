/*
 * Hosts one component library and the component its ComponentInterface export creates, and runs
 * update cycles on a worker thread at a fixed period between StartUpdates and StopUpdates. Unload,
 * also run by the destructor, stops the worker before destroying the component and freeing the
 * library.
 */
#include "framework/ComponentHost.h"

#include "framework/SimulationStore.h"

namespace framework {

ComponentHost::~ComponentHost() { Unload(); }

bool ComponentHost::Load(const std::string& fileName, const std::string& configKey)
{
    if (m_module) {
        m_lastError = "a component is already loaded";
        return false;
    }
    m_module = platform::LoadedModule(fileName);
    if (!m_module) {
        m_lastError = platform::LastModuleError();
        return false;
    }
    auto factory = m_module.Find<ComponentFactory>("ComponentInterface");
    CComponentInterface* component = nullptr;
    if (!factory) {
        m_lastError = "no ComponentInterface export in " + fileName;
    } else if (!factory(&component, configKey) || !component) {
        m_lastError = "ComponentInterface created no component";
        component = nullptr;
    }
    // On any failure the library is freed again, so Load can be retried.
    if (!component) {
        m_module.Free();
        return false;
    }
    m_component = component;
    return true;
}

bool ComponentHost::Configure()
{
    if (!m_component)
        return false;
    m_component->InitializeComponentConfig();
    return true;
}

void ComponentHost::StartUpdates(std::chrono::milliseconds period)
{
    StopUpdates();
    m_stopUpdates = false;
    m_updater = std::thread([this, period] { UpdateLoop(period); });
}

void ComponentHost::StopUpdates()
{
    if (!m_updater.joinable())
        return;
    {
        // Set under the mutex the worker waits on, so the notification cannot be missed.
        std::lock_guard guard(m_stopLock);
        m_stopUpdates = true;
    }
    m_stopSignal.notify_all();
    m_updater.join();
}

void ComponentHost::UpdateLoop(std::chrono::milliseconds period)
{
    // Deadlines step by period from the start, so the rate does not drift; after an overlong cycle
    // the wait returns at once.
    auto next = std::chrono::steady_clock::now();
    std::unique_lock guard(m_stopLock);
    while (!m_stopUpdates) {
        // Unlocked during the cycle so StopUpdates need not wait for it.
        guard.unlock();
        RunUpdateCycle();
        guard.lock();
        next += period;
        m_stopSignal.wait_until(guard, next, [this] { return m_stopUpdates; });
    }
}

void ComponentHost::Unload()
{
    StopUpdates();
    if (m_component) {
        m_component->StopComponent();
        delete m_component;
        m_component = nullptr;
    }
    // The update callbacks the component registered stay: the framework cannot remove them,
    // so a component keeps its library loaded while they may run.
    m_module.Free();
}

} // namespace framework
