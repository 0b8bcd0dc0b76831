#include "pages/DistancePages.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "gazetta/IGazetta.h"
#include "pages/GeoPageIds.h"
#include "zorvane/editing/Distance.h"
#include "zorvane/editing/PointEntry.h"
#include "zorvane/editing/Rotation.h"
#include "zorvane/geo/Units.h"

namespace zorvane {

using namespace geopage;
namespace Type = GazettaV2::GeoPointType;

namespace {

constexpr int kGeoSlot = 3;
constexpr int kXIds[4] = {IDC_POINT1_X, IDC_POINT2_X, IDC_POINT3_X, IDC_GEOREF_X};
constexpr int kYIds[4] = {IDC_POINT1_Y, IDC_POINT2_Y, IDC_POINT3_Y, IDC_GEOREF_Y};
constexpr int kRadioIds[4] = {IDC_RADIO_POINT1, IDC_RADIO_POINT2, IDC_RADIO_POINT3, IDC_RADIO_GEOREF};

// The layout leaves room for a group box's title above its frame: column labels start below
// the frame's top and the last row ends above its bottom.
platform::ui::DialogTemplate DistanceTemplate(bool circle)
{
    using namespace platform::ui;
    constexpr int kTitle = 13;     // from a group box's top to the first label inside it
    constexpr int kLabelToRow = 10; // from a column label to its field
    constexpr int kRowPitch = 15, kRowHeight = 12;
    constexpr int kBottomMargin = 3; // from the last row to the group box's bottom
    constexpr int kGap = 4;          // between the group boxes

    const int rows = circle ? 3 : 2;
    const int top = 2;
    const int labelY = top + kTitle;
    const int firstRow = labelY + kLabelToRow;
    const int groupHeight = firstRow + (rows - 1) * kRowPitch + kRowHeight + kBottomMargin - top;
    DialogTemplate t{circle ? IDD_CIRCLE : IDD_SCALE_LINE, "", 254, 0, true, {}};
    auto add = [&t](ControlSpec control) { t.controls.push_back(std::move(control)); };
    add({-1, ControlKind::GroupBox, circle ? "Reference Circle" : "Scale Reference", 4, top, 248, groupHeight});
    add({-1, ControlKind::Static, "X", 64, labelY, 22, 8});
    add({-1, ControlKind::Static, "Y", 88, labelY, 22, 8});
    for (int row = 0; row < rows; ++row) {
        const int y = firstRow + row * kRowPitch;
        add({kRadioIds[row], ControlKind::RadioButton, "Point " + std::to_string(row + 1), 10, y + 1, 42, 10,
             row == 0 ? kGroup : 0u});
        add({kXIds[row], ControlKind::Edit, "", 64, y, 22, kRowHeight, kNumber});
        add({kYIds[row], ControlKind::Edit, "", 88, y, 22, kRowHeight, kNumber});
    }
    add({-1, ControlKind::Static, circle ? "Circle Radius" : "Reference Distance", 120, labelY, 80, 8});
    add({IDC_DISTANCE, ControlKind::Edit, "", 120, firstRow, 50, kRowHeight, kRightAlign});
    add({circle ? IDC_CIRCLE_UNITS : IDC_SCALE_UNITS, ControlKind::ComboBox, "", 174, firstRow, 70, 13});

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
    add({circle ? IDC_CIRCLE_IDENT : IDC_SCALE_IDENT, ControlKind::Edit, "", 112, geoRow, 28, kRowHeight, kUpperCase});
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

// A whole number typed into a pixel field; none when the text holds none (nothing is stored
// while the user has cleared the field to type another).
std::optional<int> WholeNumber(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE)
        return std::nullopt;
    return editing::StepPixel(0, static_cast<int>(std::clamp<long>(value, -2'000'000'000L, 2'000'000'000L)));
}

} // namespace

CDistancePage::CDistancePage(Method method, IPageDocument& document)
    : CPointPage(DistanceTemplate(method == Method::Circle),
                 method == Method::Circle
                     ? std::vector<int>{IDC_RADIO_POINT1, IDC_RADIO_POINT2, IDC_RADIO_POINT3, IDC_RADIO_GEOREF}
                     : std::vector<int>{IDC_RADIO_POINT1, IDC_RADIO_POINT2, IDC_RADIO_GEOREF},
                 document),
      m_method(method)
{
    m_geoFields.radioId = IDC_RADIO_GEOREF;
    m_geoFields.identId = method == Method::Circle ? IDC_CIRCLE_IDENT : IDC_SCALE_IDENT;
    m_geoFields.latId = IDC_GEOREF_LAT;
    m_geoFields.lonId = IDC_GEOREF_LON;

    for (int slot : {0, 1, 2, kGeoSlot}) {
        if (slot == 2 && method != Method::Circle)
            continue;
        OnCommand(kRadioIds[slot], [this, slot] { SelectPoint(kRadioIds[slot], slot == kGeoSlot ? m_nGeoRefPoint : m_measure[slot]); });
        OnEditChange(kXIds[slot], [this, slot] { PixelFieldChanged(slot, true); });
        OnEditChange(kYIds[slot], [this, slot] { PixelFieldChanged(slot, false); });
    }
    OnEditChange(IDC_DISTANCE, [this] { DistanceChanged(); });
    OnKillFocus(IDC_DISTANCE, [this] { DistanceLeft(); });
    OnSelChange(UnitsId(), [this] { UnitChanged(); });
    for (int id : {m_geoFields.identId, m_geoFields.latId, m_geoFields.lonId})
        OnEditChange(id, [this] { GeoTextChanged(m_geoFields, m_nGeoRefPoint); });
    OnKillFocus(m_geoFields.latId, [this] { PositionLeft(m_geoFields, m_nGeoRefPoint, true, AfterPosition::RefreshNow); });
    OnKillFocus(m_geoFields.lonId, [this] { PositionLeft(m_geoFields, m_nGeoRefPoint, false, AfterPosition::RefreshNow); });
    OnKillFocus(m_geoFields.identId, [this] { IdentLeft(m_geoFields, m_nGeoRefPoint, AfterLookup::RecalcBoundaryNow); });
    OnEditChange(IDC_ROTATION, [this] { RotationChanged(); });
    OnDeltaPos(IDC_ROTATION_SPIN, [this](int delta) { RotationStep(delta); });
}

int CDistancePage::UnitsId() const
{
    return m_method == Method::Circle ? IDC_CIRCLE_UNITS : IDC_SCALE_UNITS;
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
        AddString(UnitsId(), DistanceUnitName(code));
    RefreshPage(); // selects the chart's unit
    return false;
}

bool CDistancePage::PointFields(int point, int* xId, int* yId) const
{
    for (int slot : {0, 1, 2, kGeoSlot}) {
        const int index = slot == kGeoSlot ? m_nGeoRefPoint : (slot < MeasureCount() ? m_measure[slot] : -1);
        if (point >= 0 && point == index) {
            *xId = kXIds[slot];
            *yId = kYIds[slot];
            return true;
        }
    }
    return false;
}

void CDistancePage::SelectSlot(int slot)
{
    m_document.SetSelectedPoint(slot == kGeoSlot ? m_nGeoRefPoint : m_measure[slot]);
    MarkRadio(kRadioIds[slot]);
}

void CDistancePage::ShowRotation()
{
    double rotation = 0.0;
    if (GazettaV2::IGazettaV2* catalogue = Catalogue())
        catalogue->GetMapRotation(Area(), Chart(), &rotation);
    WriteText(IDC_ROTATION, editing::FormatRotation(rotation));
}

void CDistancePage::ShowDistance()
{
    double meters = 0.0;
    if (GazettaV2::IGazettaV2* catalogue = Catalogue())
        catalogue->GetReferenceDistanceMeters(Area(), Chart(), &meters);
    // The unit list follows the chart too: after a chart switch a typed distance is read in the
    // new chart's unit, the one the field shows.
    const int units = StoredUnits();
    SetCurSel(UnitsId(), editing::ShownUnit(units));
    const std::string text = editing::FormatDistance(meters, units);
    m_distanceEcho.Wrote(text);
    WriteText(IDC_DISTANCE, text);
}

void CDistancePage::RefreshPage()
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    if (!catalogue || !HasWindow())
        return;
    m_measure[0] = m_measure[1] = m_measure[2] = m_nGeoRefPoint = -1;
    ShowRotation();

