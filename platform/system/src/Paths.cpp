#include "platform/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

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
    std::string fallback;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        fallback = data;
    } else {
        const char* home = std::getenv("HOME");
        fallback = JoinPath(JoinPath(home && *home ? home : "/tmp", ".local"), "share");
    }
    return SettingsKey(SettingsHive::LocalMachine, "Software\\Veltraco\\Platform").GetString("WindowsDirectory", fallback);
}

std::string RelativeStoredName(std::string_view folder, std::string_view path)
{
    const std::filesystem::path base = std::filesystem::path(ToFileSystemPath(folder)).lexically_normal();
    const std::filesystem::path target = std::filesystem::path(ToFileSystemPath(path)).lexically_normal();
    if (base.is_absolute() != target.is_absolute())
        return {};
    const std::filesystem::path relative = target.lexically_relative(base);
    if (relative.empty())
        return {};
    std::string stored;
    for (const auto& part : relative) {
        if (!stored.empty())
            stored += '\\';
        stored += part.string();
    }
    if (stored.rfind("..", 0) != 0 || (stored.size() > 2 && stored[2] != '\\'))
        stored = ".\\" + stored;
    return stored;
}

} // namespace platform
