#pragma once
// The georeference pages of the methods that tie a chart by one georeference point and a
// measured distance: one point + circle (three perimeter points give the circle's radius in
// pixels) and one point + scale line (a begin and an end point give the line's length). Both
// show the distance in the chart's unit and the map rotation in a field of their own.
//
// CDistancePage holds what the two share: the points, their fields, the refresh and the
// recalculation. Each page connects its own distance, unit and rotation handlers, built from
// the helpers below, and computes its own pixel distance.
#include <string>
#include <vector>

#include "pages/PointPage.h"
#include "zorvane/editing/FieldEcho.h"

namespace zorvane {

// What sets a distance page apart in its template and its points.
struct DistancePageLayout {
    int dialogId = 0;
    const char* groupTitle = "";    // of the measure points' group box
    const char* distanceLabel = ""; // above the distance field
    int unitsId = 0;
    int identId = 0;
    std::vector<int> measureTypes; // the point type of each measure point, in row order
};

class CDistancePage : public CPointPage {
public:
    void RefreshPage() override;

    // The page's points: perimeter points 1..3 (circle) or begin and end (scale line), and the
    // georeference point; -1 until found.
    int MeasurePoint(int index) const { return m_measure[index]; }
    int GeoRefPoint() const { return m_nGeoRefPoint; }

protected:
    CDistancePage(const DistancePageLayout& layout, IPageDocument& document);

    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void Recalculate() override;
    bool PointFields(int point, int* xId, int* yId) const override;

    // Stores the distance in pixels that the measure points give, when they give one.
    virtual void StorePixelDistance() = 0;
    // X and Y of a measure point as the page holds them.
    int MeasureX(int index) const { return m_x[index]; }
    int MeasureY(int index) const { return m_y[index]; }

    // Handlers' steps. The distance field's number taken in the chart's unit and stored as
    // metres; false when the text gives no finite distance.
    bool StoreTypedDistance();
    // The distance field left: false when it still shows the page's own text.
    bool DistanceEdited() const;
    // The unit list's entry stored as the chart's unit; false when it is none of the units.
    bool StoreChosenUnit();
    // The rotation field's text stored (clamped and rewritten beyond +-180); false when it is
    // not a number.
    bool StoreTypedRotation();
    // One step of the rotation's arrows from the stored rotation.
    void StepRotation(int positionChange);

private:
    int MeasureCount() const { return static_cast<int>(m_measureTypes.size()); }
    // The measure rows and the georeference point's row.
    std::vector<int> Slots() const;
    int SlotPoint(int slot) const;
    int StoredUnits() const;

    // RefreshPage's steps.
    void ShowRotation();
    void FindPoints();
    void CompletePoints();
    void ShowPoints();
    void SelectOwnPoint();
    void ShowDistance();

    void PixelFieldChanged(int slot, bool x);
    void SelectSlot(int slot);

    int m_unitsId;
    std::vector<int> m_measureTypes;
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
    explicit CiddGeoData3PointCircle(IPageDocument& document);
    // The radius of the circle through the perimeter points; nothing is stored when there is
    // no circle.
    bool ComputeCirclePixelRadius();

protected:
    void StorePixelDistance() override { ComputeCirclePixelRadius(); }

private:
    void RadiusChanged();
};

// Method 3: a scale line and one georeference point.
class iddGeoDataScaleReference : public CDistancePage {
public:
    explicit iddGeoDataScaleReference(IPageDocument& document);
    // The scale line's length.
    void SetScaleLinePixels();

protected:
    void StorePixelDistance() override { SetScaleLinePixels(); }

private:
    // False when the text gives no finite distance: nothing is stored.
    bool DistanceLeft();
};

} // namespace zorvane
