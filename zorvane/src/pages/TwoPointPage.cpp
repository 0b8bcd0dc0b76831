/*
 * Implements the two-point georeference page: two reference points, each with X/Y pixel fields and
 * ident, latitude and longitude fields, plus the map rotation shown as read-only text. Pixel edits
 * store straight into the catalogue and restart a 1.5 s timer; position and ident edits go through
 * CPointPage's leave handlers. When the timer fires, Recalculate refreshes the page, whose first
 * step recomputes the rotation from the two points, and then recomputes the boundary points.
 * RefreshPage finds or creates the two points and records the chart they came from, so the
 * rotation is computed only from points of that same chart.
 */
#include "pages/TwoPointPage.h"

#include <QtCore/qnamespace.h>

#include "gazetta/IGazetta.h"
#include "pages/GeoPageIds.h"
#include "platform/Numbers.h"
#include "platform/Strings.h"
#include "zorvane/editing/PointEntry.h"
#include "zorvane/editing/Rotation.h"
#include "zorvane/geo/ChartGeoPoints.h"

namespace zorvane {

using namespace geopage;
using platform::ui::ControlKind;
namespace Type = GazettaV2::GeoPointType;

namespace {

platform::ui::DialogTemplate TwoPointTemplate()
{
    using namespace platform::ui;
    return {IDD_TWO_POINT, "", 254, 108, true, {
        {-1, ControlKind::Static, "X", 52, 4, 24, 8},
        {-1, ControlKind::Static, "Y", 80, 4, 24, 8},
        {-1, ControlKind::Static, "Ident", 108, 4, 30, 8},
        {-1, ControlKind::Static, "Latitude", 142, 4, 48, 8},
        {-1, ControlKind::Static, "Longitude", 194, 4, 52, 8},
        {IDC_RADIO_POINT1, ControlKind::RadioButton, "Point 1", 4, 15, 44, 10, kGroup},
        {IDC_POINT1_X, ControlKind::Edit, "", 52, 14, 25, 12, kNumber},
        {IDC_POINT1_Y, ControlKind::Edit, "", 80, 14, 25, 12, kNumber},
        {IDC_POINT1_IDENT, ControlKind::Edit, "", 108, 14, 31, 12, kUpperCase},
        {IDC_POINT1_LAT, ControlKind::Edit, "", 142, 14, 50, 12},
        {IDC_POINT1_LON, ControlKind::Edit, "", 194, 14, 55, 12},
        {IDC_RADIO_POINT2, ControlKind::RadioButton, "Point 2", 4, 31, 44, 10},
        {IDC_POINT2_X, ControlKind::Edit, "", 52, 30, 25, 12, kNumber},
        {IDC_POINT2_Y, ControlKind::Edit, "", 80, 30, 25, 12, kNumber},
        {IDC_POINT2_IDENT, ControlKind::Edit, "", 108, 30, 31, 12, kUpperCase},
        {IDC_POINT2_LAT, ControlKind::Edit, "", 142, 30, 50, 12},
        {IDC_POINT2_LON, ControlKind::Edit, "", 194, 30, 55, 12},
        {-1, ControlKind::Static, "X/Y Adjust", 8, 52, 50, 8},
        {IDC_ARROW_UP, ControlKind::Button, "^", 24, 62, 14, 12, kGroup},
        {IDC_ARROW_LEFT, ControlKind::Button, "<", 8, 76, 14, 12},
        {IDC_ARROW_RIGHT, ControlKind::Button, ">", 40, 76, 14, 12},
        {IDC_ARROW_DOWN, ControlKind::Button, "V", 24, 90, 14, 12},
        {-1, ControlKind::Static, "Map Rotation Angle", 108, 52, 80, 8},
        {IDC_ROTATION_STATIC, ControlKind::Static, "Static", 108, 63, 56, 12},
    }};
}

editing::PointFix Fix(const ChartGeoPoint& point)
{
    return {point.x, point.y, point.latitude, point.longitude};
}

// The leading whole number of a pixel field (0 when it has none), within the pixel limits.
int PixelFieldValue(const std::string& text)
{
    // Stepping 0 by the parsed number puts it through the same limits as the arrow moves: "42abc"
    // gives 42, and an empty field gives 0.
    return editing::StepPixel(0, platform::LeadingWholeInt(text));
}

} // namespace

iddGeoDataTwoPoint::iddGeoDataTwoPoint(IPageDocument& document)
    : CPointPage(TwoPointTemplate(), {IDC_RADIO_POINT1, IDC_RADIO_POINT2}, document)
{
    m_point1Fields.radioId = IDC_RADIO_POINT1;
    m_point1Fields.identId = IDC_POINT1_IDENT;
    m_point1Fields.latId = IDC_POINT1_LAT;
    m_point1Fields.lonId = IDC_POINT1_LON;
    m_point2Fields.radioId = IDC_RADIO_POINT2;
    m_point2Fields.identId = IDC_POINT2_IDENT;
    m_point2Fields.latId = IDC_POINT2_LAT;
    m_point2Fields.lonId = IDC_POINT2_LON;

    // The lambdas read m_nPoint1 and m_nPoint2 when they run, so they follow the indices that
    // RefreshPage finds.
    OnCommand(IDC_RADIO_POINT1, [this] { SelectPoint(IDC_RADIO_POINT1, m_nPoint1); });
    OnCommand(IDC_RADIO_POINT2, [this] { SelectPoint(IDC_RADIO_POINT2, m_nPoint2); });
    OnEditChange(IDC_POINT1_X, [this] { PixelFieldChanged(m_nPoint1, true, IDC_POINT1_X, IDC_RADIO_POINT1); });
    OnEditChange(IDC_POINT1_Y, [this] { PixelFieldChanged(m_nPoint1, false, IDC_POINT1_Y, IDC_RADIO_POINT1); });
    OnEditChange(IDC_POINT2_X, [this] { PixelFieldChanged(m_nPoint2, true, IDC_POINT2_X, IDC_RADIO_POINT2); });
    OnEditChange(IDC_POINT2_Y, [this] { PixelFieldChanged(m_nPoint2, false, IDC_POINT2_Y, IDC_RADIO_POINT2); });
    // The member ints are passed by reference, so the geo handlers track them too.
    ConnectGeoFields(m_point1Fields, m_nPoint1, AfterPosition::RewriteAndTimer, AfterLookup::RestartTimer);
    ConnectGeoFields(m_point2Fields, m_nPoint2, AfterPosition::RewriteAndTimer, AfterLookup::RestartTimer);
}

bool iddGeoDataTwoPoint::OnInitDialog()
{
    // Attached before RefreshPage writes into them.
    AttachGeoFields(m_point1Fields);
    AttachGeoFields(m_point2Fields);
    m_rotation.AttachTo(*this, IDC_ROTATION_STATIC);
    RefreshPage();
    ResetGeoColors(m_point1Fields);
    ResetGeoColors(m_point2Fields);
    return true;
}

bool iddGeoDataTwoPoint::OnKeyPress(int qtKey)
{
    // True for Return and Enter only: those two keys stop here and go no further.
    return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter;
}

void iddGeoDataTwoPoint::Recalculate()
{
    // Runs from OnTimer with m_bUpdating set, so the refresh skips its colour reset and a red
    // field stays red.
    RefreshPage(); // its first step recomputes the rotation
    m_document.RecalcBoundaryPoints(Area(), Chart());
}

bool iddGeoDataTwoPoint::PointFields(int point, int* xId, int* yId) const
{
    // A negative point matches neither pair, even while m_nPoint1 or m_nPoint2 is still -1.
    if (point >= 0 && point == m_nPoint1) {
        *xId = IDC_POINT1_X;
        *yId = IDC_POINT1_Y;
        return true;
    }
    if (point >= 0 && point == m_nPoint2) {
        *xId = IDC_POINT2_X;
        *yId = IDC_POINT2_Y;
        return true;
    }
    return false;
}

void iddGeoDataTwoPoint::PixelFieldChanged(int point, bool x, int id, int radioId)
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    // The page's own writes store nothing.
    if (Writing() || !catalogue || point < 0)
        return;
    // During a recalculation the selection and the radio buttons are left alone.
    if (!m_bUpdating) {
        m_document.SetSelectedPoint(point);
        MarkRadio(radioId);
    }
    // Stored on every change, not when the field is left; a text with no number stores 0.
    const int value = PixelFieldValue(GetItemText(id));
    if (x)
        catalogue->SetGeoPointX(Area(), Chart(), point, value);
    else
        catalogue->SetGeoPointY(Area(), Chart(), point, value);
    // Every keystroke restarts the 1.5 s wait, so the recalculation follows the last one.
    RestartRecalcTimer(1500);
}

