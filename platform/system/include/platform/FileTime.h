#pragma once
// A file's last-write time as a UTC calendar time with milliseconds.
#include <compare>
#include <string>

#include "platform/Export.h"

namespace platform {

struct FileTime {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Earlier times compare less (fields from the year down).
    auto operator<=>(const FileTime&) const = default;
};

// The file's last-write time (a name in the stored Windows form is accepted). False when the
// file cannot be looked at; errno then tells why (ENOENT: there is no such file). On success
// errno is left as it was.
PLATFORM_EXPORT bool GetFileLastWriteTime(const std::string& path, FileTime& time);

} // namespace platform
