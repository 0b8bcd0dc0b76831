// Lookup of charts by position (through their four MapBoundary corners) and by name.
#include "Catalogue.h"
#include "gazetta/Geodesy.h"

namespace gazetta {
namespace {

// A position is covered when it lies inside the quadrilateral of the chart's four boundary
// corners; a boundary without all four corners covers nothing.
bool Covers(const CChart& chart, double latitude, double longitude)
{
    const CChart::Boundary& b = chart.GetBoundary();
    if (!b.complete)
        return false;

    // Quick rejects: a position counts as outside only when it lies beyond both corners of the
    // same edge, so positions near a slanted edge fall through to the tests below.
    if (latitude > b.nwLat && latitude > b.neLat)
        return false;
    if (latitude < b.swLat && latitude < b.seLat)
        return false;
    if (longitude < b.nwLon && longitude < b.swLon)
        return false;
    if (longitude > b.neLon && longitude > b.seLon)
        return false;

    // Being strictly between both corners on every side means inside without bearings; equality
    // with any corner value goes on to the bearing test.
    if (b.swLat < latitude && latitude < b.nwLat && b.seLat < latitude && latitude < b.neLat
        && b.nwLon < longitude && longitude < b.neLon && b.swLon < longitude && longitude < b.seLon)
        return true;

    // On or near an edge: within a right angle clockwise of the northern edge seen from the
    // north-west corner, and of the southern edge seen from the south-east corner.
    const double north = TrueBearing(b.nwLat, b.nwLon, b.neLat, b.neLon);
    // Each bearing difference must lie in 0..90 inclusive, and a NaN fails the test.
    const double d1 = BearingDifference(b.nwLat, b.nwLon, latitude, longitude, north);
    if (!(d1 >= 0.0 && d1 <= 90.0))
        return false;
    const double south = TrueBearing(b.seLat, b.seLon, b.swLat, b.swLon);
    const double d2 = BearingDifference(b.seLat, b.seLon, latitude, longitude, south);
    return d2 >= 0.0 && d2 <= 90.0;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lengths must match first; with ignoreCase only ASCII A-Z is folded, so every other byte must be
// equal.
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

// All four outputs are set to -1 first, so they stay -1 when the chart is unknown or its boundary
// is incomplete.
bool CGazettaV2::FindBoundaryCorners(int area, int chart, int* northWest, int* northEast,
                                     int* southEast, int* southWest)
{
    *northWest = *northEast = *southEast = *southWest = -1;
    const CChart* owner = Chart(area, chart);
    if (!owner || !owner->GetBoundary().complete)
        return false;
    const CChart::Boundary& b = owner->GetBoundary();
    *northWest = b.northWest;
    *northEast = b.northEast;
    *southEast = b.southEast;
    *southWest = b.southWest;
    return true;
}

// Results are cleared before the range check, so a refused position leaves count 0 and no hits.
// Latitude -90 and longitude plus or minus 180 are refused, while latitude 90 is allowed.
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
    // A search is redone only when the position differs exactly from the last accepted one;
    // otherwise the stored hit lists are indexed.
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
            // occurrence counts matches from 0 in area-then-chart order, so with 1 the second
            // matching chart is returned. The outputs are left unchanged when there are fewer
            // matches than that.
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
