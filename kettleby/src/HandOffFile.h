#pragma once
// The hand-off file that tells other programs which lesson the editor opened: an INI file with
// section [SortieData] and keys Base and Lesson. Its path is a setting whose default is
// sortiedata.ini in the user's runtime folder.
#include <string>

namespace kettleby {

inline constexpr const char* kHandOffValue = "SortieDataFile"; // under kSortieFilesKey

// The file's path by the settings.
std::string HandOffFilePath();

// Writes both keys in one atomic replacement of the file, keeping its other lines. A value with
// a line break or a NUL is refused (it could start a section of its own): nothing is written.
// False when nothing was written.
bool WriteHandOffFile(const std::string& base, const std::string& lesson);

} // namespace kettleby
