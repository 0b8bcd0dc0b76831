#include "pages/DistancePages.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "gazetta/IGazetta.h"
#include "pages/GeoPageIds.h"
#include "platform/Numbers.h"
#include "zorvane/editing/Distance.h"
#include "zorvane/editing/PointEntry.h"
#include "zorvane/editing/Rotation.h"
#include "zorvane/geo/ChartGeoPoints.h"
#include "zorvane/geo/Units.h"

namespace zorvane {

using namespace geopage;
namespace Type = GazettaV2::GeoPointType;

namespace {

// Rows of the page: the measure points, then the georeference point.
constexpr int kGeoSlot = 3;
constexpr int kXIds[4] = {IDC_POINT1_X, IDC_POINT2_X, IDC_POINT3_X, IDC_GEOREF_X};
constexpr int kYIds[4] = {IDC_POINT1_Y, IDC_POINT2_Y, IDC_POINT3_Y, IDC_GEOREF_Y};
constexpr int kRadioIds[4] = {IDC_RADIO_POINT1, IDC_RADIO_POINT2, IDC_RADIO_POINT3, IDC_RADIO_GEOREF};

DistancePageLayout CircleLayout()
{
    return {IDD_CIRCLE, "Reference Circle", "Circle Radius", IDC_CIRCLE_UNITS, IDC_CIRCLE_IDENT,
            {Type::CirclePerimeter, Type::CirclePerimeter, Type::CirclePerimeter}};
}

DistancePageLayout ScaleLineLayout()
{
    return {IDD_SCALE_LINE, "Scale Reference", "Reference Distance", IDC_SCALE_UNITS, IDC_SCALE_IDENT,
            {Type::ScaleLineSegmentBegin, Type::ScaleLineSegmentEnd}};
}

std::vector<int> RadioIds(const DistancePageLayout& layout)
{
    std::vector<int> ids(kRadioIds, kRadioIds + layout.measureTypes.size());
    ids.push_back(IDC_RADIO_GEOREF);
    return ids;
}

// The layout leaves room for a group box's title above its frame: column labels start below
// the frame's top and the last row ends above its bottom.
platform::ui::DialogTemplate DistanceTemplate(const DistancePageLayout& layout)
{
    using namespace platform::ui;
    constexpr int kTitle = 13;     // from a group box's top to the first label inside it
    constexpr int kLabelToRow = 10; // from a column label to its field
    constexpr int kRowPitch = 15, kRowHeight = 12;
    constexpr int kBottomMargin = 3; // from the last row to the group box's bottom
    constexpr int kGap = 4;          // between the group boxes

    const int rows = static_cast<int>(layout.measureTypes.size());
    const int top = 2;
    const int labelY = top + kTitle;
    const int firstRow = labelY + kLabelToRow;
    const int groupHeight = firstRow + (rows - 1) * kRowPitch + kRowHeight + kBottomMargin - top;
    DialogTemplate t{layout.dialogId, "", 254, 0, true, {}};
    auto add = [&t](ControlSpec control) { t.controls.push_back(std::move(control)); };
    add({-1, ControlKind::GroupBox, layout.groupTitle, 4, top, 248, groupHeight});
    add({-1, ControlKind::Static, "X", 64, labelY, 22, 8});
    add({-1, ControlKind::Static, "Y", 88, labelY, 22, 8});
    for (int row = 0; row < rows; ++row) {
        const int y = firstRow + row * kRowPitch;
        add({kRadioIds[row], ControlKind::RadioButton, "Point " + std::to_string(row + 1), 10, y + 1, 42, 10,
             row == 0 ? kGroup : 0u});
        add({kXIds[row], ControlKind::Edit, "", 64, y, 22, kRowHeight, kNumber});
        add({kYIds[row], ControlKind::Edit, "", 88, y, 22, kRowHeight, kNumber});
    }
    add({-1, ControlKind::Static, layout.distanceLabel, 120, labelY, 80, 8});
    add({IDC_DISTANCE, ControlKind::Edit, "", 120, firstRow, 50, kRowHeight, kRightAlign});
    add({layout.unitsId, ControlKind::ComboBox, "", 174, firstRow, 70, 13});

    const int geoTop = top + groupHeight + kGap;
    const int geoLabelY = geoTop + kTitle;
    const int geoRow = geoLabelY + kLabelToRow;
    const int geoHeight = geoRow + kRowHeight + kBottomMargin - geoTop;
    add({-1, ControlKind::GroupBox, "Georeference point", 4, geoTop, 248, geoHeight});
    add({-1, ControlKind::Static, "X", 64, geoLabelY, 22, 8});
    add({-1, ControlKind::Static, "Y", 88, geoLabelY, 22, 8});
    add({-1, ControlKind::Static, "Ident", 112, geoLabelY, 28, 8});
    add({-1, ControlKind::Static, "Latitude", 142, geoLabelY, 50, 8});
    add({-1, ControlKind::Static, "Longitude", 194, geoLabelY, 54, 8});
    add({IDC_RADIO_GEOREF, ControlKind::RadioButton, "Geo Ref Point", 6, geoRow + 1, 57, 10});
    add({IDC_GEOREF_X, ControlKind::Edit, "", 64, geoRow, 22, kRowHeight, kNumber});
    add({IDC_GEOREF_Y, ControlKind::Edit, "", 88, geoRow, 22, kRowHeight, kNumber});
    add({layout.identId, ControlKind::Edit, "", 112, geoRow, 28, kRowHeight, kUpperCase});
    add({IDC_GEOREF_LAT, ControlKind::Edit, "", 142, geoRow, 50, kRowHeight});
    add({IDC_GEOREF_LON, ControlKind::Edit, "", 194, geoRow, 54, kRowHeight});

    const int lowTop = geoTop + geoHeight + 2 * kGap;
    add({-1, ControlKind::Static, "X/Y Adjust", 8, lowTop, 50, 8});
    add({IDC_ARROW_UP, ControlKind::Button, "^", 24, lowTop + 10, 14, 12, kGroup});
    add({IDC_ARROW_LEFT, ControlKind::Button, "<", 8, lowTop + 24, 14, 12});
    add({IDC_ARROW_RIGHT, ControlKind::Button, ">", 40, lowTop + 24, 14, 12});
    add({IDC_ARROW_DOWN, ControlKind::Button, "V", 24, lowTop + 38, 14, 12});
    add({-1, ControlKind::Static, "Map Rotation Angle", 110, lowTop, 80, 8});
    add({IDC_ROTATION, ControlKind::Edit, "", 110, lowTop + 10, 50, 12});
    // The arrows step the rotation; Up and Down typed in the field act as they do.
    add({IDC_ROTATION_SPIN, ControlKind::UpDown, "", 160, lowTop + 10, 10, 12, kAutoBuddy | kArrowKeys});
    t.cy = lowTop + 54;
    return t;
}

// A whole number typed into a pixel field, blanks before it allowed, held within the pixel
// limit; none when the text holds none (nothing is stored while the user has cleared the field
// to type another).
std::optional<int> WholeNumber(std::string_view text)
{
    const size_t start = text.find_first_not_of(" \t\n\v\f\r");
    long long value = 0;
    if (start == std::string_view::npos || !platform::WholeLongLong(text.substr(start), value))
        return std::nullopt;
    return static_cast<int>(std::clamp<long long>(value, -editing::kPixelLimit, editing::kPixelLimit));
}

} // namespace

// ---- what both pages share ------------------------------------------------------------------

CDistancePage::CDistancePage(const DistancePageLayout& layout, IPageDocument& document)
    : CPointPage(DistanceTemplate(layout), RadioIds(layout), document),
      m_unitsId(layout.unitsId),
      m_measureTypes(layout.measureTypes)
{
    m_geoFields.radioId = IDC_RADIO_GEOREF;
    m_geoFields.identId = layout.identId;
    m_geoFields.latId = IDC_GEOREF_LAT;
    m_geoFields.lonId = IDC_GEOREF_LON;

    for (int slot : Slots()) {
        OnCommand(kRadioIds[slot], [this, slot] { SelectPoint(kRadioIds[slot], SlotPoint(slot)); });
        OnEditChange(kXIds[slot], [this, slot] { PixelFieldChanged(slot, true); });
        OnEditChange(kYIds[slot], [this, slot] { PixelFieldChanged(slot, false); });
    }
    ConnectGeoFields(m_geoFields, m_nGeoRefPoint, AfterPosition::RefreshNow, AfterLookup::RecalcBoundaryNow);
}

std::vector<int> CDistancePage::Slots() const
{
    std::vector<int> rows;
    for (int slot = 0; slot < MeasureCount(); ++slot)
        rows.push_back(slot);
    rows.push_back(kGeoSlot);
    return rows;
}

int CDistancePage::SlotPoint(int slot) const
{
    return slot == kGeoSlot ? m_nGeoRefPoint : m_measure[slot];
}

int CDistancePage::StoredUnits() const
{
    int units = 0;
    if (GazettaV2::IGazettaV2* catalogue = Catalogue())
        catalogue->GetReferenceDistanceUnits(Area(), Chart(), &units);
    return units;
}

bool CDistancePage::OnInitDialog()
{
    AttachGeoFields(m_geoFields);
    for (int code = 0; code < kDistanceUnitCount; ++code)
        AddString(m_unitsId, DistanceUnitName(code));
    RefreshPage(); // selects the chart's unit
    return false;
}

bool CDistancePage::PointFields(int point, int* xId, int* yId) const
{
    for (int slot : Slots()) {
        if (point >= 0 && point == SlotPoint(slot)) {
            *xId = kXIds[slot];
            *yId = kYIds[slot];
            return true;
        }
    }
    return false;
}

void CDistancePage::SelectSlot(int slot)
{
    m_document.SetSelectedPoint(SlotPoint(slot));
    MarkRadio(kRadioIds[slot]);
}

void CDistancePage::RefreshPage()
{
    if (!Catalogue() || !HasWindow())
        return;
    ShowRotation();
    FindPoints();
    CompletePoints();
    ShowPoints();
    SelectOwnPoint();
    ShowDistance();
    StorePixelDistance();
    if (!m_bUpdating)
        ResetGeoColors(m_geoFields);
    m_document.UpdateAllViews();
}

void CDistancePage::ShowRotation()
{
    double rotation = 0.0;
    Catalogue()->GetMapRotation(Area(), Chart(), &rotation);
    WriteText(IDC_ROTATION, editing::FormatRotation(rotation));
}

// The page's points in index order: the first georeference point (the others are deleted) and
// the first points of each measure row's type.
void CDistancePage::FindPoints()
{
    GazettaV2::IGazettaV2& catalogue = *Catalogue();
    std::fill(std::begin(m_measure), std::end(m_measure), -1);
    m_nGeoRefPoint = -1;
    int deleted = 0; // the points behind a deleted one move up one index
    for (const ChartGeoPoint& point : ReadChartGeoPoints(catalogue, Area(), Chart())) {
        const int index = point.index - deleted;
        if (point.IsReference()) {
            if (m_nGeoRefPoint < 0) {
                m_nGeoRefPoint = index;
            } else if (catalogue.DeleteGeoPoint(Area(), Chart(), index)) {
                m_document.PointDeleted(index);
                m_document.UpdateAllViews();
                ++deleted;
            }
        } else {
            for (int slot = 0; slot < MeasureCount(); ++slot)
                if (m_measure[slot] < 0 && m_measureTypes[slot] == point.type) {
                    m_measure[slot] = index;
                    break;
                }
        }
    }
}

// Missing points are made at the page's current X and Y.
void CDistancePage::CompletePoints()
{
    GazettaV2::IGazettaV2& catalogue = *Catalogue();
    for (int slot = 0; slot < MeasureCount(); ++slot)
        if (m_measure[slot] < 0)
            m_measure[slot] = catalogue.AddGeoPoint(Area(), Chart(), m_measureTypes[slot], m_x[slot], m_y[slot], 0, 0);
    if (m_nGeoRefPoint < 0)
        m_nGeoRefPoint = catalogue.AddGeoPoint(Area(), Chart(), Type::GeoPoint, m_x[kGeoSlot], m_y[kGeoSlot], 0, 0);
}

void CDistancePage::ShowPoints()
{
    GazettaV2::IGazettaV2& catalogue = *Catalogue();
    for (int slot : Slots()) {
        m_x[slot] = catalogue.GetGeoPointX(Area(), Chart(), SlotPoint(slot));
        m_y[slot] = catalogue.GetGeoPointY(Area(), Chart(), SlotPoint(slot));
        WriteText(kXIds[slot], std::to_string(m_x[slot]));
        WriteText(kYIds[slot], std::to_string(m_y[slot]));
    }
    ShowGeoFields(m_geoFields, m_nGeoRefPoint);
}

// The selected point is one of the page's, else the first measure point.
void CDistancePage::SelectOwnPoint()
{
    const int selected = m_document.SelectedPoint();
    bool own = false;
    for (int slot : Slots())
        if (selected == SlotPoint(slot)) {
            MarkRadio(kRadioIds[slot]);
            own = true;
        }
    if (!own || selected < 0) {
        m_document.SetSelectedPoint(m_measure[0]);
        MarkRadio(IDC_RADIO_POINT1);
    }
}

void CDistancePage::ShowDistance()
{
    double meters = 0.0;
    Catalogue()->GetReferenceDistanceMeters(Area(), Chart(), &meters);
    // The unit list follows the chart too: after a chart switch a typed distance is read in the
    // new chart's unit, the one the field shows.
    const int units = StoredUnits();
    SetCurSel(m_unitsId, editing::ShownUnit(units));
    const std::string text = editing::FormatDistance(meters, units);
    m_distanceEcho.Wrote(text);
    WriteText(IDC_DISTANCE, text);
}

void CDistancePage::Recalculate()
{
    StorePixelDistance();
    m_document.RecalcBoundaryPoints(Area(), Chart());
    RefreshPage();
}

void CDistancePage::PixelFieldChanged(int slot, bool x)
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    if (Writing() || m_bUpdating || !catalogue)
        return;
    const std::optional<int> value = WholeNumber(GetItemText(x ? kXIds[slot] : kYIds[slot]));
    if (!value)
        return;
    SelectSlot(slot);
    if (x) {
        m_x[slot] = *value;
        catalogue->SetGeoPointX(Area(), Chart(), SlotPoint(slot), *value);
    } else {
        m_y[slot] = *value;
        catalogue->SetGeoPointY(Area(), Chart(), SlotPoint(slot), *value);
    }
    RestartRecalcTimer(1000);
}

