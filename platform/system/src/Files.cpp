#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace platform {
namespace {

std::atomic<bool> g_noUnnamedTemporaries{false};

bool IsRegular(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens with O_NONBLOCK, so that a FIFO swapped in for the file cannot make the open wait, checks
// that a regular file was opened and makes the descriptor blocking again.
FileDescriptor OpenRegularNonBlocking(const char* path, int flags, mode_t mode = 0)
{
    FileDescriptor fd(::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
    if (!fd)
        return {};
    if (!IsRegular(fd.Get())) {
        errno = EINVAL;
        return {};
    }
    if (!(flags & O_PATH)) // a descriptor that only names the file has no status flags
        ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Opens the regular file `checked` found at path, or nothing: no link is followed now, and an
// entry put there since the check is refused.
FileDescriptor OpenChecked(const std::string& path, int flags, const struct stat& checked)
{
    FileDescriptor fd = OpenRegularNonBlocking(path.c_str(), flags | O_NOFOLLOW);
    struct stat opened {};
    if (fd && (::fstat(fd.Get(), &opened) != 0 || !SameFile(opened, checked))) {
        errno = EAGAIN;
        return {};
    }
    return fd;
}

std::string FolderOfFile(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    return (folder == "/" ? folder : folder + "/") + name;
}

// Whether the entry's folder is a sticky one that others can write (such as /tmp), where the
// kernel protects users from what others put there: then only entries of ours or of the folder's
// owner are trusted. False also when the folder cannot be looked at.
bool Trusted(const std::string& entry, const struct stat& entryInfo, bool& shared)
{
    struct stat folder {};
    if (::stat(FolderOfFile(entry).c_str(), &folder) != 0)
        return false;
    shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || entryInfo.st_uid == ::geteuid() || entryInfo.st_uid == folder.st_uid;
}

// Whether the kernel would follow the link for us: in a sticky world-writable folder only a
// link of ours or of the folder's owner, so that a link planted there by another user cannot
// turn a save against a file of ours.
bool MayFollow(const std::string& link, const struct stat& linkInfo)
{
    bool shared = false;
    return Trusted(link, linkInfo, shared);
}

// Whether a save may write into the file found at path, as the kernel's link and regular-file
// protections would let a plain write: in a sticky world-writable folder only a file of ours or
// of the folder's owner with no other link, so that neither a hard link planted there by another
// user nor another user's file left writable to all takes our content.
bool MayWriteInto(const std::string& path, const struct stat& file)
{
    bool shared = false;
    return Trusted(path, file, shared) && (!shared || file.st_nlink == 1);
}

// The file that path finally names: symbolic links followed, also to a file that does not exist
// yet (a plain write would create it there). None when a link may not be followed.
std::optional<std::string> FollowLinks(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        if (!MayFollow(path, info))
            return std::nullopt;
        std::vector<char> target(static_cast<std::size_t>(info.st_size) + 256);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            return path;
        std::string next(target.data(), static_cast<std::size_t>(length));
        if (next.front() != '/' && path.find('/') != std::string::npos)
            next = InFolder(FolderOfFile(path), next);
        path = std::move(next);
    }
    return path;
}

// The temporaries of one file are named ".sv", a hash of the file's name, "-" and eight random
// hex digits: short, so that a file name at the length limit can still be saved, and the file's
// own, so that a save removes only what earlier saves of that same file left.
std::string TemporaryPrefix(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, ".sv%016llx-", static_cast<unsigned long long>(hash));
    return prefix;
}

std::string TemporaryName(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    unsigned random = 0;
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != sizeof random)
        random = static_cast<unsigned>(::getpid()) * 2654435761u;
    random ^= counter.fetch_add(1) * 40503u;
    char suffix[12];
    std::snprintf(suffix, sizeof suffix, "%08x", random);
    return InFolder(FolderOfFile(path), TemporaryPrefix(path) + suffix);
}

bool IsTemporaryOf(const char* name, const std::string& prefix)
{
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
        return false;
    const char* suffix = name + prefix.size();
    return std::strlen(suffix) == 8 && std::strspn(suffix, "0123456789abcdef") == 8;
}

// lstat, looking again at a file with no link left: another save replaced it between the lookup
// and the look, and the name holds the new file.
bool LookAtName(const std::string& path, struct stat& info)
{
    for (int look = 0; look < 5; ++look) {
        if (::lstat(path.c_str(), &info) != 0)
            return false;
        if (info.st_nlink != 0)
            break;
    }
    return true;
}

// A rename over a file with further links would cut them, one over another user's file would
// give the file to us.
bool RenameKeepsTheFile(const struct stat& file)
{
    return file.st_nlink == 1 && file.st_uid == ::geteuid();
}

// How long a reader, a save in place and a new temporary wait for a lock. A save holds the file
// only while it copies content that is ready, far less than this even for the biggest catalogue;
// a file held longer is held by something stuck.
constexpr std::chrono::seconds kLockWait{5};

// Locks belong to the open file (open-file-description record locks over the whole file), not
// to the process, and an exclusive one needs a descriptor open for writing: a user who can only
// read a file can take no more than a shared lock, which never stops another reader.
enum class Lock { Taken, Held, NoLocksHere, Failed };

Lock TryLock(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET; // l_start 0 and l_len 0: the whole file, however it grows
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EACCES)
            return Lock::Held;
        if (errno == EINVAL || errno == ENOLCK || errno == EOPNOTSUPP) // a file system without such locks
            return Lock::NoLocksHere;
        return Lock::Failed;
    }
    return Lock::Taken;
}

