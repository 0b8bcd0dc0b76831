#include "TrustedFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace platform::detail {
namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int kLinksFollowed = 8; // in one walk at most, so that a loop of links ends

bool IsOursOrRoots(uid_t owner)
{
    return owner == ::geteuid() || owner == 0;
}

// Keeps folder only when it is a folder the user can rely on.
FileDescriptor Checked(FileDescriptor folder)
{
    struct stat info {};
    if (!folder || ::fstat(folder.Get(), &info) != 0 || !S_ISDIR(info.st_mode) || !IsOursOrRoots(info.st_uid) ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    return folder;
}

class Walk {
public:
    // Walks path from folder (ignored when path is absolute), making missing folders when make.
    FileDescriptor Follow(FileDescriptor folder, std::string_view path, bool make)
    {
        if (path.starts_with('/'))
            folder = Checked(FileDescriptor(::open("/", kFolderFlags)));
        while (folder && !path.empty()) {
            const size_t end = path.find('/');
            const std::string name(path.substr(0, end));
            path = end == std::string_view::npos ? std::string_view() : path.substr(end + 1);
            if (!name.empty() && name != ".")
                folder = Step(folder, name, make, true);
        }
        return folder;
    }

    // The folder name in folder, made when missing and make; a link there is followed when
    // followLink.
    FileDescriptor Step(const FileDescriptor& folder, const std::string& name, bool make, bool followLink)
    {
        FileDescriptor next(::openat(folder.Get(), name.c_str(), kFolderFlags));
        if (!next && errno == ENOENT && make &&
            (::mkdirat(folder.Get(), name.c_str(), 0700) == 0 || errno == EEXIST))
            next.Reset(::openat(folder.Get(), name.c_str(), kFolderFlags));
        if (next)
            return Checked(std::move(next));
        if (!followLink)
            return {};
        // Only the user or root can have put a link here, as the folder is one the user relies on.
        struct stat link {};
        if (::fstatat(folder.Get(), name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(link.st_mode) ||
            !IsOursOrRoots(link.st_uid) || m_linksLeft-- == 0)
            return {};
        char target[PATH_MAX];
        const ssize_t size = ::readlinkat(folder.Get(), name.c_str(), target, sizeof target);
        if (size <= 0 || size == static_cast<ssize_t>(sizeof target))
            return {};
        return Follow(FileDescriptor(::fcntl(folder.Get(), F_DUPFD_CLOEXEC, 0)),
                      std::string_view(target, static_cast<size_t>(size)), false);
    }

private:
    int m_linksLeft = kLinksFollowed;
};

} // namespace

FileDescriptor OpenTrustedFolder(const std::string& start, std::string_view below)
{
    FileDescriptor folder = Checked(FileDescriptor(::open(start.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)));
    const size_t cut = below.rfind('/');
    const std::string last(cut == std::string_view::npos ? below : below.substr(cut + 1));
    Walk walk;
    if (cut != std::string_view::npos)
        folder = walk.Follow(std::move(folder), below.substr(0, cut), true);
    return folder ? walk.Step(folder, last, true, false) : FileDescriptor();
}

} // namespace platform::detail
