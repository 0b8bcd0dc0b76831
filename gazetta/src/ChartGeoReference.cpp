// The chart's georeferenced test and its conversions, dispatched by method.
#include "Chart.h"
#include "Conversions.h"

namespace gazetta {

// Counts the chart's points by role, then checks the counts that the selected method needs; every
// method except embedded data also needs a reference distance above zero, and embedded data copies
// its own flag as it stands.
bool CChart::IsGeoReferenced()
{
    // A true result is kept in the member, so later calls skip the count until something else
    // clears the flag.
    if (m_bGeoReferenced)
        return true;
    int references = 0, perimeter = 0, scaleBegin = 0, scaleEnd = 0;
    for (const CGeoPoint& point : m_geoPoints) {
        if (point.IsReference())
            ++references;
        else if (point.Type() == PointType::CirclePerimeter)
            ++perimeter;
        else if (point.Type() == PointType::ScaleLineSegmentBegin)
            ++scaleBegin;
        else if (point.Type() == PointType::ScaleLineSegmentEnd)
            ++scaleEnd;
    }
    const bool distance = m_dReferenceDistanceMeters > 0.0;
    switch (m_nGeoReferenceMethod) {
    case Method::TwoPoint:
        // Example: two GeoPoint or NavAidLocation points and a distance of 1200 metres pass; one
        // reference point, or a distance of 0, leaves the flag as it was.
        if (distance && references >= 2)
            m_bGeoReferenced = true;
        break;
    case Method::ThreePointCirclePerimeter:
        if (distance && references >= 1 && perimeter >= 3)
            m_bGeoReferenced = true;
        break;
    case Method::ReferenceLine:
        if (distance && references >= 1 && scaleBegin >= 1 && scaleEnd >= 1)
            m_bGeoReferenced = true;
        break;
    case Method::EmbededGeoReferenceData:
        m_bGeoReferenced = m_bEmbeddedGeoReference;
        break;
    default:
        break;
    }
    return m_bGeoReferenced;
}

bool CChart::LatLonToPixel(double* latitude, double* longitude)
{
    // The negated range tests reject NaN as well as out-of-range degrees, and on this failure both
    // arguments are left untouched.
    if (!(*latitude >= -90.0 && *latitude <= 90.0) || !(*longitude >= -180.0 && *longitude <= 180.0))
        return false;
    // Any GeoTIFF kept open for this chart is closed whenever the method does not use one.
    if (m_nGeoReferenceMethod != Method::EmbededGeoReferenceData)
        CloseGeoTiff();

    double x = 0.0, y = 0.0;
    bool converted = false;
    switch (m_nGeoReferenceMethod) {
    case Method::EmbededGeoReferenceData:
        // The image's conversion opens it: one open attempt per conversion.
        return GeoTiffImage().LatLonToPixel(m_strFullPath, latitude, longitude);
    case Method::TwoPoint:
        converted = TwoPointLatLonToPixel(*this, *latitude, *longitude, &x, &y);
        break;
    case Method::ThreePointCirclePerimeter:
    case Method::ReferenceLine:
        converted = LccLatLonToPixel(*this, *latitude, *longitude, &x, &y);
        break;
    default:
        return false;
    }
    // Written also after a failure (both 0.0 then), as callers have always seen it.
    *latitude = y;
    *longitude = x;
    return converted;
}

// Takes pixels in through *x and *y and gives degrees out. *x pairs with longitude and *y with
// latitude, as in LatLonToPixel, and the pixel values are not range-checked.
bool CChart::PixelToLatLon(double* x, double* y)
{
    if (m_nGeoReferenceMethod != Method::EmbededGeoReferenceData)
        CloseGeoTiff();

    double latitude = 0.0, longitude = 0.0;
    bool converted = false;
    switch (m_nGeoReferenceMethod) {
    case Method::EmbededGeoReferenceData:
        return GeoTiffImage().PixelToLatLon(m_strFullPath, x, y);
    case Method::TwoPoint:
        converted = TwoPointPixelToLatLon(*this, *x, *y, &latitude, &longitude);
        break;
    case Method::ThreePointCirclePerimeter:
    case Method::ReferenceLine:
        converted = LccPixelToLatLon(*this, *x, *y, &latitude, &longitude);
        break;
    default:
        return false;
    }
    // Unlike the forward conversion, a failure here leaves both arguments unchanged.
    if (!converted)
        return false;
    *x = longitude;
    *y = latitude;
    return true;
}

} // namespace gazetta
