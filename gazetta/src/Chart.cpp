/*
 * Keeps one chart's image location, georeference settings, file date and time, and its point list,
 * with setters that enforce ranges and getters that answer 0 or false for an index outside the
 * list. Every point edit calls PointsChanged, so GetBoundary recomputes its cached corners on the
 * next call. Structural point edits clear m_bGeoReferenced, while moving a MapBoundary corner's
 * pixel on a georeferenced chart recomputes its position through PixelToLatLon. The GeoTIFF image
 * is made only on first use and is closed by the destructor.
 */
#include "Chart.h"

#include <utility>

#include "platform/Paths.h"

namespace gazetta {

CChart::~CChart()
{
    CloseGeoTiff();
}

// Copies settings and points but not m_pGeoTiff, so this chart keeps its own image. The boundary
// cache is then marked stale.
CChart& CChart::operator=(const CChart& source)
{
    if (this == &source)
        return *this;
    m_nGeoReferenceMethod = source.m_nGeoReferenceMethod;
    m_strName = source.m_strName;
    m_strFileName = source.m_strFileName;
    m_strDirectory = source.m_strDirectory;
    m_strFullPath = source.m_strFullPath;
    m_bEmbeddedGeoReference = source.m_bEmbeddedGeoReference;
    m_bGeoReferenced = source.m_bGeoReferenced;
    m_dReferenceDistancePixels = source.m_dReferenceDistancePixels;
    m_dReferenceDistanceMeters = source.m_dReferenceDistanceMeters;
    m_nReferenceDistanceUnits = source.m_nReferenceDistanceUnits;
    m_dMapRotation = source.m_dMapRotation;
    m_fileDateTime = source.m_fileDateTime;
    m_geoPoints.clear();
    m_geoPoints.reserve(source.m_geoPoints.size());
    for (const CGeoPoint& point : source.m_geoPoints)
        m_geoPoints.emplace_back(point);
    PointsChanged();
    return *this;
}

bool CChart::SetName(const std::string& name)
{
    m_strName = name;
    return true;
}

void CChart::BuildFullPath()
{
    // One separator between directory and name. Without a directory (a catalogue opened by a bare
    // name from the current folder) the name stays relative to the current folder.
    m_strFullPath = m_strDirectory;
    if (!m_strFullPath.empty())
        m_strFullPath += '/';
    // Example: directory "charts" and file name "a.tif" give "charts/a.tif". An empty directory
    // gives just the converted name.
    m_strFullPath += platform::ToFileSystemPath(m_strFileName);
}

// Not const, because a full-path query rebuilds m_strFullPath on every call.
const std::string& CChart::GetFileName(bool fullPath)
{
    if (!fullPath)
        return m_strFileName;
    BuildFullPath();
    return m_strFullPath;
}

bool CChart::SetFileName(const std::string& fileName)
{
    // A new image file no longer matches the existing georeference, so the flag is cleared.
    m_bGeoReferenced = false;
    m_strFileName = fileName;
    return true;
}

bool CChart::SetDirectory(const std::string& directory)
{
    m_strDirectory = directory;
    return true;
}

bool CChart::SetGeoReferenceMethod(int method)
{
    m_nGeoReferenceMethod = method;
    return true;
}

bool CChart::GetMapRotation(double* degrees) const
{
    *degrees = m_dMapRotation;
    return true;
}

bool CChart::SetMapRotation(double degrees)
{
    // The negated test also refuses NaN. The range bounds the folding loops to about a hundred
    // turns.
    if (!(degrees >= -36000.0 && degrees <= 36000.0))
        return false;
    // Folds into -180..180. Example: 370 becomes 10, -190 becomes 170, and 540 stops at 180
    // because 180 is not greater than 180.
    while (degrees > 180.0)
        degrees -= 360.0;
    while (degrees < -180.0)
        degrees += 360.0;
    m_dMapRotation = degrees;
    return true;
}

bool CChart::GetReferenceDistancePixels(double* pixels) const
{
    *pixels = m_dReferenceDistancePixels;
    return true;
}

bool CChart::GetReferenceDistanceMeters(double* meters) const
{
    *meters = m_dReferenceDistanceMeters;
    return true;
}

bool CChart::SetReferenceDistancePixels(double pixels)
{
    // Written negated so that NaN is refused along with negatives.
    if (!(pixels >= 0.0))
        return false;
    m_dReferenceDistancePixels = pixels;
    return true;
}

bool CChart::SetReferenceDistanceMeters(double meters)
{
    if (!(meters >= 0.0))
        return false;
    m_dReferenceDistanceMeters = meters;
    return true;
}

bool CChart::GetReferenceDistanceUnits(int* units) const
{
    *units = m_nReferenceDistanceUnits;
    return true;
}

bool CChart::SetReferenceDistanceUnits(int units)
{
    if (units < 0)
        return false;
    m_nReferenceDistanceUnits = units;
    return true;
}

bool CChart::GetFileDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second,
                             int* millisecond) const
{
    *year = m_fileDateTime.year;
    *month = m_fileDateTime.month;
    *day = m_fileDateTime.day;
    *hour = m_fileDateTime.hour;
    *minute = m_fileDateTime.minute;
    *second = m_fileDateTime.second;
    *millisecond = m_fileDateTime.millisecond;
    return true;
}

