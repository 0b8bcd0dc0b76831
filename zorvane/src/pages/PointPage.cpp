/*
 * Implements what the point pages share: fields taken when left, the recalculation timer, pixel
 * moves by the arrow buttons, and the ident, latitude and longitude fields of a georeference point
 * with the navaid lookup. Typing reaches PositionLeft or IdentLeft through TakeOnLeave's handlers;
 * these store into the catalogue and then either restart the timer or refresh at once. When the
 * timer fires, OnTimer runs the subclass's Recalculate. m_writing and m_bUpdating keep the page's
 * own writes from counting as typing. m_leaveTaken records which fields hold typed text that has
 * not been taken, so TakeEdits and OnTimer can keep that text.
 */
#include "pages/PointPage.h"

#include <tuple>
#include <vector>

#include "gazetta/IGazetta.h"
#include "pages/GeoPageIds.h"
#include "platform/Prompt.h"
#include "zorvane/editing/PointEntry.h"
#include "zorvane/geo/LatLonText.h"
#include "zorvane/geo/NavaidLookup.h"

namespace zorvane {

using namespace geopage;

namespace {
// Shown in red in both position fields when a non-empty ident is not found by the lookup.
constexpr char kUnknownPosition[] = "???????";
}

std::string ReadGeoPointIdent(GazettaV2::IGazettaV2& catalogue, int area, int chart, int point)
{
    // The catalogue answers false when the buffer is too small: grow it, within reason.
    for (int size = 16; size <= 65536; size *= 4) {
        // Sizes run 16, 64, 256, 1024, 4096, 16384 and 65536: seven tries at most.
        std::vector<char> buffer(size, '\0');
        if (catalogue.GetGeoPointIdent(area, chart, point, size, buffer.data()))
            return buffer.data();
        // A refusal for a point the chart does not have, or a count that cannot be read, is not a
        // size problem: stop at once with the empty text.
        int count = 0;
        if (!catalogue.GetGeoPointCount(area, chart, &count) || point < 0 || point >= count)
            return {};
    }
    // An ident still not read at 65536 bytes gives the empty text.
    return {};
}

CPointPage::CPointPage(platform::ui::DialogTemplate dialogTemplate, std::vector<int> radioIds,
                       IPageDocument& document)
    : CGeoreferencePage(std::move(dialogTemplate)), m_document(document), m_radioIds(std::move(radioIds))
{
    // Every page built on this class gets the arrow handlers; they act on the document's selected
    // point, not on a field of the page.
    ConnectArrows();
}

CPointPage::~CPointPage()
{
    DestroyWidgetNow();
}

void CPointPage::RestartRecalcTimer(int milliseconds)
{
    // The restarted timer now carries the pending recalculation, which RunPendingRecalc sees
    // through IsTimerRunning, so the postponed flag is dropped.
    m_recalcPostponed = false;
    KillTimer(kRecalcTimer);
    SetTimer(kRecalcTimer, milliseconds);
}

void CPointPage::OnTimer(int id)
{
    if (id != kRecalcTimer)
        return;
    // Killed before the work, so RunPendingRecalc no longer sees it as pending.
    KillTimer(kRecalcTimer);
    // The recalculation shows the stored values again; text the user typed and the page has
    // not taken stays as typed.
    const TypedTexts typed = UntakenTexts();
    // While set, the change handlers set off by the refresh's writes neither mark fields as typed
    // nor postpone the timer.
    m_bUpdating = true;
    Recalculate();
    m_document.UpdateAllViews();
    m_bUpdating = false;
    // Typed text that the refresh wrote over is written back and marked as untaken again, because
    // WriteText cleared its flag.
    PutBack(typed);
}

void CPointPage::WriteText(int id, const std::string& text)
{
    // A counter, not a flag, so a write that nests inside another write's handlers keeps Writing()
    // true until the outer one ends.
    ++m_writing;
    SetItemText(id, text);
    --m_writing;
    // The field now shows the page's text, so it no longer counts as untaken typing.
    if (auto field = m_leaveTaken.find(id); field != m_leaveTaken.end())
        field->second.typed = false;
}

void CPointPage::TakeOnLeave(int id, std::string what, std::function<void()> changed, std::function<bool()> take)
{
    // The handlers below hold a reference to this map entry; std::map keeps element references
    // valid across later insertions.
    LeaveTakenField& field = m_leaveTaken[id];
    field.what = std::move(what);
    field.take = std::move(take);
    OnEditChange(id, [this, &field, changed = std::move(changed)] {
        // Only the user's changes mark the field as typed; changed still runs for the page's own
        // writes and must decide for itself whether to act.
        if (!Writing() && !m_bUpdating)
            field.typed = true;
        if (changed)
            changed();
    });
    OnKillFocus(id, [&field] {
        // A refused text keeps the typed flag, so TakeEdits tries the field again.
        if (field.take())
            field.typed = false;
    });
}

bool CPointPage::TakeEdits()
{
    // Fields are visited in control-id order, the map's order. The first refusal ends the walk, so
    // later fields stay untaken and the pending recalculation does not run.
    for (auto& [id, field] : m_leaveTaken) {
        if (!field.typed)
            continue;
        if (field.take()) {
            field.typed = false;
            continue;
        }
        // Refused as leaving the field refuses it; the step the user took does not go on
        // without the typed value.
        platform::ShowMessage("The " + field.what + " \"" + GetItemText(id) + "\" cannot be read: correct it before you go on.",
                              {}, platform::PromptButtons::Ok, platform::PromptIcon::Warning);
        FocusItem(id);
        return false;
    }
    RunPendingRecalc();
    return true;
}

CPointPage::TypedTexts CPointPage::UntakenTexts() const
{
    TypedTexts texts;
    for (const auto& [id, field] : m_leaveTaken)
        if (field.typed)
            texts.emplace_back(id, GetItemText(id));
    return texts;
}

void CPointPage::PutBack(const TypedTexts& texts)
{
    for (const auto& [id, text] : texts) {
        // Written only where the text differs; the flag is set in either case.
        if (GetItemText(id) != text)
            WriteText(id, text);
        m_leaveTaken[id].typed = true;
    }
}

void CPointPage::MarkRadio(int radioId)
{
    // Inside the write counter, so any handler that tests Writing() ignores what SetCheck sets
    // off. With radioId 0 no button matches and every button is cleared.
    ++m_writing;
    for (int id : m_radioIds)
        SetCheck(id, id == radioId);
    --m_writing;
}

void CPointPage::SelectPoint(int radioId, int point)
{
    MarkRadio(radioId);
    m_document.SetSelectedPoint(point);
    m_document.UpdateAllViews();
}

void CPointPage::ConnectArrows()
{
    OnCommand(IDC_ARROW_UP, [this] { OnArrow(0, -1); });
    OnCommand(IDC_ARROW_DOWN, [this] { OnArrow(0, 1); });
    OnCommand(IDC_ARROW_LEFT, [this] { OnArrow(-1, 0); });
    OnCommand(IDC_ARROW_RIGHT, [this] { OnArrow(1, 0); });
}

// The selected point may be a map-boundary corner that this page does not show; its field is
// written only when PointFields finds it. Each press moves one axis: a non-zero dx picks X,
// otherwise Y.
void CPointPage::OnArrow(int dx, int dy)
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    const int point = m_document.SelectedPoint();
    if (!catalogue || point < 0)
        return;
    m_bUpdating = true;
    int value = 0;
    if (dx != 0) {
        value = editing::StepPixel(catalogue->GetGeoPointX(Area(), Chart(), point), dx);
        catalogue->SetGeoPointX(Area(), Chart(), point, value);
    } else {
        value = editing::StepPixel(catalogue->GetGeoPointY(Area(), Chart(), point), dy);
        catalogue->SetGeoPointY(Area(), Chart(), point, value);
    }
    // Clicks 200 ms apart restart the 300 ms wait each time, so the recalculation runs once, 300
    // ms after the last click.
    RestartRecalcTimer(300);
    int xId = 0, yId = 0;
    if (PointFields(point, &xId, &yId))
        WriteText(dx != 0 ? xId : yId, std::to_string(value));
    m_bUpdating = false;
}

