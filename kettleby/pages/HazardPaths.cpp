#include "HazardPaths.h"

#include <algorithm>

#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Settings.h"
#include "platform/Strings.h"

namespace kettleby {
namespace {

constexpr size_t kSectionBuffer = 2048;

// The section's "key=value" lines, NULs made commas, split at '=' and ','; empty tokens dropped.
std::vector<std::string> SectionTokens(const std::string& file, const std::string& section)
{
    std::string text = platform::ReadProfileSectionRaw(file, section, kSectionBuffer);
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

// The token after position i; a key that is the last token reads as empty.
std::string Next(const std::vector<std::string>& tokens, size_t i)
{
    return i + 1 < tokens.size() ? tokens[i + 1] : std::string();
}

} // namespace

std::string HazardPathsFile()
{
    platform::SettingsKey key(platform::SettingsHive::LocalMachine, "Software\\Veltraco\\OrxSuite\\Radio Database\\");
    const std::string name = key.GetString("HazardPathsCustomDataFile", "hazardpaths.ini");
    // The profile reader looks a bare name up in the Windows directory.
    if (name.find_first_of("/\\") == std::string::npos)
        return platform::JoinPath(platform::WindowsDirectory(), name);
    return platform::ToFileSystemPath(name);
}

std::vector<CHazardPathRecord> ReadHazardPaths(const std::string& file)
{
    int count = 0;
    const std::vector<std::string> header = SectionTokens(file, "HEADER");
    for (size_t i = 0; i < header.size(); ++i) {
        if (platform::EqualsNoCase(header[i], "Number of Paths"))
            count = platform::LeadingWholeInt(Next(header, i));
    }
    std::vector<CHazardPathRecord> entries;
    for (int n = 1; n <= count; ++n) {
        const std::vector<std::string> tokens = SectionTokens(file, "Path " + std::to_string(n));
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