// Takes the lock (F_RDLCK or F_WRLCK) on fd, waiting at most kLockWait, as nothing here blocks for
// ever: false with errno EBUSY when the file stayed held, or the lock call's own error. Where the
// file system has no locks, there is nothing to wait for.
bool LockWithinWait(int fd, short type)
{
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    std::chrono::microseconds pause{100};
    for (;;) {
        switch (TryLock(fd, type)) {
        case Lock::Taken:
        case Lock::NoLocksHere:
            return true;
        case Lock::Failed:
            return false;
        case Lock::Held:
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EBUSY;
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds{10000});
    }
}

void Unlock(int fd)
{
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    (void)::fcntl(fd, F_OFD_SETLK, &lock);
}

// A save holds an exclusive lock on its temporary while it lives; a temporary that can be locked
// was left by a save that died. Where the file system has no locks, nothing counts as left. The
// temporary is opened for writing, as an exclusive lock needs.
void RemoveIfLeftOver(int folder, const char* name)
{
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != ::geteuid())
        return;
    const FileDescriptor fd(::openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (fd && ::fstat(fd.Get(), &opened) == 0 && SameFile(opened, named) &&
        TryLock(fd.Get(), F_WRLCK) == Lock::Taken && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(opened, named))
        ::unlinkat(folder, name, 0);
}

// Removes the temporaries that killed saves of the file left beside it: its own name pattern,
// owned by us, held by no live save.
void RemoveLeftoverTemporaries(const std::string& path)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(FolderOfFile(path).c_str()), ::closedir);
    if (!folder)
        return;
    const std::string prefix = TemporaryPrefix(path);
    while (const dirent* entry = ::readdir(folder.get())) {
        if (IsTemporaryOf(entry->d_name, prefix))
            RemoveIfLeftOver(::dirfd(folder.get()), entry->d_name);
    }
}

// A new named temporary of the file, locked and still under its name (a save of the same file
// may have taken it for a leftover before the lock); none when none can be made or locked.
FileDescriptor CreateNamedTemporary(const std::string& path, std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = TemporaryName(path);
        FileDescriptor fd(::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd) {
            if (errno != EEXIST)
                return {};
            continue;
        }
        const bool locked = LockWithinWait(fd.Get(), F_WRLCK);
        struct stat made {}, named {};
        const bool stillNamed =
            ::fstat(fd.Get(), &made) == 0 && ::lstat(candidate.c_str(), &named) == 0 && SameFile(made, named);
        if (!locked) {
            if (stillNamed)
                ::unlink(candidate.c_str());
            return {};
        }
        if (stillNamed) {
            name = std::move(candidate);
            return fd;
        }
    }
    return {};
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FlushToDisk(int fd)
{
    return ::fdatasync(fd) == 0 || errno == EINVAL; // EINVAL: a file that cannot be synced
}

// Reserves room on the disk for size bytes from the file's start, the size left as it is; true
// also where the file system cannot reserve room (the file is written without).
bool ReserveRoom(int fd, long long size)
{
    return size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0 || errno == EOPNOTSUPP ||
           errno == ENOSYS;
}

// The regular file at path, opened with flags (for reading, or O_PATH); errno EAGAIN when the
// name came to hold another file between the check and the open.
FileDescriptor OpenNamedRegularFile(const std::string& path, int flags)
{
    const std::optional<std::string> file = FollowLinks(path);
    if (!file) {
        errno = EACCES;
        return {};
    }
    struct stat named {};
    if (::lstat(file->c_str(), &named) != 0)
        return {};
    if (!S_ISREG(named.st_mode)) { // not even opened: opening some devices has effects
        errno = S_ISDIR(named.st_mode) ? EISDIR : S_ISLNK(named.st_mode) ? ELOOP : EINVAL;
        return {};
    }
    return OpenChecked(*file, flags, named);
}

