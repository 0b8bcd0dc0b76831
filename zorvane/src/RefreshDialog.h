#pragma once
// Edit > Refresh Idents: a modeless dialog that moves every navaid-bound point of the project
// to its position in the radio database, one chart per posted message, and lists the charts
// it changed.
#include <string>
#include <vector>

#include "AuditHost.h"
#include "platform/ui/Dialog.h"
#include "zorvane/audit/ChartStepRun.h"

namespace zorvane {

class iddRefreshIdents : public platform::ui::Dialog {
public:
    explicit iddRefreshIdents(IAuditHost& host);
    ~iddRefreshIdents() override;

    int Total() const { return m_nTotal; }
    int Checked() const { return m_nChecked; }
    int Changed() const { return m_nChanged; }
    bool IsRunning() const { return m_run.IsRunning(); }
    bool IsDone() const { return m_bDone; }
    const std::vector<audit::ChartRef>& ChangedCharts() const { return m_changedCharts; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::ui::DataExchange& dx) override;
    void OnOK() override { OnRefreshOk(); }
    void OnCancel() override { OnRefreshCancel(); }

private:
    void OnRefreshOk();
    void OnRefreshCancel();
    platform::ui::MessageResult RefreshStep(platform::ui::WParam area, platform::ui::LParam chart);
    void EndRun();
    void OnChangedChartClick();
    void ShowStatus(const std::string& status);

    IAuditHost& m_host;
    bool m_bCancelled = false;
    int m_nTotal = 0;
    int m_nChecked = 0;
    int m_nChanged = 0;
    bool m_bDone = false;
    int m_nSavedArea = -1;
    int m_nSavedChart = -1;
    std::string m_strStatus = "The location of all navigation aids will be refreshed from the radio database.";
    std::vector<audit::ChartRef> m_changedCharts;
    audit::ChartStepRun m_run;
};

} // namespace zorvane
