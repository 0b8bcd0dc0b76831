/*
 * Gives a file's last write time as UTC calendar fields with milliseconds.
 */
#include "platform/FileTime.h"

#include <cerrno>
#include <ctime>

#include <sys/stat.h>

#include "platform/Paths.h"

namespace platform {

bool GetFileLastWriteTime(const std::string& path, FileTime& time)
{
    // On success errno is left as it was; on failure it is ENOENT for an empty path, stat's own
    // error, or EOVERFLOW when gmtime_r fails.
    const int savedErrno = errno;
    struct stat info {};
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    if (::stat(ToFileSystemPath(path).c_str(), &info) != 0)
        return false; // errno from stat
    std::tm utc {};
    if (!::gmtime_r(&info.st_mtim.tv_sec, &utc)) {
        errno = EOVERFLOW;
        return false;
    }
    time.year = utc.tm_year + 1900;
    time.month = utc.tm_mon + 1;
    time.day = utc.tm_mday;
    time.hour = utc.tm_hour;
    time.minute = utc.tm_min;
    time.second = utc.tm_sec;
    time.millisecond = static_cast<int>(info.st_mtim.tv_nsec / 1000000);
    errno = savedErrno;
    return true;
}

} // namespace platform
