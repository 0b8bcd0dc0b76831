#include "LibraryFile.h"

#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Paths.h"

// This library's own ELF header (set by the linker): it was built for the machine it runs on.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace platform {
namespace {

// Bytes read at offset, fewer only at the end of the file; -1 on a read error.
ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, static_cast<char*>(buffer) + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// Whether [offset, offset + length) lies inside a file of size bytes, without overflowing.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size)
{
    return offset <= size && length <= size - offset;
}

} // namespace

std::string WhyUntrusted(int fd, const struct stat& file)
{
    if (file.st_uid != ::geteuid() && file.st_uid != 0)
        return "owned by another user";
    if (file.st_mode & S_IWOTH)
        return "writable by others";
    // The folder that holds the file the descriptor opened, where a link led.
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    struct stat folder {};
    if (length <= 0 || path[0] != '/' ||
        ::stat(FolderOf(std::string_view(path, static_cast<std::size_t>(length))).c_str(), &folder) != 0)
        return "its folder cannot be checked";
    if ((folder.st_mode & S_IWOTH) && !(folder.st_mode & S_ISVTX))
        return "in a folder others can write";
    return {};
}

std::string WhyNotWholeLibrary(int fd, const struct stat& file)
{
    const auto size = static_cast<std::uint64_t>(file.st_size);
    ElfW(Ehdr) header {};
    const ssize_t got = ReadAt(fd, &header, sizeof header, 0);
    if (got < 0)
        return std::strerror(errno);
    if (static_cast<std::size_t>(got) < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "not an ELF library";
    if (static_cast<std::size_t>(got) < sizeof header)
        return "cut short inside its ELF header";
    if (header.e_ident[EI_CLASS] != __ehdr_start.e_ident[EI_CLASS])
        return "an ELF library of another class";
    if (header.e_ident[EI_DATA] != __ehdr_start.e_ident[EI_DATA] || header.e_machine != __ehdr_start.e_machine ||
        header.e_phentsize != sizeof(ElfW(Phdr)))
        return "an ELF library for another machine";

    const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (!Inside(header.e_phoff, tableSize, size))
        return "cut short inside its program headers";
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (ReadAt(fd, segments.data(), tableSize, static_cast<off_t>(header.e_phoff)) != static_cast<ssize_t>(tableSize))
        return "cut short inside its program headers";
    for (const ElfW(Phdr)& segment : segments) {
        if (segment.p_type == PT_LOAD && !Inside(segment.p_offset, segment.p_filesz, size))
            return "cut short inside a loadable segment";
    }
    return {};
}

} // namespace platform
