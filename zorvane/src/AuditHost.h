#pragma once
// What the audit and navaid refresh dialogs need of the editor: the document's catalogue, its
// current chart and undo copy, selection through the chart dialog, the boundary points, the
// image types and the radio database.
#include <optional>
#include <string>

#include "zorvane/audit/ChartWalk.h"

namespace GazettaV2 {
class IGazettaV2;
}

namespace zorvane {

class CWynRadioDB;

class IAuditHost {
public:
    virtual ~IAuditHost() = default;

    // The project's catalogue; null when the library is not bound.
    virtual GazettaV2::IGazettaV2* Catalogue() = 0;
    virtual audit::ChartRef CurrentChart() = 0;
    // Where the hidden undo copy of the current chart lies ({-1, -1} when there is none).
    virtual audit::ChartRef UndoCopy() = 0;
    // Makes a chart current the way the user does, through the chart dialog, so that its lists
    // and pages show the chart that edits go to.
    virtual void SelectChart(audit::ChartRef chart) = 0;
    // What the user typed on the chart dialog's page is taken and the recalculation it still
    // has pending runs now, so that the chart is read as the page shows it; false when the page
    // refused a typed text and told the user.
    virtual bool TakePageEdits() = 0;
    // Gives the chart's map-boundary points the positions its georeference makes of them.
    virtual void RecalcBoundaryPoints(audit::ChartRef chart) = 0;
    // The chart dialog's pages and the view show the catalogue's values again.
    virtual void RefreshPages() = 0;
    // Opens a chart file with the image types (the image becomes the current one): none when
    // no image type opens it, else whether the image carries its own georeference.
    virtual std::optional<bool> OpenImageGeoref(const std::string& fullPath) = 0;
    // The loaded radio database; null when none is loaded.
    virtual CWynRadioDB* RadioDatabase() = 0;
};

} // namespace zorvane
