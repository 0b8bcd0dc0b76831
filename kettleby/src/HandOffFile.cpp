#include "HandOffFile.h"

#include <filesystem>
#include <optional>

#include "SortieDbLocation.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Settings.h"

namespace kettleby {
namespace {

bool SafeValue(const std::string& value)
{
    return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

std::string DefaultPath()
{
    const std::optional<std::string> folder = platform::PrivateRuntimeFolder();
    return folder ? platform::JoinPath(*folder, "sortiedata.ini") : std::string();
}

// The file's own folder; a path without one is in the current folder.
bool FolderExists(const std::string& path)
{
    const std::string folder = platform::FolderOf(path);
    std::error_code error;
    return folder.empty() || std::filesystem::is_directory(folder, error);
}

} // namespace

std::string HandOffFilePath()
{
    platform::SettingsKey key(platform::SettingsHive::LocalMachine, kSortieFilesKey);
    if (std::optional<std::string> configured = key.ReadString(kHandOffValue))
        return *configured;
    // Settings that cannot be read may name another file: the default does not stand in for it.
    if (key.UnreadableFile())
        return {};
    return DefaultPath();
}

bool WriteHandOffFile(const std::string& base, const std::string& lesson)
{
    if (!SafeValue(base) || !SafeValue(lesson))
        return false;
    const std::string path = platform::ToFileSystemPath(HandOffFilePath());
    if (path.empty() || !FolderExists(path))
        return false;
    platform::IniFile file;
    if (!file.Load(path))
        return false;
    file.Set("SortieData", "Base", base);
    file.Set("SortieData", "Lesson", lesson);
    return file.Save(path);
}

} // namespace kettleby
