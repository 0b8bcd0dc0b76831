// A library that uses the object runtime while it starts: its constructor, which runs inside the
// system loader holding the loader's lock, waits first, so that a test can have another thread
// create an object meanwhile, then initialises the runtime on its thread and uninitialises it.
#include <chrono>
#include <thread>

#include "platform/Export.h"
#include "platform/com/Runtime.h"

using namespace platform::com;

namespace {

HRESULT g_initialised = E_FAIL;

__attribute__((constructor)) void InitialiseAsItStarts()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    g_initialised = CoInitialize(nullptr);
    CoUninitialize();
}

} // namespace

// What CoInitialize in the constructor answered.
extern "C" PLATFORM_EXPORT HRESULT ComSlowStartProbeInitialised()
{
    return g_initialised;
}
