#pragma once
// Where the editor finds its project when it starts.
#include <string>

namespace zorvane {

struct ProjectLocation {
    std::string file;      // the catalogue file; empty: no project
    std::string directory; // its folder
};

// The settings' file and folder when both are set; otherwise the "Plotara" data root's "Dat"
// folder and the "Gazetta.xml" in it (an empty "Plotara" is no data root); otherwise none.
// Without settingsRead (a settings file that may name the project could not be read) the data
// root's project does not stand in for the one the settings may name: none.
// %NAME% in the file name is expanded, again while a '%' is left, at most 10 times (the folder
// is taken as it is).
ProjectLocation FindStartProject(const std::string& settingsFile, const std::string& settingsDirectory,
                                 bool settingsRead = true);

} // namespace zorvane
