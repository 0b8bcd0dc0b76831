#include "FileAccess.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"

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

} // namespace

ReadResult ReadWholeFile(const char* filename, FileBytes& bytes)
{
    const int fd = platform::OpenRegularFile(filename);
    if (fd < 0)
        return ReadResult::CannotOpen;
    FdGuard guard(fd);

    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return ReadResult::CannotRead;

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

} // namespace XMLHelp
