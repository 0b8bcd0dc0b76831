// The library's exports: the class object of the server, whether the library may go, and the
// live-object count for tests.
#include "Objects.h"
#include "platform/Export.h"
#include "platform/com/ComPtr.h"

using namespace platform::com;
using namespace trainingrecords;
using namespace trainingrecords::standin;

// Hands out the server's class object for its own class id only, answering E_POINTER for a null
// out pointer and CLASS_E_CLASSNOTAVAILABLE for any other id. Before the factory is made, a
// failing fault scripted in the database for the step "DllGetClassObject" is answered instead.
// Unloading is allowed only when no counted object is alive and no server lock is held, and that
// live count is also exported for tests.
extern "C" PLATFORM_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(clsid == CLSID_Tarrowdel))
        return CLASS_E_CLASSNOTAVAILABLE;
    {
        // The fault is looked up only when the database opens; a database that cannot be opened
        // lets the class object be handed out as usual.
        Store store;
        if (store.Open()) {
            if (std::optional<Fault> fault = store.FindFault("DllGetClassObject"); fault && Failed(fault->hr))
                return AnswerFault(*fault, IID_IClassFactory);
        }
    }
    ComPtr<IClassFactory> factory = ComPtr<IClassFactory>::Attach(new TarrowdelClassFactory);
    return factory->QueryInterface(iid, object);
}

extern "C" PLATFORM_EXPORT HRESULT DllCanUnloadNow()
{
    return LiveObjects() == 0 && ServerLocks() == 0 ? S_OK : S_FALSE;
}

extern "C" PLATFORM_EXPORT int TarrowdelLiveObjects()
{
    return LiveObjects();
}