bool CDistancePage::StoreTypedDistance()
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    if (!catalogue)
        return false;
    const int units = StoredUnits();
    const std::optional<double> meters = editing::MetersFromDistanceText(GetItemText(IDC_DISTANCE), units);
    if (!meters)
        return false; // not a finite distance: nothing is stored
    if (editing::ShownUnit(units) != units)
        catalogue->SetReferenceDistanceUnits(Area(), Chart(), editing::ShownUnit(units));
    catalogue->SetReferenceDistanceMeters(Area(), Chart(), *meters);
    return true;
}

bool CDistancePage::DistanceEdited() const
{
    return m_distanceEcho.IsUserChange(GetItemText(IDC_DISTANCE));
}

bool CDistancePage::StoreChosenUnit()
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    const int entry = GetCurSel(m_unitsId);
    if (!catalogue || entry < 0 || entry >= kDistanceUnitCount)
        return false;
    catalogue->SetReferenceDistanceUnits(Area(), Chart(), entry);
    return true;
}

bool CDistancePage::StoreTypedRotation()
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    if (Writing() || !catalogue)
        return false;
    // Every typed text is stored, also one that brings the field back to what the page showed.
    const std::optional<editing::RotationEntry> entry = editing::ReadRotationText(GetItemText(IDC_ROTATION));
    if (!entry)
        return false; // not a number (yet): nothing is stored
    if (entry->clamped)
        WriteText(IDC_ROTATION, editing::FormatRotation(entry->degrees));
    catalogue->SetMapRotation(Area(), Chart(), entry->degrees);
    return true;
}

