#pragma once
// The georeference page of the two-point method: two points of type 1/2 tie the chart to
// latitude and longitude, and the chart's map rotation follows from them.
#include "pages/PointPage.h"

namespace zorvane {

class iddGeoDataTwoPoint : public CPointPage {
public:
    explicit iddGeoDataTwoPoint(IPageDocument& document);

    void RefreshPage() override;
    // Stores the rotation that the two points give; false when they give none.
    bool ComputeRotationFromTwoPoints();

    int Point1() const { return m_nPoint1; }
    int Point2() const { return m_nPoint2; }

protected:
    bool OnInitDialog() override;
    bool OnKeyPress(int qtKey) override;
    void OnOK() override {}
    void OnCancel() override {}
    void Recalculate() override;
    bool PointFields(int point, int* xId, int* yId) const override;

private:
    void PixelFieldChanged(int point, bool x, int id, int radioId);
    void ShowPoint(int point, int xId, int yId, GeoFields& fields);

    int m_nPoint1 = -1;
    int m_nPoint2 = -1;
    // The chart whose points m_nPoint1/m_nPoint2 are (a refresh after a chart switch must not
    // read the new chart's points by the old chart's indices).
    int m_nPointsArea = -1;
    int m_nPointsChart = -1;
    GeoFields m_point1Fields;
    GeoFields m_point2Fields;
    CColorStatic m_rotation;
};

} // namespace zorvane
