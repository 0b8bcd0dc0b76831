// The document's care of a chart's four map-boundary points (type 9), which bound the chart for
// the lookup by position.
#include "ZorvaneDoc.h"

#include <optional>
#include <utility>

#include "zorvane/geo/ChartGeoPoints.h"

namespace zorvane {
namespace {

using GazettaV2::GeoPointType::MapBoundary;

struct Corner {
    BoundaryCorner corner;
    bool right, bottom;
    double latitude, longitude;
};
// Where a missing corner is made: at the image's corner, a tenth of a degree off the equator
// and the prime meridian.
constexpr Corner kNewCorners[] = {
    {kNorthWest, false, false, 0.1, -0.1},
    {kNorthEast, true, false, 0.1, 0.1},
    {kSouthWest, false, true, -0.1, -0.1},
    {kSouthEast, true, true, -0.1, 0.1},
};

} // namespace

void CZorvaneDoc::EnsureBoundaryPoints()
{
    for (int& corner : m_nBoundaryPoint)
        corner = -1;
    // Against an image that did not load there is nothing to place the corners on.
    if (!m_pGazetta || !m_bImageLoaded)
        return;
    const int area = m_nCurArea, chart = m_nCurChart;
    for (const ChartGeoPoint& point : ReadChartGeoPoints(*m_pGazetta, area, chart)) {
        if (point.type != MapBoundary)
            continue;
        for (int& corner : m_nBoundaryPoint) {
            if (corner == -1) {
                corner = point.index;
                break;
            }
        }
    }
    for (const Corner& made : kNewCorners) {
        int& index = m_nBoundaryPoint[made.corner];
        if (index == -1)
            index = m_pGazetta->AddGeoPoint(area, chart, MapBoundary, made.right ? m_nImageWidth - 1 : 0,
                                            made.bottom ? m_nImageHeight - 1 : 0, made.latitude, made.longitude);
    }

    // Order them by their stored positions.
    auto latitude = [&](BoundaryCorner c) { return m_pGazetta->GetGeoPointLatitude(area, chart, m_nBoundaryPoint[c]); };
    auto longitude = [&](BoundaryCorner c) { return m_pGazetta->GetGeoPointLongitude(area, chart, m_nBoundaryPoint[c]); };
    auto exchange = [&](BoundaryCorner a, BoundaryCorner b) { std::swap(m_nBoundaryPoint[a], m_nBoundaryPoint[b]); };
    if (latitude(kSouthWest) > latitude(kNorthWest))
        exchange(kNorthWest, kSouthWest);
    if (latitude(kSouthEast) > latitude(kNorthWest))
        exchange(kNorthWest, kSouthEast);
    if (latitude(kSouthWest) > latitude(kNorthEast))
        exchange(kNorthEast, kSouthWest);
    if (latitude(kSouthEast) > latitude(kNorthEast))
        exchange(kNorthEast, kSouthEast);
    if (longitude(kNorthWest) > longitude(kNorthEast))
        exchange(kNorthWest, kNorthEast);
    if (longitude(kSouthWest) > longitude(kSouthEast))
        exchange(kSouthWest, kSouthEast);

    for (BoundaryCorner corner : {kNorthEast, kNorthWest, kSouthEast, kSouthWest})
        ClampBoundaryPoint(m_nBoundaryPoint[corner]);
}

void CZorvaneDoc::ClampBoundaryPoint(int point)
{
    if (!m_pGazetta || !m_bImageLoaded || m_nImageWidth <= 0 || m_nImageHeight <= 0)
        return;
    const std::optional<ChartGeoPoint> stored = ReadChartGeoPoint(*m_pGazetta, m_nCurArea, m_nCurChart, point);
    if (!stored)
        return;
    if (stored->x < 0)
        m_pGazetta->SetGeoPointX(m_nCurArea, m_nCurChart, point, 0);
    else if (stored->x >= m_nImageWidth)
        m_pGazetta->SetGeoPointX(m_nCurArea, m_nCurChart, point, m_nImageWidth - 1);
    if (stored->y < 0)
        m_pGazetta->SetGeoPointY(m_nCurArea, m_nCurChart, point, 0);
    else if (stored->y >= m_nImageHeight)
        m_pGazetta->SetGeoPointY(m_nCurArea, m_nCurChart, point, m_nImageHeight - 1);
}

void CZorvaneDoc::RecalcBoundaryPoints(int area, int chart)
{
    if (!m_pGazetta)
        return;
    for (const ChartGeoPoint& point : ReadChartGeoPoints(*m_pGazetta, area, chart))
        RecalcBoundaryPosition(area, chart, point);
}

void CZorvaneDoc::RecalcBoundaryPoint(int area, int chart, int point)
{
    if (!m_pGazetta)
        return;
    if (const std::optional<ChartGeoPoint> stored = ReadChartGeoPoint(*m_pGazetta, area, chart, point))
        RecalcBoundaryPosition(area, chart, *stored);
}

void CZorvaneDoc::RecalcBoundaryPosition(int area, int chart, const ChartGeoPoint& point)
{
    if (point.type != MapBoundary)
        return;
    double lon = point.x, lat = point.y; // in: pixels; out: longitude, latitude
    // A failed conversion leaves pixels in the two values: nothing is stored then.
    if (!m_pGazetta->PixelToLatLon(area, chart, &lon, &lat))
        return;
    m_pGazetta->SetGeoPointLatitude(area, chart, point.index, lat);
    m_pGazetta->SetGeoPointLongitude(area, chart, point.index, lon);
}

} // namespace zorvane
