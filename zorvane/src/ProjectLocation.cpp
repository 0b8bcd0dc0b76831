/*
 * Chooses the project to open at start from the settings, then the Plotara data root, and expands
 * %NAME% references in the chosen file name.
 */
#include "ProjectLocation.h"

#include "platform/Environment.h"
#include "platform/Paths.h"

namespace zorvane {

ProjectLocation FindStartProject(const std::string& settingsFile, const std::string& settingsDirectory,
                                 bool settingsRead)
{
    ProjectLocation location;
    // Both parts must be set; a file without a folder falls through to the other branches.
    if (!settingsFile.empty() && !settingsDirectory.empty()) {
        location = {settingsFile, settingsDirectory};
    } else if (!settingsRead) {
        return location;
    } else if (auto root = platform::GetEnvironmentVariable("Plotara"); root && !root->empty()) {
        location.directory = platform::JoinPath(*root, "Dat");
        location.file = platform::JoinPath(location.directory, "Gazetta.xml");
    }
    for (int round = 0; round < 10 && location.file.find('%') != std::string::npos; ++round)
        location.file = platform::ExpandEnvironmentStrings(location.file);
    return location;
}

} // namespace zorvane
