// A library that loads another library while it starts, as a plug-in that brings its own helper
// library does: its constructor runs inside the system loader, which holds the loader's lock.
// It waits first, so that a test can have another thread start a load meanwhile.
#include <chrono>
#include <thread>

#include "platform/Export.h"
#include "platform/Module.h"

namespace {

bool g_loadedAnother = false;

__attribute__((constructor)) void LoadAnotherAsItStarts()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const platform::ModuleHandle another = platform::LoadModule("ModuleProbe.dll");
    g_loadedAnother = another && platform::FindExport(another, "ModuleProbeAnswer");
    platform::FreeModule(another);
}

} // namespace

extern "C" PLATFORM_EXPORT bool ModuleReentryProbeLoadedAnother() { return g_loadedAnother; }
