/*
 * Lays out the map-boundaries page and connects its controls to the document and the catalogue.
 * Each of the four rows pairs a corner radio with X and Y edits and latitude and longitude labels.
 * A corner radio makes that corner the document's selected point. Typing in a row or pressing an
 * arrow writes the pixel into the catalogue, asks the document to recalculate that boundary point,
 * reloads the selected row, shows the members and updates every view. m_bShowing is raised while
 * the page writes its own fields, so the edits' change notifications from those writes are not
 * taken for typing.
 */
#include "pages/BoundariesPage.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "Resource.h"
#include "gazetta/IGazetta.h"
#include "zorvane/geo/ChartGeoPoints.h"
#include "zorvane/geo/LatLonText.h"

namespace zorvane {
namespace {

using platform::ui::ControlKind;
using platform::ui::kNumber;

// kRowIds is listed in Row order (NW, NE, SE, SW), so kRowIds[row] gives a row's control ids, its
// BoundaryCorner and its radio label.
struct RowIds {
    int radio, x, y, latitude, longitude;
    BoundaryCorner corner;
    const char* name;
};
constexpr RowIds kRowIds[] = {
    {IDC_CORNER_NW, IDC_NW_X, IDC_NW_Y, IDC_NW_LAT, IDC_NW_LON, kNorthWest, "NW"},
    {IDC_CORNER_NE, IDC_NE_X, IDC_NE_Y, IDC_NE_LAT, IDC_NE_LON, kNorthEast, "NE"},
    {IDC_CORNER_SE, IDC_SE_X, IDC_SE_Y, IDC_SE_LAT, IDC_SE_LON, kSouthEast, "SE"},
    {IDC_CORNER_SW, IDC_SW_X, IDC_SW_Y, IDC_SW_LAT, IDC_SW_LON, kSouthWest, "SW"},
};

// One pixel further, held within the int range.
int Moved(int value, int step)
{
    // The sum is taken in long long so it cannot overflow; for example INT_MAX with step 1 gives
    // INT_MAX + 1, which clamps back to INT_MAX.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(value) + step, INT_MIN, INT_MAX));
}

platform::ui::DialogTemplate BoundariesTemplate()
{
    platform::ui::DialogTemplate page{IDD_PAGE_BOUNDARIES, "", 250, 137, true, {
        {-1, ControlKind::GroupBox, "Map Boundaries", 2, 2, 246, 131},
        {-1, ControlKind::Static, "X", 38, 14, 30, 8},
        {-1, ControlKind::Static, "Y", 74, 14, 30, 8},
        {-1, ControlKind::Static, "Latitude", 112, 14, 62, 8},
        {-1, ControlKind::Static, "Longitude", 178, 14, 66, 8},
    }};
    int y = 25;
    for (const RowIds& row : kRowIds) {
        // Only the NW radio carries kGroup, so the four corner radios form one group.
        page.controls.push_back({row.radio, ControlKind::RadioButton, row.name, 8, y + 1, 28, 10,
                                 row.radio == IDC_CORNER_NW ? platform::ui::kGroup : 0u});
        page.controls.push_back({row.x, ControlKind::Edit, "", 38, y, 32, 12, kNumber});
        page.controls.push_back({row.y, ControlKind::Edit, "", 74, y, 32, 12, kNumber});
        // This placeholder text is replaced by the first exchange, which writes m_strLatitude and
        // m_strLongitude.
        page.controls.push_back({row.latitude, ControlKind::Static, "N xxx xx xx", 112, y + 2, 62, 8});
        page.controls.push_back({row.longitude, ControlKind::Static, "W xxx xx xx", 178, y + 2, 66, 8});
        // The rows sit at y 25, 40, 55 and 70, which leaves the arrow buttons from y 86 free below
        // the last row.
        y += 15;
    }
    page.controls.push_back({-1, ControlKind::Static, "X/Y Adjust", 8, 98, 40, 8});
    page.controls.push_back({IDC_ARROW_UP, ControlKind::Button, "^", 70, 86, 16, 13});
    page.controls.push_back({IDC_ARROW_LEFT, ControlKind::Button, "<", 52, 100, 16, 13});
    page.controls.push_back({IDC_ARROW_RIGHT, ControlKind::Button, ">", 88, 100, 16, 13});
    page.controls.push_back({IDC_ARROW_DOWN, ControlKind::Button, "V", 70, 114, 16, 13});
    return page;
}

} // namespace

iddGeoDataChartBoundaries::iddGeoDataChartBoundaries(IPageDocument& document)
    : CGeoreferencePage(BoundariesTemplate()), m_document(document)
{
    for (int i = 0; i < kRows; ++i) {
        const Row row = static_cast<Row>(i);
        // row is captured by value, so each handler keeps its own row after the loop ends.
        OnCommand(kRowIds[i].radio, [this, row] { OnCornerButton(row); });
        OnEditChange(kRowIds[i].x, [this, row] { OnCoordinateChanged(row, true); });
        OnEditChange(kRowIds[i].y, [this, row] { OnCoordinateChanged(row, false); });
    }
    // Each arrow moves the selected point by one pixel. Up is y - 1 because pixel Y grows
    // downward.
    OnCommand(IDC_ARROW_UP, [this] { OnArrow(0, -1); });
    OnCommand(IDC_ARROW_DOWN, [this] { OnArrow(0, 1); });
    OnCommand(IDC_ARROW_LEFT, [this] { OnArrow(-1, 0); });
    OnCommand(IDC_ARROW_RIGHT, [this] { OnArrow(1, 0); });
}

bool iddGeoDataChartBoundaries::OnInitDialog()
{
    ShowValues();
    return true;
}

void iddGeoDataChartBoundaries::DoDataExchange(platform::ui::DataExchange& dx)
{
    for (int i = 0; i < kRows; ++i) {
        // A row without a corner has its X and Y fields blanked when shown and not read when
        // saved, so its m_nX and m_nY keep their last values. Latitude and longitude are exchanged
        // for every row and stay empty for a missing corner.
        if (m_bCornerFound[i]) {
            dx.Int(kRowIds[i].x, m_nX[i]);
            dx.Int(kRowIds[i].y, m_nY[i]);
        } else if (!dx.Saving()) {
            SetItemText(kRowIds[i].x, "");
            SetItemText(kRowIds[i].y, "");
        }
        dx.Text(kRowIds[i].latitude, m_strLatitude[i]);
        dx.Text(kRowIds[i].longitude, m_strLongitude[i]);
    }
}

int iddGeoDataChartBoundaries::CornerPoint(Row row) const
{
    return m_document.BoundaryPoint(kRowIds[row].corner);
}

void iddGeoDataChartBoundaries::ShowValues()
{
    // The flag is raised around the write so that OnCoordinateChanged ignores the change
    // notifications the write itself causes.
    m_bShowing = true;
    UpdateData(false);
    m_bShowing = false;
}

void iddGeoDataChartBoundaries::LoadRow(Row row)
{
    const std::optional<ChartGeoPoint> corner = ReadChartGeoPoint(*m_document.Catalogue(), m_document.CurrentArea(),
                                                                  m_document.CurrentChart(), CornerPoint(row));
    m_bCornerFound[row] = corner.has_value();
    if (!corner) {
        // No such corner (the chart's image did not load): an empty row, not another chart's.
        m_strLatitude[row].clear();
        m_strLongitude[row].clear();
        return;
    }
    m_nX[row] = corner->x;
    m_nY[row] = corner->y;
    m_strLatitude[row] = FormatLatitude(corner->latitude);
    m_strLongitude[row] = FormatLongitude(corner->longitude);
}

void iddGeoDataChartBoundaries::RefreshPage()
{
    if (!m_document.Catalogue())
        return;
    const int selected = m_document.SelectedPoint();
    int marked = 0;
    for (int i = 0; i < kRows; ++i) {
        // The selected >= 0 test keeps a missing corner, whose CornerPoint is -1, from matching a
        // document with no selected point.
        if (selected >= 0 && selected == CornerPoint(static_cast<Row>(i)))
            marked = kRowIds[i].radio;
    }
    if (!marked) {
        // Refreshing can change the document: when no corner is selected, NW becomes the selected
        // point.
        m_document.SetSelectedPoint(CornerPoint(kRowNW));
        marked = IDC_CORNER_NW;
    }
    CheckRadioButton(IDC_CORNER_NW, IDC_CORNER_SW, marked);
    for (int i = 0; i < kRows; ++i)
        LoadRow(static_cast<Row>(i));
    ShowValues();
}

void iddGeoDataChartBoundaries::OnCornerButton(Row row)
{
    CheckRadioButton(IDC_CORNER_NW, IDC_CORNER_SW, kRowIds[row].radio);
    m_document.SetSelectedPoint(CornerPoint(row));
    m_document.UpdateAllViews();
}

void iddGeoDataChartBoundaries::OnCoordinateChanged(Row row, bool isX)
{
    // Only the user's typing is an edit; the page's own filling of its fields is not.
    if (m_bShowing || !m_document.Catalogue() || !UpdateData(true))
        return;
    // If UpdateData(true) failed, nothing is stored. Otherwise the typed row also becomes the
    // selected point and its radio is marked.
    const int point = CornerPoint(row);
    m_document.SetSelectedPoint(point);
    CheckRadioButton(IDC_CORNER_NW, IDC_CORNER_SW, kRowIds[row].radio);
    GazettaV2::IGazettaV2& catalogue = *m_document.Catalogue();
    const int area = m_document.CurrentArea(), chart = m_document.CurrentChart();
    // Only the edited coordinate is written, so the row's other field leaves the catalogue
    // unchanged.
    if (isX)
        catalogue.SetGeoPointX(area, chart, point, m_nX[row]);
    else
        catalogue.SetGeoPointY(area, chart, point, m_nY[row]);
    // The latitude and longitude come from the recalculated point, so the recalculation must run
    // before the row is reloaded.
    m_document.RecalcBoundaryPoint(area, chart, point);
    UpdateBoundaryRow();
    ShowValues();
    m_document.UpdateAllViews();
}

void iddGeoDataChartBoundaries::OnArrow(int dx, int dy)
{
    if (!m_document.Catalogue())
        return;
    GazettaV2::IGazettaV2& catalogue = *m_document.Catalogue();
    const int area = m_document.CurrentArea(), chart = m_document.CurrentChart();
    // Arrows act on the document's selected point, which need not be a corner. In that case
    // UpdateBoundaryRow finds no row and the page shows unchanged values.
    const int point = m_document.SelectedPoint();
    if (dx != 0)
        catalogue.SetGeoPointX(area, chart, point, Moved(catalogue.GetGeoPointX(area, chart, point), dx));
    if (dy != 0)
        catalogue.SetGeoPointY(area, chart, point, Moved(catalogue.GetGeoPointY(area, chart, point), dy));
    m_document.RecalcBoundaryPoint(area, chart, point);
    UpdateBoundaryRow();
    ShowValues();
    m_document.UpdateAllViews();
}

bool iddGeoDataChartBoundaries::UpdateBoundaryRow()
{
    const int selected = m_document.SelectedPoint();
    for (int i = 0; i < kRows; ++i) {
        const Row row = static_cast<Row>(i);
        if (selected >= 0 && selected == CornerPoint(row)) {
            LoadRow(row);
            return true;
        }
    }
    return false;
}

} // namespace zorvane
