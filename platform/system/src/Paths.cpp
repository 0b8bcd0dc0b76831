/*
 * Builds and splits path strings and finds the user's folders. The path helpers accept both '/'
 * and '\' as separators and join with '/'. Stored names use '\', and ToFileSystemPath and
 * RelativeStoredName convert between the two forms. The home comes from HOME when it is absolute,
 * else from the password database; the config and data folders take their XDG variables first,
 * then fixed folders below that home. PrivateRuntimeFolder returns only a folder owned by the
 * effective user with no group or other permissions.
 */
#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "PasswordEntry.h"
#include "TrustedFolders.h"
#include "platform/Settings.h"

namespace platform {

void SplitPath(std::string_view path, std::string& folder, std::string& name)
{
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string_view::npos) {
        folder.clear();
        name = path;
        return;
    }
    // A cut at index 0 keeps the root as the folder: "/a" splits into "/" and "a", while "a/b/"
    // splits into "a/b" and an empty name.
    folder = path.substr(0, cut == 0 ? 1 : cut);
    name = path.substr(cut + 1);
}

std::string FolderOf(std::string_view path)
{
    std::string folder, name;
    SplitPath(path, folder, name);
    return folder;
}

std::string NameOf(std::string_view path)
{
    std::string folder, name;
    SplitPath(path, folder, name);
    return name;
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string joined(folder);
    // Joining "x/" or "x\" with "y" adds no second separator; an empty folder returns the name
    // unchanged.
    if (joined.back() != '/' && joined.back() != '\\')
        joined += '/';
    joined += name;
    return joined;
}

std::string ToFileSystemPath(std::string_view storedName)
{
    std::string path(storedName);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string WindowsDirectory()
{
    const SettingsKey key(SettingsHive::LocalMachine, "Software\\Veltraco\\Platform");
    if (std::optional<std::string> folder = key.ReadString("WindowsDirectory"))
        return *folder;
    // Settings that could not be read may name another folder: the data folder does not stand in.
    if (key.UnreadableFile())
        return {};
    // Reached only when the settings were readable but lacked the value; with no data folder
    // either, the result is empty.
    return UserDataFolder().value_or(std::string());
}

namespace {

std::optional<std::string> AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    // An unset or relative value counts as none, so a returned folder never depends on the current
    // directory.
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> PasswordDatabaseHome()
{
    std::optional<detail::PasswordEntry> entry = detail::EffectiveUserEntry();
    if (!entry || entry->home.empty() || entry->home[0] != '/')
        return std::nullopt;
    return std::move(entry->home);
}

std::optional<std::string> BelowHome(const char* variable, const char* belowHome)
{
    if (std::optional<std::string> folder = AbsoluteVariable(variable))
        return folder;
    if (std::optional<std::string> home = UserHomeFolder())
        return JoinPath(*home, belowHome);
    return std::nullopt;
}

// A directory of the effective user's, not a link, that no one else may enter.
bool IsPrivateFolder(const std::string& path)
{
    struct stat info {};
    // lstat reports a link itself rather than its target, so a link to a directory fails S_ISDIR.
    // Mode bits 077 are the group and other permissions, and all of them must be clear.
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

} // namespace

std::optional<std::string> UserHomeFolder()
{
    if (std::optional<std::string> home = AbsoluteVariable("HOME"))
        return home;
    return PasswordDatabaseHome();
}

std::optional<std::string> UserConfigFolder()
{
    return BelowHome("XDG_CONFIG_HOME", ".config");
}

std::optional<std::string> UserDataFolder()
{
    return BelowHome("XDG_DATA_HOME", ".local/share");
}

std::optional<std::string> PrivateRuntimeFolder()
{
    // A runtime folder that is not private is skipped, and the folder below the home is tried
    // instead.
    if (std::optional<std::string> runtime = AbsoluteVariable("XDG_RUNTIME_DIR"); runtime && IsPrivateFolder(*runtime))
        return runtime;
    const std::optional<std::string> home = UserHomeFolder();
    if (!home)
        return std::nullopt;
    // Walked from the home, so that no other user can move or replace a folder on the way: the
    // path then keeps naming the folder checked here.
    constexpr const char* kBelowHome = ".cache/veltraco/run";
    const FileDescriptor folder = detail::OpenTrustedFolder(*home, kBelowHome);
    struct stat info {};
    // The checks are made on the opened descriptor, not on the path, so they describe the folder
    // that was actually reached.
    if (!folder || ::fstat(folder.Get(), &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return std::nullopt;
    return JoinPath(*home, kBelowHome);
}

std::string RelativeStoredName(std::string_view folder, std::string_view path)
{
    // Both paths are converted to '/' and normalized first, so "a\b\..\c" and "a/c" compare as the
    // same path.
    const std::filesystem::path base = std::filesystem::path(ToFileSystemPath(folder)).lexically_normal();
    const std::filesystem::path target = std::filesystem::path(ToFileSystemPath(path)).lexically_normal();
    // An absolute path and a relative one have no relation to each other, so the result is empty.
    if (base.is_absolute() != target.is_absolute())
        return {};
    const std::filesystem::path relative = target.lexically_relative(base);
    // lexically_relative gives an empty path when there is no relative route, for example when the
    // root names differ.
    if (relative.empty())
        return {};
    std::string stored;
    for (const auto& part : relative) {
        if (!stored.empty())
            stored += '\\';
        stored += part.string();
    }
    // Names that do not begin with a ".." component get ".\" in front. With folder "/a", the path
    // "/a/b/c" gives ".\b\c" and "/x" gives "..\x"; a component named "..foo" still gets the
    // prefix.
    if (stored.rfind("..", 0) != 0 || (stored.size() > 2 && stored[2] != '\\'))
        stored = ".\\" + stored;
    return stored;
}

} // namespace platform
