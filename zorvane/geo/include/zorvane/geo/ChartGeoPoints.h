#pragma once
// A chart's georeference points read from the catalogue as values, each with its index in the
// chart: the one reader behind every walk over a chart's points.
#include <optional>
#include <vector>

namespace GazettaV2 {
class IGazettaV2;
}

namespace zorvane {

struct ChartGeoPoint {
    int index = -1; // the point's position in its chart
    int type = 0;   // GazettaV2::GeoPointType
    int x = 0;
    int y = 0;
    double latitude = 0;
    double longitude = 0;

    // Types 1 and 2 (GeoPoint, NavAidLocation): the points whose latitude and longitude
    // georeference the chart.
    bool IsReference() const;
};

using ChartGeoPoints = std::vector<ChartGeoPoint>;

// One point; none when the catalogue does not answer for it (no such chart or point).
std::optional<ChartGeoPoint> ReadChartGeoPoint(GazettaV2::IGazettaV2& catalogue, int area, int chart, int point);

// Every point of the chart in index order, a point the catalogue does not answer for left
// out; none when the chart's points cannot be counted (no such chart).
std::optional<ChartGeoPoints> TryReadChartGeoPoints(GazettaV2::IGazettaV2& catalogue, int area, int chart);
// The same, with no points for a chart whose points cannot be counted.
ChartGeoPoints ReadChartGeoPoints(GazettaV2::IGazettaV2& catalogue, int area, int chart);

} // namespace zorvane
