// A small in-process server for the runtime tests: its class object makes objects that can be
// run (OleRun); exports count the live objects and the runs.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/Export.h"
#include "platform/com/RefCounted.h"
#include "platform/com/Runtime.h"

using namespace platform::com;

namespace {

constexpr CLSID kProbeClass = MakeGuid("6E2B7C10-0F3A-4B8E-9C55-3D1E2A4B5C60");
std::atomic<int> g_live{0};
std::atomic<int> g_runs{0};

class Probe final : public IRunnableObject, public IClassFactory, private RefCounted {
public:
    Probe() { ++g_live; }
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IRunnableObject)
            *object = static_cast<IRunnableObject*>(this);
        else if (iid == IID_IClassFactory)
            *object = static_cast<IClassFactory*>(this);
        else
            return *object = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return AddReference(); }
    std::uint32_t Release() override { return ReleaseReference(); }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* probe = new Probe;
        HRESULT hr = probe->QueryInterface(iid, object);
        probe->Release();
        return hr;
    }
    HRESULT LockServer(int) override { return S_OK; }
    HRESULT GetRunningClass(CLSID* clsid) override { return *clsid = kProbeClass, S_OK; }
    HRESULT Run(void*) override { return ++g_runs, S_OK; }
    int IsRunning() override { return g_runs > 0; }
    HRESULT LockRunning(int, int) override { return S_OK; }
    HRESULT SetContainedObject(int) override { return S_OK; }

private:
    ~Probe() override { --g_live; }
};

} // namespace

extern "C" PLATFORM_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    *object = nullptr;
    if (!(clsid == kProbeClass))
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new Probe;
    HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

// With COM_PROBE_UNLOAD_WAIT_MS set, the answer comes that long after it was decided, so that a
// test can create an object between the two.
extern "C" PLATFORM_EXPORT HRESULT DllCanUnloadNow()
{
    const bool unused = g_live == 0;
    if (const char* wait = std::getenv("COM_PROBE_UNLOAD_WAIT_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(wait)));
    return unused ? S_OK : S_FALSE;
}

extern "C" PLATFORM_EXPORT int ComProbeLiveObjects()
{
    return g_live;
}

extern "C" PLATFORM_EXPORT int ComProbeRuns()
{
    return g_runs;
}
