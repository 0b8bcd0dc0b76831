/*
 * Audits every chart as a chain of posted WM_AUDIT_NEXT messages, one chart per message, so the
 * window handles input between charts. OnAuditStart resets the counters and findings, saves the
 * host's current chart and posts the first step from m_run. Each AuditStep checks that the run
 * still takes the step, audits the chart through the host's catalogue, then posts the next step or
 * ends the run. EndRun and StopRun select the saved chart again because probing an image makes
 * another chart current. Findings show four at a time from m_nFirstRow, which every redraw keeps
 * between 0 and MaxFirstRow.
 */
#include "AuditDialog.h"

#include <algorithm>
#include <optional>

#include "PrivateMessages.h"
#include "Resource.h"
#include "platform/ui/Command.h"

namespace zorvane {

using namespace platform::ui;

namespace {

// The layout is in dialog units: a fixed header, then kRows identical row blocks 63 units apart
// from y 49. Row 3 starts at 49 + 3 * 63 = 238, and its 58-unit message box ends at 296, inside
// the group box that ends at 40 + 264 = 304.
DialogTemplate AuditTemplate()
{
    DialogTemplate t{IDD_AUDIT_CHARTS, "Plotara Audit", 420, 310, false, {
        {IDC_AUDIT_START, ControlKind::Button, "Audit chart files", 7, 7, 80, 14},
        {kIdCancel, ControlKind::Button, "Close", 333, 7, 80, 14},
        {IDC_AUDIT_STATUS, ControlKind::Static, "", 7, 27, 406, 9},
        {-1, ControlKind::GroupBox, "", 7, 40, 406, 264},
    }};
    for (int row = 0; row < iddAuditCharts::kRows; ++row) {
        const int y = 49 + row * 63;
        t.controls.push_back({IDC_AUDIT_EDIT[row], ControlKind::Button, "Edit", 14, y, 32, 14});
        t.controls.push_back({IDC_AUDIT_AREA[row], ControlKind::Static, "", 52, y + 2, 120, 9});
        t.controls.push_back({IDC_AUDIT_CHART[row], ControlKind::Static, "", 52, y + 14, 120, 9});
        t.controls.push_back({IDC_AUDIT_MESSAGE[row], ControlKind::MultiLineEdit, "", 176, y, 218, 58, kReadOnly});
    }
    // The bar runs from the first row's top (49) to the last message box's bottom (49 + 247 =
    // 296), so it spans exactly the four rows.
    t.controls.push_back({IDC_AUDIT_SCROLL, ControlKind::VScrollBar, "", 398, 49, 10, 247});
    return t;
}

// An entry matches a chart by area and chart index only; names are not compared.
bool SameChart(const audit::CAuditEntry& entry, audit::ChartRef chart)
{
    return entry.area == chart.area && entry.chart == chart.chart;
}

} // namespace

// Each Edit handler captures its row number, not an entry index, so a click is resolved through
// whatever m_nFirstRow is at that moment. WM_AUDIT_NEXT carries the area in WParam and the chart
// in LParam.
iddAuditCharts::iddAuditCharts(IAuditHost& host) : Dialog(AuditTemplate()), m_host(host)
{
    OnCommand(IDC_AUDIT_START, [this] { OnAuditStart(); });
    for (int row = 0; row < kRows; ++row)
        OnCommand(IDC_AUDIT_EDIT[row], [this, row] { OnEditRow(row); });
    OnMessage(WM_AUDIT_START, [this](WParam, LParam) { OnAuditStart(); return MessageResult{0}; });
    OnMessage(WM_AUDIT_NEXT, [this](WParam area, LParam chart) { return AuditStep(area, chart); });
    OnMessage(WM_CHART_SELECTED, [this](WParam w, LParam l) { return OnAuditChartSelected(w, l); });
    OnMessage(WM_CHARTS_CHANGED, [this](WParam w, LParam l) { return OnAuditChartsChanged(w, l); });
}

iddAuditCharts::~iddAuditCharts()
{
    DestroyWidgetNow();
}

bool iddAuditCharts::OnInitDialog()
{
    Dialog::OnInitDialog();
    OnScroll(IDC_AUDIT_SCROLL, [this](ScrollCode code, int position) { OnAuditScroll(code, position); });
    SetScrollBar();
    FillAuditRows();
    UpdateEditButtonStates();
    UpdateData(false);
    // The audit is started by a posted message rather than a direct call, so it begins only after
    // initialisation has finished and the empty rows are shown.
    PostMessage(Handle(), WM_AUDIT_START);
    return true;
}

void iddAuditCharts::DoDataExchange(DataExchange& dx)
{
    // UpdateData(false) copies these strings into the controls, which is how every change to the
    // status or row strings becomes visible.
    dx.Text(IDC_AUDIT_STATUS, m_strStatus);
    for (int row = 0; row < kRows; ++row) {
        dx.Text(IDC_AUDIT_AREA[row], m_rowArea[row]);
        dx.Text(IDC_AUDIT_CHART[row], m_rowChart[row]);
        dx.Text(IDC_AUDIT_MESSAGE[row], m_rowMessage[row]);
    }
}

void iddAuditCharts::ShowStatus(const std::string& status)
{
    m_strStatus = status;
    // The status is written straight to its control, so progress shows after each step without a
    // full data exchange.
    SetItemText(IDC_AUDIT_STATUS, m_strStatus);
}

void iddAuditCharts::OnAuditStart()
{
    // One chain at a time: the button is disabled while a run goes on, and a start that comes
    // another way (the posted start, a queued click) waits for nobody.
    if (m_run.IsRunning())
        return;
    m_nAudited = 0;
    m_entries.clear();
    m_nFirstRow = 0;
    // Records whether any step opened an image, which StopRun checks to decide whether a chart
    // must be selected again.
    m_bImageOpened = false;
    m_strStatus = "Audit in progress";
    // Start is enabled again by EndRun or StopRun; the Edit buttons come back through
    // FillAuditRows in EndRun.
    for (int row = 0; row < kRows; ++row)
        EnableItem(IDC_AUDIT_EDIT[row], false);
    EnableItem(IDC_AUDIT_START, false);
    UpdateData(false);
    // EndRun selects this chart again after the audit has opened other charts' images.
    const audit::ChartRef current = m_host.CurrentChart();
    m_nSavedArea = current.area;
    m_nSavedChart = current.chart;
    GazettaV2::IGazettaV2* catalogue = m_host.Catalogue();
    // m_nTotal only appears in the progress text. With no catalogue it is 0, and the first step
    // ends the run.
    m_nTotal = catalogue ? audit::CountCharts(*catalogue) : 0;
    PostStep(m_run.Start());
}

void iddAuditCharts::PostStep(audit::ChartRef step)
{
    // AuditStep casts both values back to int.
    PostMessage(Handle(), WM_AUDIT_NEXT, static_cast<WParam>(step.area), step.chart);
}

MessageResult iddAuditCharts::AuditStep(WParam area, LParam chart)
{
    const audit::ChartRef step{static_cast<int>(area), static_cast<int>(chart)};
    if (!m_run.Takes(step))
        return 0; // a step of a run that was stopped
    GazettaV2::IGazettaV2* catalogue = m_host.Catalogue();
    if (!catalogue || !m_host.TakePageEdits()) { // the current chart is audited as its page shows it
        // A page that refuses its typed text ends the run the same way as a missing catalogue: the
        // saved chart is selected again and the findings so far are shown.
        EndRun();
        return 0;
    }
    // The hidden undo copy is neither audited nor counted, but the run still advances past it.
    if (step != m_host.UndoCopy()) {
        // The probe sets m_bImageOpened before opening, because opening a chart file through the
        // host makes its image current even when it has no georeference.
        const audit::EmbeddedGeorefProbe probe = [this](const std::string& path) {
            m_bImageOpened = true;
            return m_host.OpenImageGeoref(path);
        };
        // AuditChart appends any findings to m_entries. A chart counts as audited only when it
        // returns true, so m_nAudited can end below m_nTotal.
        if (audit::AuditChart(*catalogue, step, probe, m_entries)) {
            ++m_nAudited;
            ShowStatus("Audit in progress. " + std::to_string(m_nAudited) + " of " + std::to_string(m_nTotal) +
                       " charts audited.");
        }
    }
    if (!m_run.IsRunning())
        return 0; // stopped during its own step: whatever stopped it has said why
    // When Advance yields no further chart, the run ends normally.
    if (const std::optional<audit::ChartRef> next = m_run.Advance(*catalogue))
        PostStep(*next);
    else
        EndRun();
    return 0;
}

// Selects the saved chart again. That is the chart current at the start, or one picked since
// through an Edit button or OnAuditChartSelected. The rows then rewind to the top, and Start and
// the Edit buttons are enabled for the findings.
void iddAuditCharts::EndRun()
{
    m_run.Stop();
    m_host.SelectChart({m_nSavedArea, m_nSavedChart});
    m_nFirstRow = 0;
    SetScrollBar();
    FillAuditRows();
    m_strStatus = "Audit complete";
    UpdateEditButtonStates();
    EnableItem(IDC_AUDIT_START, true);
    UpdateData(false);
}

// Unlike EndRun, this leaves the rows, status and Edit buttons as they are. Callers that need them
// changed do it themselves.
void iddAuditCharts::StopRun(audit::ChartRef chart)
{
    if (!m_run.IsRunning())
        return;
    m_run.Stop();
    EnableItem(IDC_AUDIT_START, true);
    if (m_bImageOpened)
        m_host.SelectChart(chart);
}

void iddAuditCharts::OnCancel()
{
    // Only the Close button tells the main window, through a posted WM_AUDIT_CLOSED; OnClose does
    // not.
    StopRun({m_nSavedArea, m_nSavedChart});
    if (MainWindow())
        PostMessage(MainWindow()->Handle(), WM_AUDIT_CLOSED);
    DestroyWindow();
}

void iddAuditCharts::OnClose()
{
    // The close box ends the window without telling the frame, which keeps the object.
    StopRun({m_nSavedArea, m_nSavedChart});
    DestroyWindow();
}

int iddAuditCharts::MaxFirstRow() const
{
    // This is the largest first row that still fills all kRows rows. With 10 findings it is 6;
    // with 3 or none it is 0.
    return std::max(static_cast<int>(m_entries.size()) - kRows, 0);
}

void iddAuditCharts::SetScrollBar()
{
    // The bar's thumb can go as far as the last first row, so the last finding can be reached.
    ScrollInfo info;
    info.min = 0;
    // max is the last item's index. With 10 findings the range is 0..9, and a page of 4 lets the
    // thumb reach 9 - 4 + 1 = 6, which is MaxFirstRow.
    info.max = MaxFirstRow() + kRows - 1;
    info.page = kRows;
    info.pos = m_nFirstRow;
    info.trackPos = m_nFirstRow;
    SetScrollInfo(IDC_AUDIT_SCROLL, info);
}

void iddAuditCharts::FillAuditRows()
{
    for (int row = 0; row < kRows; ++row) {
        // Row r shows entry m_nFirstRow + r. Rows past the end are blanked and their Edit buttons
        // disabled.
        const size_t index = static_cast<size_t>(m_nFirstRow + row);
        if (index < m_entries.size()) {
            const audit::CAuditEntry& entry = m_entries[index];
            m_rowArea[row] = entry.areaName;
            m_rowChart[row] = entry.chartName;
            m_rowMessage[row] = entry.Message();
            EnableItem(IDC_AUDIT_EDIT[row], true);
        } else {
            m_rowArea[row].clear();
            m_rowChart[row].clear();
            m_rowMessage[row].clear();
            EnableItem(IDC_AUDIT_EDIT[row], false);
        }
    }
}

void iddAuditCharts::UpdateEditButtonStates()
{
    // The Edit button of each row whose finding belongs to the current chart is set on, so the
    // open chart's findings stand out.
    const audit::ChartRef current = m_host.CurrentChart();
    for (int row = 0; row < kRows; ++row) {
        const size_t index = static_cast<size_t>(m_nFirstRow + row);
        SetButtonState(IDC_AUDIT_EDIT[row], index < m_entries.size() && SameChart(m_entries[index], current));
    }
}

void iddAuditCharts::OnEditRow(int row)
{
    // A click on a row past the last finding is ignored.
    const size_t index = static_cast<size_t>(m_nFirstRow + row);
    if (index >= m_entries.size())
        return;
    // The chosen chart becomes the saved one, so a later StopRun or EndRun returns to it instead
    // of to the chart current at the start.
    m_nSavedArea = m_entries[index].area;
    m_nSavedChart = m_entries[index].chart;
    m_host.SelectChart({m_nSavedArea, m_nSavedChart});
}

void iddAuditCharts::OnAuditScroll(ScrollCode code, int trackPos)
{
    const int minimum = 0;
    // Every case keeps the offset within 0..maximum. For example, PageDown from 4 with 10 findings
    // gives min(8, 6) = 6.
    const int maximum = MaxFirstRow();
    const int pos = m_nFirstRow;
    switch (code) {
    case ScrollCode::LineUp:
        if (pos > minimum)
            m_nFirstRow = pos - 1;
        break;
    case ScrollCode::LineDown:
        if (pos < maximum)
            m_nFirstRow = pos + 1;
        break;
    case ScrollCode::PageUp:
        m_nFirstRow = std::max(pos - kRows, minimum);
        break;
    case ScrollCode::PageDown:
        m_nFirstRow = std::min(pos + kRows, maximum);
        break;
    case ScrollCode::ThumbPosition:
    case ScrollCode::ThumbTrack:
        m_nFirstRow = std::clamp(trackPos, minimum, maximum);
        break;
    case ScrollCode::Top:
        m_nFirstRow = minimum;
        break;
    case ScrollCode::Bottom:
        m_nFirstRow = maximum;
        break;
    // The end of a drag changes nothing, so there is no redraw.
    case ScrollCode::EndScroll:
        return;
    }
    SetScrollBar();
    FillAuditRows();
    UpdateEditButtonStates();
    UpdateData(false);
}

MessageResult iddAuditCharts::OnAuditChartSelected(WParam, LParam)
{
    // The chart picked elsewhere becomes the saved one even during a run, so the run ends on it.
    const audit::ChartRef current = m_host.CurrentChart();
    m_nSavedArea = current.area;
    m_nSavedChart = current.chart;
    if (m_run.IsRunning())
        return 0; // the rows show the findings once the run ends
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const audit::CAuditEntry& e) { return SameChart(e, current); });
    // Without a finding for the chart, index equals the entry count and only the clamp below can
    // move the view. For example, rows shown from 2 with a finding at 8 give 8 - 4 + 1 = 5,
    // putting it in the bottom row.
    const int index = static_cast<int>(found - m_entries.begin());
    if (index < m_nFirstRow)
        m_nFirstRow = index;
    else if (found != m_entries.end() && index >= m_nFirstRow + kRows)
        m_nFirstRow = index - kRows + 1; // brought into view as the last row
    m_nFirstRow = std::min(m_nFirstRow, MaxFirstRow());
    SetScrollBar();
    FillAuditRows();
    UpdateEditButtonStates();
    UpdateData(false);
    SetFocus();
    return 0;
}

MessageResult iddAuditCharts::OnAuditChartsChanged(WParam, LParam)
{
    // The indices of a run in progress no longer name the charts it counted: it stops.
    StopRun(m_host.CurrentChart());
    m_strStatus = "Gazetta file has changed, re-run the audit.";
    // The findings are discarded along with the run, and the user is told to start again.
    m_entries.clear();
    m_nFirstRow = 0;
    FillAuditRows(); // every row empty, every Edit button disabled
    SetScrollBar();
    UpdateData(false);
    return 0;
}

} // namespace zorvane
