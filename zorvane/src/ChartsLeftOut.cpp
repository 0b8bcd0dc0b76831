/*
 * Walks the catalogue area by area and gathers, as "Area / Chart" text, every chart that has no
 * name or no image file name, then turns that list into one warning message. An empty list gives
 * an empty string, so a caller can test the result and skip the warning.
 */
#include "ChartsLeftOut.h"

#include "gazetta/IGazetta.h"

namespace zorvane {
namespace {

// A null name from the catalogue becomes an empty string, so the checks and joins below never see
// a null pointer.
std::string Text(const char* text)
{
    return text ? text : "";
}

} // namespace

std::vector<std::string> ChartsLeftOutOfFile(GazettaV2::IGazettaV2& catalogue)
{
    std::vector<std::string> charts;
    int areas = 0;
    catalogue.GetAreaCount(&areas);
    for (int area = 0; area < areas; ++area) {
        int count = 0;
        // An area whose chart count cannot be read is skipped, and the walk goes on with the next
        // area.
        if (!catalogue.GetChartCount(area, &count))
            continue;
        for (int chart = 0; chart < count; ++chart) {
            const std::string name = Text(catalogue.GetChartName(area, chart));
            // A chart "Ridge" in area "North" without a file gives "North / Ridge"; a chart
            // without a name gives "North / (no name)".
            if (name.empty() || Text(catalogue.GetChartFileName(area, chart, false)).empty())
                charts.push_back(Text(catalogue.GetAreaName(area)) + " / " + (name.empty() ? "(no name)" : name));
        }
    }
    return charts;
}

std::string ChartsLeftOutWarning(const std::vector<std::string>& charts)
{
    if (charts.empty())
        return {};
    std::string text = charts.size() == 1 ? "This chart has no image file and is not saved in the project file:\n"
                                          : "These charts have no image file and are not saved in the project file:\n";
    for (const std::string& chart : charts)
        text += "\n    " + chart;
    text += "\n\nChoose an image file with \"Browse...\" to keep a chart in the project.";
    return text;
}

} // namespace zorvane
