#include "platform/Settings.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Prompt.h"
#include "platform/Strings.h"

namespace platform {
namespace {

// One writer at a time within the process; files are replaced atomically for other processes.
std::mutex g_storeLock;

// True when section is the key itself or one of its sub-keys: a sub-key makes its parent exist.
bool IsKeyOrSubKey(const std::string& section, const std::string& key)
{
    if (section.size() < key.size() || (section.size() > key.size() && section[key.size()] != '\\'))
        return false;
    return EqualsNoCase(std::string_view(section).substr(0, key.size()), key);
}

// Where a key lives: the product's file and the section within it.
struct Location {
    std::string file;    // "plotara.ini"
    std::string section; // "Zorvane" (rest of the key path, '\'-separated; may be empty)
};

Location Locate(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path + "\\") {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    size_t first = 0;
    if (first < parts.size() && EqualsNoCase(parts[first], "software"))
        ++first;
    if (first + 1 < parts.size() && EqualsNoCase(parts[first], "veltraco"))
        ++first;
    Location location;
    std::string product = first < parts.size() ? parts[first] : "default";
    // Registry keys ignore case, so the file name is folded to lower case.
    for (char& c : product) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != ' ')
            c = '_';
    }
    location.file = product + ".ini";
    for (size_t i = first + 1; i < parts.size(); ++i) {
        if (!location.section.empty())
            location.section += '\\';
        location.section += parts[i];
    }
    return location;
}

