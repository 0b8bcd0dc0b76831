#pragma once
// The georeference pages of the methods that tie a chart by one georeference point and a
// measured distance: one point + circle (three perimeter points give the circle's radius in
// pixels) and one point + scale line (a begin and an end point give the line's length). Both
// show the distance in the chart's unit and the map rotation in a field of their own.
#include <string>

#include "pages/PointPage.h"
#include "zorvane/editing/FieldEcho.h"

namespace zorvane {

class CDistancePage : public CPointPage {
public:
    void RefreshPage() override;

    // The page's points: perimeter points 1..3 (circle) or begin and end (scale line), and the
    // georeference point; -1 until found.
    int MeasurePoint(int index) const { return m_measure[index]; }
    int GeoRefPoint() const { return m_nGeoRefPoint; }

protected:
    enum class Method { Circle, ScaleLine };
    CDistancePage(Method method, IPageDocument& document);

    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void Recalculate() override;
    bool PointFields(int point, int* xId, int* yId) const override;

    // Circle: the radius through the three perimeter points; scale line: the line's length.
    // Stored in pixels; nothing is stored when there is no circle.
    bool StorePixelDistance();

private:
    int MeasureCount() const { return m_method == Method::Circle ? 3 : 2; }
    int UnitsId() const;
    int StoredUnits() const;
    void PixelFieldChanged(int slot, bool x);
    void SelectSlot(int slot);
    void DistanceChanged();
    void DistanceLeft();
    void UnitChanged();
    void RotationChanged();
    void RotationStep(int delta);
    void ShowRotation();
    void ShowDistance();

    Method m_method;
    int m_measure[3] = {-1, -1, -1};
    int m_nGeoRefPoint = -1;
    // X and Y of the measure points and of the georeference point (slot 3) as the page holds them.
    int m_x[4] = {0, 0, 0, 0};
    int m_y[4] = {0, 0, 0, 0};
    GeoFields m_geoFields;
    // The distance text the page showed last: the scale-line page's field left as shown stores
    // nothing, so the exact stored metres stay.
    editing::FieldEcho m_distanceEcho;
};

// Method 2: three points on a circle's perimeter and one georeference point.
class CiddGeoData3PointCircle : public CDistancePage {
public:
    explicit CiddGeoData3PointCircle(IPageDocument& document) : CDistancePage(Method::Circle, document) {}
    bool ComputeCirclePixelRadius() { return StorePixelDistance(); }
};

// Method 3: a scale line and one georeference point.
class iddGeoDataScaleReference : public CDistancePage {
public:
    explicit iddGeoDataScaleReference(IPageDocument& document) : CDistancePage(Method::ScaleLine, document) {}
    void SetScaleLinePixels() { StorePixelDistance(); }
};

} // namespace zorvane
