/*
 * Keeps an INI file as its list of text lines, so comments, blank lines and the order of entries
 * are saved back unchanged wherever they were not edited. Lookups scan the lines each time, and a
 * section runs from its header to the next header. Section and key names are compared with
 * EqualsNoCase, and the first match wins when names repeat. The free ReadProfile and WriteProfile
 * functions load the file afresh on each call. A write is refused when the file could not be
 * loaded, so a file that failed to load is never saved over.
 */
#include "platform/Profile.h"

#include <cerrno>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

namespace platform {
namespace {

constexpr size_t npos = std::string::npos;

// Blanks around names, values and whole lines.
constexpr std::string_view kBlanks = " \t\r";

std::string Trimmed(std::string_view text)
{
    return std::string(Trim(text, kBlanks));
}

// "[name]" -> name; anything else -> nothing.
std::optional<std::string> SectionName(const std::string& line)
{
    std::string trimmed = Trimmed(line);
    // "[a] ; note" yields "a", since text after the first ']' is dropped; "[]" yields an empty
    // name and a lone "[" yields none.
    if (trimmed.size() < 2 || trimmed.front() != '[')
        return std::nullopt;
    size_t close = trimmed.find(']');
    if (close == npos)
        return std::nullopt;
    return Trimmed(trimmed.substr(1, close - 1));
}

// "key = value" -> key; comments and lines without '=' -> nothing.
std::optional<std::string> KeyName(const std::string& line)
{
    std::string trimmed = Trimmed(line);
    // Lines starting with '[' are excluded, so a malformed header such as "[a=b" is read neither
    // as a section nor as a key.
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[')
        return std::nullopt;
    size_t equals = trimmed.find('=');
    if (equals == npos)
        return std::nullopt;
    return Trimmed(trimmed.substr(0, equals));
}

std::string ValueOf(const std::string& line)
{
    // Precondition: the line passed KeyName and so holds '='. Only the first '=' splits, so "a =
    // b=c" yields "b=c".
    return Trimmed(line.substr(line.find('=') + 1));
}

} // namespace

bool IniFile::Load(const std::string& path)
{
    // Cleared first, so after any failure the object holds no lines rather than those of an
    // earlier load.
    m_lines.clear();
    const std::optional<std::string> bytes = ReadRegularFile(path, kIniFileLimit);
    if (!bytes)
        return errno == ENOENT; // a missing file is an empty one
    std::string_view rest = *bytes;
    while (!rest.empty()) {
        // A last line without a newline is still kept, and a final newline adds no empty line,
        // since the loop stops once nothing is left; a '\r' before a newline is dropped.
        const size_t end = rest.find('\n');
        std::string line(rest.substr(0, end));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(std::move(line));
        rest.remove_prefix(end == npos ? rest.size() : end + 1);
    }
    return true;
}

bool IniFile::Save(const std::string& path) const
{
    std::string contents;
    for (const std::string& line : m_lines) {
        contents += line;
        contents += '\n';
    }
    const std::string folder = FolderOf(path);
    std::error_code error;
    // An error creating the folder is not reported here; only the result of SaveWholeFile is
    // returned.
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    return SaveWholeFile(path, contents);
}

size_t IniFile::FindSection(const std::string& section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        auto name = SectionName(m_lines[i]);
        if (name && EqualsNoCase(*name, section))
            return i;
    }
    return npos;
}

size_t IniFile::SectionEnd(size_t header) const
{
    size_t i = header + 1;
    // The section ends at the next header or at the end of the lines, so the returned index is one
    // past its last line.
    while (i < m_lines.size() && !SectionName(m_lines[i]))
        ++i;
    return i;
}

size_t IniFile::FindKey(size_t header, const std::string& key) const
{
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        auto name = KeyName(m_lines[i]);
        if (name && EqualsNoCase(*name, key))
            return i;
    }
    return npos;
}