    // The page's points; georeference points beyond the first are deleted.
    int count = 0;
    catalogue->GetGeoPointCount(Area(), Chart(), &count);
    for (int i = 0; i < count;) {
        int type = 0, x = 0, y = 0;
        double lat = 0, lon = 0;
        if (!catalogue->GetGeoPoint(Area(), Chart(), i, &type, &x, &y, &lat, &lon)) {
            ++i;
            continue;
        }
        if (type == Type::GeoPoint || type == Type::NavAidLocation) {
            if (m_nGeoRefPoint < 0) {
                m_nGeoRefPoint = i;
            } else if (catalogue->DeleteGeoPoint(Area(), Chart(), i)) {
                m_document.PointDeleted(i);
                m_document.UpdateAllViews();
                --count;
                continue;
            }
        } else if (m_method == Method::Circle && type == Type::CirclePerimeter) {
            for (int& slot : m_measure)
                if (slot < 0) {
                    slot = i;
                    break;
                }
        } else if (m_method == Method::ScaleLine && type == Type::ScaleLineSegmentBegin && m_measure[0] < 0) {
            m_measure[0] = i;
        } else if (m_method == Method::ScaleLine && type == Type::ScaleLineSegmentEnd && m_measure[1] < 0) {
            m_measure[1] = i;
        }
        ++i;
    }

