#pragma once
// The audit and refresh dialogs' view of the running editor: the document, the chart dialog
// reached by posted messages, the image-type registry and the radio database of the globals.
#include "AuditHost.h"

namespace zorvane {

class CZorvaneDoc;

class CEditorAuditHost : public IAuditHost {
public:
    explicit CEditorAuditHost(CZorvaneDoc& document) : m_document(document) {}

    GazettaV2::IGazettaV2* Catalogue() override;
    audit::ChartRef CurrentChart() override;
    audit::ChartRef UndoCopy() override;
    // Posts WM_SELECT_CHART to the chart dialog, which selects the chart in its lists, shows
    // its pages and tells the frame.
    void SelectChart(audit::ChartRef chart) override;
    bool TakePageEdits() override;
    void RecalcBoundaryPoints(audit::ChartRef chart) override;
    // The chart dialog shows the current chart again, its pages reloaded from the catalogue.
    void RefreshPages() override;
    std::optional<bool> OpenImageGeoref(const std::string& fullPath) override;
    CWynRadioDB* RadioDatabase() override;

private:
    CZorvaneDoc& m_document;
};

} // namespace zorvane
