#pragma once
// Where the two database files are. The sortie database path is read from the settings once, when
// the first sortie recordset is made, and can be replaced later (File Open); the malfunction
// database path is read at every open.
#include <optional>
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
// otherwise "sortie.mdb". Nothing when a settings file that may hold the value is there but
// cannot be read (the settings store says which and why): no other database stands in for it.
std::optional<std::string> ReadSortieDbPathSetting();
// The malfunction database path by the machine-wide settings (there is no per-user value),
// "kwill-malf.mdb" without one; nothing when those settings cannot be read.
std::optional<std::string> ReadMalfunctionDbPathSetting();

// The file a recordset opens for a database path; without a path the open fails as for a
// database that cannot be opened, saying that the settings that name it cannot be read.
std::string DatabaseFileToOpen(const std::optional<std::string>& path);

// Part of every sortie recordset: making one resolves the path once per run.
class CSortieDbLocation {
public:
    CSortieDbLocation();

    // Nothing when the settings that name it could not be read.
    static std::optional<std::string> GetSortieDbPath();
    // Replaces the path for recordsets opened from now on; the settings are not read after this.
    static void SetSortieDbPath(const std::string& path);
    // Tests: the next recordset made reads the settings again, as at the start of a run.
    static void ForgetSortieDbPath();
};

} // namespace kettleby
