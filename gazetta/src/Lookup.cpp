// Lookup of charts by position (through their four MapBoundary corners) and by name.
#include <utility>

#include "Catalogue.h"
#include "Geodesy.h"

namespace gazetta {
namespace {

struct Corners {
    int northWest = -1, northEast = -1, southEast = -1, southWest = -1;
};

bool FindCorners(const CChart& chart, Corners& c)
{
    const std::vector<CGeoPoint>& points = chart.GeoPoints();
    const int count = static_cast<int>(points.size());
    int* slots[4] = {&c.northWest, &c.northEast, &c.southWest, &c.southEast};
    int filled = 0;
    for (int i = 0; i < count && filled < 4; ++i)
        if (points[i].Type() == PointType::MapBoundary)
            *slots[filled++] = i;
    if (filled < 4)
        return false;

    auto latitude = [&](int i) { return points[i].GetLatitude(); };
    auto longitude = [&](int i) { return points[i].GetLongitude(); };
    // The two northernmost become NW and NE...
    auto northFirst = [&](int& first, int& second) {
        if (latitude(second) > latitude(first))
            std::swap(first, second);
    };
    northFirst(c.northWest, c.southWest);
    northFirst(c.northWest, c.southEast);
    northFirst(c.northEast, c.southWest);
    northFirst(c.northEast, c.southEast);
    // ...then west before east in each pair.
    if (longitude(c.northWest) > longitude(c.northEast))
        std::swap(c.northEast, c.northWest);
    if (longitude(c.southWest) > longitude(c.southEast))
        std::swap(c.southEast, c.southWest);
    return true;
}

bool Covers(const CChart& chart, double latitude, double longitude)
{
    Corners c;
    if (!FindCorners(chart, c))
        return false;
    const CGeoPoint& nw = chart.GeoPoints()[c.northWest];
    const CGeoPoint& ne = chart.GeoPoints()[c.northEast];
    const CGeoPoint& se = chart.GeoPoints()[c.southEast];
    const CGeoPoint& sw = chart.GeoPoints()[c.southWest];

    if (latitude > nw.GetLatitude() && latitude > ne.GetLatitude())
        return false;
    if (latitude < sw.GetLatitude() && latitude < se.GetLatitude())
        return false;
    if (longitude < nw.GetLongitude() && longitude < sw.GetLongitude())
        return false;
    if (longitude > ne.GetLongitude() && longitude > se.GetLongitude())
        return false;

    if (sw.GetLatitude() < latitude && latitude < nw.GetLatitude()
        && se.GetLatitude() < latitude && latitude < ne.GetLatitude()
        && nw.GetLongitude() < longitude && longitude < ne.GetLongitude()
        && sw.GetLongitude() < longitude && longitude < se.GetLongitude())
        return true;

    // On or near an edge: within a right angle clockwise of the northern edge seen from the
    // north-west corner, and of the southern edge seen from the south-east corner.
    const double north = TrueBearing(nw.GetLatitude(), nw.GetLongitude(), ne.GetLatitude(), ne.GetLongitude());
    const double d1 = BearingDifference(nw.GetLatitude(), nw.GetLongitude(), latitude, longitude, north);
    if (!(d1 >= 0.0 && d1 <= 90.0))
        return false;
    const double south = TrueBearing(se.GetLatitude(), se.GetLongitude(), sw.GetLatitude(), sw.GetLongitude());
    const double d2 = BearingDifference(se.GetLatitude(), se.GetLongitude(), latitude, longitude, south);
    return d2 >= 0.0 && d2 <= 90.0;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(const std::string& a, const std::string& b, bool ignoreCase)
{
    if (a.size() != b.size())
        return false;
    if (!ignoreCase)
        return a == b;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

} // namespace

bool CGazettaV2::FindBoundaryCorners(int area, int chart, int* northWest, int* northEast,
                                     int* southEast, int* southWest)
{
    *northWest = *northEast = *southEast = *southWest = -1;
    const CChart* owner = Chart(area, chart);
    Corners c;
    if (!owner || !FindCorners(*owner, c))
        return false;
    *northWest = c.northWest;
    *northEast = c.northEast;
    *southEast = c.southEast;
    *southWest = c.southWest;
    return true;
}

bool CGazettaV2::FindChartsAtPosition(double latitude, double longitude, int* count)
{
    *count = 0;
    m_hitAreas.clear();
    m_hitCharts.clear();
    if (!(latitude > -90.0 && latitude <= 90.0 && longitude > -180.0 && longitude < 180.0))
        return false;
    m_dSearchLatitude = latitude;
    m_dSearchLongitude = longitude;
    const int areas = static_cast<int>(m_areas.size());
    for (int a = 0; a < areas; ++a) {
        const CArea& area = *m_areas[a];
        const int charts = area.GetChartCount();
        for (int c = 0; c < charts; ++c) {
            if (Covers(*area.GetChart(c), latitude, longitude)) {
                m_hitAreas.push_back(a);
                m_hitCharts.push_back(c);
            }
        }
    }
    *count = static_cast<int>(m_hitAreas.size());
    return true;
}

bool CGazettaV2::GetChartAtPosition(double latitude, double longitude, int index, int* area,
                                    int* chart)
{
    *area = -1;
    *chart = -1;
    if (latitude != m_dSearchLatitude || longitude != m_dSearchLongitude) {
        int count = 0;
        if (!FindChartsAtPosition(latitude, longitude, &count))
            return false;
    }
    if (index < 0 || index >= static_cast<int>(m_hitAreas.size()))
        return false;
    *area = m_hitAreas[index];
    *chart = m_hitCharts[index];
    return true;
}

bool CGazettaV2::GetChartByName(const char* name, bool ignoreCase, int occurrence, int* area,
                                int* chart)
{
    if (!name || occurrence < 0)
        return false;
    const std::string wanted(name);
    int matches = 0;
    const int areas = static_cast<int>(m_areas.size());
    for (int a = 0; a < areas; ++a) {
        const CArea& owner = *m_areas[a];
        for (int c = 0; c < owner.GetChartCount(); ++c) {
            if (!SameName(owner.GetChart(c)->GetName(), wanted, ignoreCase))
                continue;
            if (matches++ == occurrence) {
                *area = a;
                *chart = c;
                return true;
            }
        }
    }
    return false;
}

} // namespace gazetta
