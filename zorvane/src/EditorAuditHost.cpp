/*
 * Answers the audit dialogs' questions by passing them on to the document, the image-type registry
 * and the globals. A chart is selected in the chart dialog only through a posted message, so the
 * selection takes effect after the current handler returns.
 */
#include "EditorAuditHost.h"

#include "AppGlobals.h"
#include "EditorSingletons.h"
#include "ImageTypeRegistry.h"
#include "PrivateMessages.h"
#include "ZorvaneDoc.h"

namespace zorvane {

GazettaV2::IGazettaV2* CEditorAuditHost::Catalogue()
{
    return m_document.Catalogue();
}

audit::ChartRef CEditorAuditHost::CurrentChart()
{
    return {m_document.CurrentArea(), m_document.CurrentChart()};
}

audit::ChartRef CEditorAuditHost::UndoCopy()
{
    // The undo copy is the one chart of the hidden last area.
    const int area = m_document.UndoArea();
    // A negative undo area means there is no undo copy, and {-1, -1} then names no chart.
    return area >= 0 ? audit::ChartRef{area, 0} : audit::ChartRef{-1, -1};
}

void CEditorAuditHost::SelectChart(audit::ChartRef chart)
{
    platform::ui::PostMessage(GetAppGlobals()->m_hChartDialog, WM_SELECT_CHART,
                              static_cast<platform::ui::WParam>(chart.area), chart.chart);
}

bool CEditorAuditHost::TakePageEdits()
{
    return m_document.TakePageEdits();
}

void CEditorAuditHost::RecalcBoundaryPoints(audit::ChartRef chart)
{
    m_document.RecalcBoundaryPoints(chart.area, chart.chart);
}

void CEditorAuditHost::RefreshPages()
{
    // The views update now, and the chart dialog reloads its pages later, when the posted
    // selection is handled.
    SelectChart(CurrentChart());
    m_document.UpdateAllViews();
}

std::optional<bool> CEditorAuditHost::OpenImageGeoref(const std::string& fullPath)
{
    CImageTypeRegistry* registry = GetImageTypeRegistry();
    // An image that cannot be opened gives nullopt, which callers can tell apart from an opened
    // image without a georeference (false).
    if (!registry->OpenImage(fullPath))
        return std::nullopt;
    return registry->ImageHasGeoReference();
}

CWynRadioDB* CEditorAuditHost::RadioDatabase()
{
    CAppGlobals* globals = GetAppGlobals();
    // The database is handed out only when the globals' load flag and the database itself both say
    // it is loaded; otherwise the result is null.
    return globals->m_bRadioDbLoaded && globals->m_radioDB.IsLoaded() ? &globals->m_radioDB : nullptr;
}

} // namespace zorvane
