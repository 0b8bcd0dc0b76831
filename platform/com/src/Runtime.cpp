#include "platform/com/Runtime.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/Module.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Settings.h"
#include "platform/com/ComPtr.h"

namespace platform::com {
namespace {

thread_local int t_initialised = 0;

// Server libraries loaded by CoCreateInstance, by the name the registry gives.
struct LoadedServers {
    std::mutex lock;
    int initialisedThreads = 0;
    std::map<std::string, LoadedModule> modules;
};

LoadedServers& Servers()
{
    // Never destroyed: objects of a server may live to the end of the process, so a library
    // that did not agree to go stays loaded until then.
    static LoadedServers& servers = *new LoadedServers;
    return servers;
}

// Frees the libraries that agree to go; called when the last thread uninitialises.
void FreeUnusedServers(LoadedServers& servers)
{
    for (auto it = servers.modules.begin(); it != servers.modules.end();) {
        auto canUnload = it->second.Find<DllCanUnloadNowFunction>(kDllCanUnloadNow);
        if (canUnload && canUnload() == S_OK) {
            it = servers.modules.erase(it); // frees the library
        } else {
            ++it;
        }
    }
}

} // namespace

std::string GuidToString(const GUID& guid)
{
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return text;
}

HRESULT CoInitialize(void* /*reserved*/)
{
    if (t_initialised++ > 0)
        return S_FALSE;
    std::lock_guard<std::mutex> guard(Servers().lock);
    ++Servers().initialisedThreads;
    return S_OK;
}

void CoUninitialize()
{
    if (t_initialised == 0 || --t_initialised > 0)
        return;
    LoadedServers& servers = Servers();
    std::lock_guard<std::mutex> guard(servers.lock);
    if (--servers.initialisedThreads == 0)
        FreeUnusedServers(servers);
}

std::optional<std::string> FindInprocServer(const CLSID& clsid)
{
    const std::string section = GuidToString(clsid);
    std::vector<std::string> files;
    if (const std::optional<std::string> userRoot = UserSettingsRoot())
        files.push_back(JoinPath(*userRoot, "comclasses.ini"));
    files.push_back(JoinPath(MachineSettingsRoot(), "comclasses.ini"));
    files.push_back(JoinPath(ExecutableDirectory(), "ComClasses.ini"));
    for (const std::string& file : files) {
        IniFile registry;
        if (!registry.Load(file))
            continue;
        if (std::optional<std::string> library = registry.Get(section, "InprocServer32"); library && !library->empty())
            return library;
    }
    return std::nullopt;
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, std::uint32_t context, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (t_initialised == 0)
        return CO_E_NOTINITIALIZED;
    if (!(context & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    const std::optional<std::string> library = FindInprocServer(clsid);
    if (!library)
        return REGDB_E_CLASSNOTREG;

    DllGetClassObjectFunction getClassObject = nullptr;
    {
        LoadedServers& servers = Servers();
        std::lock_guard<std::mutex> guard(servers.lock);
        LoadedModule& module = servers.modules[*library];
        if (!module)
            module = LoadedModule(*library);
        if (!module) {
            servers.modules.erase(*library);
            return E_MODULE_NOT_FOUND;
        }
        getClassObject = module.Find<DllGetClassObjectFunction>(kDllGetClassObject);
    }
    if (!getClassObject)
        return E_PROCEDURE_NOT_FOUND;

    ComPtr<IClassFactory> factory;
    HRESULT hr = getClassObject(clsid, IID_IClassFactory, factory.OutVoid());
    if (Failed(hr))
        return hr;
    if (!factory)
        return E_POINTER;
    return factory->CreateInstance(outer, iid, object);
}

HRESULT OleRun(IUnknown* object)
{
    if (!object)
        return E_INVALIDARG;
    ComPtr<IRunnableObject> runnable;
    const HRESULT found = object->QueryInterface(IID_IRunnableObject, runnable.OutVoid());
    if (Failed(found) || !runnable)
        return S_OK;
    return runnable->Run(nullptr);
}

} // namespace platform::com
