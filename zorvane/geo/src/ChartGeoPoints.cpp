/*
 * Reads a chart's geographic points from a catalogue, with one count call and then one call per
 * point. A point the catalogue refuses is left out of the list without failing the read. A failed
 * count fails the whole read: the Try form returns none and the other returns an empty list.
 */
#include "zorvane/geo/ChartGeoPoints.h"

#include "gazetta/IGazetta.h"

namespace zorvane {

bool ChartGeoPoint::IsReference() const
{
    return type == GazettaV2::GeoPointType::GeoPoint || type == GazettaV2::GeoPointType::NavAidLocation;
}

std::optional<ChartGeoPoint> ReadChartGeoPoint(GazettaV2::IGazettaV2& catalogue, int area, int chart, int point)
{
    ChartGeoPoint p;
    // The index is set before the call because the catalogue fills only the other fields.
    p.index = point;
    if (!catalogue.GetGeoPoint(area, chart, point, &p.type, &p.x, &p.y, &p.latitude, &p.longitude))
        return std::nullopt;
    return p;
}

std::optional<ChartGeoPoints> TryReadChartGeoPoints(GazettaV2::IGazettaV2& catalogue, int area, int chart)
{
    int count = 0;
    if (!catalogue.GetGeoPointCount(area, chart, &count))
        return std::nullopt;
    ChartGeoPoints points;
    // A negative count reserves nothing, and the loop below then runs zero times.
    points.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (int point = 0; point < count; ++point) {
        if (const std::optional<ChartGeoPoint> p = ReadChartGeoPoint(catalogue, area, chart, point))
            points.push_back(*p);
    }
    return points;
}

ChartGeoPoints ReadChartGeoPoints(GazettaV2::IGazettaV2& catalogue, int area, int chart)
{
    // A missing area or chart becomes an empty list, so callers cannot tell it from a chart
    // without points.
    return TryReadChartGeoPoints(catalogue, area, chart).value_or(ChartGeoPoints{});
}

} // namespace zorvane
