#include "zorvane/audit/NavaidRefresh.h"

#include "gazetta/IGazetta.h"
#include "zorvane/geo/NavaidLookup.h"

namespace zorvane::audit {

namespace {

// The catalogue's ident field holds at most nine characters.
constexpr int kIdentBufferSize = 10;

} // namespace

bool RefreshChartNavaids(GazettaV2::IGazettaV2& catalogue, CWynRadioDB& radioDB, ChartRef chart)
{
    int count = 0;
    if (!catalogue.GetGeoPointCount(chart.area, chart.chart, &count))
        return false;
    bool changed = false;
    for (int point = 0; point < count; ++point) {
        int type = 0, x = 0, y = 0;
        double pointLat = 0, pointLon = 0;
        if (!catalogue.GetGeoPoint(chart.area, chart.chart, point, &type, &x, &y, &pointLat, &pointLon) ||
            type != GazettaV2::GeoPointType::NavAidLocation)
            continue;
        char ident[kIdentBufferSize] = {};
        if (!catalogue.GetGeoPointIdent(chart.area, chart.chart, point, kIdentBufferSize, ident))
            continue;
        ident[kIdentBufferSize - 1] = '\0';
        double lat = pointLat, lon = pointLon;
        if (!LocateIdent(&catalogue, radioDB, chart.area, chart.chart, ident, &lat, &lon))
            continue;
        if (lat == pointLat && lon == pointLon)
            continue;
        const bool latStored = catalogue.SetGeoPointLatitude(chart.area, chart.chart, point, lat);
        const bool lonStored = catalogue.SetGeoPointLongitude(chart.area, chart.chart, point, lon);
        changed = changed || latStored || lonStored;
    }
    return changed;
}

} // namespace zorvane::audit
