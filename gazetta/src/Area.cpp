/*
 * Holds one area's charts as owned raw pointers in display order and forwards every per-chart call
 * to the chart at a zero-based index. Each forwarding method first checks the index with InRange.
 * When the index is out of range, getters answer a fixed value (0, 0.0 or the empty string member)
 * and setters answer false. The destructor is the only place that frees the charts still held;
 * DeleteChart frees the one it removes.
 */
#include "Area.h"

#include "GuardedDelete.h"

namespace gazetta {

CArea::~CArea()
{
    // The loop takes each element by reference, so GuardedDelete receives the vector slot itself.
    for (CChart*& chart : m_charts)
        GuardedDelete(chart);
    m_charts.clear();
    // The name set is cleared with the charts, so nothing in it outlives the area's content.
    m_chartIndex.clear();
}

bool CArea::SetName(const std::string& name)
{
    m_strName = name;
    // Always succeeds; the bool exists only to match the chart-level setters.
    return true;
}

bool CArea::SetDirectory(const std::string& directory)
{
    m_strDirectory = directory;
    return true;
}

int CArea::AddChart()
{
    // Only charts made here start with the area's directory, so SetDirectory affects charts added
    // after it.
    auto* chart = new CChart;
    chart->SetDirectory(m_strDirectory);
    m_charts.push_back(chart);
    // The new chart is last, so its index is the count minus one, for example 2 when two charts
    // were already present.
    return GetChartCount() - 1;
}

bool CArea::InsertChart(int chart)
{
    // Position must name an existing chart, so appending at the end (chart == count) is refused
    // and an empty area refuses every insert; use AddChart to append.
    if (!InRange(chart))
        return false;
    m_charts.insert(m_charts.begin() + chart, new CChart);
    return true;
}

void CArea::DeleteChart(int chart)
{
    if (!InRange(chart))
        return;
    // The pointer is taken before the erase so that the vector no longer refers to the chart when
    // it is deleted.
    CChart* removed = m_charts[chart];
    m_charts.erase(m_charts.begin() + chart);
    GuardedDelete(removed);
}

bool CArea::MoveChart(int from, int to)
{
    // A negative to other than -1 is refused before anything is removed.
    if (!InRange(from) || to < -1)
        return false;
    if (from == to)
        return true;
    CChart* moved = m_charts[from];
    m_charts.erase(m_charts.begin() + from);
    // to is read as an index after the removal. With [A,B,C], MoveChart(0,2) leaves [B,C] of count
    // 2, so A is appended, giving [B,C,A]. MoveChart(2,0) gives [C,A,B].
    if (to == -1 || to >= GetChartCount())
        m_charts.push_back(moved);
    else
        m_charts.insert(m_charts.begin() + to, moved);
    return true;
}

const std::string& CArea::GetChartName(int chart) const
{
    // The reference stays valid only while this area, or the chart's name, is unchanged.
    return InRange(chart) ? m_charts[chart]->GetName() : m_strEmpty;
}

bool CArea::SetChartName(int chart, const std::string& name)
{
    // False means either the index is out of range or the chart refused the name.
    return InRange(chart) && m_charts[chart]->SetName(name);
}

const std::string& CArea::GetChartFileName(int chart, bool fullPath)
{
    return InRange(chart) ? m_charts[chart]->GetFileName(fullPath) : m_strEmpty;
}

bool CArea::SetChartFileName(int chart, const std::string& fileName)
{
    return InRange(chart) && m_charts[chart]->SetFileName(fileName);
}

bool CArea::GetFileDateTime(int chart, int* year, int* month, int* day, int* hour, int* minute,
                            int* second, int* millisecond) const
{
    return InRange(chart)
        && m_charts[chart]->GetFileDateTime(year, month, day, hour, minute, second, millisecond);
}

bool CArea::SetFileDateTime(int chart, int year, int month, int day, int hour, int minute,
                            int second, int millisecond)
{
    return InRange(chart)
        && m_charts[chart]->SetFileDateTime(year, month, day, hour, minute, second, millisecond);
}

int CArea::GetGeoPointX(int chart, int point) const
{
    // A 0 here cannot be told apart from a real coordinate of 0; check InRange first when it
    // matters.
    return InRange(chart) ? m_charts[chart]->GetGeoPointX(point) : 0;
}

int CArea::GetGeoPointY(int chart, int point) const
{
    return InRange(chart) ? m_charts[chart]->GetGeoPointY(point) : 0;
}

double CArea::GetGeoPointLatitude(int chart, int point) const
{
    return InRange(chart) ? m_charts[chart]->GetGeoPointLatitude(point) : 0.0;
}

double CArea::GetGeoPointLongitude(int chart, int point) const
{
    return InRange(chart) ? m_charts[chart]->GetGeoPointLongitude(point) : 0.0;
}

bool CArea::SetGeoPointX(int chart, int point, int x)
{
    return InRange(chart) && m_charts[chart]->SetGeoPointX(point, x);
}

bool CArea::SetGeoPointY(int chart, int point, int y)
{
    return InRange(chart) && m_charts[chart]->SetGeoPointY(point, y);
}

bool CArea::SetGeoPointLatitude(int chart, int point, double latitude)
{
    return InRange(chart) && m_charts[chart]->SetGeoPointLatitude(point, latitude);
}

bool CArea::SetGeoPointLongitude(int chart, int point, double longitude)
{
    return InRange(chart) && m_charts[chart]->SetGeoPointLongitude(point, longitude);
}

bool CArea::InsertGeoPoint(int chart, int point)
{
    return InRange(chart) && m_charts[chart]->InsertGeoPoint(point);
}

bool CArea::GetReferenceDistanceMeters(int chart, double* meters) const
{
    return InRange(chart) && m_charts[chart]->GetReferenceDistanceMeters(meters);
}

bool CArea::GetReferenceDistancePixels(int chart, double* pixels) const
{
    return InRange(chart) && m_charts[chart]->GetReferenceDistancePixels(pixels);
}

bool CArea::GetReferenceDistanceUnits(int chart, int* units) const
{
    return InRange(chart) && m_charts[chart]->GetReferenceDistanceUnits(units);
}

bool CArea::SetReferenceDistanceMeters(int chart, double meters)
{
    return InRange(chart) && m_charts[chart]->SetReferenceDistanceMeters(meters);
}

bool CArea::SetReferenceDistancePixels(int chart, double pixels)
{
    return InRange(chart) && m_charts[chart]->SetReferenceDistancePixels(pixels);
}

bool CArea::SetReferenceDistanceUnits(int chart, int units)
{
    return InRange(chart) && m_charts[chart]->SetReferenceDistanceUnits(units);
}

bool CArea::LatLonToPixel(int chart, double* latitude, double* longitude)
{
    // Both values are passed by pointer and converted in place by the chart.
    return InRange(chart) && m_charts[chart]->LatLonToPixel(latitude, longitude);
}

bool CArea::PixelToLatLon(int chart, double* x, double* y)
{
    return InRange(chart) && m_charts[chart]->PixelToLatLon(x, y);
}

bool CArea::CloseChartGeoTiff(int chart)
{
    // Used by the catalogue when it evicts a chart from its list of open GeoTIFF files.
    return InRange(chart) && m_charts[chart]->CloseGeoTiff();
}

} // namespace gazetta