void CPointPage::AttachGeoFields(GeoFields& fields)
{
    fields.ident.AttachTo(*this, fields.identId);
    fields.latitude.AttachTo(*this, fields.latId);
    fields.longitude.AttachTo(*this, fields.lonId);
}

void CPointPage::ShowGeoFields(GeoFields& fields, int point)
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    if (!catalogue)
        return;
    const std::string ident = ReadGeoPointIdent(*catalogue, Area(), Chart(), point);
    // The echo records the stored ident, so IdentLeft later stores only a text that differs from
    // it.
    fields.identEcho.Wrote(ident);
    const std::string latitude = FormatLatitude(catalogue->GetGeoPointLatitude(Area(), Chart(), point));
    const std::string longitude = FormatLongitude(catalogue->GetGeoPointLongitude(Area(), Chart(), point));
    // Only fields whose text differs are written, so a field that already shows the value keeps
    // its untaken-typing flag.
    for (auto [id, text] : {std::pair{fields.identId, &ident}, {fields.latId, &latitude}, {fields.lonId, &longitude}})
        if (GetItemText(id) != *text)
            WriteText(id, *text);
}

void CPointPage::ResetGeoColors(GeoFields& fields)
{
    fields.ident.ResetColor();
    fields.latitude.ResetColor();
    fields.longitude.ResetColor();
}

