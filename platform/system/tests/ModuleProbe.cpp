#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Export.h"

extern "C" PLATFORM_EXPORT int ModuleProbeAnswer() { return 42; }
extern "C" int ModuleProbeHidden() { return 7; }

// Leaves a mark as the library starts, in the file MODULE_PROBE_MARK names: a test sees by it
// whether the library's code ran at all.
__attribute__((constructor)) static void MarkStart()
{
    if (const char* mark = std::getenv("MODULE_PROBE_MARK")) {
        const int fd = ::open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
}