void CDistancePage::StepRotation(int positionChange)
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    if (!catalogue)
        return;
    // A number typed into the field is stored already, so the step starts from the stored
    // rotation: exact where the field shows it rounded.
    double value = 0.0;
    catalogue->GetMapRotation(Area(), Chart(), &value);
    value = editing::StepRotation(value, positionChange);
    catalogue->SetMapRotation(Area(), Chart(), value);
    RestartRecalcTimer(300);
    WriteText(IDC_ROTATION, editing::FormatRotation(value));
}

// ---- one point + circle -----------------------------------------------------------------------

CiddGeoData3PointCircle::CiddGeoData3PointCircle(IPageDocument& document) : CDistancePage(CircleLayout(), document)
{
    OnEditChange(IDC_DISTANCE, [this] { RadiusChanged(); });
    OnSelChange(IDC_CIRCLE_UNITS, [this] {
        if (StoreChosenUnit())
            RadiusChanged(); // the number in the field is taken in the new unit
    });
    OnEditChange(IDC_ROTATION, [this] {
        if (!m_bUpdating)
            StoreTypedRotation();
    });
    OnDeltaPos(IDC_ROTATION_SPIN, [this](int delta) { StepRotation(delta); });
}

void CiddGeoData3PointCircle::RadiusChanged()
{
    // Every typed text is stored, also one that brings the field back to what the page showed.
    if (Writing() || m_bUpdating)
        return;
    if (StoreTypedDistance())
        RestartRecalcTimer(1000);
}