bool iddGeoDataTwoPoint::ComputeRotationFromTwoPoints()
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    if (!catalogue)
        return false;
    // The previous rotation is kept only to decide whether the new one is worth a green flash.
    double old = 0.0;
    catalogue->GetMapRotation(Area(), Chart(), &old);
    const std::optional<ChartGeoPoint> first = ReadChartGeoPoint(*catalogue, Area(), Chart(), m_nPoint1);
    const std::optional<ChartGeoPoint> second = ReadChartGeoPoint(*catalogue, Area(), Chart(), m_nPoint2);
    // A point that cannot be read, or a pair that gives no rotation, leaves the stored rotation
    // and its text as they are.
    if (!first || !second)
        return false;
    const std::optional<double> rotation = editing::RotationFromTwoPoints(Fix(*first), Fix(*second));
    if (!rotation)
        return false;
    catalogue->SetMapRotation(Area(), Chart(), *rotation);
    SetItemText(IDC_ROTATION_STATIC, editing::FormatRotation(*rotation));
    if (editing::RotationChangedNoticeably(old, *rotation))
        m_rotation.Flash(kGreen);
    return true;
}

void iddGeoDataTwoPoint::ShowPoint(int point, int xId, int yId, GeoFields& fields)
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    // The pixel fields are always rewritten, unlike the geo fields, which ShowGeoFields writes
    // only when they differ.
    WriteText(xId, std::to_string(catalogue->GetGeoPointX(Area(), Chart(), point)));
    WriteText(yId, std::to_string(catalogue->GetGeoPointY(Area(), Chart(), point)));
    ShowGeoFields(fields, point);
}

