#pragma once
// Where the two database files are. The sortie database path is read from the settings once, when
// the first sortie recordset is made, and can be replaced later (File Open); the malfunction
// database path is read at every open.
#include <string>

namespace kettleby {

// The settings key of the sortie database path and its default.
inline constexpr const char* kSortieFilesKey = "Software\\Veltraco\\OrxSuite\\Sortie Files";
inline constexpr const char* kSortieDbValue = "SORTIE_DB";
inline constexpr const char* kDefaultSortieDb = "sortie.mdb";
// The malfunction database path: machine settings only, and its default.
inline constexpr const char* kMalfunctionsKey = "Software\\Veltraco\\OrxSuite\\Malfunctions";
inline constexpr const char* kMalfDbValue = "MalfDB1";
inline constexpr const char* kDefaultMalfDb = "kwill-malf.mdb";

// The sortie database path by the settings: the user's value when it names a file other than
// "sortie.mdb" (compared without case); otherwise the machine value when there is one;
// otherwise "sortie.mdb".
std::string ReadSortieDbPathSetting();
// The malfunction database path by the machine-wide settings (there is no per-user value),
// "kwill-malf.mdb" without one.
std::string ReadMalfunctionDbPathSetting();

// Part of every sortie recordset: making one resolves the path once per run.
class CSortieDbLocation {
public:
    CSortieDbLocation();

    static std::string GetSortieDbPath();
    // Replaces the path for recordsets opened from now on; the settings are not read after this.
    static void SetSortieDbPath(const std::string& path);
};

} // namespace kettleby
