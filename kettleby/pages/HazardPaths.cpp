#include "HazardPaths.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <string_view>

#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Settings.h"
#include "platform/Strings.h"

namespace kettleby {
namespace {

constexpr size_t kSectionBuffer = 2048;

// The section's "key=value" lines as the section reader answers them (2048 bytes, NULs made
// commas), split at '=' and ','; empty tokens dropped.
std::vector<std::string> SectionTokens(const std::vector<std::string>& lines)
{
    std::string text = platform::ProfileSectionRaw(lines, kSectionBuffer);
    std::replace(text.begin(), text.end(), '\0', ',');
    std::vector<std::string> tokens;
    std::string token;
    for (char c : text + ",") {
        if (c == '=' || c == ',') {
            if (!token.empty())
                tokens.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    return tokens;
}

// n when the section name is "Path n" as "Path %d" writes it for n >= 1 (compared without case),
// else 0.
int PathNumber(const std::string& name)
{
    constexpr std::string_view kPrefix = "Path ";
    if (name.size() <= kPrefix.size() || name.size() > kPrefix.size() + 10 ||
        !platform::EqualsNoCase(std::string_view(name).substr(0, kPrefix.size()), kPrefix))
        return 0;
    const std::string digits = name.substr(kPrefix.size());
    if (digits.front() == '0' || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const long long number = std::stoll(digits);
    return number <= INT_MAX ? static_cast<int>(number) : 0;
}

// The token after position i; a key that is the last token reads as empty.
std::string Next(const std::vector<std::string>& tokens, size_t i)
{
    return i + 1 < tokens.size() ? tokens[i + 1] : std::string();
}

} // namespace

std::string HazardPathsFile()
{
    platform::SettingsKey key(platform::SettingsHive::LocalMachine, "Software\\Veltraco\\OrxSuite\\Radio Database\\");
    const std::optional<std::string> configured = key.ReadString("HazardPathsCustomDataFile");
    // Settings that cannot be read may name another file: the default does not stand in for it.
    if (!configured && key.UnreadableFile())
        return {};
    const std::string name = configured.value_or("hazardpaths.ini");
    // The profile reader looks a bare name up in the Windows directory.
    if (name.find_first_of("/\\") == std::string::npos) {
        const std::string folder = platform::WindowsDirectory();
        return folder.empty() ? std::string() : platform::JoinPath(folder, name); // never the current folder
    }
    return platform::ToFileSystemPath(name);
}

std::vector<CHazardPathRecord> ReadHazardPaths(const std::string& file)
{
    // The file is read once; of sections [Path 1] to [Path N] only those it holds are visited,
    // in that order, each the first section of its name as the section reader would find it.
    platform::IniFile ini;
    if (!ini.Load(file))
        return {};
    const std::vector<platform::IniSection> sections = ini.AllSections();
    int count = 0;
    const auto header = std::find_if(sections.begin(), sections.end(),
                                     [](const platform::IniSection& s) { return platform::EqualsNoCase(s.name, "HEADER"); });
    if (header != sections.end()) {
        const std::vector<std::string> tokens = SectionTokens(header->lines);
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (platform::EqualsNoCase(tokens[i], "Number of Paths"))
                count = platform::LeadingWholeInt(Next(tokens, i));
        }
    }
    std::map<int, const platform::IniSection*> paths;
    for (const platform::IniSection& section : sections) {
        const int n = PathNumber(section.name);
        if (n >= 1 && n <= count)
            paths.emplace(n, &section); // a later section of the same name is not seen
    }

    std::vector<CHazardPathRecord> entries;
    for (const auto& [n, section] : paths) {
        const std::vector<std::string> tokens = SectionTokens(section->lines);
        CHazardPathRecord entry;
        bool value = false, airport = false, name = false;
        for (size_t i = 0; i < tokens.size() && !(value && airport && name); ++i) {
            if (platform::EqualsNoCase(tokens[i], "Value")) {
                entry.value = platform::LeadingWholeInt(Next(tokens, i++));
                value = true;
            } else if (platform::EqualsNoCase(tokens[i], "Airport")) {
                entry.airport = Next(tokens, i++);
                airport = true;
            } else if (platform::EqualsNoCase(tokens[i], "Name")) {
                entry.name = Next(tokens, i++);
                name = true;
            }
        }
        if (value && airport && name)
            entries.push_back(entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CHazardPathRecord& a, const CHazardPathRecord& b) { return a.name < b.name; });
    return entries;
}

} // namespace kettleby