bool CChart::SetFileDateTime(int year, int month, int day, int hour, int minute, int second,
                             int millisecond)
{
    // Compared as unsigned numbers, so a negative value counts as too large.
    auto within = [](int value, unsigned low, unsigned high) {
        const unsigned u = static_cast<unsigned>(value);
        return u >= low && u <= high;
    };
    // The year is not checked. Example: month -1 becomes a huge unsigned value and fails within,
    // so nothing is stored.
    if (within(month, 1, 12) && within(day, 1, 31) && within(hour, 0, 23) && within(minute, 0, 59)
        && within(second, 0, 59) && within(millisecond, 0, 999))
        m_fileDateTime = {year, month, day, hour, minute, second, millisecond};
    return true;
}

const CGeoPoint* CChart::GetGeoPoint(int point) const
{
    return InRange(point) ? &m_geoPoints[point] : nullptr;
}

int CChart::GetGeoPointX(int point) const
{
    return InRange(point) ? m_geoPoints[point].GetX() : 0;
}

int CChart::GetGeoPointY(int point) const
{
    return InRange(point) ? m_geoPoints[point].GetY() : 0;
}

double CChart::GetGeoPointLatitude(int point) const
{
    return InRange(point) ? m_geoPoints[point].GetLatitude() : 0.0;
}

double CChart::GetGeoPointLongitude(int point) const
{
    return InRange(point) ? m_geoPoints[point].GetLongitude() : 0.0;
}

int CChart::GetGeoPointType(int point) const
{
    return InRange(point) ? m_geoPoints[point].Type() : 0;
}

bool CChart::GetGeoPointIdent(int point, std::string* ident) const
{
    if (!InRange(point))
        return false;
    return m_geoPoints[point].GetIdent(ident);
}

// A boundary corner follows its pixel: its position is recomputed through the georeference.
void CChart::UpdateBoundaryPosition(CGeoPoint& point)
{
    double x = point.GetX();
    double y = point.GetY();
    if (PixelToLatLon(&x, &y)) {
        point.SetLatitude(y);
        point.SetLongitude(x);
        PointsChanged();
    }
}

bool CChart::SetGeoPointX(int point, int x)
{
    if (!InRange(point))
        return false;
    m_geoPoints[point].SetX(x);
    // The cache is marked stale before the boundary update. Only a MapBoundary corner on a
    // georeferenced chart follows its pixel. Other points just move.
    PointsChanged();
    if (IsGeoReferenced() && m_geoPoints[point].Type() == PointType::MapBoundary)
        UpdateBoundaryPosition(m_geoPoints[point]);
    return true;
}

bool CChart::SetGeoPointY(int point, int y)
{
    if (!InRange(point))
        return false;
    m_geoPoints[point].SetY(y);
    PointsChanged();
    if (IsGeoReferenced() && m_geoPoints[point].Type() == PointType::MapBoundary)
        UpdateBoundaryPosition(m_geoPoints[point]);
    return true;
}

bool CChart::SetGeoPointLatitude(int point, double latitude)
{
    if (!InRange(point))
        return false;
    // PointsChanged runs even when the value is refused. A refused latitude also clears the
    // georeferenced flag.
    const bool stored = m_geoPoints[point].SetLatitude(latitude);
    PointsChanged();
    if (!stored)
        m_bGeoReferenced = false;
    return stored;
}

bool CChart::SetGeoPointLongitude(int point, double longitude)
{
    if (!InRange(point))
        return false;
    const bool stored = m_geoPoints[point].SetLongitude(longitude);
    PointsChanged();
    if (!stored)
        m_bGeoReferenced = false;
    return stored;
}

bool CChart::InsertGeoPoint(int point)
{
    // Cleared before the index check, so a refused index still clears the flag. An index equal to
    // the count appends a default point.
    m_bGeoReferenced = false;
    if (point < 0 || point > GetGeoPointCount())
        return false;
    m_geoPoints.emplace(m_geoPoints.begin() + point);
    PointsChanged();
    return true;
}