    // Missing points are made at the page's current X and Y.
    for (int slot = 0; slot < MeasureCount(); ++slot) {
        const int type = m_method == Method::Circle ? Type::CirclePerimeter
                         : slot == 0                ? Type::ScaleLineSegmentBegin
                                                    : Type::ScaleLineSegmentEnd;
        if (m_measure[slot] < 0)
            m_measure[slot] = catalogue->AddGeoPoint(Area(), Chart(), type, m_x[slot], m_y[slot], 0, 0);
    }
    if (m_nGeoRefPoint < 0)
        m_nGeoRefPoint = catalogue->AddGeoPoint(Area(), Chart(), Type::GeoPoint, m_x[kGeoSlot], m_y[kGeoSlot], 0, 0);
    for (int slot : {0, 1, 2, kGeoSlot}) {
        if (slot == 2 && m_method != Method::Circle)
            continue;
        const int point = slot == kGeoSlot ? m_nGeoRefPoint : m_measure[slot];
        m_x[slot] = catalogue->GetGeoPointX(Area(), Chart(), point);
        m_y[slot] = catalogue->GetGeoPointY(Area(), Chart(), point);
        WriteText(kXIds[slot], std::to_string(m_x[slot]));
        WriteText(kYIds[slot], std::to_string(m_y[slot]));
    }
    ShowGeoFields(m_geoFields, m_nGeoRefPoint);

    // The selected point is one of the page's, else the first measure point.
    const int selected = m_document.SelectedPoint();
    bool own = false;
    for (int slot = 0; slot < MeasureCount(); ++slot)
        if (selected == m_measure[slot]) {
            MarkRadio(kRadioIds[slot]);
            own = true;
        }
    if (selected == m_nGeoRefPoint) {
        MarkRadio(IDC_RADIO_GEOREF);
        own = true;
    }
    if (!own || selected < 0) {
        m_document.SetSelectedPoint(m_measure[0]);
        MarkRadio(IDC_RADIO_POINT1);
    }

    ShowDistance();
    StorePixelDistance();
    if (!m_bUpdating)
        ResetGeoColors(m_geoFields);
    m_document.UpdateAllViews();
}

