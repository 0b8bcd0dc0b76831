/*
 * Setters and checks of a chart's georeference point. Type and pixel position are stored without
 * checks and always succeed. Latitude and longitude are stored only within their ranges, with NaN
 * refused and the old value kept otherwise. IsReference picks the two point types that the
 * georeferencing code counts as reference points.
 */
#include "GeoPoint.h"

namespace gazetta {

bool CGeoPoint::GetType(int* type) const
{
    *type = m_nType;
    return true;
}

bool CGeoPoint::SetType(int type)
{
    m_nType = type;
    return true;
}

bool CGeoPoint::SetX(int x)
{
    m_nX = x;
    return true;
}

bool CGeoPoint::SetY(int y)
{
    m_nY = y;
    return true;
}

bool CGeoPoint::SetLatitude(double latitude)
{
    if (!(latitude >= -90.0 && latitude <= 90.0)) // NaN is refused too
        return false;
    m_dLatitude = latitude;
    return true;
}

bool CGeoPoint::SetLongitude(double longitude)
{
    if (!(longitude >= -180.0 && longitude <= 180.0))
        return false;
    m_dLongitude = longitude;
    return true;
}

bool CGeoPoint::GetIdent(std::string* ident) const
{
    if (!m_pIdent) {
        ident->clear();
        return false;
    }
    *ident = *m_pIdent;
    return true;
}

bool CGeoPoint::SetIdent(const std::string& ident)
{
    m_pIdent = ident;
    return true;
}

bool CGeoPoint::IsReference() const
{
    return m_nType == PointType::GeoPoint || m_nType == PointType::NavAidLocation;
}

} // namespace gazetta
