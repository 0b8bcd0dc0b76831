#include "SortieDbLocation.h"

#include <optional>

#include "platform/Settings.h"
#include "platform/Strings.h"

namespace kettleby {
namespace {

using platform::SettingsHive;
using platform::SettingsKey;

struct PathState {
    std::string path = kDefaultSortieDb;
    bool resolved = false;
};

PathState& State()
{
    static PathState state;
    return state;
}

// A value is read as text whatever its type; a number gives its decimal form.
std::optional<std::string> ReadAsText(SettingsHive hive, const char* key, const char* name)
{
    SettingsKey settings(hive, key);
    if (auto text = settings.ReadString(name))
        return text;
    if (auto number = settings.ReadNumber(name))
        return std::to_string(*number);
    return std::nullopt;
}

} // namespace

std::string ReadSortieDbPathSetting()
{
    std::string candidate = kDefaultSortieDb;
    if (auto user = ReadAsText(SettingsHive::CurrentUser, kSortieFilesKey, kSortieDbValue))
        candidate = *user;
    if (!platform::EqualsNoCase(candidate, kDefaultSortieDb))
        return candidate;
    if (auto machine = ReadAsText(SettingsHive::MachineOnly, kSortieFilesKey, kSortieDbValue))
        candidate = *machine;
    return candidate;
}

std::string ReadMalfunctionDbPathSetting()
{
    // The machine's value alone: the user's store has no say in this path.
    return ReadAsText(SettingsHive::MachineOnly, kMalfunctionsKey, kMalfDbValue).value_or(kDefaultMalfDb);
}

CSortieDbLocation::CSortieDbLocation()
{
    PathState& state = State();
    if (state.resolved)
        return;
    state.path = ReadSortieDbPathSetting();
    state.resolved = true;
}

std::string CSortieDbLocation::GetSortieDbPath()
{
    PathState& state = State();
    return state.path;
}

void CSortieDbLocation::SetSortieDbPath(const std::string& path)
{
    PathState& state = State();
    state.path = path;
    state.resolved = true;
}

} // namespace kettleby
