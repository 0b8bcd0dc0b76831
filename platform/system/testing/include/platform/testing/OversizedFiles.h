#pragma once
// Test support: files of a given size for a reader's size limit, made sparse (no disk blocks)
// so that one of several gigabytes costs nothing, and the process's peak memory, which shows a
// reader that took such a file into memory.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace platform::testing {

// A file of exactly size bytes: head, then zero bytes (a hole) or filler written out, then tail.
inline void MakeFileOfSize(const std::string& path, long long size, std::string_view head = {},
                           std::string_view tail = {}, char filler = '\0')
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool made = fd >= 0 && ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size());
    if (made && filler != '\0') {
        const std::string block(1 << 20, filler);
        for (long long left = size - static_cast<long long>(head.size() + tail.size()); made && left > 0;) {
            const std::size_t n = static_cast<std::size_t>(std::min<long long>(left, static_cast<long long>(block.size())));
            made = ::write(fd, block.data(), n) == static_cast<ssize_t>(n);
            left -= static_cast<long long>(n);
        }
    }
    made = made && ::ftruncate(fd, static_cast<off_t>(size - static_cast<long long>(tail.size()))) == 0 &&
           ::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(size - static_cast<long long>(tail.size()))) ==
               static_cast<ssize_t>(tail.size());
    if (fd >= 0)
        ::close(fd);
    if (!made) {
        std::fprintf(stderr, "could not make a file of %lld bytes at %s\n", size, path.c_str());
        std::abort();
    }
}

// The most memory the process has held at once so far (its peak resident size).
inline long long PeakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atoll(line.c_str() + 6) * 1024;
    }
    return 0;
}

// Far over any limit: a reader that takes it into memory raises the peak by gigabytes.
inline constexpr long long kHugeFileBytes = 3LL << 30;
// What a reader may add to the peak while it refuses a file: far below the huge file's size.
inline constexpr long long kRefusalMemory = 128LL << 20;

// What a reader with a size limit does wrong, or nothing: at path (which the call replaces) a
// file of limit bytes must read, one of limit + 1 bytes and a huge one must not, and refusing the
// huge one must not take its size in memory. reads answers whether the reader took the file.
inline std::string SizeLimitFaults(const std::string& path, long long limit, const std::function<bool()>& reads,
                                   std::string_view head = {}, std::string_view tail = {}, char filler = '\0')
{
    std::string faults;
    MakeFileOfSize(path, limit, head, tail, filler);
    if (!reads())
        faults += "a file at the limit was not read; ";
    MakeFileOfSize(path, limit + 1, head, tail, filler);
    if (reads())
        faults += "a file one byte over the limit was read; ";
    MakeFileOfSize(path, kHugeFileBytes, head, tail);
    const long long before = PeakResidentBytes();
    if (reads())
        faults += "a huge file was read; ";
    if (PeakResidentBytes() - before > kRefusalMemory)
        faults += "refusing a huge file took " + std::to_string((PeakResidentBytes() - before) >> 20) + " MiB; ";
    ::unlink(path.c_str());
    return faults;
}

} // namespace platform::testing
