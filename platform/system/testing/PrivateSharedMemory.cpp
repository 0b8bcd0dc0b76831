// Named mutexes live in /dev/shm under fixed names shared by every process of the user, and
// the waits on them are short (20 ms for the GeoTIFF work). Test programs of other runs (other
// developers' builds, benchmarks) taking the same names would make such waits time out, and
// tests that hold a name on purpose would make theirs time out. So, before anything opens a
// named mutex, a test program linked with this file takes a private mount namespace with its
// own empty /dev/shm; the processes it forks or starts share it. Without the rights to do so,
// the program runs on the shared names (and CTest's resource lock still keeps the tests of one
// run apart).
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/FileDescriptor.h"

namespace {

bool WriteProcFile(const char* path, const std::string& text)
{
    const platform::FileDescriptor fd(open(path, O_WRONLY | O_CLOEXEC));
    return fd && write(fd.Get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

bool EnterPrivateSharedMemory()
{
    if (unshare(CLONE_NEWNS) != 0) {
        const std::string uid = std::to_string(getuid());
        const std::string gid = std::to_string(getgid());
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        WriteProcFile("/proc/self/setgroups", "deny");
        if (!WriteProcFile("/proc/self/uid_map", uid + " " + uid + " 1\n") ||
            !WriteProcFile("/proc/self/gid_map", gid + " " + gid + " 1\n"))
            return false;
    }
    // Private first, so that the new /dev/shm is never seen outside this process.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    return mount("tmpfs", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") == 0;
}

const bool g_bPrivateSharedMemory = [] {
    bool entered = EnterPrivateSharedMemory();
    if (!entered)
        std::fprintf(stderr, "note: named mutexes are shared with the user's other processes\n");
    return entered;
}();

} // namespace
