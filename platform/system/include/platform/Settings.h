#pragma once
// A registry-style store of typed settings (text and 32-bit numbers) in text files per user.
//
// Keys are paths such as "SOFTWARE\Veltraco\Plotara\Zorvane" (either separator, compared without
// case). Each top-level product key ("Plotara" below "Software\Veltraco") is one file,
// <root>/<product>.ini (lower case), replaced atomically on every write. The user's root is
// veltraco/ in the user's config folder (platform/Paths.h: $XDG_CONFIG_HOME, else ~/.config, the
// home from the password database when $HOME is unset); the machine-wide root is /etc/veltraco.
// A user without a home gets a store in memory that is never written (said once on standard
// error). VELTRACO_SETTINGS_DIR, when set, replaces both roots with its user/ and machine/ folders.
//
// A settings file that is there but cannot be read (no permission, over kIniFileLimit, not a
// regular file, held by a save, an I/O error) is not a missing one. The first time the store
// meets it, it says which file and why through the message sink (platform/Prompt.h: a message
// box in a program with windows, standard error elsewhere), once per run; for the rest of the run
// the file is neither read nor written. Reads that come to it stop there and answer nothing, so
// that no value of a later store stands in for one the file may hold; UnreadableFile tells the
// caller, who then takes no default that names another file either.
//
// A write that the file saver refuses (the file is in use, no room, no permission) is said
// through the message sink, naming the file and why, once for that write. Values that a program
// writes together go in one WriteValues: one save, so that a file that a reader holds costs the
// saver's wait once, and one message.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Export.h"

namespace platform {

class IniFile;

enum class SettingsHive {
    CurrentUser,  // the user's store
    LocalMachine, // reads the user's store, then the machine-wide one; writes the user's store
    MachineOnly,  // reads the machine-wide store alone; never writes
};

// A value to write: text or a number.
struct SettingsValue {
    std::string name;
    std::variant<std::string, std::uint32_t> value;
};

class PLATFORM_EXPORT SettingsKey {
public:
    SettingsKey(SettingsHive hive, std::string path);

    // A read answers nothing when the value is absent or holds the other type.
    std::optional<std::string> ReadString(const std::string& name) const;
    std::optional<std::uint32_t> ReadNumber(const std::string& name) const;

    std::string GetString(const std::string& name, const std::string& fallback) const;
    std::uint32_t GetNumber(const std::string& name, std::uint32_t fallback) const;

    // False when the store could not be written.
    bool WriteString(const std::string& name, const std::string& value) const;
    bool WriteNumber(const std::string& name, std::uint32_t value) const;
    bool DeleteValue(const std::string& name) const;
    // Writes the values in order in one save of the file; false, with none of them written, when
    // the store could not be written.
    bool WriteValues(const std::vector<SettingsValue>& values) const;

    // True when the key is in the store (in either store for LocalMachine), with values or
    // without, also when only one of its sub-keys is: the key would open.
    bool Exists() const;
    std::vector<std::string> ValueNames() const;

    // The settings file that this key's reads stop at because it is there but could not be read;
    // nothing when each file the key reads is readable or missing.
    std::optional<std::string> UnreadableFile() const;

    const std::string& Path() const { return m_path; }

private:
    SettingsHive m_hive;
    std::string m_path;
};

// Folders the store uses now (they follow the environment). The user's is none without a home.
PLATFORM_EXPORT std::optional<std::string> UserSettingsRoot();
PLATFORM_EXPORT std::string MachineSettingsRoot();

// Reads another file of the settings folders (the class registry) by the store's rule: a missing
// file reads as an empty one; one that is there but cannot be read is said once, is not read again
// in this run, and answers false.
PLATFORM_EXPORT bool LoadSettingsFile(const std::string& path, IniFile& ini);

} // namespace platform
