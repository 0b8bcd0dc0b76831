#pragma once
// The ground-hazard paths of the Threat Control page, read from the hazard-path INI file:
// [HEADER] "Number of Paths" = N, then sections [Path 1] to [Path N] with Value, Airport, Name.
// The file is read once and only the path sections it holds are visited, in the order of their
// numbers. Sections are read raw (2048 bytes, nothing trimmed) and split into tokens at '=' and
// the line ends; key names compare without case. The entries come sorted by name (stable).
#include <cstdint>
#include <string>
#include <vector>

namespace kettleby {

struct CHazardPathRecord {
    std::int32_t value = 0; // the path's number, stored in the lesson
    std::string airport;    // read, not shown or stored
    std::string name;       // shown in the list
};

// The file by the settings: "HazardPathsCustomDataFile" under the radio database key, else
// "hazardpaths.ini"; a name without a folder is in the Windows directory (platform/Paths.h).
// Empty when settings that may name it cannot be read.
std::string HazardPathsFile();

std::vector<CHazardPathRecord> ReadHazardPaths(const std::string& file);

} // namespace kettleby
