#pragma once
// The chart dialog (template 147): the editor's editing panel in the main frame's dialog bar.
// The user picks the current area and chart, opens the list dialogs, picks the chart's image
// file, undoes the edits of the current chart, chooses the georeference method, and edits the
// chart's points on the pages of the tab control ("Georeference Data": the page of the method;
// "Map Boundaries": the map-boundaries page). Every change goes straight into the catalogue
// through the document; the dialog keeps no copy of it.
//
// The view makes it once, as a child of the dialog bar; it deletes itself when its window goes.
#include <memory>
#include <string>

#include <QRect>

#include "ZorvaneView.h"
#include "pages/GeoreferencePage.h"
#include "platform/ui/Dialog.h"

namespace zorvane {

class CZorvaneDoc;

class CiddGazetta : public platform::ui::Dialog, public IChartDialogLink {
public:
    CiddGazetta();
    ~CiddGazetta() override;

    // Makes the dialog inside the dialog bar at (0, 5) with 400 by 1000 pixels of the classic
    // dialog font, and shows it; null when it cannot be made. (The view's chart-dialog maker.)
    static CiddGazetta* MakeInDialogBar(platform::ui::DialogBar* bar);

    // RefreshPage of each page that exists: two points, circle, scale line, map boundaries.
    void RefreshPages() override;
    // Data to the controls.
    void ShowValues() override { UpdateData(false); }
    void TakeFocus() override { SetFocus(); }
    // The pending recalculation of each page that has one.
    void RunPendingRecalc() override;
    // The edits of each page taken; false when one refused its typed text.
    bool TakePageEdits() override;
    // Makes (area, chart) current in the document, takes its stored file name into the file
    // field's member and shows the page of its method (no data exchange).
    void ShowChart(int area, int chart);

    // The page of a kind while it exists, else null.
    CGeoreferencePage* Page(PageKind kind) const;
    // Where every page is placed in the dialog's client area: (15, 340) with 370 by 240 pixels
    // of the classic dialog font, at least the page's own size.
    QRect PageRect() const { return MapWindowsPixelRect(QRect(15, 340, 370, 240)); }

    std::string m_strChartFile; // the file field (1037)
    int m_nMethod = 0;          // the method last read or chosen
    CZorvaneDoc* m_pDocument = nullptr;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::ui::DataExchange& dx) override;
    // Enter and Escape do nothing: the panel never closes itself.
    void OnOK() override {}
    void OnCancel() override {}
    void OnDestroy() override;
    void PostNcDestroy() override { delete this; }

private:
    using PageSlot = std::unique_ptr<CGeoreferencePage>;
    PageSlot& Slot(PageKind kind);
    void MakePage(PageKind kind);
    void RemovePage(PageKind kind);
    bool MapBoundariesTabShown() const;
    // The tab whose page is shown (the tab bar has moved already when its change is notified).
    int ShownTab() const;
    void MarkMethod(int method);

    void FillAreaCombo();
    void FillChartCombo();
    void EnableFileControls(bool enable);
    // No chart is current: no chart entries, file name, pages or marked method stay on the panel.
    void ClearChartControls();
    // No page and no method button marked.
    void ShowNoChartPages();
    void ShowGeoreferencePage();
    bool CanUndo() const;

    void OnMethodButton(int method);
    void OnTabChange();
    void OnAreaChange();
    void OnChartChange();
    void OnAddArea();
    void OnAddChart();
    void OnEditAreas();
    void OnEditCharts();
    // Runs an edit-list dialog and refills the lists; the data go to the controls when the
    // current chart moved.
    void RunEditList(platform::ui::Dialog& dialog);
    bool HasCatalogue() const;
    void OnBrowseChartFile();
    void OnChartFileChange();
    void OnUndo();
    void OnProjectCleared();
    void OnProjectOpened();
    void OnSelectChart(int area, int chart);
    void PostToMainWindow(unsigned message, int area, int chart) const;

    PageSlot m_pCirclePage;
    PageSlot m_pTwoPointPage;
    PageSlot m_pScaleLinePage;
    PageSlot m_pBoundariesPage;
};

} // namespace zorvane
