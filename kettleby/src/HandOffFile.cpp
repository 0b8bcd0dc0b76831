#include "HandOffFile.h"

#include <cstdlib>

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

std::string DefaultFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime ? runtime : "/tmp";
}

} // namespace

std::string HandOffFilePath()
{
    platform::SettingsKey key(platform::SettingsHive::LocalMachine, kSortieFilesKey);
    return key.GetString(kHandOffValue, platform::JoinPath(DefaultFolder(), "sortiedata.ini"));
}

bool WriteHandOffFile(const std::string& base, const std::string& lesson)
{
    if (!SafeValue(base) || !SafeValue(lesson))
        return false;
    const std::string path = platform::ToFileSystemPath(HandOffFilePath());
    platform::IniFile file;
    if (!file.Load(path))
        return false;
    file.Set("SortieData", "Base", base);
    file.Set("SortieData", "Lesson", lesson);
    return file.Save(path);
}

} // namespace kettleby
