/*
 * Returns a folder for this user's runtime files: $XDG_RUNTIME_DIR when set and non-empty, else a
 * subfolder of $TMPDIR or /tmp named after the user id, created if missing and returned only when
 * the checks below pass, otherwise empty.
 */
#include "RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Paths.h"

namespace kettleby {

std::string PrivateRuntimeFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return runtime;
    const char* temp = std::getenv("TMPDIR");
    const std::string folder =
        platform::JoinPath(temp && *temp ? temp : "/tmp", "veltraco-" + std::to_string(::getuid()));
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    // lstat, not stat, so a symbolic link fails S_ISDIR; mode & 077 rejects any group or other
    // permission bit.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return folder;
}

} // namespace kettleby
