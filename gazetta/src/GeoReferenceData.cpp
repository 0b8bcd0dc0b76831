/*
 * Owns raw CGeoPoint pointers, filled by ReadXml and each freed with GuardedDelete on destruction.
 * The indexed getters check bounds through At and return 0 for an index outside the list or a null
 * entry, so a missing point reads the same as one at zero.
 */
#include "GeoReferenceData.h"

#include "GuardedDelete.h"

namespace gazetta {

CGeoReferenceData::~CGeoReferenceData()
{
    for (CGeoPoint*& point : m_geoPoints)
        GuardedDelete(point);
}

const CGeoPoint* CGeoReferenceData::At(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_geoPoints.size()))
        return nullptr;
    return m_geoPoints[index];
}

int CGeoReferenceData::GetX(int index) const
{
    const CGeoPoint* point = At(index);
    return point ? point->GetX() : 0;
}

int CGeoReferenceData::GetY(int index) const
{
    const CGeoPoint* point = At(index);
    return point ? point->GetY() : 0;
}

double CGeoReferenceData::GetLatitude(int index) const
{
    const CGeoPoint* point = At(index);
    return point ? point->GetLatitude() : 0.0;
}

double CGeoReferenceData::GetLongitude(int index) const
{
    const CGeoPoint* point = At(index);
    return point ? point->GetLongitude() : 0.0;
}

} // namespace gazetta