void iddGeoDataTwoPoint::RefreshPage()
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    // With no library bound or no window yet, there is nothing to store into or show.
    if (!catalogue || !HasWindow())
        return;
    // 1. The rotation from the points of the previous refresh, when they are this chart's.
    if (m_nPointsArea == Area() && m_nPointsChart == Chart())
        ComputeRotationFromTwoPoints();

    // 2. The first two points of type 1 or 2.
    m_nPoint1 = m_nPoint2 = -1;
    for (const ChartGeoPoint& point : ReadChartGeoPoints(*catalogue, Area(), Chart())) {
        // Assignment stops once point 2 is set: reference points at indices 0, 3 and 5 give point
        // 1 = 0 and point 2 = 3.
        if (point.IsReference() && m_nPoint2 < 0)
            (m_nPoint1 < 0 ? m_nPoint1 : m_nPoint2) = point.index;
    }
    // 3, 4. Missing points are made.
    if (m_nPoint1 < 0)
        m_nPoint1 = catalogue->AddGeoPoint(Area(), Chart(), Type::GeoPoint, 10, 10, 0, 0);
    // A negative index from AddGeoPoint skips showing that point.
    if (m_nPoint1 >= 0)
        ShowPoint(m_nPoint1, IDC_POINT1_X, IDC_POINT1_Y, m_point1Fields);
    if (m_nPoint2 < 0)
        m_nPoint2 = catalogue->AddGeoPoint(Area(), Chart(), Type::GeoPoint, 30, 30, 0, 0);
    if (m_nPoint2 >= 0)
        ShowPoint(m_nPoint2, IDC_POINT2_X, IDC_POINT2_Y, m_point2Fields);
    // Recorded so that the next refresh computes the rotation only from points of this chart;
    // after a chart change, step 1 is skipped once.
    m_nPointsArea = Area();
    m_nPointsChart = Chart();

    // 5. The selected point's radio button.
    if (m_document.SelectedPoint() == -1)
        m_document.SetSelectedPoint(m_nPoint1);
    const int selected = m_document.SelectedPoint();
    if (selected == m_nPoint1)
        MarkRadio(IDC_RADIO_POINT1);
    else if (selected == m_nPoint2)
        MarkRadio(IDC_RADIO_POINT2);
    else if (m_document.IsBoundaryPoint(selected))
        MarkRadio(0);

    // 6. The stored (folded) rotation.
    double rotation = 0.0;
    // Read back after step 1, so the text shows what the catalogue now holds.
    catalogue->GetMapRotation(Area(), Chart(), &rotation);
    SetItemText(IDC_ROTATION_STATIC, editing::FormatRotation(rotation));

    // Colours are reset only on refreshes that are not recalculations, so a field marked during a
    // timer run keeps its colour.
    if (!m_bUpdating) {
        ResetGeoColors(m_point1Fields);
        ResetGeoColors(m_point2Fields);
    }
    m_document.UpdateAllViews();
}

} // namespace zorvane
