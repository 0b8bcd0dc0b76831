#pragma once
// INI ("private profile") files with the Windows rules: section and key names compared without
// case, values trimmed of blanks, lines starting with ';' are comments, a write keeps every other
// line as it was, and the file is saved safely (platform/Files.h).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Export.h"

namespace platform {

// One section of a file: its name and the lines SectionLines gives for it.
struct IniSection {
    std::string name;
    std::vector<std::string> lines;
};

// The largest INI file read: settings, hand-off and list files hold a few hundred bytes.
inline constexpr std::size_t kIniFileLimit = 4 * 1024 * 1024;

class PLATFORM_EXPORT IniFile {
public:
    // Reads the file; a missing file gives an empty document and true, an unreadable one or one
    // over kIniFileLimit false.
    bool Load(const std::string& path);
    // Saves the file (platform/Files.h), creating its folder when needed.
    bool Save(const std::string& path) const;

    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    void Set(const std::string& section, const std::string& key, const std::string& value);
    // True when the key was there.
    bool Remove(const std::string& section, const std::string& key);

    std::vector<std::string> Sections() const;
    // The section's lines that are neither blank nor comments, exactly as they stand.
    std::vector<std::string> SectionLines(const std::string& section) const;
    std::vector<std::string> Keys(const std::string& section) const;
    // Every section in file order, read in one pass; a name that comes again is listed again
    // (the other calls see only the first section of a name).
    std::vector<IniSection> AllSections() const;

private:
    // Index of the header line of a section, or npos.
    size_t FindSection(const std::string& section) const;
    // Index of the key's line within the section starting at header, or npos.
    size_t FindKey(size_t header, const std::string& key) const;
    size_t SectionEnd(size_t header) const;

    std::vector<std::string> m_lines;
};

// Reads a value as text: trimmed, and a value in matching quotes loses them. Absent gives fallback.
PLATFORM_EXPORT std::string ReadProfileString(const std::string& file, const std::string& section,
                                              const std::string& key, const std::string& fallback);
// Reads a value by its leading decimal whole number (as atoi: "1e1" is 1); absent gives fallback.
PLATFORM_EXPORT int ReadProfileInt(const std::string& file, const std::string& section,
                                   const std::string& key, int fallback);
// A whole section as the system's section reader answers it into a buffer of bufferSize bytes:
// each line of SectionLines followed by a NUL, cut to bufferSize - 2 bytes (the answer's length).
// Nothing is trimmed. "" for a missing file or section.
PLATFORM_EXPORT std::string ReadProfileSectionRaw(const std::string& file, const std::string& section,
                                                  size_t bufferSize);
// The same answer from a section's lines already read.
PLATFORM_EXPORT std::string ProfileSectionRaw(const std::vector<std::string>& lines, size_t bufferSize);
// Sets one value, keeping every other line of the file; false when the file cannot be written.
PLATFORM_EXPORT bool WriteProfileString(const std::string& file, const std::string& section,
                                        const std::string& key, const std::string& value);

} // namespace platform
