/*
 * Opens a regular file, reads it whole into a large buffer with a zero byte after the last byte
 * read, and reports what failed as a ReadResult instead of raising.
 */
#include "FileAccess.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"

namespace XMLHelp {

ReadResult ReadWholeFile(const char* filename, FileBytes& bytes)
{
    const platform::FileDescriptor file = platform::OpenRegularFile(filename);
    // A file that cannot be opened as a regular file ends the read here.
    if (!file)
        return ReadResult::CannotOpen;
    const int fd = file.Get();

    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return ReadResult::CannotRead;

    // The size limit is checked before any buffer is taken, and a file over it counts as one that
    // cannot be opened.
    if (static_cast<unsigned long long>(info.st_size) > kCatalogueFileLimit)
        return ReadResult::CannotOpen;
    const auto size = static_cast<std::size_t>(info.st_size);
    // One byte more than the file, for the terminating zero byte.
    LargeBuffer data(size + 1);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data.Data() + got, size - got);
        if (n < 0) {
            // A read interrupted by a signal is tried again rather than failing.
            if (errno == EINTR)
                continue;
            return ReadResult::CannotRead;
        }
        if (n == 0)
            break; // the file shrank since fstat: take what is there
        got += static_cast<std::size_t>(n);
    }
    // The zero byte goes after what was actually read, so a file that shrank is still terminated
    // at its real end.
    data.Data()[got] = '\0';
    bytes.data = std::move(data);
    bytes.size = got;
    return ReadResult::Ok;
}

} // namespace XMLHelp