void CPointPage::ConnectGeoFields(GeoFields& fields, const int& point, AfterPosition afterPosition,
                                  AfterLookup afterLookup)
{
    // Pointers to the page's own fields and point index: the handlers read the point when they
    // run, so they follow whatever index the page holds by then; both objects must live as long as
    // the handlers.
    GeoFields* f = &fields;
    const int* p = &point;
    auto changed = [this, f, p] { GeoTextChanged(*f, *p); };
    TakeOnLeave(f->latId, "latitude", changed,
                [this, f, p, afterPosition] { return PositionLeft(*f, *p, true, afterPosition); });
    TakeOnLeave(f->lonId, "longitude", changed,
                [this, f, p, afterPosition] { return PositionLeft(*f, *p, false, afterPosition); });
    TakeOnLeave(f->identId, "ident", changed, [this, f, p, afterLookup] {
        IdentLeft(*f, *p, afterLookup);
        return true; // an ident is stored whatever the lookup finds
    });
}

void CPointPage::GeoTextChanged(GeoFields& fields, int point)
{
    if (m_bUpdating || Writing())
        return;
    // A running timer is stopped but remembered, so the recalculation, which rewrites fields, does
    // not land while the user is typing; ResumePostponedRecalc starts it again when the field is
    // left.
    if (IsTimerRunning(kRecalcTimer)) {
        KillTimer(kRecalcTimer);
        m_recalcPostponed = true;
    }
    m_document.SetSelectedPoint(point);
    MarkRadio(fields.radioId);
}

void CPointPage::RunPendingRecalc()
{
    // Nothing is due when no timer runs and typing put nothing off.
    if (!IsTimerRunning(kRecalcTimer) && !m_recalcPostponed)
        return;
    m_recalcPostponed = false;
    OnTimer(kRecalcTimer);
}

void CPointPage::ResumePostponedRecalc()
{
    // 1.5 s after the field is left; nothing when no recalculation was put off.
    if (m_recalcPostponed)
        RestartRecalcTimer(1500);
}

bool CPointPage::PositionLeft(GeoFields& fields, int point, bool latitude, AfterPosition after)
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    // With nothing to store into, the text is accepted, so TakeEdits does not stop on it.
    if (!catalogue || point < 0) {
        ResumePostponedRecalc();
        return true;
    }
    const int id = latitude ? fields.latId : fields.lonId;
    CColorEdit& edit = latitude ? fields.latitude : fields.longitude;
    const double stored = latitude ? catalogue->GetGeoPointLatitude(Area(), Chart(), point)
                                   : catalogue->GetGeoPointLongitude(Area(), Chart(), point);
    const std::string shown = latitude ? FormatLatitude(stored) : FormatLongitude(stored);
    const std::string text = GetItemText(id);
    // The field still shows the stored value in the page's own format: nothing is stored, so
    // leaving an untouched field never rounds the stored value through its text.
    if (text == shown) {
        ResumePostponedRecalc();
        return true;
    }
    const std::optional<double> value = latitude ? editing::AcceptLatitude(text) : editing::AcceptLongitude(text);
    const bool stored_ok = value && (latitude ? catalogue->SetGeoPointLatitude(Area(), Chart(), point, *value)
                                              : catalogue->SetGeoPointLongitude(Area(), Chart(), point, *value));
    // Refused both when the text does not parse and when the catalogue rejects the value.
    if (!stored_ok) {
        edit.SetColor(kRed); // the text stays, nothing is stored
        ResumePostponedRecalc();
        return false;
    }
    // The boundary points' latitude and longitude are recomputed straight after the store,
    // whichever mode follows.
    m_document.RecalcBoundaryPoints(Area(), Chart());
    // RewriteAndTimer replaces the typed text with the stored value in the page's format.
    // RefreshNow drops any postponed recalculation, because RefreshPage shows everything again at
    // once.
    if (after == AfterPosition::RewriteAndTimer) {
        WriteText(id, latitude ? FormatLatitude(*value) : FormatLongitude(*value));
        RestartRecalcTimer(1500);
        edit.ResetColor();
    } else {
        m_recalcPostponed = false;
        RefreshPage();
        edit.ResetColor();
    }
    return true;
}