// A save by rename between the check and the open has put a new file at the name: that one is
// looked at afresh.
FileDescriptor OpenRegularFileWith(const std::string& path, int flags)
{
    FileDescriptor fd;
    for (int look = 0; look < 5 && !fd; ++look) {
        fd = OpenNamedRegularFile(path, flags);
        if (!fd && errno != EAGAIN)
            return {};
    }
    return fd;
}

} // namespace

FileDescriptor FindRegularFile(const std::string& path)
{
    return OpenRegularFileWith(path, O_PATH);
}

FileDescriptor OpenRegularFile(const std::string& path)
{
    FileDescriptor fd = OpenRegularFileWith(path, O_RDONLY);
    // Held while the descriptor is open, so that a save in place, which takes the file
    // exclusively, never runs while this reads. A reader that finds the file held past the wait
    // fails rather than read part of a save.
    if (fd && !LockWithinWait(fd.Get(), F_RDLCK))
        return {};
    return fd;
}

FileDescriptor OpenLockFile(const std::string& path)
{
    return OpenRegularNonBlocking(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
}

std::optional<std::string> ReadToEnd(int fd, std::size_t limit)
{
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        const off_t left = info.st_size - std::max<off_t>(at, 0);
        if (left > 0 && static_cast<std::uintmax_t>(left) > limit) {
            errno = EFBIG;
            return std::nullopt;
        }
        bytes.reserve(static_cast<std::size_t>(std::max<off_t>(left, 0)));
    }
    char block[65536];
    for (;;) {
        // One byte past the limit tells a file that grew over it from one that ends there.
        const std::size_t room = limit - bytes.size();
        const ssize_t n = ::read(fd, block, room < sizeof block ? room + 1 : sizeof block);
        if (n == 0)
            return bytes;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (static_cast<std::size_t>(n) > room) {
            errno = EFBIG;
            return std::nullopt;
        }
        bytes.append(block, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit)
{
    const FileDescriptor fd = OpenRegularFile(path);
    if (!fd)
        return std::nullopt;
    return ReadToEnd(fd.Get(), limit);
}

FileSaver::FileSaver(std::string path)
    : m_path(std::move(path))
{
}

FileSaver::~FileSaver()
{
    Discard();
}

void SimulateNoUnnamedTemporaryFiles(bool simulate)
{
    g_noUnnamedTemporaries = simulate;
}

bool FileSaver::Open()
{
    std::optional<std::string> file = FollowLinks(m_path);
    if (!file)
        return false;
    m_path = std::move(*file);
    m_folder = FolderOfFile(m_path);

    // What is checked here is what the save writes later, or nothing: a link put at the name
    // from now on is not followed, another entry there is refused. The entry is held (O_PATH
    // opens nothing, not even a device), so its inode number names no other file meanwhile.
    FileDescriptor entry;
    struct stat info {};
    bool looked = false;
    for (int look = 0; look < 5; ++look) {
        entry.Reset(::open(m_path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        looked = entry && ::fstat(entry.Get(), &info) == 0;
        // No link left: as LookAtName, the name holds a new file.
        if (!looked || info.st_nlink != 0)
            break;
    }
    if (!entry) {
        if (errno != ENOENT)
            return false;
    } else {
        // A folder or device is never replaced, nor a file that we may not write: making a
        // read-only file writable is the caller's decision.
        if (!looked || !S_ISREG(info.st_mode) || !MayWriteInto(m_path, info) ||
            ::faccessat(AT_FDCWD, m_path.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        m_checked = info;
        m_checkedEntry = std::move(entry);
    }
    RemoveLeftoverTemporaries(m_path);
    if (m_checked && !RenameKeepsTheFile(*m_checked))
        return PrepareInPlace();
    return OpenTemporaryBeside() || PrepareInPlace();
}

bool FileSaver::OpenTemporaryBeside()
{
    // Unnamed until complete: a save killed half-way leaves nothing behind. Locked, as a named
    // temporary is, since it gets a name just before the rename.
    if (!g_noUnnamedTemporaries)
        m_staging.Reset(::open(m_folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    if (m_staging && !LockWithinWait(m_staging.Get(), F_WRLCK))
        m_staging.Reset();
    if (!m_staging)
        m_staging = CreateNamedTemporary(m_path, m_namedStaging); // a file system without unnamed files
    if (!m_staging)
        return false;
    m_stagingBeside = true;

    if (!m_checked)
        return true; // a new file: mode from the umask, as a plain write gives it
    (void)::fchmod(m_staging.Get(), m_checked->st_mode & 07777);
    // The file stays in its group; where we cannot give that group to the new file, it is
    // written in place instead.
    struct stat made {};
    if (::fstat(m_staging.Get(), &made) == 0 && made.st_gid != m_checked->st_gid &&
        ::fchown(m_staging.Get(), -1, m_checked->st_gid) != 0) {
        Discard();
        return false;
    }
    return true;
}

bool FileSaver::PrepareInPlace()
{
    Discard();
    // The file is opened now, so that a file we cannot write is reported before any work; its
    // content changes only in Commit, once the whole new content is there.
    if (!OpenTarget())
        return false;
    m_staging.Reset(::memfd_create("save", MFD_CLOEXEC));
    return static_cast<bool>(m_staging);
}

bool FileSaver::Write(std::string_view bytes)
{
    if (!m_staging || !WriteAll(m_staging.Get(), bytes.data(), bytes.size()))
        return false;
    const long long start = m_written;
    m_written += static_cast<long long>(bytes.size());
    // Start writing this block to disk now, so that the flush in Commit has little left to do.
    if (m_stagingBeside)
        (void)::sync_file_range(m_staging.Get(), start, m_written - start, SYNC_FILE_RANGE_WRITE);
    return true;
}

bool FileSaver::Commit()
{
    if (!m_staging)
        return false;
    if (m_stagingBeside) {
        // On disk before the rename, so that a crash leaves either the old or the whole new file.
        if (!FlushToDisk(m_staging.Get()))
            return false;
        if (NameTemporary()) {
            // A rename never writes through a link, but it must not replace a link or another
            // entry that someone else has put at the name either.
            if (!MayRenameOver()) {
                Discard();
                return false;
            }
            if (::rename(m_namedStaging.c_str(), m_path.c_str()) == 0) {
                // The lock kept the temporary from other saves; readers of the file now lock it.
                Unlock(m_staging.Get());
                m_namedStaging.clear();
                Discard();
                return true;
            }
        }
    }
    const bool written = WriteInPlace();
    Discard();
    return written;
}

// Opens the file to be written in place: the very file Open checked, or a new one where Open
// found nothing; false when the name has come to name something else.
bool FileSaver::OpenTarget()
{
    m_target = m_checked ? OpenChecked(m_path, O_WRONLY, *m_checked)
                         : OpenRegularNonBlocking(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    return static_cast<bool>(m_target);
}

// Gives the staging file a name beside the file, for the rename; false when it cannot have one.
bool FileSaver::NameTemporary()
{
    if (!m_namedStaging.empty())
        return true;
    const std::string self = "/proc/self/fd/" + std::to_string(m_staging.Get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = TemporaryName(m_path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(m_staging.Get(), "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH) == 0) {
            m_namedStaging = std::move(candidate);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Whether the name holds what Open replaces by a rename: the file checked, or what another
// save of ours has put there since (a new file, or nothing when the file was removed). Anything
// else there, a link, another user's file or one with more links, was put there by someone else.
bool FileSaver::MayRenameOver() const
{
    struct stat now {};
    if (!LookAtName(m_path, now))
        return errno == ENOENT;
    return S_ISREG(now.st_mode) && RenameKeepsTheFile(now);
}

bool FileSaver::WriteInPlace()
{
    // Exclusive, so that no reader of ours reads while the content changes and two saves in place
    // take turns instead of mixing. A file held past the wait is left as it is (errno EBUSY).
    if ((!m_target && !OpenTarget()) || !LockWithinWait(m_target.Get(), F_WRLCK))
        return false;
    // Room for the whole new content beside the old first, so that a full disk refuses the save
    // before the old content is touched.
    if (!ReserveRoom(m_target.Get(), m_written))
        return false;
    // Then the old content goes and the new is written from the start: a save killed half-way
    // leaves the file cut short, which no reader takes for a whole file, never the new content's
    // start followed by the old content's tail. Cutting frees the room reserved too, so it is
    // reserved again at once: a disk that fills while the content is written cannot stop the
    // write half-way (only one filled in the instant between the two leaves the file cut short).
    if (::ftruncate(m_target.Get(), 0) != 0 || !ReserveRoom(m_target.Get(), m_written))
        return false;
    std::vector<char> block(256 * 1024);
    for (long long offset = 0; offset < m_written;) {
        const ssize_t n = ::pread(m_staging.Get(), block.data(), block.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || !WriteAll(m_target.Get(), block.data(), static_cast<std::size_t>(n)))
            return false;
        offset += n;
    }
    // Whole for readers now, which need not wait for the disk.
    Unlock(m_target.Get());
    return FlushToDisk(m_target.Get());
}

void FileSaver::Discard() noexcept
{
    // The name goes while the lock is held, so no other save takes it for a leftover first.
    if (!m_namedStaging.empty())
        ::unlink(m_namedStaging.c_str());
    m_staging.Reset();
    m_target.Reset();
    m_stagingBeside = false;
    m_namedStaging.clear();
    m_written = 0;
}

bool SaveWholeFile(const std::string& path, std::string_view contents)
{
    FileSaver saver(path);
    return saver.Open() && saver.Write(contents) && saver.Commit();
}

} // namespace platform