// Values are stored as "s:<text>" or "n:<number>". Text escapes backslashes, control
// characters and blanks at its ends, so the INI rules (trimming, one line) cannot change it.
std::string Escape(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool atEnd = i == 0 || i + 1 == text.size();
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f || (atEnd && c == ' ')) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
                   HexDigit(text[i + 3]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Value names escape what would break an INI key.
std::string EscapeName(const std::string& name)
{
    std::string out;
    for (char c : Escape(name)) {
        if (c == '=' || c == '[' || c == ';')
            out += c == '=' ? "\\x3D" : c == '[' ? "\\x5B" : "\\x3B";
        else
            out += c;
    }
    return out;
}

// Without a root for the user (no home), the user's store is kept in memory, one document per
// product file, and nothing of it is written.
std::map<std::string, IniFile>& MemoryStore()
{
    static auto* store = new std::map<std::string, IniFile>();
    return *store;
}

void SayOnceSettingsAreNotSaved()
{
    static bool said = false;
    if (!said)
        std::fprintf(stderr, "veltraco: this user has no home folder; settings are kept until the program ends and "
                             "are not saved\n");
    said = true;
}

// Files that were there but could not be read in this run, by path: none is read or written again,
// so that what was not read is never saved over.
struct Unreadable {
    std::string reason;
    bool said = false;
};

std::map<std::string, Unreadable>& UnreadableFiles()
{
    static auto* files = new std::map<std::string, Unreadable>();
    return *files;
}

std::string ReasonOf(int error)
{
    switch (error) {
    case EFBIG:
        return "it is larger than " + std::to_string(kIniFileLimit >> 20) + " MiB";
    case EBUSY:
        return "it is in use: another program is saving it";
    case EISDIR:
    case ELOOP:
    case EINVAL:
        return "it is not a regular file";
    default:
        return std::strerror(error);
    }
}

// Why a save was refused: a reader's lock holds a file as a save's does.
std::string SaveReasonOf(int error)
{
    return error == EBUSY ? "it is in use: another program is reading or saving it" : ReasonOf(error);
}

// What the store has to say of saves it could not make, until it is said.
std::vector<std::string>& UnsaidRefusals()
{
    static auto* messages = new std::vector<std::string>();
    return *messages;
}

// Reads a file of the settings folders; false, and the file remembered, when it is there but
// cannot be read. The store's lock is held.
bool LoadLocked(const std::string& path, IniFile& ini)
{
    if (UnreadableFiles().count(path) != 0)
        return false;
    if (ini.Load(path))
        return true;
    UnreadableFiles()[path].reason = ReasonOf(errno);
    return false;
}

// Says which files could not be read and why, each once per run, and each save that was refused.
// Outside the store's lock: a message box runs events, which may read settings.
void SayNewFailures()
{
    std::vector<std::string> messages;
    {
        std::lock_guard<std::mutex> guard(g_storeLock);
        for (auto& [path, file] : UnreadableFiles()) {
            if (!file.said)
                messages.push_back("The settings file '" + path + "' cannot be read: " + file.reason +
                                   ". Its settings are not used, and none are saved over it.");
            file.said = true;
        }
        messages.insert(messages.end(), UnsaidRefusals().begin(), UnsaidRefusals().end());
        UnsaidRefusals().clear();
    }
    for (const std::string& message : messages)
        ShowMessage(message, {}, PromptButtons::Ok, PromptIcon::Warning);
}

// Runs work on the store under its lock, then says what it could not read or save.
template <typename Work>
auto OnStore(Work&& work)
{
    auto result = [&] {
        std::lock_guard<std::mutex> guard(g_storeLock);
        return work();
    }();
    SayNewFailures();
    return result;
}

// A product file of one store: on disk below a root, or in memory for a user without a home.
struct StoreFile {
    std::string name;                // the product's file name
    std::optional<std::string> path; // none: the memory store

    bool Exists() const
    {
        std::error_code error;
        return path ? std::filesystem::exists(*path, error) : MemoryStore().count(name) != 0;
    }
    // A missing file reads as an empty one; false when it is there but cannot be read.
    bool Load(IniFile& ini) const
    {
        if (path)
            return LoadLocked(*path, ini);
        auto found = MemoryStore().find(name);
        ini = found != MemoryStore().end() ? found->second : IniFile();
        return true;
    }
    bool Save(const IniFile& ini) const
    {
        if (path) {
            if (ini.Save(*path))
                return true;
            UnsaidRefusals().push_back("The settings file '" + *path + "' could not be saved: " +
                                       SaveReasonOf(errno) + ". The changed settings are not saved.");
            return false;
        }
        SayOnceSettingsAreNotSaved();
        MemoryStore()[name] = ini;
        return true;
    }
};

StoreFile UserStoreFile(const std::string& fileName)
{
    const std::optional<std::string> root = UserSettingsRoot();
    return {fileName, root ? std::optional<std::string>(JoinPath(*root, fileName)) : std::nullopt};
}

// The files a read looks in, in order.
std::vector<StoreFile> StoreFiles(SettingsHive hive, const std::string& fileName)
{
    const StoreFile machine{fileName, JoinPath(MachineSettingsRoot(), fileName)};
    if (hive == SettingsHive::LocalMachine)
        return {UserStoreFile(fileName), machine};
    if (hive == SettingsHive::MachineOnly)
        return {machine};
    return {UserStoreFile(fileName)};
}

// A read stops at a file that cannot be read: the value may be in it.
std::optional<std::string> ReadTyped(SettingsHive hive, const std::string& path, const std::string& name,
                                     const char* prefix)
{
    return OnStore([&]() -> std::optional<std::string> {
        Location location = Locate(path);
        for (const StoreFile& store : StoreFiles(hive, location.file)) {
            IniFile ini;
            if (!store.Load(ini))
                return std::nullopt;
            std::optional<std::string> raw = ini.Get(location.section, EscapeName(name));
            if (!raw)
                continue;
            if (raw->rfind(prefix, 0) != 0)
                return std::nullopt; // present with the other type
            return raw->substr(2);
        }
        return std::nullopt;
    });
}

// Changes the user's product file as edit says (false: nothing to write); false when the file
// cannot be read or written.
template <typename Edit>
bool EditUserStore(SettingsHive hive, const std::string& path, Edit&& edit)
{
    if (hive == SettingsHive::MachineOnly)
        return false;
    return OnStore([&] {
        Location location = Locate(path);
        const StoreFile store = UserStoreFile(location.file);
        IniFile ini;
        return store.Load(ini) && edit(ini, location.section) && store.Save(ini);
    });
}

std::string RawOf(const std::variant<std::string, std::uint32_t>& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return "s:" + Escape(*text);
    return "n:" + std::to_string(std::get<std::uint32_t>(value));
}

} // namespace

