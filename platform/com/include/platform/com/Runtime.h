#pragma once
// Object creation: per-thread initialisation, class objects (IClassFactory) of in-process
// servers, and OleRun.
//
// A class is found in the class registry: INI files whose section is the class id in braces
// and whose value InprocServer32 names the server library by its DLL name
//
//   [{083D6990-541C-11D4-8C56-00B0D04C9CE3}]
//   InprocServer32=Tarrowdel.dll
//
// read in this order, the first that names the class winning: "comclasses.ini" in the user's
// settings folder, the same in the machine's settings folder (platform/Settings.h), and
// "ComClasses.ini" beside the running program. The library must export DllGetClassObject;
// it stays loaded until the last CoUninitialize of the process, unless DllCanUnloadNow says no.
// A server's code, its constructors too, may call back into the runtime from any thread.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Export.h"
#include "platform/com/Types.h"

namespace platform::com {

constexpr IID IID_IClassFactory = MakeGuid("00000001-0000-0000-C000-000000000046");
constexpr IID IID_IRunnableObject = MakeGuid("00000126-0000-0000-C000-000000000046");

// Class contexts; only in-process servers exist here.
constexpr std::uint32_t CLSCTX_INPROC_SERVER = 0x1;
constexpr std::uint32_t CLSCTX_INPROC_HANDLER = 0x2;
constexpr std::uint32_t CLSCTX_LOCAL_SERVER = 0x4;

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0; // slot 3
    virtual HRESULT LockServer(int lock) = 0;                                          // slot 4

protected:
    ~IClassFactory() = default;
};

// An object that must be put into its running state before use (OleRun).
class IRunnableObject : public IUnknown {
public:
    virtual HRESULT GetRunningClass(CLSID* clsid) = 0;         // slot 3
    virtual HRESULT Run(void* bindContext) = 0;                // slot 4
    virtual int IsRunning() = 0;                               // slot 5
    virtual HRESULT LockRunning(int lock, int lastUnlockCloses) = 0; // slot 6
    virtual HRESULT SetContainedObject(int contained) = 0;     // slot 7

protected:
    ~IRunnableObject() = default;
};

// The exports of an in-process server library.
using DllGetClassObjectFunction = HRESULT (*)(const CLSID& clsid, const IID& iid, void** object);
using DllCanUnloadNowFunction = HRESULT (*)();
constexpr char kDllGetClassObject[] = "DllGetClassObject";
constexpr char kDllCanUnloadNow[] = "DllCanUnloadNow";

// S_OK the first time on a thread, S_FALSE when the thread was initialised already.
PLATFORM_EXPORT HRESULT CoInitialize(void* reserved);
PLATFORM_EXPORT void CoUninitialize();

// REGDB_E_CLASSNOTREG for a class that is not registered or a context without in-process
// servers; E_MODULE_NOT_FOUND when the library does not load; E_PROCEDURE_NOT_FOUND without
// DllGetClassObject; CO_E_NOTINITIALIZED on a thread without CoInitialize; else what the
// class object answers.
PLATFORM_EXPORT HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, std::uint32_t context,
                                         const IID& iid, void** object);
// Puts an object into its running state: IRunnableObject::Run when it has one, else S_OK.
PLATFORM_EXPORT HRESULT OleRun(IUnknown* object);

// The library the class registry names for clsid: the user's registry file, then the machine's,
// then the one beside the program. None when no file names it, and when a file read before one
// names it is there but cannot be read (the settings store says which and why).
PLATFORM_EXPORT std::optional<std::string> FindInprocServer(const CLSID& clsid);

} // namespace platform::com
