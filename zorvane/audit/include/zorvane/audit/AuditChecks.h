#pragma once
// The audit's checks of one chart: its image file, and its georeference data by method. Each
// finding is a short problem text and advice, kept with the chart's area and chart names.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileTime.h"
#include "zorvane/audit/ChartWalk.h"

namespace GazettaV2 {
class IGazettaV2;
}

namespace zorvane::audit {

struct CAuditEntry {
    int area = -1;
    int chart = -1;
    std::string areaName;
    std::string chartName;
    std::string problem;
    std::string advice;

    // What the row's message field shows: problem, line break, advice.
    std::string Message() const { return problem + "\r\n" + advice; }
};

// What looking at a chart's file found. A file in a folder that does not exist (or whose
// "folder" is a file) is missing as well as a file that does not exist.
struct ChartFileLook {
    enum class State { Found, Missing, Unreadable };
    State state = State::Unreadable;
    platform::FileTime lastWrite; // when found: UTC, to the millisecond (as the catalogue stores it)
};
ChartFileLook LookAtChartFile(const std::string& fullPath);

// Opens a chart's image with the editor's image types: none when no image type opens the file,
// else whether the image carries its own georeference.
using EmbeddedGeorefProbe = std::function<std::optional<bool>(const std::string& fullPath)>;

// The checks of the chart's method in order (1: file and two points; 2: file and circle;
// 3: file; 4: embedded; others: none), their findings appended to `entries`. False, with
// nothing added, when the chart's method cannot be read.
bool AuditChart(GazettaV2::IGazettaV2& catalogue, ChartRef chart, const EmbeddedGeorefProbe& probe,
                std::vector<CAuditEntry>& entries);

// The single checks, each appending its findings.
void CheckChartFile(GazettaV2::IGazettaV2& catalogue, ChartRef chart, std::vector<CAuditEntry>& entries);
void CheckTwoPointGeoref(GazettaV2::IGazettaV2& catalogue, ChartRef chart, std::vector<CAuditEntry>& entries);
void CheckCircleGeoref(GazettaV2::IGazettaV2& catalogue, ChartRef chart, std::vector<CAuditEntry>& entries);
void CheckEmbeddedGeoref(GazettaV2::IGazettaV2& catalogue, ChartRef chart, const EmbeddedGeorefProbe& probe,
                         std::vector<CAuditEntry>& entries);

} // namespace zorvane::audit
