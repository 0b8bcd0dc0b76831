#include "FileAccess.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace XMLHelp {

namespace {

// Closes a descriptor when it goes out of scope.
class FdGuard {
public:
    explicit FdGuard(int fd) : m_fd(fd) {}
    ~FdGuard() { ::close(m_fd); }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;

private:
    int m_fd;
};

std::atomic<unsigned> g_temporaryCounter{0};

} // namespace

ReadResult ReadWholeFile(const char* filename, FileBytes& bytes)
{
    const int fd = ::open(filename, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ReadResult::CannotOpen;
    FdGuard guard(fd);

    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return ReadResult::CannotOpen;

    const auto size = static_cast<std::size_t>(info.st_size);
    LargeBuffer data(size + 1);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data.Data() + got, size - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ReadResult::CannotRead;
        }
        if (n == 0)
            break; // the file shrank since fstat: take what is there
        got += static_cast<std::size_t>(n);
    }
    data.Data()[got] = '\0';
    bytes.data = std::move(data);
    bytes.size = got;
    return ReadResult::Ok;
}

ReplacementFile::ReplacementFile(std::string target)
    : m_target(std::move(target))
{
}

ReplacementFile::~ReplacementFile()
{
    Discard();
}

bool ReplacementFile::Open()
{
    // A symbolic link stays a link: the file it points to gets the new content.
    struct stat info {};
    if (::lstat(m_target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* resolved = ::realpath(m_target.c_str(), nullptr)) {
            m_target = resolved;
            std::free(resolved);
        }
    }

    bool exists = false;
    if (::stat(m_target.c_str(), &info) == 0) {
        // Never rename over a folder or a device, nor over a file that could not be opened for
        // writing: making a read-only file writable is the caller's decision.
        if (!S_ISREG(info.st_mode) || ::access(m_target.c_str(), W_OK) != 0)
            return false;
        exists = true;
    }

    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        std::string name = m_target + ".tmp" + std::to_string(::getpid()) + "." +
                           std::to_string(g_temporaryCounter.fetch_add(1));
        // 0666 less the umask, as a newly created file would get.
        m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            m_temporary = std::move(name);
        else if (errno != EEXIST)
            return false;
    }
    if (m_fd < 0)
        return false;
    if (exists)
        (void)::fchmod(m_fd, info.st_mode & 07777); // best effort: the content matters more
    return true;
}

bool ReplacementFile::Write(std::string_view bytes)
{
    const off_t start = m_written;
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        m_written += n;
    }
    // Start writing this block to disk now, so that the flush in Commit has little left to do.
    (void)::sync_file_range(m_fd, start, m_written - start, SYNC_FILE_RANGE_WRITE);
    return true;
}

bool ReplacementFile::Commit()
{
    // On disk before the rename, so that a crash leaves either the old or the whole new file.
    if (::fdatasync(m_fd) != 0 && errno != EINVAL)
        return false;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return false;
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return false;
    m_temporary.clear();
    return true;
}

void ReplacementFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

} // namespace XMLHelp
