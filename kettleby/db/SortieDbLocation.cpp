#include "SortieDbLocation.h"

#include <sqlite3.h>

#include "platform/Settings.h"
#include "platform/Strings.h"
#include "platform/dao/DaoException.h"

namespace kettleby {
namespace {

using platform::SettingsHive;
using platform::SettingsKey;

struct PathState {
    std::optional<std::string> path = kDefaultSortieDb;
    bool resolved = false;
};

PathState& State()
{
    static PathState state;
    return state;
}

// A value as the settings give it.
struct Setting {
    std::optional<std::string> text;
    bool unreadable = false; // not found, and a settings file that may hold it cannot be read
};

// A value is read as text whatever its type; a number gives its decimal form.
Setting ReadAsText(SettingsHive hive, const char* key, const char* name)
{
    SettingsKey settings(hive, key);
    if (auto text = settings.ReadString(name))
        return {text};
    if (auto number = settings.ReadNumber(name))
        return {std::to_string(*number)};
    return {std::nullopt, settings.UnreadableFile().has_value()};
}

} // namespace

std::optional<std::string> ReadSortieDbPathSetting()
{
    std::string candidate = kDefaultSortieDb;
    const Setting user = ReadAsText(SettingsHive::CurrentUser, kSortieFilesKey, kSortieDbValue);
    if (user.unreadable)
        return std::nullopt;
    if (user.text)
        candidate = *user.text;
    if (!platform::EqualsNoCase(candidate, kDefaultSortieDb))
        return candidate;
    const Setting machine = ReadAsText(SettingsHive::MachineOnly, kSortieFilesKey, kSortieDbValue);
    if (machine.unreadable)
        return std::nullopt;
    return machine.text.value_or(candidate);
}

std::optional<std::string> ReadMalfunctionDbPathSetting()
{
    // The machine's value alone: the user's store has no say in this path.
    const Setting machine = ReadAsText(SettingsHive::MachineOnly, kMalfunctionsKey, kMalfDbValue);
    if (machine.unreadable)
        return std::nullopt;
    return machine.text.value_or(kDefaultMalfDb);
}

std::string DatabaseFileToOpen(const std::optional<std::string>& path)
{
    if (!path)
        throw platform::dao::DaoException(SQLITE_CANTOPEN,
                                          "unable to open database file: the settings that name it cannot be read");
    return *path;
}

CSortieDbLocation::CSortieDbLocation()
{
    PathState& state = State();
    if (state.resolved)
        return;
    state.path = ReadSortieDbPathSetting();
    state.resolved = true;
}

std::optional<std::string> CSortieDbLocation::GetSortieDbPath()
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

void CSortieDbLocation::ForgetSortieDbPath()
{
    State() = PathState();
}

} // namespace kettleby
