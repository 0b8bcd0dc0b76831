#pragma once
// Edit > Audit chart set: a modeless dialog that checks every chart of the project, one chart
// per posted message so the editor stays responsive, and lists the findings four rows at a time.
#include <string>
#include <vector>

#include "AuditHost.h"
#include "platform/ui/Dialog.h"
#include "zorvane/audit/AuditChecks.h"
#include "zorvane/audit/ChartStepRun.h"

namespace zorvane {

class iddAuditCharts : public platform::ui::Dialog {
public:
    static constexpr int kRows = 4;

    explicit iddAuditCharts(IAuditHost& host);
    ~iddAuditCharts() override;

    // What the run found so far, and the first finding shown in the rows.
    const std::vector<audit::CAuditEntry>& Entries() const { return m_entries; }
    int FirstRow() const { return m_nFirstRow; }
    int Audited() const { return m_nAudited; }
    int Total() const { return m_nTotal; }
    bool IsRunning() const { return m_run.IsRunning(); }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::ui::DataExchange& dx) override;
    void OnOK() override {} // Enter does nothing
    void OnCancel() override;
    void OnClose() override;

private:
    void OnAuditStart();
    void PostStep(audit::ChartRef step);
    platform::ui::MessageResult AuditStep(platform::ui::WParam area, platform::ui::LParam chart);
    void EndRun();
    // Stops a run in progress; a chart image the run opened is replaced by `chart`'s.
    void StopRun(audit::ChartRef chart);
    void OnEditRow(int row);
    void OnAuditScroll(platform::ui::ScrollCode code, int trackPos);
    platform::ui::MessageResult OnAuditChartSelected(platform::ui::WParam, platform::ui::LParam);
    platform::ui::MessageResult OnAuditChartsChanged(platform::ui::WParam, platform::ui::LParam);

    int MaxFirstRow() const;
    void SetScrollBar();
    void FillAuditRows();
    void UpdateEditButtonStates();
    void ShowStatus(const std::string& status);

    IAuditHost& m_host;
    std::string m_strStatus = "Audit not started";
    std::string m_rowArea[kRows], m_rowChart[kRows], m_rowMessage[kRows];
    int m_nFirstRow = 0;
    std::vector<audit::CAuditEntry> m_entries;
    int m_nAudited = 0;
    int m_nTotal = 0;
    int m_nSavedArea = -1;
    int m_nSavedChart = -1;
    audit::ChartStepRun m_run;
    bool m_bImageOpened = false; // the run made a chart's image the current one
};

} // namespace zorvane
