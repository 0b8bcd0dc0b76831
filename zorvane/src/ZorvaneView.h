#pragma once
// The editor's view: the current chart's image at a zoom factor, drawn by the image-type
// plug-ins into a back buffer of the client size, with a coloured marker for every georeference
// point and an arrow for the scale line. The wheel zooms about the mouse, the scroll bars move
// over the image, and a right-click places the selected georeference point. The view also makes
// the chart dialog in the dialog bar, keeps the main window's title and fills the status panes.
#include <QImage>
#include <QPoint>

#include "platform/ui/View.h"

class QPainter;

namespace zorvane {

class CZorvaneDoc;
class CiddGazetta;

class CZorvaneView : public platform::ui::View {
public:
    // One wheel notch changes the zoom by this factor (2^(1/4)); the zoom stays within
    // kMinZoom .. kMaxZoom.
    static constexpr double kZoomStep = 1.189207115002721;
    static constexpr double kMaxZoom = 2.0;
    static constexpr double kMinZoom = 1.0 / 128;

    CZorvaneView();
    ~CZorvaneView() override;

    // Draws the chart, makes the chart dialog (once) and starts the title timer.
    void OnInitialUpdate() override;
    void OnUpdate(platform::ui::View* sender, long hint) override;

    // Client pixel <-> image pixel at the present zoom and position (truncated toward zero).
    QPoint ClientToImage(const QPoint& client) const;
    QPoint ImageToClient(const QPoint& image) const;

    CZorvaneDoc* GetDocument() const;
    CiddGazetta* ChartDialog() const;
    double Zoom() const { return m_dZoom; }
    // The picture as last rendered (null until the first rendering).
    const QImage& BackBuffer() const { return m_backBuffer; }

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
    // The anchor moves; the origin moves with it, so the picture stays where it is.
    void MoveAnchor(const QPoint& anchor);
    void RenderBackBuffer();
    void DrawPointMarker(QPainter& painter, int point);
    void DrawScaleLine(QPainter& painter);
    void UpdateScrollBars();
    // New origin along one bar after a scroll request.
    double ScrolledOrigin(double origin, platform::ui::ScrollCode code, int position, int& storedPosition,
                          double visible, double extent, double lineStep) const;
    void SetTitle() const;
    // The image position under the last mouse move, limited to the image's width and height.
    QPoint MouseImagePosition() const;
    bool MouseInImage() const;

    QPoint m_ptLastMouse;
    platform::ui::WindowHandle m_hChartDialog;
    double m_dZoom = 1.0;
    QPoint m_ptAnchor;
    QImage m_backBuffer;
    double m_dOriginX = 0;
    double m_dOriginY = 0;
    int m_nLastArea = -1;
    int m_nLastChart = -1;
    int m_nVScrollPos = 0;
    int m_nHScrollPos = 0;
};

} // namespace zorvane
