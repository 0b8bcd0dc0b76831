#include "platform/com/Runtime.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Module.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Settings.h"
#include "platform/UseTable.h"
#include "platform/com/ComPtr.h"

namespace platform::com {
namespace {

thread_local int t_initialised = 0;

// One server library, loaded once for the process.
struct Server {
    LoadedModule module;
    DllGetClassObjectFunction getClassObject = nullptr;
};

// A use of a server: a thread that is calling into the library holds it, so the library stays
// loaded until that call is done, though the table may have let it go meanwhile.
using ServerUse = UseTable<std::string, Server>::Use;

// The server libraries that CoCreateInstance loaded, by the name the registry gives, and the
// number of initialised threads.
//
// No lock of ours is held while the system loader runs (loading, finding an export, freeing) nor
// while a server's code runs: the loader holds its own lock while it runs a library's
// constructors, which may call back into the runtime, so holding ours across a call into the
// loader could deadlock a thread on itself or two threads on each other. The locks are taken only
// to count threads and to look up, insert or erase entries.
class ServerTable {
public:
    static ServerTable& Instance()
    {
        // Never destroyed: objects of a server may live to the end of the process, so a library
        // that did not agree to go stays loaded until then.
        static ServerTable& table = *new ServerTable;
        return table;
    }

    void ThreadInitialised()
    {
        const std::lock_guard lock(m_mutex);
        ++m_initialisedThreads;
    }

    // Frees the libraries that agree to go when the last initialised thread is done, unless a
    // thread initialised and created an object meanwhile.
    void ThreadUninitialised()
    {
        UseTable<std::string, Server>::Looks looks;
        {
            const std::lock_guard lock(m_mutex);
            if (--m_initialisedThreads > 0)
                return;
            looks = m_servers.Snapshot();
        }
        m_servers.LetGo(std::move(looks), [](const Server& server) {
            const auto canUnload = server.module.Find<DllCanUnloadNowFunction>(kDllCanUnloadNow);
            return canUnload && canUnload() == S_OK;
        });
    }

    // The server library, loaded once; empty when it does not load (LastModuleError says why).
    ServerUse Use(const std::string& library)
    {
        if (ServerUse found = m_servers.Find(library))
            return found;
        // Two threads may load the same library at once: the loader counts both loads, the first
        // entry in wins, and the other load is freed after the table's lock is let go.
        auto loaded = std::make_shared<Server>();
        loaded->module = LoadedModule(library);
        if (!loaded->module)
            return {};
        loaded->getClassObject = loaded->module.Find<DllGetClassObjectFunction>(kDllGetClassObject);
        return m_servers.FindOrAdd(library, std::move(loaded));
    }

private:
    std::mutex m_mutex; // of the count
    int m_initialisedThreads = 0;
    UseTable<std::string, Server> m_servers;
};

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
    ServerTable::Instance().ThreadInitialised();
    return S_OK;
}

void CoUninitialize()
{
    if (t_initialised == 0 || --t_initialised > 0)
        return;
    ServerTable::Instance().ThreadUninitialised();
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
        // A registry that cannot be read may name another library: none of a later one is taken.
        IniFile registry;
        if (!LoadSettingsFile(file, registry))
            return std::nullopt;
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

    // Held until the object is made, so that the library stays loaded while its code runs.
    const ServerUse server = ServerTable::Instance().Use(*library);
    if (!server)
        return E_MODULE_NOT_FOUND;
    if (!server->getClassObject)
        return E_PROCEDURE_NOT_FOUND;

    ComPtr<IClassFactory> factory;
    HRESULT hr = server->getClassObject(clsid, IID_IClassFactory, factory.OutVoid());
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
