/*
 * Counts and walks the charts area by area. The catalogue is asked for counts at every call, so
 * the walk follows areas or charts added or removed between steps. Any count that cannot be read
 * is taken as zero.
 */
#include "zorvane/audit/ChartWalk.h"

#include "gazetta/IGazetta.h"

namespace zorvane::audit {

namespace {

int ChartsOf(GazettaV2::IGazettaV2& catalogue, int area)
{
    int count = 0;
    return catalogue.GetChartCount(area, &count) ? count : 0;
}

int AreasOf(GazettaV2::IGazettaV2& catalogue)
{
    int count = 0;
    return catalogue.GetAreaCount(&count) ? count : 0;
}

} // namespace

int CountCharts(GazettaV2::IGazettaV2& catalogue)
{
    int total = 0;
    const int areas = AreasOf(catalogue);
    for (int area = 0; area < areas; ++area)
        total += ChartsOf(catalogue, area);
    return total;
}

int CountChartsWithout(GazettaV2::IGazettaV2& catalogue, ChartRef undoCopy)
{
    const int total = CountCharts(catalogue);
    // The undo copy is subtracted only when its index lies within its area's current count. The
    // default (-1, -1) reference leaves the total unchanged.
    const bool undoExists = undoCopy.area >= 0 && undoCopy.chart >= 0 && undoCopy.chart < ChartsOf(catalogue, undoCopy.area);
    return undoExists ? total - 1 : total;
}

bool NextChart(GazettaV2::IGazettaV2& catalogue, ChartRef& at)
{
    if (at.chart + 1 < ChartsOf(catalogue, at.area)) {
        ++at.chart;
        return true;
    }
    if (at.area + 1 < AreasOf(catalogue)) {
        ++at.area;
        // Entering the next area yields chart 0 without reading that area's count.
        at.chart = 0;
        return true;
    }
    return false;
}

} // namespace zorvane::audit