bool CiddGeoData3PointCircle::ComputeCirclePixelRadius()
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    if (!catalogue)
        return false;
    const std::optional<double> radius = editing::CirclePixelRadius(MeasureX(0), MeasureY(0), MeasureX(1), MeasureY(1),
                                                                    MeasureX(2), MeasureY(2));
    if (!radius)
        return false; // no circle: nothing is stored (the audit reports the chart)
    catalogue->SetReferenceDistancePixels(Area(), Chart(), *radius);
    m_document.RecalcBoundaryPoints(Area(), Chart());
    return true;
}

// ---- one point + scale line -------------------------------------------------------------------

// The rotation's arrows change nothing on this page; the distance is taken when it is left.
iddGeoDataScaleReference::iddGeoDataScaleReference(IPageDocument& document) : CDistancePage(ScaleLineLayout(), document)
{
    TakeOnLeave(IDC_DISTANCE, "reference distance", nullptr, [this] { return DistanceLeft(); });
    OnSelChange(IDC_SCALE_UNITS, [this] {
        if (StoreChosenUnit())
            RestartRecalcTimer(1000); // the metres stay and are shown in the new unit
    });
    OnEditChange(IDC_ROTATION, [this] {
        if (StoreTypedRotation())
            RestartRecalcTimer(1000);
    });
}

bool iddGeoDataScaleReference::DistanceLeft()
{
    if (!DistanceEdited())
        return true; // left as shown: the stored metres stay exact
    if (!StoreTypedDistance())
        return false;
    m_document.RecalcBoundaryPoints(Area(), Chart());
    RefreshPage();
    m_document.UpdateAllViews();
    return true;
}

void iddGeoDataScaleReference::SetScaleLinePixels()
{
    if (GazettaV2::IGazettaV2* catalogue = Catalogue())
        catalogue->SetReferenceDistancePixels(Area(), Chart(),
                                              editing::ScaleLinePixels(MeasureX(0), MeasureY(0), MeasureX(1), MeasureY(1)));
}

} // namespace zorvane
