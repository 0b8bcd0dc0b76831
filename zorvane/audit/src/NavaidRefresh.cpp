/*
 * Refreshes one chart's navaid-bound points. It reads the chart's points once. For each
 * NavAidLocation point it reads the ident, asks LocateIdent for the navaid's position starting
 * from the point's own, and writes back only positions that differ.
 */
#include "zorvane/audit/NavaidRefresh.h"

#include "gazetta/IGazetta.h"
#include "zorvane/geo/ChartGeoPoints.h"
#include "zorvane/geo/NavaidLookup.h"

namespace zorvane::audit {

namespace {

// The catalogue's ident field holds at most nine characters.
constexpr int kIdentBufferSize = 10;

} // namespace

bool RefreshChartNavaids(GazettaV2::IGazettaV2& catalogue, CWynRadioDB& radioDB, ChartRef chart)
{
    const ChartGeoPoints points = ReadChartGeoPoints(catalogue, chart.area, chart.chart);
    bool changed = false;
    for (const ChartGeoPoint& point : points) {
        if (point.type != GazettaV2::GeoPointType::NavAidLocation)
            continue;
        char ident[kIdentBufferSize] = {};
        if (!catalogue.GetGeoPointIdent(chart.area, chart.chart, point.index, kIdentBufferSize, ident))
            continue;
        // Forces a terminator even when the catalogue filled all ten bytes.
        ident[kIdentBufferSize - 1] = '\0';
        // Seeded with the point's own position, which LocateIdent receives as the place to search
        // near.
        double lat = point.latitude, lon = point.longitude;
        if (!LocateIdent(&catalogue, radioDB, chart.area, chart.chart, ident, &lat, &lon))
            continue;
        if (lat == point.latitude && lon == point.longitude)
            continue;
        const bool latStored = catalogue.SetGeoPointLatitude(chart.area, chart.chart, point.index, lat);
        const bool lonStored = catalogue.SetGeoPointLongitude(chart.area, chart.chart, point.index, lon);
        // Either setter succeeding counts as a change, so an update where only one coordinate was
        // stored still reports true.
        changed = changed || latStored || lonStored;
    }
    return changed;
}

} // namespace zorvane::audit
