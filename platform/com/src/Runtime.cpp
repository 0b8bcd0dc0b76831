#include "platform/com/Runtime.h"

#include <cstdio>
#include <map>
#include <memory>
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

// One server library, loaded once for the process. Shared: a thread that is calling into the
// library holds it, so the library stays loaded until that call is done, though the table may
// have let it go meanwhile.
struct Server {
    LoadedModule module;
    DllGetClassObjectFunction getClassObject = nullptr;
    unsigned long long usesBegun = 0; // under the table's lock; tells a free that a use began since it looked
};

// The server libraries that CoCreateInstance loaded, by the name the registry gives, and the
// number of initialised threads.
//
// No lock of ours is held while the system loader runs (loading, finding an export, freeing) nor
// while a server's code runs: the loader holds its own lock while it runs a library's
// constructors, which may call back into the runtime, so holding ours across a call into the
// loader could deadlock a thread on itself or two threads on each other. The lock is taken only
// to look up, insert or erase entries, and what a call needs is copied out first.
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

    // Frees the libraries that agree to go when the last initialised thread is done.
    void ThreadUninitialised()
    {
        std::vector<Look> looks;
        {
            const std::lock_guard lock(m_mutex);
            if (--m_initialisedThreads > 0)
                return;
            for (const auto& [library, server] : m_servers)
                looks.push_back({library, server, server->usesBegun});
        }
        FreeUnused(looks);
    }

    // The server library, loaded once; null when it does not load (LastModuleError says why).
    std::shared_ptr<Server> Use(const std::string& library)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (auto found = m_servers.find(library); found != m_servers.end())
                return Begin(found->second);
        }
        // Two threads may load the same library at once: the loader counts both loads, the first
        // entry in wins, and the other load is freed as `loaded` goes, after the lock is let go.
        auto loaded = std::make_shared<Server>();
        loaded->module = LoadedModule(library);
        if (!loaded->module)
            return nullptr;
        loaded->getClassObject = loaded->module.Find<DllGetClassObjectFunction>(kDllGetClassObject);
        const std::lock_guard lock(m_mutex);
        return Begin(m_servers.try_emplace(library, loaded).first->second);
    }

private:
    struct Look {
        std::string library;
        std::shared_ptr<Server> server;
        unsigned long long usesBegun;
    };

    // Called under the lock for each use handed out.
    static std::shared_ptr<Server> Begin(const std::shared_ptr<Server>& server)
    {
        ++server->usesBegun;
        return server;
    }

    // Asks each library whether it can go, then lets go of those that agreed and that nobody
    // began to use since the look: a thread may have initialised and created an object after
    // the answer was given. The looks hold the libraries, so each is freed after the lock is
    // let go, and stays loaded while it is asked even if another free lets go of its entry.
    void FreeUnused(std::vector<Look>& looks)
    {
        std::erase_if(looks, [](const Look& look) {
            const auto canUnload = look.server->module.Find<DllCanUnloadNowFunction>(kDllCanUnloadNow);
            return !canUnload || canUnload() != S_OK;
        });
        const std::lock_guard lock(m_mutex);
        for (const Look& look : looks) {
            const auto entry = m_servers.find(look.library);
            if (entry != m_servers.end() && entry->second == look.server && look.server->usesBegun == look.usesBegun)
                m_servers.erase(entry);
        }
    }

    std::mutex m_mutex;
    int m_initialisedThreads = 0;
    std::map<std::string, std::shared_ptr<Server>> m_servers;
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
    const std::shared_ptr<Server> server = ServerTable::Instance().Use(*library);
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
