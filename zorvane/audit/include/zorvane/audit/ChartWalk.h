#pragma once
// The order in which the audit and the navaid refresh visit a project's charts: every chart of
// every area, one at a time, the hidden undo copy of the current chart included in the walk but
// never checked.
namespace GazettaV2 {
class IGazettaV2;
}

namespace zorvane::audit {

// A chart by area and chart index.
struct ChartRef {
    int area = -1;
    int chart = -1;
    bool operator==(const ChartRef&) const = default;
};

// The sum of the charts of all areas (an area whose count cannot be read adds nothing).
int CountCharts(GazettaV2::IGazettaV2& catalogue);
// The same without the undo copy's chart, when there is one.
int CountChartsWithout(GazettaV2::IGazettaV2& catalogue, ChartRef undoCopy);

// The step after `at`: the next chart of its area, else chart 0 of the next area. False when
// `at` was the last step of the walk. The walk starts at (0, 0).
bool NextChart(GazettaV2::IGazettaV2& catalogue, ChartRef& at);

} // namespace zorvane::audit
