/*
 * Implements the version 2 catalogue interface on top of CCatalogue. Each call turns its area,
 * chart and point indices into objects through Area, Chart or Point. It reports failure with
 * false, -1 or an empty string when a lookup yields null, and otherwise forwards to the owning
 * CArea or CChart. Reference-distance and file-date calls pass the chart index on to the area
 * instead of resolving the chart here. The area list holds pointers, so MoveArea reorders areas
 * without copying them.
 */
#include <cstring>

#include "Catalogue.h"

namespace gazetta {

CGazettaV2::CGazettaV2() : CCatalogue(5, 5) {}

int CGazettaV2::GetFileVersion()
{
    return 5;
}

const char* CGazettaV2::GetChartFileName(int area, int chart, bool fullPath)
{
    CArea* owner = Area(area);
    return owner ? owner->GetChartFileName(chart, fullPath).c_str() : "";
}

const char* CGazettaV2::GetChartName(int area, int chart)
{
    CArea* owner = Area(area);
    return owner ? owner->GetChartName(chart).c_str() : "";
}

int CGazettaV2::AddArea()
{
    return AppendArea(m_strDataDirectory);
}

bool CGazettaV2::LatLonToPixel(int area, int chart, double* latitude, double* longitude)
{
    return Convert(area, chart, latitude, longitude, true, true);
}

bool CGazettaV2::PixelToLatLon(int area, int chart, double* x, double* y)
{
    return Convert(area, chart, x, y, false, true);
}

int CGazettaV2::AddGeoPoint(int area, int chart, int type, int x, int y, double latitude,
                            double longitude)
{
    CChart* owner = Chart(area, chart);
    if (!owner)
        return -1;
    CGeoPoint point;
    // Both degree values are checked before anything is stored, so an out-of-range or NaN latitude
    // or longitude returns -1 and the chart gains no point.
    if (!point.SetLatitude(latitude) || !point.SetLongitude(longitude))
        return -1;
    point.SetX(x);
    point.SetY(y);
    point.SetType(type);
    // Moved in, since CGeoPoint can be copy-constructed or moved but not copy-assigned.
    return owner->AddGeoPoint(std::move(point));
}

// When both destination indices are -1, a new area with a new chart is made. When only dstChart is
// -1, a new chart is added to the existing dstArea. When both are set, the existing chart is
// overwritten by CChart assignment. If the source or target cannot be found, anything added here
// is deleted again and its output is reset to -1.
bool CGazettaV2::CopyChart(int srcArea, int srcChart, int* dstArea, int* dstChart)
{
    bool addedArea = false;
    bool addedChart = false;
    if (*dstArea == -1 && *dstChart == -1) {
        *dstArea = AddArea();
        addedArea = true;
    } else if (!Area(*dstArea)) {
        return false;
    }
    if (*dstChart == -1) {
        *dstChart = AddChart(*dstArea);
        addedChart = true;
    }
    CChart* source = Chart(srcArea, srcChart);
    CChart* target = Chart(*dstArea, *dstChart);
    if (source && target) {
        *target = *source;
        return true;
    }
    if (addedChart) {
        DeleteChart(*dstArea, *dstChart);
        *dstChart = -1;
    }
    if (addedArea) {
        DeleteArea(*dstArea);
        *dstArea = -1;
    }
    return false;
}

// *method is written only when the chart exists.
bool CGazettaV2::GetGeoReferenceMethod(int area, int chart, int* method)
{
    CChart* owner = Chart(area, chart);
    if (!owner)
        return false;
    *method = owner->GetGeoReferenceMethod();
    return true;
}

bool CGazettaV2::IsGeoReferenced(int area, int chart, int /*ignored*/)
{
    CChart* owner = Chart(area, chart);
    return owner && owner->IsGeoReferenced();
}

bool CGazettaV2::GetMapRotation(int area, int chart, double* degrees)
{
    CChart* owner = Chart(area, chart);
    return owner && owner->GetMapRotation(degrees);
}

bool CGazettaV2::GetGeoPointCount(int area, int chart, int* count)
{
    CChart* owner = Chart(area, chart);
    if (!owner)
        return false;
    *count = owner->GetGeoPointCount();
    return true;
}

bool CGazettaV2::GetAreaCount(int* count)
{
    *count = static_cast<int>(m_areas.size());
    return true;
}

bool CGazettaV2::GetChartCount(int area, int* count)
{
    CArea* owner = Area(area);
    if (!owner)
        return false;
    *count = owner->GetChartCount();
    return true;
}

bool CGazettaV2::GetFileDateTime(int area, int chart, int* year, int* month, int* day, int* hour,
                                 int* minute, int* second, int* millisecond)
{
    CArea* owner = Area(area);
    return owner && owner->GetFileDateTime(chart, year, month, day, hour, minute, second, millisecond);
}

bool CGazettaV2::GetGeoPoint(int area, int chart, int point, int* type, int* x, int* y,
                             double* latitude, double* longitude)
{
    const CGeoPoint* found = Point(area, chart, point);
    if (!found)
        return false;
    *type = found->Type();
    *x = found->GetX();
    *y = found->GetY();
    *latitude = found->GetLatitude();
    *longitude = found->GetLongitude();
    return true;
}

bool CGazettaV2::GetGeoPointIdent(int area, int chart, int point, int bufferSize, char* buffer)
{
    if (!buffer)
        return false;
    if (bufferSize <= 0) // nothing may be written into a buffer without room
        return false;
    buffer[0] = '\0';
    const CGeoPoint* found = Point(area, chart, point);
    if (!found || !found->Ident())
        return false;
    const std::string& ident = *found->Ident();
    // The ident plus its terminator must fit, so a 9-character ident needs a bufferSize of at
    // least 10; when it does not fit, the buffer keeps the empty string written above.
    if (ident.size() > static_cast<std::size_t>(bufferSize - 1))
        return false;
    std::memcpy(buffer, ident.c_str(), ident.size() + 1);
    return true;
}

bool CGazettaV2::GetReferenceDistanceMeters(int area, int chart, double* meters)
{
    CArea* owner = Area(area);
    return owner && owner->GetReferenceDistanceMeters(chart, meters);
}

bool CGazettaV2::GetReferenceDistancePixels(int area, int chart, double* pixels)
{
    CArea* owner = Area(area);
    return owner && owner->GetReferenceDistancePixels(chart, pixels);
}

bool CGazettaV2::GetReferenceDistanceUnits(int area, int chart, int* units)
{
    CArea* owner = Area(area);
    return owner && owner->GetReferenceDistanceUnits(chart, units);
}

bool CGazettaV2::MoveArea(int from, int to)
{
    CArea* moved = Area(from);
    if (!moved || to < -1)
        return false;
    if (from == to)
        return true;
    m_areas.erase(m_areas.begin() + from);
    // to is an index into the list after the removal, and -1 or any index at or past its end
    // appends. Example: with four areas, MoveArea(0, 3) leaves three after the erase, so the area
    // goes last; MoveArea(0, 1) puts it second.
    if (to == -1 || to >= static_cast<int>(m_areas.size()))
        m_areas.push_back(moved);
    else
        m_areas.insert(m_areas.begin() + to, moved);
    return true;
}

bool CGazettaV2::MoveChart(int area, int from, int to)
{
    CArea* owner = Area(area);
    return owner && owner->MoveChart(from, to);
}

bool CGazettaV2::DeleteGeoPoint(int area, int chart, int point)
{
    CChart* owner = Chart(area, chart);
    return owner && owner->DeleteGeoPoint(point);
}

bool CGazettaV2::SetFileDateTime(int area, int chart, int year, int month, int day, int hour,
                                 int minute, int second, int millisecond)
{
    CArea* owner = Area(area);
    return owner && owner->SetFileDateTime(chart, year, month, day, hour, minute, second, millisecond);
}

bool CGazettaV2::SetGeoReferenceMethod(int area, int chart, int method)
{
    CChart* owner = Chart(area, chart);
    return owner && owner->SetGeoReferenceMethod(method);
}

bool CGazettaV2::SetGeoPoint(int area, int chart, int point, int type, int x, int y,
                             double latitude, double longitude)
{
    CChart* owner = Chart(area, chart);
    return owner && owner->SetGeoPoint(point, type, x, y, latitude, longitude);
}

// The length argument is unused; ident is read up to its terminating NUL.
bool CGazettaV2::SetGeoPointIdent(int area, int chart, int point, int /*length*/, const char* ident)
{
    CChart* owner = Chart(area, chart);
    return owner && ident && owner->SetGeoPointIdent(point, ident); // a null text is refused
}

bool CGazettaV2::SetMapRotation(int area, int chart, double degrees)
{
    CChart* owner = Chart(area, chart);
    return owner && owner->SetMapRotation(degrees);
}

bool CGazettaV2::SetReferenceDistanceMeters(int area, int chart, double meters)
{
    CArea* owner = Area(area);
    return owner && owner->SetReferenceDistanceMeters(chart, meters);
}

bool CGazettaV2::SetReferenceDistancePixels(int area, int chart, double pixels)
{
    CArea* owner = Area(area);
    return owner && owner->SetReferenceDistancePixels(chart, pixels);
}

bool CGazettaV2::SetReferenceDistanceUnits(int area, int chart, int units)
{
    CArea* owner = Area(area);
    return owner && owner->SetReferenceDistanceUnits(chart, units);
}

} // namespace gazetta
