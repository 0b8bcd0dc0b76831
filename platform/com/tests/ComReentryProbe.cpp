// An in-process server that creates an object of another server while it starts, as a server
// that brings up a helper does: its constructor runs inside the system loader, which holds the
// loader's lock, and calls back into the runtime that is loading it. It serves no class itself.
#include "platform/Export.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Runtime.h"

using namespace platform::com;

namespace {

constexpr CLSID kProbeClass = MakeGuid("6E2B7C10-0F3A-4B8E-9C55-3D1E2A4B5C60");
HRESULT g_created = E_FAIL;

__attribute__((constructor)) void CreateAnObjectAsItStarts()
{
    ComPtr<IUnknown> object;
    g_created = CoCreateInstance(kProbeClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.OutVoid());
}

} // namespace

extern "C" PLATFORM_EXPORT HRESULT DllGetClassObject(const CLSID&, const IID&, void** object)
{
    *object = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" PLATFORM_EXPORT HRESULT DllCanUnloadNow()
{
    return S_OK;
}

// What the creation in the constructor answered.
extern "C" PLATFORM_EXPORT HRESULT ComReentryProbeCreated()
{
    return g_created;
}