std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const
{
    size_t header = FindSection(section);
    if (header == npos)
        return std::nullopt;
    size_t line = FindKey(header, key);
    if (line == npos)
        return std::nullopt;
    return ValueOf(m_lines[line]);
}

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value)
{
    // The whole line is rewritten as key=value with no blanks, so replacing a key drops its old
    // spacing and the old case of its name.
    std::string entry = key + "=" + value;
    size_t header = FindSection(section);
    if (header == npos) {
        // A blank line goes before a new section unless the file is empty or already ends in a
        // blank line.
        if (!m_lines.empty() && !Trim(m_lines.back(), kBlanks).empty())
            m_lines.push_back("");
        m_lines.push_back("[" + section + "]");
        m_lines.push_back(entry);
        return;
    }
    size_t line = FindKey(header, key);
    if (line != npos) {
        m_lines[line] = entry;
        return;
    }
    // After the section's last non-blank line, so blank separators stay between sections.
    size_t insert = SectionEnd(header);
    // Example: header at 3, "x=1" at 4, a blank at 5 and "[next]" at 6. SectionEnd gives 6, the
    // walk back stops at 5, and the new key goes in at 5, ahead of the blank.
    while (insert > header + 1 && Trim(m_lines[insert - 1], kBlanks).empty())
        --insert;
    m_lines.insert(m_lines.begin() + static_cast<long>(insert), entry);
}

namespace {

// Neither blank nor a comment.
bool IsContentLine(const std::string& line)
{
    const std::string trimmed = Trimmed(line);
    return !trimmed.empty() && trimmed.front() != ';';
}

} // namespace

std::vector<std::string> IniFile::SectionLines(const std::string& section) const
{
    std::vector<std::string> lines;
    size_t header = FindSection(section);
    if (header == npos)
        return lines;
    for (size_t i = header + 1; i < SectionEnd(header); ++i) {
        // Lines without '=' are kept as well, as long as they are neither blank nor comments.
        if (IsContentLine(m_lines[i]))
            lines.push_back(m_lines[i]);
    }
    return lines;
}

std::vector<IniSection> IniFile::AllSections() const
{
    std::vector<IniSection> sections;
    for (const std::string& line : m_lines) {
        if (auto name = SectionName(line))
            sections.push_back({*name, {}});
        else if (!sections.empty() && IsContentLine(line))
            sections.back().lines.push_back(line);
    }
    return sections;
}

bool IniFile::Remove(const std::string& section, const std::string& key)
{
    size_t header = FindSection(section);
    if (header == npos)
        return false;
    size_t line = FindKey(header, key);
    if (line == npos)
        return false;
    // Only the first line with the key is removed; a later duplicate in the same section then
    // becomes the one Get finds.
    m_lines.erase(m_lines.begin() + static_cast<long>(line));
    return true;
}

std::vector<std::string> IniFile::Sections() const
{
    std::vector<std::string> names;
    for (const std::string& line : m_lines)
        if (auto name = SectionName(line))
            names.push_back(*name);
    return names;
}

std::vector<std::string> IniFile::Keys(const std::string& section) const
{
    std::vector<std::string> names;
    size_t header = FindSection(section);
    if (header == npos)
        return names;
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (auto name = KeyName(m_lines[i]))
            names.push_back(*name);
    return names;
}

std::string ReadProfileString(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& fallback)
{
    IniFile ini;
    // The load result is ignored: a missing or unreadable file reads as empty, so the fallback is
    // returned.
    ini.Load(file);
    auto value = ini.Get(section, key);
    if (!value)
        return fallback;
    const std::string& text = *value;
    // One pair of matching quotes of either kind is removed, so 'x' gives x, while a value opened
    // with one kind and closed with the other is returned as it is.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

int ReadProfileInt(const std::string& file, const std::string& section, const std::string& key, int fallback)
{
    IniFile ini;
    ini.Load(file);
    auto value = ini.Get(section, key);
    // A present value that does not start with a number gives 0, not the fallback; "12abc" gives
    // 12.
    return value ? LeadingWholeInt(*value) : fallback;
}

bool WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value)
{
    IniFile ini;
    // Load fails only for a file that is there but cannot be read, and such a file is not
    // replaced.
    if (!ini.Load(file))
        return false;
    ini.Set(section, key, value);
    return ini.Save(file);
}

std::string ReadProfileSectionRaw(const std::string& file, const std::string& section, size_t bufferSize)
{
    IniFile ini;
    if (bufferSize < 2 || !ini.Load(file))
        return {};
    return ProfileSectionRaw(ini.SectionLines(section), bufferSize);
}

std::string ProfileSectionRaw(const std::vector<std::string>& lines, size_t bufferSize)
{
    if (bufferSize < 2)
        return {};
    std::string answer;
    for (const std::string& line : lines) {
        answer += line;
        answer += '\0';
    }
    // Each line is followed by a NUL, and the whole is cut to bufferSize - 2 bytes, possibly
    // inside a line. Lines "a=1" and "b=2" with bufferSize 6 give "a=1" plus one NUL.
    if (answer.size() > bufferSize - 2)
        answer.resize(bufferSize - 2);
    return answer;
}

} // namespace platform
