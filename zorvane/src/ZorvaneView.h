#pragma once
// The editor's chart view: the current chart's image at a zoom, drawn by the current image type,
// with a marker for every georeference point and the scale line, all rendered into a back
// buffer that painting only copies. The wheel zooms about the mouse, the scroll bars move the
// picture, and a right-click places the selected point. The view also makes the chart dialog in
// the dialog bar, keeps the main window's title and fills the three status panes.
#include <functional>
#include <memory>
#include <vector>

#include <QImage>
#include <QPoint>

#include "platform/ui/View.h"
#include "view/ChartOverlay.h"
#include "view/ScrollRules.h"
#include "view/ViewMapping.h"

namespace platform::ui {
class DialogBar;
}

namespace zorvane {

class CZorvaneDoc;

// The chart dialog as the view drives it.
class IChartDialogLink {
public:
    virtual ~IChartDialogLink() = default;
    // The georeference pages show the document's values again.
    virtual void RefreshPages() = 0;
    // The dialog's controls show its members (data to the controls).
    virtual void ShowValues() = 0;
    virtual void TakeFocus() = 0;
    // The current page's pending recalculation of the georeference runs now.
    virtual void RunPendingRecalc() = 0;
    // What the user typed on the current page is taken, then its recalculation runs; false when
    // the page refused a typed text and told the user (see CGeoreferencePage::TakeEdits).
    virtual bool TakePageEdits() = 0;
};
// Makes the chart dialog inside the dialog bar and shows it; it lives as long as the bar. Null
// when it cannot be made.
using ChartDialogMaker = std::function<IChartDialogLink*(platform::ui::DialogBar* bar)>;
void SetChartDialogMaker(ChartDialogMaker maker);

class CZorvaneView : public platform::ui::View {
public:
    static constexpr int kTitleTimer = 1;
    static constexpr int kTitleDelayMs = 750;

    CZorvaneView();
    ~CZorvaneView() override;

    CZorvaneDoc* GetDocument() const;

    void OnInitialUpdate() override;
    void OnUpdate(platform::ui::View* sender, long hint) override;

    // What the view shows now (for the frame's tests and pictures).
    const view::ViewMapping& Mapping() const { return m_mapping; }
    double Zoom() const { return m_mapping.zoom; }
    // Null until first rendered and after every resize until rendered again.
    const QImage* BackBuffer() const { return m_pBackBuffer.get(); }
    IChartDialogLink* ChartDialog() const { return m_pChartDialog; }

protected:
    void OnDraw(QPainter& painter) override;
    void OnSize(int width, int height) override;
    void OnMouseMove(const QPoint& point) override;
    void OnRButtonDown(const QPoint& point) override;
    bool OnMouseWheel(int delta, const QPoint& screenPoint) override;
    void OnHScroll(platform::ui::ScrollCode code, int position) override;
    void OnVScroll(platform::ui::ScrollCode code, int position) override;
    void OnTimer(int id) override;

private:
    void RenderBackBuffer();
    void UpdateScrollBars();
    void Scroll(view::Axis axis, platform::ui::ScrollCode code, int position);
    // Scroll bars, back buffer and a repaint after the mapping changed.
    void Refresh();
    void SetMainTitle();
    // The current chart's points (empty without a chart).
    std::vector<view::ChartPoint> CurrentPoints() const;
    // The image position under the last mouse point, held to the image's right and bottom.
    view::IntPoint MouseImagePosition() const;
    bool MouseOverImage() const;

    void OnUpdateRadioDbPane(platform::ui::CommandUI& ui);
    void OnUpdatePixelPane(platform::ui::CommandUI& ui);
    void OnUpdateLatLonPane(platform::ui::CommandUI& ui);

    QPoint m_ptLastMouse{-1, -1}; // outside the client area until the mouse first moves
    bool m_bMovedOverChart = false; // the pointer moved since the current chart was shown
    IChartDialogLink* m_pChartDialog = nullptr; // lives with the dialog bar
    view::ViewMapping m_mapping;
    std::unique_ptr<QImage> m_pBackBuffer;
    int m_nLastArea = -1;
    int m_nLastChart = -1;
    int m_nVScrollPos = 0;
    int m_nHScrollPos = 0;
};

} // namespace zorvane
