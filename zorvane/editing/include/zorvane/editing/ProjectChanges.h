#pragma once
// Whether the user has changed the project since it was loaded, made or saved.
//
// What counts is what the catalogue holds, compared with what it held then: every change goes
// into the catalogue, whichever dialog, page, list or view makes it, so none is missed, and an
// edit taken back by hand (a chart added and the dialog cancelled, a field typed back) is no
// change. What the editor changes by itself to show a chart (the chart file's time, the
// map-boundary points, the method of an image that carries its own georeference, the points a
// page completes) is done inside a showing scope: when the project was unchanged before the
// scope, what the scope did becomes part of the saved state, so looking at charts never counts.
#include <functional>
#include <string>
#include <string_view>

namespace GazettaV2 {
class IGazettaV2;
}

namespace zorvane::editing {

// The project as the document holds it: its catalogue (null when the library is not bound) and
// the hidden area of the undo copy (-1: none), which is no part of the project.
struct ProjectInCatalogue {
    GazettaV2::IGazettaV2* catalogue = nullptr;
    int undoArea = -1;
};

// Everything the catalogue holds of the project (areas, charts and their points, with every
// value a save writes), as one text: two catalogues hold the same project exactly when their
// texts are equal. ReadProjectContent replaces what `into` holds and keeps its room; and
// ProjectContentIs compares as it reads, without a copy.
std::string ProjectContent(const ProjectInCatalogue& project);
void ReadProjectContent(const ProjectInCatalogue& project, std::string& into);
bool ProjectContentIs(const ProjectInCatalogue& project, std::string_view content);

class ProjectChanges {
public:
    // project: where the project is now.
    explicit ProjectChanges(std::function<ProjectInCatalogue()> project) : m_project(std::move(project)) {}

    // What the project holds now is what its file holds: just loaded, made or saved.
    void TakeAsSaved();
    bool Changed() const;

    // While the outermost one lives, the editor only shows a chart.
    class Showing {
    public:
        explicit Showing(ProjectChanges& changes);
        ~Showing();
        Showing(const Showing&) = delete;
        Showing& operator=(const Showing&) = delete;

    private:
        ProjectChanges& m_changes;
    };
    [[nodiscard]] Showing ShowingChart() { return Showing(*this); }

private:
    std::function<ProjectInCatalogue()> m_project;
    std::string m_saved;
    int m_showingDepth = 0;
    bool m_unchangedBeforeShowing = false;
};

} // namespace zorvane::editing
