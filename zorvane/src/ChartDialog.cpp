/*
 * Runs the chart panel in a dialog bar: area and chart lists, the chart file, the georeference
 * method radios, and tabs over one method page or the map-boundaries page. Every change of area,
 * chart, method, tab or file first asks the document to take the pages' typed edits. If a page
 * refuses, the list or tab is set back and nothing more happens. Otherwise the document selects
 * the chart, and ShowChart, ShowGeoreferencePage and RefreshPages rebuild the panel. Pages are
 * made and destroyed on demand in four slots. The main window hears of changes through posted
 * WM_CHART_SELECTED and WM_CHARTS_CHANGED messages.
 */
#include "ChartDialog.h"

#include <filesystem>
#include <system_error>

#include "AppGlobals.h"
#include "EditorSingletons.h"
#include "PrivateMessages.h"
#include "Resource.h"
#include "ZorvaneDoc.h"
#include "lists/ListDialogs.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/ui/Frame.h"

namespace zorvane {
namespace {

using platform::ui::ControlKind;
using platform::ui::kGroup;
using namespace GazettaV2::GeoReferenceMethod;

// These are tab indices in the order OnInitDialog inserts them.
constexpr int kGeoreferenceTab = 0;
constexpr int kMapBoundariesTab = 1;

platform::ui::DialogTemplate ChartDialogTemplate()
{
    // The method radios are manual radios and are checked by MarkMethod. A click that
    // SetGeoReferenceMethod refuses therefore leaves the old mark.
    return {IDD_CHART_DIALOG, "", 260, 360, true, {
        {-1, ControlKind::GroupBox, "Area", 5, 3, 250, 36},
        {IDC_AREA_COMBO, ControlKind::ComboBox, "", 11, 16, 138, 100},
        {IDC_ADD_AREA, ControlKind::Button, "Add Area", 154, 15, 46, 14},
        {IDC_EDIT_AREAS, ControlKind::Button, "Edit Areas", 203, 15, 46, 14},
        {-1, ControlKind::GroupBox, "Chart", 5, 44, 250, 60},
        {IDC_CHART_COMBO, ControlKind::ComboBox, "", 11, 57, 138, 100},
        {IDC_ADD_CHART, ControlKind::Button, "Add Chart", 154, 56, 46, 14},
        {IDC_EDIT_CHARTS, ControlKind::Button, "Edit Charts", 203, 56, 46, 14},
        {IDC_CHART_FILE, ControlKind::Edit, "", 32, 81, 167, 12},
        {IDC_BROWSE_CHART_FILE, ControlKind::Button, "Browse...", 203, 80, 46, 14},
        {-1, ControlKind::GroupBox, "Georeference Method", 5, 109, 250, 78},
        {IDC_METHOD_NONE, ControlKind::ManualRadio, "None", 11, 122, 120, 10, kGroup},
        {IDC_METHOD_TWO_POINTS, ControlKind::ManualRadio, "Two Points", 11, 135, 120, 10, kGroup},
        {IDC_METHOD_SCALE_LINE, ControlKind::ManualRadio, "One Point + Scale Line", 11, 148, 120, 10, kGroup},
        {IDC_METHOD_CIRCLE, ControlKind::ManualRadio, "One Point + Circle", 11, 161, 120, 10, kGroup},
        {IDC_METHOD_EMBEDDED, ControlKind::ManualRadio, "Embedded", 140, 122, 100, 10, kGroup},
        {IDC_UNDO_CHART, ControlKind::Button, "Undo", 203, 167, 46, 14, kGroup},
        {IDC_PAGE_TABS, ControlKind::Tab, "", 5, 192, 250, 15},
        {IDC_CHART_FILE_LABEL, ControlKind::Static, "File:", 11, 83, 20, 8},
    }};
}

// The radio button of a method; 0 for a method without one.
int MethodButton(int method)
{
    // ReferenceLine maps to the scale-line button and ThreePointCirclePerimeter to the circle
    // button. An unknown method, such as the -1 passed by ShowNoChartPages, gives 0, which matches
    // none of the five buttons.
    switch (method) {
    case None: return IDC_METHOD_NONE;
    case TwoPoint: return IDC_METHOD_TWO_POINTS;
    case ThreePointCirclePerimeter: return IDC_METHOD_CIRCLE;
    case ReferenceLine: return IDC_METHOD_SCALE_LINE;
    case EmbededGeoReferenceData: return IDC_METHOD_EMBEDDED;
    default: return 0;
    }
}

} // namespace

// Each method button is bound to the catalogue's method constant rather than its id, so
// OnMethodButton receives the value it stores. WM_SELECT_CHART carries the area in WParam and the
// chart in LParam.
CiddGazetta::CiddGazetta() : Dialog(ChartDialogTemplate())
{
    OnSelChange(IDC_AREA_COMBO, [this] { OnAreaChange(); });
    OnSelChange(IDC_CHART_COMBO, [this] { OnChartChange(); });
    OnSelChange(IDC_PAGE_TABS, [this] { OnTabChange(); });
    OnEditChange(IDC_CHART_FILE, [this] { OnChartFileChange(); });
    OnCommand(IDC_ADD_AREA, [this] { OnAddArea(); });
    OnCommand(IDC_ADD_CHART, [this] { OnAddChart(); });
    OnCommand(IDC_EDIT_AREAS, [this] { OnEditAreas(); });
    OnCommand(IDC_EDIT_CHARTS, [this] { OnEditCharts(); });
    OnCommand(IDC_BROWSE_CHART_FILE, [this] { OnBrowseChartFile(); });
    OnCommand(IDC_UNDO_CHART, [this] { OnUndo(); });
    for (int method : {None, TwoPoint, ThreePointCirclePerimeter, ReferenceLine, EmbededGeoReferenceData})
        OnCommand(MethodButton(method), [this, method] { OnMethodButton(method); });
    OnMessage(WM_PROJECT_CLEARED, [this](platform::ui::WParam, platform::ui::LParam) {
        OnProjectCleared();
        return 0;
    });
    OnMessage(WM_PROJECT_OPENED, [this](platform::ui::WParam, platform::ui::LParam) {
        OnProjectOpened();
        return 0;
    });
    OnMessage(WM_SELECT_CHART, [this](platform::ui::WParam area, platform::ui::LParam chart) {
        OnSelectChart(static_cast<int>(area), static_cast<int>(chart));
        return 0;
    });
}

CiddGazetta::~CiddGazetta()
{
    DestroyWidgetNow();
}

CiddGazetta* CiddGazetta::MakeInDialogBar(platform::ui::DialogBar* bar)
{
    if (!bar)
        return nullptr;
    auto* dialog = new CiddGazetta; // deletes itself when its window goes
    // A panel whose window could not be created has no window to delete it, so it is deleted here.
    if (!dialog->Create(bar)) {
        delete dialog;
        return nullptr;
    }
    const QRect place = dialog->MapWindowsPixelRect(QRect(0, 5, 400, 1000));
    dialog->MoveWindow(place.x(), place.y(), place.width(), place.height());
    dialog->ShowWindow(true);
    return dialog;
}

// ---- pages ----------------------------------------------------------------------------------

CiddGazetta::PageSlot& CiddGazetta::Slot(PageKind kind)
{
    // MapBoundaries, like any value outside the listed kinds, falls through to the boundaries
    // slot.
    switch (kind) {
    case PageKind::TwoPoint: return m_pTwoPointPage;
    case PageKind::Circle: return m_pCirclePage;
    case PageKind::ScaleLine: return m_pScaleLinePage;
    case PageKind::MapBoundaries: break;
    }
    return m_pBoundariesPage;
}

CGeoreferencePage* CiddGazetta::Page(PageKind kind) const
{
    // The const_cast only lets the const accessor reuse the slot lookup; no slot is changed.
    return const_cast<CiddGazetta*>(this)->Slot(kind).get();
}

void CiddGazetta::MakePage(PageKind kind)
{
    PageSlot& slot = Slot(kind);
    // A page is made once per slot, and only when there is a window to parent it and a document to
    // edit. Calling MakePage for an existing page does nothing, which ShowGeoreferencePage relies
    // on each time it runs.
    if (slot || !HasWindow() || !m_pDocument)
        return;
    slot = MakeGeoreferencePage(kind, *m_pDocument);
    if (!slot)
        return;
    // A page whose window could not be created is dropped, so a filled slot always has a window.
    if (!slot->Create(this)) {
        slot.reset();
        return;
    }
    const QRect rect = PageRect();
    // The page gets at least PageRect's size but keeps a larger natural size, so its controls are
    // not cut off.
    const QSize size = rect.size().expandedTo(slot->Widget()->size());
    slot->MoveWindow(rect.x(), rect.y(), size.width(), size.height());
    slot->ShowWindow(true);
}

void CiddGazetta::RemovePage(PageKind kind)
{
    PageSlot& slot = Slot(kind);
    if (!slot)
        return;
    slot->RunPendingRecalc(); // what the page was about to work out is not lost with it
    slot->DestroyWindow();
    slot.reset();
}

void CiddGazetta::RefreshPages()
{
    for (PageKind kind : {PageKind::TwoPoint, PageKind::Circle, PageKind::ScaleLine, PageKind::MapBoundaries}) {
        if (CGeoreferencePage* page = Page(kind))
            page->RefreshPage();
    }
}

void CiddGazetta::RunPendingRecalc()
{
    for (PageKind kind : {PageKind::TwoPoint, PageKind::Circle, PageKind::ScaleLine, PageKind::MapBoundaries}) {
        if (CGeoreferencePage* page = Page(kind))
            page->RunPendingRecalc();
    }
}

bool CiddGazetta::TakePageEdits()
{
    // The loop stops at the first page that refuses its text, so later pages keep theirs untaken.
    for (PageKind kind : {PageKind::TwoPoint, PageKind::Circle, PageKind::ScaleLine, PageKind::MapBoundaries}) {
        CGeoreferencePage* page = Page(kind);
        if (page && !page->TakeEdits())
            return false;
    }
    return true;
}

void CiddGazetta::OnDestroy()
{
    // The document drops its pointer to this panel first; then the pages' windows are destroyed.
    if (m_pDocument)
        m_pDocument->ChartDialogGone(this);
    for (PageKind kind : {PageKind::TwoPoint, PageKind::Circle, PageKind::ScaleLine, PageKind::MapBoundaries}) {
        if (CGeoreferencePage* page = Page(kind))
            page->DestroyWindow();
    }
}

bool CiddGazetta::MapBoundariesTabShown() const
{
    // The tab control may already show a tab the user has just clicked.
    return GetCurSel(IDC_PAGE_TABS) == kMapBoundariesTab;
}

int CiddGazetta::ShownTab() const
{
    // The shown tab is derived from which page exists, which reflects the state before a click.
    // OnTabChange uses it to put the selection back when a page refuses its text.
    return Page(PageKind::MapBoundaries) ? kMapBoundariesTab : kGeoreferenceTab;
}

void CiddGazetta::MarkMethod(int method)
{
    CheckRadioButton(IDC_METHOD_NONE, IDC_METHOD_EMBEDDED, MethodButton(method));
}

void CiddGazetta::ShowGeoreferencePage()
{
    if (!HasCatalogue())
        return;
    if (!m_pDocument->m_pGazetta->GetGeoReferenceMethod(m_pDocument->m_nCurArea, m_pDocument->m_nCurChart,
                                                        &m_nMethod)) {
        // No such chart (no area, or an area without charts): no page and no method to show.
        ShowNoChartPages();
        return;
    }
    // The tab is switched before it is read below, so a chart with an embedded georeference always
    // gets the boundaries page.
    if (m_nMethod == EmbededGeoReferenceData)
        SetCurSel(IDC_PAGE_TABS, kMapBoundariesTab);
    if (MapBoundariesTabShown()) {
        RemovePage(PageKind::Circle);
        RemovePage(PageKind::TwoPoint);
        RemovePage(PageKind::ScaleLine);
        MakePage(PageKind::MapBoundaries);
    } else {
        RemovePage(PageKind::MapBoundaries);
        // Removal runs before creation, so the old method's page is gone before the new one takes
        // the same place. None and Embedded leave all three method pages removed.
        const PageKind kinds[] = {PageKind::TwoPoint, PageKind::Circle, PageKind::ScaleLine};
        const int methods[] = {TwoPoint, ThreePointCirclePerimeter, ReferenceLine};
        for (int i = 0; i < 3; ++i) {
            if (methods[i] != m_nMethod)
                RemovePage(kinds[i]);
        }
        for (int i = 0; i < 3; ++i) {
            if (methods[i] == m_nMethod)
                MakePage(kinds[i]);
        }
    }
    MarkMethod(m_nMethod);
    const bool embedded = m_nMethod == EmbededGeoReferenceData;
    // If the method is outside None..EmbededGeoReferenceData, every radio is enabled. Otherwise an
    // embedded chart can only show Embedded, and any other chart cannot choose Embedded.
    const bool known = m_nMethod >= None && m_nMethod <= EmbededGeoReferenceData;
    for (int id : {IDC_METHOD_NONE, IDC_METHOD_TWO_POINTS, IDC_METHOD_SCALE_LINE, IDC_METHOD_CIRCLE})
        EnableItem(id, !known || !embedded);
    EnableItem(IDC_METHOD_EMBEDDED, !known || embedded);
}

void CiddGazetta::OnMethodButton(int method)
{
    if (!HasCatalogue() || !m_pDocument->TakePageEdits()) // by the method they were made for
        return;
    // The method belongs to the current chart (also while the chart list shows another entry);
    // without one there is nothing to georeference and no page to show.
    if (!m_pDocument->m_pGazetta->SetGeoReferenceMethod(m_pDocument->m_nCurArea, m_pDocument->m_nCurChart, method))
        return;
    m_nMethod = method;
    MarkMethod(method);
    // Only the pages differ per method. Embedded and unknown methods reach default and keep
    // whatever pages exist. The three method cases do not remove the boundaries page.
    switch (method) {
    case None:
        RemovePage(PageKind::Circle);
        RemovePage(PageKind::ScaleLine);
        RemovePage(PageKind::TwoPoint);
        RemovePage(PageKind::MapBoundaries);
        break;
    case TwoPoint:
        RemovePage(PageKind::Circle);
        RemovePage(PageKind::ScaleLine);
        MakePage(PageKind::TwoPoint);
        break;
    case ReferenceLine:
        RemovePage(PageKind::TwoPoint);
        RemovePage(PageKind::Circle);
        MakePage(PageKind::ScaleLine);
        break;
    case ThreePointCirclePerimeter:
        RemovePage(PageKind::TwoPoint);
        RemovePage(PageKind::ScaleLine);
        MakePage(PageKind::Circle);
        m_pDocument->UpdateAllViews(nullptr);
        break;
    default:
        break;
    }
}

void CiddGazetta::OnTabChange()
{
    if (!HasCatalogue())
        return;
    if (!m_pDocument->TakePageEdits()) {
        SetCurSel(IDC_PAGE_TABS, ShownTab()); // the page with the refused text stays
        return;
    }
    const auto showing = m_pDocument->ShowingChart();
    // ShowGeoreferencePage reads the new tab and swaps the pages; RefreshPages then fills the new
    // page from the catalogue.
    ShowGeoreferencePage();
    RefreshPages();
}

// ---- areas, charts and the file -------------------------------------------------------------

bool CiddGazetta::OnInitDialog()
{
    Dialog::OnInitDialog();
    // The document comes from the application globals. The panel records its handle and registers
    // itself with the document so both can reach it.
    m_pDocument = GetAppGlobals()->m_pDocument;
    GetAppGlobals()->m_hChartDialog = Handle();
    if (m_pDocument)
        m_pDocument->SetChartDialog(this);
    // The tabs exist before the first chart is shown, so that a chart with an embedded
    // georeference opens on "Map Boundaries".
    InsertString(IDC_PAGE_TABS, kGeoreferenceTab, "Georeference Data");
    InsertString(IDC_PAGE_TABS, kMapBoundariesTab, "Map Boundaries");
    SetCurSel(IDC_PAGE_TABS, kGeoreferenceTab);
    // This fills the lists for a project that is already loaded when the panel is made.
    OnProjectOpened();
    if (m_pDocument && m_pDocument->m_pGazetta)
        m_pDocument->m_pGazetta->GetGeoReferenceMethod(m_pDocument->m_nCurArea, m_pDocument->m_nCurChart, &m_nMethod);
    return true;
}

void CiddGazetta::DoDataExchange(platform::ui::DataExchange& dx)
{
    dx.Text(IDC_CHART_FILE, m_strChartFile);
    // Edit Areas is enabled only when a loaded project has at least one area.
    if (m_pDocument && m_pDocument->m_pGazetta && m_pDocument->m_bProjectLoaded) {
        int areas = 0;
        m_pDocument->m_pGazetta->GetAreaCount(&areas);
        EnableItem(IDC_EDIT_AREAS, areas > 0);
    }
}

void CiddGazetta::ShowChart(int area, int chart)
{
    if (!HasCatalogue())
        return;
    const auto showing = m_pDocument->ShowingChart();
    m_pDocument->SelectChart(area, chart);
    // The name is read for the document's current chart after SelectChart, not for the arguments.
    // false asks for the stored name, unlike the full path CanUndo reads.
    m_strChartFile = m_pDocument->m_pGazetta->GetChartFileName(m_pDocument->m_nCurArea, m_pDocument->m_nCurChart, false);
    ShowGeoreferencePage();
    RefreshPages();
}

void CiddGazetta::FillAreaCombo()
{
    ResetContent(IDC_AREA_COMBO);
    int areas = 0;
    m_pDocument->m_pGazetta->GetAreaCount(&areas);
    // The undo copy's area is left out of the list.
    for (int area = 0; area < areas; ++area) {
        if (area != m_pDocument->m_nUndoArea)
            AddString(IDC_AREA_COMBO, m_pDocument->m_pGazetta->GetAreaName(area));
    }
    // With no current area, area 0, chart 0 is selected.
    if (m_pDocument->m_nCurArea < 0) {
        m_pDocument->SelectChart(0, 0);
        SetCurSel(IDC_AREA_COMBO, 0);
    } else {
        SetCurSel(IDC_AREA_COMBO, m_pDocument->m_nCurArea); // the undo area is last: entries are indices
    }
}

void CiddGazetta::FillChartCombo()
{
    const int area = m_pDocument->m_nCurArea;
    // Without a current area the old chart list stays.
    if (area == -1)
        return;
    ResetContent(IDC_CHART_COMBO);
    int charts = 0;
    m_pDocument->m_pGazetta->GetChartCount(area, &charts);
    for (int chart = 0; chart < charts; ++chart)
        AddString(IDC_CHART_COMBO, m_pDocument->m_pGazetta->GetChartName(area, chart));
    // ShowChart runs only when the area has charts. An empty area leaves the pages as they were
    // and disables Edit Charts and Browse.
    if (charts > 0) {
        SetCurSel(IDC_CHART_COMBO, m_pDocument->m_nCurChart);
        ShowChart(area, m_pDocument->m_nCurChart);
    }
    EnableItem(IDC_EDIT_CHARTS, charts > 0);
    EnableItem(IDC_BROWSE_CHART_FILE, charts > 0);
}

void CiddGazetta::EnableFileControls(bool enable)
{
    // Turning the file controls off also empties the chart list.
    if (!enable)
        ResetContent(IDC_CHART_COMBO);
    for (int id : {IDC_CHART_FILE, IDC_CHART_FILE_LABEL, IDC_BROWSE_CHART_FILE, IDC_EDIT_CHARTS})
        EnableItem(id, enable);
    UpdateData(false);
}

void CiddGazetta::PostToMainWindow(unsigned message, int area, int chart) const
{
    // Nothing is posted without a main window. The area goes in WParam and the chart in LParam.
    if (platform::ui::Window* main = platform::ui::MainWindow())
        platform::ui::PostMessage(main->Handle(), message, static_cast<platform::ui::WParam>(area), chart);
}

void CiddGazetta::OnAreaChange()
{
    if (!HasCatalogue())
        return;
    if (!m_pDocument->TakePageEdits()) {
        SetCurSel(IDC_AREA_COMBO, m_pDocument->m_nCurArea); // the chart with the refused text stays
        return;
    }
    const auto showing = m_pDocument->ShowingChart();
    ResetContent(IDC_CHART_COMBO);
    m_strChartFile.clear();
    // The area's first chart is shown before the chart list is filled, so FillChartCombo then
    // selects and shows chart 0.
    ShowChart(GetCurSel(IDC_AREA_COMBO), 0);
    FillChartCombo();
    // WM_CHART_SELECTED tells the main window the new current chart.
    PostToMainWindow(WM_CHART_SELECTED, m_pDocument->m_nCurArea, m_pDocument->m_nCurChart);
    FocusItem(IDC_AREA_COMBO);
    UpdateData(false);
}

void CiddGazetta::OnChartChange()
{
    if (!HasCatalogue())
        return;
    if (!m_pDocument->TakePageEdits()) {
        SetCurSel(IDC_CHART_COMBO, m_pDocument->m_nCurChart);
        return;
    }
    const auto showing = m_pDocument->ShowingChart();
    ShowChart(m_pDocument->m_nCurArea, GetCurSel(IDC_CHART_COMBO));
    ShowGeoreferencePage();
    RefreshPages();
    UpdateData(false);
}

void CiddGazetta::OnAddArea()
{
    if (!HasCatalogue() || !m_pDocument->TakePageEdits()) // before the list dialog moves the current chart
        return;
    // Unlike Add Chart, adding an area drops the undo copy before the modal dialog runs.
    m_pDocument->DropUndoCopy();
    CiddAddArea dialog(*m_pDocument, this);
    const bool added = dialog.DoModal(this) == platform::ui::kIdOk;
    const auto showing = m_pDocument->ShowingChart();
    if (added) {
        // The new area's chart is shown first; then the file controls are enabled and both lists
        // rebuilt around it.
        ShowChart(dialog.m_nNewIndex, m_pDocument->m_nCurChart);
        EnableFileControls(true); // after New or a created project they were off
        FillAreaCombo();
        FillChartCombo();
        m_strChartFile.clear();
    }
    ShowGeoreferencePage();
    // WM_CHARTS_CHANGED is posted even when the dialog was cancelled.
    PostToMainWindow(WM_CHARTS_CHANGED, 0, 0);
    UpdateData(false);
}

void CiddGazetta::OnAddChart()
{
    if (!HasCatalogue() || !m_pDocument->TakePageEdits())
        return;
    CiddAddChart dialog(*m_pDocument, this);
    const bool added = dialog.DoModal(this) == platform::ui::kIdOk;
    const auto showing = m_pDocument->ShowingChart();
    if (added) {
        ShowChart(m_pDocument->m_nCurArea, dialog.m_nNewIndex);
        FillChartCombo();
        m_strChartFile.clear();
    }
    ShowGeoreferencePage();
    PostToMainWindow(WM_CHARTS_CHANGED, 0, 0);
    UpdateData(false);
}

void CiddGazetta::OnEditAreas()
{
    if (!HasCatalogue() || !m_pDocument->TakePageEdits())
        return;
    // Unlike OnEditCharts, the area list drops the undo copy before it opens.
    m_pDocument->DropUndoCopy();
    CiddEditAreaList dialog(*m_pDocument, this);
    RunEditList(dialog);
}

void CiddGazetta::OnEditCharts()
{
    if (!HasCatalogue() || !m_pDocument->TakePageEdits())
        return;
    CiddEditChartList dialog(*m_pDocument, this);
    RunEditList(dialog);
}

void CiddGazetta::RunEditList(platform::ui::Dialog& dialog)
{
    // The current chart is noted before the modal list dialog, which can move it. Both lists are
    // rebuilt either way, and the controls refresh only when the chart changed.
    const int area = m_pDocument->m_nCurArea, chart = m_pDocument->m_nCurChart;
    dialog.DoModal(this);
    const auto showing = m_pDocument->ShowingChart();
    FillAreaCombo();
    FillChartCombo();
    if (area != m_pDocument->m_nCurArea || chart != m_pDocument->m_nCurChart)
        UpdateData(false);
}

bool CiddGazetta::HasCatalogue() const
{
    return m_pDocument && m_pDocument->m_pGazetta;
}

void CiddGazetta::OnBrowseChartFile()
{
    if (!HasCatalogue() || !m_pDocument->TakePageEdits()) // the page shows the chart again
        return;
    // UpdateData(true) reads the file box first, so a name typed there is kept when the chosen
    // file gives no relative name.
    UpdateData(true);
    platform::FileDialogRequest request;
    // In the current folder (the project's, once it was made, opened or saved); no file is named.
    request.initialPath = platform::GetCurrentDirectory();
    request.filter = "All Files (*.*)|*.*||";
    request.fileMustExist = true;
    std::string path;
    if (!platform::ChooseFile(request, path))
        return;
    // Stored relative to the project folder (".\\..." inside it, "..\\..." beside it), so that
    // the project can move as a whole; folders are compared whole.
    std::error_code error;
    // Both paths are made absolute so that RelativeStoredName compares whole folders.
    const std::string folder = std::filesystem::absolute(platform::ToFileSystemPath(m_pDocument->m_strProjectDirectory), error).string();
    const std::string stored = platform::RelativeStoredName(folder, std::filesystem::absolute(path, error).string());
    // An empty result keeps the text already in the box, and that text is what gets stored.
    if (!stored.empty())
        m_strChartFile = stored;
    m_pDocument->m_pGazetta->SetChartFileName(m_pDocument->m_nCurArea, m_pDocument->m_nCurChart,
                                              m_strChartFile.c_str());
    const auto showing = m_pDocument->ShowingChart(); // the same file chosen again is no change
    // The file the user chose, also where the stored name resolves elsewhere (the area's folder
    // is where the project was when the area was read).
    m_pDocument->OpenChartImage(path);
    ShowGeoreferencePage();
    m_pDocument->EnsureBoundaryPoints(); // nothing when the image did not load
    RefreshPages();
    UpdateData(false);
}

bool CiddGazetta::CanUndo() const
{
    if (!HasCatalogue())
        return false;
    // The full path joins the folder and the stored name in the file system's form.
    const std::string fullPath =
        m_pDocument->m_pGazetta->GetChartFileName(m_pDocument->m_nCurArea, m_pDocument->m_nCurChart, true);
    // If the typed name, in file-system form, is not in the stored full path, the file differs and
    // Undo is offered. Otherwise Undo depends on whether the stored method differs from the one
    // shown. A failed read leaves method equal to m_nMethod, which gives false.
    if (fullPath.find(platform::ToFileSystemPath(m_strChartFile)) == std::string::npos)
        return true;
    int method = m_nMethod;
    m_pDocument->m_pGazetta->GetGeoReferenceMethod(m_pDocument->m_nCurArea, m_pDocument->m_nCurChart, &method);
    return method != m_nMethod;
}

void CiddGazetta::OnChartFileChange()
{
    UpdateData(true);
    // An empty file box leaves the Undo button as it was.
    if (!m_strChartFile.empty())
        EnableItem(IDC_UNDO_CHART, CanUndo());
}

void CiddGazetta::OnUndo()
{
    if (!HasCatalogue())
        return;
    // The document puts the undo copy back over the current chart. ShowChart then reloads the file
    // name and pages, and the views redraw.
    m_pDocument->RestoreUndoCopy();
    ShowChart(m_pDocument->m_nCurArea, m_pDocument->m_nCurChart);
    m_pDocument->UpdateAllViews(nullptr);
}

// ---- private messages -----------------------------------------------------------------------

void CiddGazetta::OnProjectCleared()
{
    ResetContent(IDC_AREA_COMBO);
    ClearChartControls(); // the new project has no chart: no file name, page or method of the old one
    EnableFileControls(false);
    EnableItem(IDC_AREA_COMBO, true);
    EnableItem(IDC_ADD_AREA, true); // a new project is built from its first area
}

void CiddGazetta::OnProjectOpened()
{
    if (!HasCatalogue())
        return;
    const auto showing = m_pDocument->ShowingChart();
    if (m_pDocument->m_bProjectLoaded) {
        EnableItem(IDC_ADD_AREA, true); // also after a start without a project
        // A project read again after Save As keeps its current chart; one just opened has none.
        if (m_pDocument->m_nCurArea < 0)
            m_pDocument->SelectChart(0, 0);
        // chartShown is false only if the current area is still below 0 after SelectChart(0, 0),
        // meaning the project has no chart to show.
        const bool chartShown = m_pDocument->m_nCurArea >= 0;
        EnableFileControls(chartShown);
        FillAreaCombo();
        FillChartCombo();
        if (!chartShown)
            ClearChartControls();
        UpdateData(false);
        return;
    }
    // Without a loaded project no area can be added or edited.
    EnableItem(IDC_ADD_AREA, false);
    EnableItem(IDC_EDIT_AREAS, false);
    ResetContent(IDC_AREA_COMBO); // nothing of a project that is gone stays on the panel
    ClearChartControls();
    EnableFileControls(false);
}

void CiddGazetta::ClearChartControls()
{
    ResetContent(IDC_CHART_COMBO);
    m_strChartFile.clear();
    ShowNoChartPages();
}

void CiddGazetta::ShowNoChartPages()
{
    for (PageKind kind : {PageKind::TwoPoint, PageKind::Circle, PageKind::ScaleLine, PageKind::MapBoundaries})
        RemovePage(kind);
    // MethodButton gives 0 for -1, so no radio is marked.
    MarkMethod(-1);
}

void CiddGazetta::OnSelectChart(int area, int chart)
{
    // If a page refuses its text, the chart stays and no WM_CHART_SELECTED is posted.
    if (!HasCatalogue() || !m_pDocument->TakePageEdits())
        return;
    const auto showing = m_pDocument->ShowingChart();
    m_strChartFile.clear();
    SetCurSel(IDC_AREA_COMBO, area);
    // The chart list is built here for the requested area. FillChartCombo would instead select and
    // show the document's current chart rather than `chart`.
    ResetContent(IDC_CHART_COMBO);
    int charts = 0;
    m_pDocument->m_pGazetta->GetChartCount(area, &charts);
    for (int i = 0; i < charts; ++i)
        AddString(IDC_CHART_COMBO, m_pDocument->m_pGazetta->GetChartName(area, i));
    if (charts == 0)
        EnableItem(IDC_EDIT_CHARTS, false);
    SetCurSel(IDC_CHART_COMBO, chart);
    ShowChart(area, chart);
    FocusItem(IDC_AREA_COMBO);
    // The main window is told only after ShowChart, so the posted indices name the chart now
    // shown.
    PostToMainWindow(WM_CHART_SELECTED, area, chart);
    UpdateData(false);
}

} // namespace zorvane