int CChart::AddGeoPoint(CGeoPoint point)
{
    // A boundary corner takes its position from its pixel and leaves the georeference as it was.
    // Any other point clears it.
    if (point.Type() == PointType::MapBoundary)
        UpdateBoundaryPosition(point);
    else
        m_bGeoReferenced = false;
    m_geoPoints.push_back(std::move(point));
    PointsChanged();
    return GetGeoPointCount() - 1;
}

bool CChart::DeleteGeoPoint(int point)
{
    // As in InsertGeoPoint, the flag is cleared even when the index is refused.
    m_bGeoReferenced = false;
    if (!InRange(point))
        return false;
    m_geoPoints.erase(m_geoPoints.begin() + point);
    PointsChanged();
    return true;
}

bool CChart::SetGeoPoint(int point, int type, int x, int y, double latitude, double longitude)
{
    if (!InRange(point))
        return false;
    CGeoPoint& target = m_geoPoints[point];
    // The setters' limits apply here, so a refused latitude or longitude keeps the old value.
    // m_bGeoReferenced is left untouched.
    target.SetLatitude(latitude);
    target.SetLongitude(longitude);
    target.SetX(x);
    target.SetY(y);
    target.SetType(type);
    PointsChanged();
    return true;
}

bool CChart::SetGeoPointIdent(int point, const std::string& ident)
{
    return InRange(point) && m_geoPoints[point].SetIdent(ident);
}

const CChart::Boundary& CChart::GetBoundary() const
{
    if (m_boundaryKnown)
        return m_boundary;
    Boundary b;
    // The first four MapBoundary points in index order fill the slots. Any later ones are ignored.
    int* slots[4] = {&b.northWest, &b.northEast, &b.southWest, &b.southEast};
    int filled = 0;
    const int count = GetGeoPointCount();
    for (int i = 0; i < count && filled < 4; ++i)
        if (m_geoPoints[i].Type() == PointType::MapBoundary)
            *slots[filled++] = i;
    if (filled == 4) {
        auto latitude = [&](int i) { return m_geoPoints[i].GetLatitude(); };
        auto longitude = [&](int i) { return m_geoPoints[i].GetLongitude(); };
        // The two northernmost become NW and NE...
        auto northFirst = [&](int& first, int& second) {
            if (latitude(second) > latitude(first))
                std::swap(first, second);
        };
        // These four comparisons leave the two largest latitudes in northWest and northEast.
        // Example: latitudes 10, 40, 30, 20 in slot order give northWest 30 and northEast 40. Ties
        // do not swap.
        northFirst(b.northWest, b.southWest);
        northFirst(b.northWest, b.southEast);
        northFirst(b.northEast, b.southWest);
        northFirst(b.northEast, b.southEast);
        // ...then west before east in each pair.
        if (longitude(b.northWest) > longitude(b.northEast))
            std::swap(b.northEast, b.northWest);
        if (longitude(b.southWest) > longitude(b.southEast))
            std::swap(b.southEast, b.southWest);
        b.complete = true;
        b.nwLat = latitude(b.northWest);
        b.nwLon = longitude(b.northWest);
        b.neLat = latitude(b.northEast);
        b.neLon = longitude(b.northEast);
        b.seLat = latitude(b.southEast);
        b.seLon = longitude(b.southEast);
        b.swLat = latitude(b.southWest);
        b.swLon = longitude(b.southWest);
    } else {
        // With fewer than four corners, the indices are -1, complete is false and the positions
        // stay 0. This result is cached too.
        b.northWest = b.northEast = b.southEast = b.southWest = -1;
    }
    m_boundary = b;
    m_boundaryKnown = true;
    return m_boundary;
}

bool CChart::OpenGeoTiff()
{
    // Only the embedded method opens an image. GeoTiffImage() rebuilds m_strFullPath before Open
    // uses it.
    if (m_nGeoReferenceMethod != Method::EmbededGeoReferenceData)
        return false;
    return GeoTiffImage().Open(m_strFullPath);
}

CGeoTiffImage& CChart::GeoTiffImage()
{
    BuildFullPath();
    if (!m_pGeoTiff)
        m_pGeoTiff = std::make_unique<CGeoTiffImage>();
    return *m_pGeoTiff;
}

bool CChart::CloseGeoTiff()
{
    // A chart that never made an image counts as closed.
    return m_pGeoTiff ? m_pGeoTiff->Close() : true;
}

} // namespace gazetta