bool CDistancePage::StorePixelDistance()
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    if (!catalogue)
        return false;
    if (m_method == Method::ScaleLine) {
        catalogue->SetReferenceDistancePixels(Area(), Chart(), editing::ScaleLinePixels(m_x[0], m_y[0], m_x[1], m_y[1]));
        return true;
    }
    const std::optional<double> radius = editing::CirclePixelRadius(m_x[0], m_y[0], m_x[1], m_y[1], m_x[2], m_y[2]);
    if (!radius)
        return false; // no circle: nothing is stored (the audit reports the chart)
    catalogue->SetReferenceDistancePixels(Area(), Chart(), *radius);
    m_document.RecalcBoundaryPoints(Area(), Chart());
    return true;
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
    const int point = slot == kGeoSlot ? m_nGeoRefPoint : m_measure[slot];
    if (x) {
        m_x[slot] = *value;
        catalogue->SetGeoPointX(Area(), Chart(), point, *value);
    } else {
        m_y[slot] = *value;
        catalogue->SetGeoPointY(Area(), Chart(), point, *value);
    }
    RestartRecalcTimer(1000);
}

void CDistancePage::DistanceChanged()
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    if (Writing() || m_bUpdating || !catalogue || m_method != Method::Circle)
        return;
    // Every typed text is stored, also one that brings the field back to what the page showed.
    const int units = StoredUnits();
    const std::optional<double> meters = editing::MetersFromDistanceText(GetItemText(IDC_DISTANCE), units);
    if (!meters)
        return; // not a finite distance: nothing is stored
    if (editing::ShownUnit(units) != units)
        catalogue->SetReferenceDistanceUnits(Area(), Chart(), editing::ShownUnit(units));
    catalogue->SetReferenceDistanceMeters(Area(), Chart(), *meters);
    RestartRecalcTimer(1000);
}

void CDistancePage::DistanceLeft()
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    if (!catalogue || m_method != Method::ScaleLine)
        return;
    const std::string text = GetItemText(IDC_DISTANCE);
    if (!m_distanceEcho.IsUserChange(text))
        return; // left as shown: the stored metres stay exact
    const int units = StoredUnits();
    const std::optional<double> meters = editing::MetersFromDistanceText(text, units);
    if (!meters)
        return;
    if (editing::ShownUnit(units) != units)
        catalogue->SetReferenceDistanceUnits(Area(), Chart(), editing::ShownUnit(units));
    catalogue->SetReferenceDistanceMeters(Area(), Chart(), *meters);
    m_document.RecalcBoundaryPoints(Area(), Chart());
    RefreshPage();
    m_document.UpdateAllViews();
}

void CDistancePage::UnitChanged()
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    const int entry = GetCurSel(UnitsId());
    if (!catalogue || entry < 0 || entry >= kDistanceUnitCount)
        return;
    catalogue->SetReferenceDistanceUnits(Area(), Chart(), entry);
    if (m_method == Method::Circle)
        DistanceChanged(); // the number in the field is taken in the new unit
    else
        RestartRecalcTimer(1000); // the metres stay and are shown in the new unit
}

void CDistancePage::RotationChanged()
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    if (Writing() || !catalogue || (m_bUpdating && m_method == Method::Circle))
        return;
    // Every typed text is stored, also one that brings the field back to what the page showed.
    const std::optional<editing::RotationEntry> entry = editing::ReadRotationText(GetItemText(IDC_ROTATION));
    if (!entry)
        return; // not a number (yet): nothing is stored
    if (entry->clamped)
        WriteText(IDC_ROTATION, editing::FormatRotation(entry->degrees));
    catalogue->SetMapRotation(Area(), Chart(), entry->degrees);
    if (m_method == Method::ScaleLine)
        RestartRecalcTimer(1000);
}

void CDistancePage::RotationStep(int delta)
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    if (!catalogue || m_method != Method::Circle) // the scale-line page's arrows change nothing
        return;
    // A number typed into the field is stored already, so the step starts from the stored
    // rotation: exact where the field shows it rounded.
    double value = 0.0;
    catalogue->GetMapRotation(Area(), Chart(), &value);
    value = editing::StepRotation(value, delta);
    catalogue->SetMapRotation(Area(), Chart(), value);
    RestartRecalcTimer(300);
    WriteText(IDC_ROTATION, editing::FormatRotation(value));
}

} // namespace zorvane