std::optional<std::string> UserSettingsRoot()
{
    if (const char* dir = std::getenv("VELTRACO_SETTINGS_DIR"); dir && *dir)
        return JoinPath(dir, "user");
    if (std::optional<std::string> config = UserConfigFolder())
        return JoinPath(*config, "veltraco");
    return std::nullopt;
}

std::string MachineSettingsRoot()
{
    if (const char* dir = std::getenv("VELTRACO_SETTINGS_DIR"); dir && *dir)
        return JoinPath(dir, "machine");
    return "/etc/veltraco";
}

SettingsKey::SettingsKey(SettingsHive hive, std::string path) : m_hive(hive), m_path(std::move(path)) {}

std::optional<std::string> SettingsKey::ReadString(const std::string& name) const
{
    auto raw = ReadTyped(m_hive, m_path, name, "s:");
    if (!raw)
        return std::nullopt;
    return Unescape(*raw);
}

std::optional<std::uint32_t> SettingsKey::ReadNumber(const std::string& name) const
{
    auto raw = ReadTyped(m_hive, m_path, name, "n:");
    if (!raw || raw->empty())
        return std::nullopt;
    char* end = nullptr;
    unsigned long long value = std::strtoull(raw->c_str(), &end, 10);
    if (*end != '\0' || value > 0xffffffffull)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::string SettingsKey::GetString(const std::string& name, const std::string& fallback) const
{
    return ReadString(name).value_or(fallback);
}

std::uint32_t SettingsKey::GetNumber(const std::string& name, std::uint32_t fallback) const
{
    return ReadNumber(name).value_or(fallback);
}

bool SettingsKey::WriteString(const std::string& name, const std::string& value) const
{
    return WriteValues({{name, value}});
}

bool SettingsKey::WriteNumber(const std::string& name, std::uint32_t value) const
{
    return WriteValues({{name, value}});
}

bool SettingsKey::WriteValues(const std::vector<SettingsValue>& values) const
{
    return EditUserStore(m_hive, m_path, [&](IniFile& ini, const std::string& section) {
        for (const SettingsValue& value : values)
            ini.Set(section, EscapeName(value.name), RawOf(value.value));
        return true;
    });
}

bool SettingsKey::DeleteValue(const std::string& name) const
{
    return EditUserStore(m_hive, m_path, [&](IniFile& ini, const std::string& section) {
        return ini.Remove(section, EscapeName(name));
    });
}

std::vector<std::string> SettingsKey::ValueNames() const
{
    return OnStore([&] {
        Location location = Locate(m_path);
        std::vector<std::string> names;
        for (const StoreFile& store : StoreFiles(m_hive, location.file)) {
            IniFile ini;
            if (!store.Load(ini))
                break;
            for (const std::string& key : ini.Keys(location.section)) {
                std::string name = Unescape(key);
                bool seen = false;
                for (const std::string& known : names)
                    seen = seen || EqualsNoCase(known, name);
                if (!seen)
                    names.push_back(name);
            }
        }
        return names;
    });
}

bool SettingsKey::Exists() const
{
    return OnStore([&] {
        const Location location = Locate(m_path);
        for (const StoreFile& store : StoreFiles(m_hive, location.file)) {
            IniFile ini;
            if (!store.Load(ini))
                return false;
            if (!store.Exists())
                continue;
            if (location.section.empty())
                return true; // the product's own key is its file
            for (const std::string& section : ini.Sections())
                if (IsKeyOrSubKey(section, location.section))
                    return true;
        }
        return false;
    });
}

std::optional<std::string> SettingsKey::UnreadableFile() const
{
    return OnStore([&]() -> std::optional<std::string> {
        for (const StoreFile& store : StoreFiles(m_hive, Locate(m_path).file)) {
            IniFile ini;
            if (!store.Load(ini))
                return store.path;
        }
        return std::nullopt;
    });
}

bool LoadSettingsFile(const std::string& path, IniFile& ini)
{
    return OnStore([&] { return LoadLocked(path, ini); });
}

} // namespace platform
