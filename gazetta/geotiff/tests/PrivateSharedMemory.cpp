// The mutex names of the GeoTIFF work are fixed and shared by every process of the user. These
// tests hold them on purpose for a while, which would make other programs of the user that run
// at the same time (other test suites among them) time out. So, before anything opens a named
// mutex, the test process takes a private mount namespace with its own empty /dev/shm, where
// the named mutexes live; the processes it forks share it. Without the rights to do so, the
// tests run on the shared names.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

bool WriteProcFile(const char* path, const std::string& text)
{
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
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
