#include "platform/Export.h"

extern "C" PLATFORM_EXPORT int ModuleProbeAnswer() { return 42; }
extern "C" int ModuleProbeHidden() { return 7; }
