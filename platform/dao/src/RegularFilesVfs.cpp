#include "RegularFilesVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/UserName.h"

namespace platform::dao::detail {
namespace {

using OpenCall = int (*)(const char*, int, int);

// What this thread's xOpen is opening through the default VFS: the name and the engine's flags.
struct Opening {
    const char* name = nullptr;
    int flags = 0;
};

// The default VFS's own open call, and the file that this thread's xOpen is opening through it.
OpenCall g_systemOpen = nullptr;
thread_local Opening t_opening;
// Why a file beside a database was last refused on this thread; taken by the connection's message.
thread_local std::string t_refusal;
// Whether the database last refused on this thread was a Jet database.
thread_local bool t_jetRefused = false;

constexpr std::string_view kSharedMemorySuffix = "-shm";

sqlite3_vfs* Base(sqlite3_vfs* vfs)
{
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// The journal and the write-ahead log come through xOpen with their kind. The shared memory is
// opened by the default VFS itself, by the database's name with "-shm" added.
const char* CompanionKind(int flags)
{
    if (flags & SQLITE_OPEN_MAIN_JOURNAL)
        return "journal";
    if (flags & SQLITE_OPEN_WAL)
        return "write-ahead log";
    return nullptr;
}

bool IsSharedMemory(std::string_view path)
{
    return path.size() > kSharedMemorySuffix.size() && path.ends_with(kSharedMemorySuffix);
}

// Who a file's owner is, in a message: the account name, else the number.
std::string Who(uid_t id)
{
    return platform::UserNameOf(id).value_or("user " + std::to_string(id));
}

// Whether user may write the database by its mode: its owner, a member of its group when the
// group may write it, anyone when others may.
bool MayWrite(uid_t user, const struct stat& database)
{
    return user == database.st_uid || (database.st_mode & S_IWOTH) ||
           ((database.st_mode & S_IWGRP) && platform::IsGroupMember(user, database.st_gid));
}

// A file beside a database decides what the database holds (a hot journal is played back into
// it, a write-ahead log's pages are read as its own): it is used only when no one can write it who
// could not already write the database. Its owner must be root, the user or one who may write the
// database; if its group may write it, all of that group must be able to write the database (the
// database's group, with the database writable by its group); if others may, so must they be.
// Answers why not, or "" when used. The engine gives the files it makes the database's mode, and
// a folder that passes its group on gives them its group: beside a database that a group shares
// in such a folder, one member's files are used by the others.
std::string Refusal(const struct stat& companion, const std::string& database, std::string_view kind,
                    std::string_view path)
{
    struct stat databaseInfo {};
    const bool known = ::stat(database.c_str(), &databaseInfo) == 0;
    const std::string named = "the " + std::string(kind) + " '" + std::string(path) + "'";
    const uid_t owner = companion.st_uid;
    if (owner != 0 && owner != ::geteuid() && !(known && MayWrite(owner, databaseInfo)))
        return named + " belongs to " + Who(owner) + ", who may not write the database, so it is not played back";
    const bool othersMayWriteDatabase = known && (databaseInfo.st_mode & S_IWOTH);
    const bool groupMayWriteDatabase =
        othersMayWriteDatabase ||
        (known && companion.st_gid == databaseInfo.st_gid && (databaseInfo.st_mode & S_IWGRP));
    if (((companion.st_mode & S_IWGRP) && !groupMayWriteDatabase) ||
        ((companion.st_mode & S_IWOTH) && !othersMayWriteDatabase))
        return named + " of " + Who(owner) + " can be written by users who may not write the database";
    return {};
}

// Whether the file starts with what starts every Jet database. Read on the engine's own
// descriptor: a descriptor of ours, once closed, would drop every record lock that this
// process's connections hold on the file.
bool IsJetFile(int fd)
{
    static const char kSignature[] = "\0\1\0\0Standard Jet DB";
    char head[sizeof kSignature - 1] = {};
    std::size_t read = 0;
    while (read < sizeof head) {
        const ssize_t n = ::pread(fd, head + read, sizeof head - read, static_cast<off_t>(read));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        read += static_cast<std::size_t>(n);
    }
    return std::memcmp(head, kSignature, sizeof head) == 0;
}

std::string LinkRefusal(std::string_view kind, std::string_view path)
{
    return "the " + std::string(kind) + " '" + std::string(path) + "' is a symbolic link";
}

// Why what is at a companion's name (found by lstat) is not used when it is no regular file.
std::string NotAFileRefusal(std::string_view kind, std::string_view path, mode_t mode)
{
    const char* what = S_ISFIFO(mode)                    ? "a FIFO"
                       : S_ISDIR(mode)                   ? "a folder"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                  ? "a socket"
                                                         : "something else";
    return "the " + std::string(kind) + " '" + std::string(path) + "' is " + what + ", not a regular file";
}

// Takes the place of the default VFS's open call, for every connection in the process. The file
// that Open below has checked, and the shared memory beside a database, are opened without
// waiting, so that a FIFO put at the name since the check cannot block, and are kept only when
// they are regular files; a file beside a database only when it is no link and as Refusal allows.
// Why a file beside a database was refused is kept for the message. Every other open is left as
// it is.
int OpenRegular(const char* path, int flags, int mode)
{
    const bool checked = t_opening.name && std::strcmp(path, t_opening.name) == 0;
    const bool sharedMemory = !checked && IsSharedMemory(path);
    if (!checked && !sharedMemory)
        return g_systemOpen(path, flags, mode);
    const char* kind = sharedMemory ? "shared-memory file" : CompanionKind(t_opening.flags);
    const int fd = g_systemOpen(path, flags | O_NONBLOCK | O_NOCTTY | (kind ? O_NOFOLLOW : 0), mode);
    if (fd < 0) {
        const int error = errno;
        struct stat there {};
        if (kind && ::lstat(path, &there) == 0) {
            if (S_ISLNK(there.st_mode))
                t_refusal = LinkRefusal(kind, path);
            else if (!S_ISREG(there.st_mode))
                t_refusal = NotAFileRefusal(kind, path, there.st_mode); // a folder
        }
        errno = error;
        return fd;
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        if (known && kind)
            t_refusal = NotAFileRefusal(kind, path, info.st_mode);
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    if (checked && (t_opening.flags & SQLITE_OPEN_MAIN_DB) && IsJetFile(fd)) {
        ::close(fd); // no connection holds a lock on a file the engine cannot read
        t_jetRefused = true;
        errno = EINVAL;
        return -1;
    }
    if (kind) {
        const std::string_view name(path);
        const std::string database = sharedMemory ? std::string(name.substr(0, name.size() - kSharedMemorySuffix.size()))
                                                  : sqlite3_filename_database(t_opening.name);
        std::string refusal = Refusal(info, database, kind, path);
        if (!refusal.empty()) {
            ::close(fd);
            t_refusal = std::move(refusal);
            errno = EACCES;
            return -1;
        }
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Every file the engine opens by name (database, journal, write-ahead log) must be a regular file
// or not exist yet. Anything else is refused before it is opened (a FIFO would make the open wait,
// opening some devices has effects): the engine reports it as a file it cannot open. The engine's
// other look-ups (xAccess) only stat, and never wait. A journal or write-ahead log is looked at
// itself: a link or what is not a regular file at its name is refused, and named, as is one that
// Refusal does not allow. The engine then takes the database for one it cannot open, and plays
// nothing back into it.
int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    const char* kind = CompanionKind(flags);
    struct stat info {};
    if (name && (kind ? ::lstat(name, &info) : ::stat(name, &info)) == 0) {
        std::string refusal;
        if (kind && S_ISLNK(info.st_mode))
            refusal = LinkRefusal(kind, name);
        else if (kind && !S_ISREG(info.st_mode))
            refusal = NotAFileRefusal(kind, name, info.st_mode);
        else if (kind)
            refusal = Refusal(info, sqlite3_filename_database(name), kind, name);
        if (!S_ISREG(info.st_mode) || !refusal.empty()) {
            if (!refusal.empty())
                t_refusal = std::move(refusal);
            file->pMethods = nullptr; // nothing to close
            return SQLITE_CANTOPEN;
        }
    }
    // A name that holds nothing yet is created by the default VFS, as is a temporary (no name).
    t_opening = {name, flags};
    const int rc = Base(vfs)->xOpen(Base(vfs), name, file, flags, outFlags);
    t_opening = {};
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

std::string TakeCompanionRefusal()
{
    return std::exchange(t_refusal, {});
}

bool TakeJetDatabaseRefusal()
{
    return std::exchange(t_jetRefused, false);
}

} // namespace platform::dao::detail