void CPointPage::IdentLeft(GeoFields& fields, int point, AfterLookup after)
{
    GazettaV2::IGazettaV2* catalogue = Catalogue();
    const std::string typed = GetItemText(fields.identId);
    // The typed text is what the page last showed for this point, so nothing is stored.
    if (!catalogue || point < 0 || !fields.identEcho.IsUserChange(typed)) {
        ResumePostponedRecalc();
        return;
    }
    // The ident is stored whatever the lookup finds.
    const std::string ident = editing::NormalizeIdent(typed);
    // Read before the store, so an empty ident can show the stored position again unchanged.
    double lat = catalogue->GetGeoPointLatitude(Area(), Chart(), point);
    double lon = catalogue->GetGeoPointLongitude(Area(), Chart(), point);
    catalogue->SetGeoPointIdent(Area(), Chart(), point, static_cast<int>(ident.size()), ident.c_str());
    // Leaving the field again with the same text then stores nothing.
    fields.identEcho.Wrote(ident);

    bool moved = false;
    if (ident.empty()) // the stored position shown again
        ShowLookup(fields, {"", Feedback::Normal}, {FormatLatitude(lat), Feedback::Normal},
                   {FormatLongitude(lon), Feedback::Normal});
    else if (!LocateIdent(catalogue, m_document.RadioDatabase(), Area(), Chart(), ident, &lat, &lon))
        ShowLookup(fields, {ident, Feedback::Red}, {kUnknownPosition, Feedback::Red}, {kUnknownPosition, Feedback::Red});
    else
        moved = TakeFoundPosition(fields, point, ident, lat, lon);

    // On the two-point page the timer's recalculation takes care of the boundary; in the other
    // mode the boundary is recomputed here. A lookup that moved nothing only resumes a postponed
    // recalculation.
    if (moved && after == AfterLookup::RestartTimer) {
        RestartRecalcTimer(1500);
        return;
    }
    if (moved)
        m_document.RecalcBoundaryPoints(Area(), Chart());
    ResumePostponedRecalc();
}

bool CPointPage::TakeFoundPosition(GeoFields& fields, int point, const std::string& ident, double lat, double lon)
{
    // Not checked again: IdentLeft has already returned when there is no catalogue.
    GazettaV2::IGazettaV2& catalogue = *Catalogue();
    // Compared with what the fields show: a value that differs is stored and flashed green.
    const std::string latText = FormatLatitude(lat);
    const std::string lonText = FormatLongitude(lon);
    // Compared as formatted text: a found latitude that formats the same as the field is neither
    // stored nor flashed, even if it differs in digits the format drops.
    const bool latMoved = GetItemText(fields.latId) != latText;
    const bool lonMoved = GetItemText(fields.lonId) != lonText;
    if (latMoved)
        catalogue.SetGeoPointLatitude(Area(), Chart(), point, lat);
    if (lonMoved)
        catalogue.SetGeoPointLongitude(Area(), Chart(), point, lon);
    auto feedback = [](bool moved) { return moved ? Feedback::GreenFlash : Feedback::Normal; };
    ShowLookup(fields, {ident, Feedback::Normal}, {latText, feedback(latMoved)}, {lonText, feedback(lonMoved)});
    return latMoved || lonMoved;
}

void CPointPage::ShowLookup(GeoFields& fields, const Shown& ident, const Shown& latitude, const Shown& longitude)
{
    const std::tuple<int, CColorEdit*, const Shown*> rows[] = {
        {fields.identId, &fields.ident, &ident},
        {fields.latId, &fields.latitude, &latitude},
        {fields.lonId, &fields.longitude, &longitude},
    };
    for (const auto& [id, edit, shown] : rows) {
        // Every field is rewritten, which also clears its untaken-typing flag.
        WriteText(id, shown->text);
        switch (shown->feedback) {
        case Feedback::Normal: edit->ResetColor(); break;
        case Feedback::Red: edit->SetColor(kRed); break;
        case Feedback::GreenFlash: edit->Flash(kGreen); break;
        }
    }
}

} // namespace zorvane
