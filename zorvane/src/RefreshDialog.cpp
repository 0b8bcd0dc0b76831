/*
 * Runs the navaid refresh as a chain of posted WM_REFRESH_NEXT messages, one chart per step, so
 * the event loop runs between charts. OnRefreshOk starts the chain through m_run and calls the
 * first step directly. Each RefreshStep refreshes one chart, updates the counts and posts the next
 * chart until Advance has none, and then EndRun shows the summary. Cancel only sets m_bCancelled,
 * which the next queued step reads to stop the run. After a run, OK and Cancel both reselect the
 * chart saved in OnInitDialog.
 */
#include "RefreshDialog.h"

#include <optional>

#include "PrivateMessages.h"
#include "Resource.h"
#include "gazetta/IGazetta.h"
#include "platform/ui/Command.h"
#include "zorvane/audit/NavaidRefresh.h"

namespace zorvane {

using namespace platform::ui;

namespace {

DialogTemplate RefreshTemplate()
{
    return {IDD_REFRESH_IDENTS, "Refresh Idents", 264, 201, false, {
        {IDC_REFRESH_STATUS, ControlKind::Static, "", 7, 7, 250, 72},
        {-1, ControlKind::Static, "Updated Charts:", 7, 83, 100, 9},
        {IDC_REFRESH_CHANGED, ControlKind::ListBox, "", 7, 94, 250, 78},
        {kIdOk, ControlKind::DefaultButton, "OK", 150, 180, 50, 14},
        {kIdCancel, ControlKind::Button, "Cancel", 207, 180, 50, 14},
    }};
}

std::string Counts(int total, int checked, int changed)
{
    return std::to_string(total) + " total charts\n" + std::to_string(checked) + " charts checked\n" +
           std::to_string(changed) + " charts changed";
}

bool IsChart(GazettaV2::IGazettaV2& catalogue, audit::ChartRef chart)
{
    int count = 0;
    // False when the area's chart count cannot be read or the index is outside it; an empty area
    // visited at chart 0 gives 0 < 0, so false.
    return catalogue.GetChartCount(chart.area, &count) && chart.chart >= 0 && chart.chart < count;
}

} // namespace

iddRefreshIdents::iddRefreshIdents(IAuditHost& host) : Dialog(RefreshTemplate()), m_host(host)
{
    OnMessage(WM_REFRESH_NEXT, [this](WParam area, LParam chart) { return RefreshStep(area, chart); });
}

iddRefreshIdents::~iddRefreshIdents()
{
    DestroyWidgetNow();
}

bool iddRefreshIdents::OnInitDialog()
{
    Dialog::OnInitDialog();
    OnSelChange(IDC_REFRESH_CHANGED, [this] { OnChangedChartClick(); });
    // Saved so that closing the dialog returns to this chart after clicks in the changed list have
    // selected others.
    const audit::ChartRef current = m_host.CurrentChart();
    m_nSavedArea = current.area;
    m_nSavedChart = current.chart;
    SetItemText(kIdOk, "Refresh");
    FocusItem(kIdOk);
    GazettaV2::IGazettaV2* catalogue = m_host.Catalogue();
    m_nTotal = catalogue ? audit::CountChartsWithout(*catalogue, m_host.UndoCopy()) : 0;
    m_strStatus = "The location of all navigation aids will be compared to the locations in the radio database and "
                  "updated if necessary.\n" +
                  std::to_string(m_nTotal) + " total chart records";
    UpdateData(false);
    return false; // the focus stays on the Refresh button
}

void iddRefreshIdents::DoDataExchange(DataExchange& dx)
{
    dx.Text(IDC_REFRESH_STATUS, m_strStatus);
}

void iddRefreshIdents::ShowStatus(const std::string& status)
{
    m_strStatus = status;
    SetItemText(IDC_REFRESH_STATUS, m_strStatus);
}

void iddRefreshIdents::OnRefreshOk()
{
    // Once a run has ended, OK returns to the saved chart and closes only if UpdateData(true)
    // succeeds.
    if (m_bDone) {
        m_host.SelectChart({m_nSavedArea, m_nSavedChart});
        if (UpdateData(true))
            EndDialog(kIdOk);
        return;
    }
    // One chain at a time: Enter or a second click while a run goes on starts nothing.
    if (m_run.IsRunning())
        return;
    if (!m_host.RadioDatabase()) {
        ShowStatus("No radio database is loaded, so no navigation aid can be refreshed.\n"
                   "Open one with File > Open Radio Database, then click Refresh.");
        return;
    }
    m_bCancelled = false;
    EnableItem(kIdOk, false);
    const audit::ChartRef first = m_run.Start();
    // The first step runs at once; later ones arrive as posted messages.
    RefreshStep(static_cast<WParam>(first.area), first.chart);
}

MessageResult iddRefreshIdents::RefreshStep(WParam area, LParam chart)
{
    const audit::ChartRef step{static_cast<int>(area), static_cast<int>(chart)};
    if (!m_run.Takes(step))
        return 0; // a step of a run that ended
    // Set by Cancel; the flag is cleared and the run stopped here, so this step posts nothing
    // further.
    if (m_bCancelled) {
        m_bCancelled = false;
        m_run.Stop();
        return 0;
    }
    GazettaV2::IGazettaV2* catalogue = m_host.Catalogue();
    CWynRadioDB* radioDB = m_host.RadioDatabase();
    // A missing catalogue or radio database, or a page edit that was refused, ends the run with
    // the counts reached so far.
    if (!catalogue || !radioDB || !m_host.TakePageEdits()) { // the current chart's points as its page shows them
        EndRun();
        return 0;
    }
    // Only real charts count: an area without charts is visited at chart 0, which is none.
    if (step != m_host.UndoCopy() && IsChart(*catalogue, step)) {
        // Only a chart whose navaids changed is listed; OnChangedChartClick relies on each list
        // row having the same index as its entry in m_changedCharts.
        if (audit::RefreshChartNavaids(*catalogue, *radioDB, step)) {
            m_changedCharts.push_back(step);
            AddString(IDC_REFRESH_CHANGED, std::string(catalogue->GetAreaName(step.area)) + " : " +
                                               catalogue->GetChartName(step.area, step.chart));
            ++m_nChanged;
            m_host.RecalcBoundaryPoints(step); // the refreshed chart's own corners
        }
        ++m_nChecked;
        ShowStatus("Refresh in progress.\n" + Counts(m_nTotal, m_nChecked, m_nChanged));
    }
    if (!m_run.IsRunning())
        return 0; // stopped during its own step: whatever stopped it has said why
    // Posting instead of calling lets other messages, such as Cancel, be handled before the next
    // chart.
    if (const std::optional<audit::ChartRef> next = m_run.Advance(*catalogue))
        PostMessage(Handle(), WM_REFRESH_NEXT, static_cast<WParam>(next->area), next->chart);
    else
        EndRun();
    return 0;
}

void iddRefreshIdents::EndRun()
{
    m_run.Stop();
    m_strStatus = "Refresh complete.\n\n" + Counts(m_nTotal, m_nChecked, m_nChanged) +
                  "\n\nClick on an item in the list below to review that chart.";
    SetItemText(kIdOk, "OK");
    EnableItem(kIdOk, true);
    EnableItem(kIdCancel, false);
    // From here on OK closes the dialog instead of starting a run.
    m_bDone = true;
    UpdateData(false);
    // The pages show what the catalogue holds now, so leaving a field cannot write an old
    // position back.
    m_host.RefreshPages();
}

void iddRefreshIdents::OnRefreshCancel()
{
    m_host.SelectChart({m_nSavedArea, m_nSavedChart});
    if (m_run.IsRunning())
        m_bCancelled = true;
    EndDialog(kIdCancel);
}

void iddRefreshIdents::OnChangedChartClick()
{
    const int selected = GetCurSel(IDC_REFRESH_CHANGED);
    // Ignores no selection (-1) and any row without a recorded chart.
    if (selected < 0 || static_cast<size_t>(selected) >= m_changedCharts.size())
        return;
    m_host.SelectChart(m_changedCharts[static_cast<size_t>(selected)]);
}

} // namespace zorvane
