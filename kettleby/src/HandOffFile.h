#pragma once
// The hand-off file that tells other programs which lesson the editor opened: an INI file with
// section [SortieData] and keys Base and Lesson. Its path is a setting whose default is
// sortiedata.ini in the user's private runtime folder (platform/Paths.h).
#include <string>

namespace kettleby {

inline constexpr const char* kHandOffValue = "SortieDataFile"; // under kSortieFilesKey

// The file's path by the settings; empty without a setting and without a private folder, and when
// a settings file that may hold the setting cannot be read.
std::string HandOffFilePath();

// Writes both keys in one atomic replacement of the file, keeping its other lines. Nothing is
// written when the file's folder does not exist (no folder is made), or when a value holds a line
// break or a NUL (it could start a section of its own). False when nothing was written.
bool WriteHandOffFile(const std::string& base, const std::string& lesson);

} // namespace kettleby
