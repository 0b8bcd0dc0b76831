#include "RegularFilesVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::dao::detail {
namespace {

using OpenCall = int (*)(const char*, int, int);

// The default VFS's own open call, and the name that this thread's xOpen is opening through it.
OpenCall g_systemOpen = nullptr;
thread_local const char* t_opening = nullptr;

sqlite3_vfs* Base(sqlite3_vfs* vfs)
{
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// Takes the place of the default VFS's open call, for every connection in the process. The file
// that Open below has checked is opened without waiting, so that a FIFO put at its name since the
// check cannot block, and is kept only when it is a regular file. Every other open is left as it
// is.
int OpenRegular(const char* path, int flags, int mode)
{
    if (!t_opening || std::strcmp(path, t_opening) != 0)
        return g_systemOpen(path, flags, mode);
    const int fd = g_systemOpen(path, flags | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0)
        return fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Every file the engine opens by name (database, journal, write-ahead log) must be a regular file
// or not exist yet. Anything else is refused before it is opened (a FIFO would make the open wait,
// opening some devices has effects): the engine reports it as a file it cannot open. The engine's
// other look-ups (xAccess) only stat, and never wait.
int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    struct stat info {};
    if (name && ::stat(name, &info) == 0 && !S_ISREG(info.st_mode)) {
        file->pMethods = nullptr; // nothing to close
        return SQLITE_CANTOPEN;
    }
    // A name that holds nothing yet is created by the default VFS, as is a temporary (no name).
    t_opening = name;
    const int rc = Base(vfs)->xOpen(Base(vfs), name, file, flags, outFlags);
    t_opening = nullptr;
    return rc;
}

// The default VFS with Open in front; everything else goes to it unchanged.
sqlite3_vfs Wrapping(sqlite3_vfs* base)
{
    sqlite3_vfs vfs{};
    vfs.iVersion = std::min(base->iVersion, 2);
    vfs.szOsFile = base->szOsFile;
    vfs.mxPathname = base->mxPathname;
    vfs.zName = "regular-files";
    vfs.pAppData = base;
    vfs.xOpen = Open;
    vfs.xDelete = [](sqlite3_vfs* v, const char* name, int syncDir) {
        return Base(v)->xDelete(Base(v), name, syncDir);
    };
    vfs.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* result) {
        return Base(v)->xAccess(Base(v), name, flags, result);
    };
    vfs.xFullPathname = [](sqlite3_vfs* v, const char* name, int size, char* out) {
        return Base(v)->xFullPathname(Base(v), name, size, out);
    };
    vfs.xDlOpen = [](sqlite3_vfs* v, const char* name) { return Base(v)->xDlOpen(Base(v), name); };
    vfs.xDlError = [](sqlite3_vfs* v, int size, char* out) { Base(v)->xDlError(Base(v), size, out); };
    vfs.xDlSym = [](sqlite3_vfs* v, void* library, const char* symbol) {
        return Base(v)->xDlSym(Base(v), library, symbol);
    };
    vfs.xDlClose = [](sqlite3_vfs* v, void* library) { Base(v)->xDlClose(Base(v), library); };
    vfs.xRandomness = [](sqlite3_vfs* v, int size, char* out) { return Base(v)->xRandomness(Base(v), size, out); };
    vfs.xSleep = [](sqlite3_vfs* v, int microseconds) { return Base(v)->xSleep(Base(v), microseconds); };
    vfs.xCurrentTime = [](sqlite3_vfs* v, double* now) { return Base(v)->xCurrentTime(Base(v), now); };
    vfs.xGetLastError = [](sqlite3_vfs* v, int size, char* out) { return Base(v)->xGetLastError(Base(v), size, out); };
    if (vfs.iVersion >= 2) {
        vfs.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* now) {
            return Base(v)->xCurrentTimeInt64(Base(v), now);
        };
    }
    return vfs;
}

} // namespace

const char* RegularFilesVfs()
{
    static const char* const name = [] {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs vfs = Wrapping(base);
        // The open call is replaced once, before any connection opens through this VFS. Where the
        // default VFS offers no such change, the check in Open still keeps out what is there
        // before the open, only not what is put there between the check and the open.
        if (base->iVersion >= 3 && base->xGetSystemCall && base->xSetSystemCall) {
            g_systemOpen = reinterpret_cast<OpenCall>(base->xGetSystemCall(base, "open"));
            if (g_systemOpen)
                base->xSetSystemCall(base, "open", reinterpret_cast<sqlite3_syscall_ptr>(OpenRegular));
        }
        sqlite3_vfs_register(&vfs, 0);
        return vfs.zName;
    }();
    return name;
}

} // namespace platform::dao::detail
