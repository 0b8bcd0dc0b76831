#pragma once
// Hosts one framework component: loads its library by file name, creates it through its
// ComponentInterface export with the configuration key, configures it and runs the update
// callbacks on a thread of its own at a set period.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "framework/CommsShared.h"
#include "framework/ComponentInterface.h"
#include "platform/Module.h"

namespace framework {

// The component library's factory: creates the component with the argument; false when it
// could not.
using ComponentFactory = bool (*)(CComponentInterface** out, std::string argument);

class ComponentHost {
public:
    ComponentHost() = default;
    ~ComponentHost();
    ComponentHost(const ComponentHost&) = delete;
    ComponentHost& operator=(const ComponentHost&) = delete;

    // fileName as for platform::LoadModule ("Jub.dll", "libJub.so" or a path).
    bool Load(const std::string& fileName, const std::string& configKey);
    // Calls the component's InitializeComponentConfig.
    bool Configure();
    void StartUpdates(std::chrono::milliseconds period);
    void StopUpdates();
    // Stops updates, calls the component's stop operation, deletes it and frees its library.
    // The update callbacks it registered stay registered.
    void Unload();

    CComponentInterface* Component() const { return m_component; }
    const std::string& LastError() const { return m_lastError; }

private:
    void UpdateLoop(std::chrono::milliseconds period);

    platform::LoadedModule m_module; // freed after the component it made
    CComponentInterface* m_component = nullptr;
    std::string m_lastError;

    std::thread m_updater;
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
    bool m_stopUpdates = false;
};

} // namespace framework
