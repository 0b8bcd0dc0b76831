/*
 * Implements the chart view: document updates, resizes, wheel turns and scroll-bar moves all
 * change one ViewMapping (origin, anchor and zoom). The current image and its point overlay are
 * then rendered into a back buffer, which OnDraw only copies to the screen. OnUpdate resets the
 * mapping when the document's area or chart changes, then renders, refreshes the chart dialog and
 * recomputes the scroll bars; the input handlers go through Refresh instead. The chart dialog is
 * made once, through the maker set with SetChartDialogMaker. The three status panes read the last
 * mouse point that OnMouseMove recorded and map it to an image pixel and, where the chart allows,
 * to latitude and longitude.
 */
#include "ZorvaneView.h"

#include <QPainter>

#include "AppGlobals.h"
#include "EditorSingletons.h"
#include "Resource.h"
#include "ZorvaneDoc.h"
#include "view/PaneTexts.h"
#include "view/ScrollRules.h"
#include "zorvane/geo/ChartGeoPoints.h"

namespace zorvane {

using namespace platform::ui;
using view::IntPoint;

namespace {

// A function-local static exists on first use, whoever calls first; while it holds no function the
// view makes no chart dialog.
ChartDialogMaker& Maker()
{
    static ChartDialogMaker maker;
    return maker;
}

const char kTitlePrefix[] = "Plotara Editor - ";

} // namespace

void SetChartDialogMaker(ChartDialogMaker maker)
{
    // Replaces any earlier maker; a view that already holds a dialog keeps it.
    Maker() = std::move(maker);
}

// Each pane handler reads the document and the last mouse point at the moment the framework asks
// for the pane's text.
CZorvaneView::CZorvaneView()
{
    OnUpdateCommand(ID_INDICATOR_RADIODB, [this](CommandUI& ui) { OnUpdateRadioDbPane(ui); });
    OnUpdateCommand(ID_INDICATOR_PIXEL, [this](CommandUI& ui) { OnUpdatePixelPane(ui); });
    OnUpdateCommand(ID_INDICATOR_LATLON, [this](CommandUI& ui) { OnUpdateLatLonPane(ui); });
}

CZorvaneView::~CZorvaneView()
{
    DestroyWidgetNow(); // nothing the dying window reports may reach this object
}

CZorvaneDoc* CZorvaneView::GetDocument() const
{
    // The cast is unchecked, so this view must only ever be attached to a CZorvaneDoc.
    return static_cast<CZorvaneDoc*>(View::GetDocument());
}

void CZorvaneView::OnInitialUpdate()
{
    // The first render and the title come before the dialog exists; on a later initial update a
    // dialog already made is only given focus, not made again.
    OnUpdate(nullptr, 0);
    if (m_pChartDialog)
        m_pChartDialog->TakeFocus();
    else if (Maker())
        m_pChartDialog = Maker()(GetAppGlobals()->m_pDialogBar);
    // The class library's title for the opened document is replaced once, a moment later.
    SetTimer(kTitleTimer, kTitleDelayMs);
}

void CZorvaneView::OnTimer(int id)
{
    if (id != kTitleTimer)
        return;
    // The timer is killed before the title is set, so each initial update renames the window once.
    KillTimer(kTitleTimer);
    SetMainTitle();
}

void CZorvaneView::OnUpdate(View* sender, long hint)
{
    View::OnUpdate(sender, hint);
    if (CZorvaneDoc* doc = GetDocument()) {
        // m_nLastArea and m_nLastChart start at -1, so the first update that has a document always
        // takes this branch.
        if (doc->m_nCurArea != m_nLastArea || doc->m_nCurChart != m_nLastChart) {
            // Another chart: full size, from its top-left corner.
            m_mapping = view::ViewMapping{};
            m_nLastArea = doc->m_nCurArea;
            m_nLastChart = doc->m_nCurChart;
            // Nothing of the previous chart stays in the panes.
            m_bMovedOverChart = false;
        }
    }
    // The title, buffer, dialog values and scroll bars are refreshed on every update, also when
    // the chart stayed the same.
    SetMainTitle();
    RenderBackBuffer();
    if (m_pChartDialog)
        m_pChartDialog->ShowValues();
    UpdateScrollBars();
}

void CZorvaneView::SetMainTitle()
{
    CZorvaneDoc* doc = GetDocument();
    if (Window* main = MainWindow(); main && doc)
        main->SetWindowText(kTitlePrefix + doc->m_strProjectFile);
}

std::vector<view::ChartPoint> CZorvaneView::CurrentPoints() const
{
    std::vector<view::ChartPoint> points;
    CZorvaneDoc* doc = GetDocument();
    // Without a document or catalogue the overlay gets no points.
    if (!doc || !doc->m_pGazetta)
        return points;
    for (const ChartGeoPoint& point : ReadChartGeoPoints(*doc->m_pGazetta, doc->m_nCurArea, doc->m_nCurChart))
        points.push_back({point.type, point.x, point.y});
    return points;
}

void CZorvaneView::RenderBackBuffer()
{
    // The buffer is made lazily at the client size; OnSize drops it, so the next render matches
    // the new size.
    if (!m_pBackBuffer) {
        const QRect client = GetClientRect();
        if (client.width() <= 0 || client.height() <= 0)
            return; // nothing to draw into (a minimised window)
        m_pBackBuffer = std::make_unique<QImage>(client.size(), QImage::Format_ARGB32_Premultiplied);
        // A null image means the allocation failed; no buffer is kept, and OnDraw then paints
        // nothing.
        if (m_pBackBuffer->isNull()) {
            m_pBackBuffer.reset();
            return;
        }
    }
    QImage& buffer = *m_pBackBuffer;
    // Every render starts from opaque white, so nothing of the previous frame or chart is left.
    buffer.fill(0xFFFFFFFF);
    CZorvaneDoc* doc = GetDocument();
    if (!doc)
        return;
    // The image point at the origin is drawn at the anchor, with the client's extents around it.
    DeviceContext dc = view::DeviceContextOf(buffer);
    const IntPoint anchor = m_mapping.anchor;
    // The four extents are measured from the anchor: with an 800x600 client and the anchor at its
    // centre (400, 300) they are 400 left, 400 right, 300 up and 300 down.
    doc->DrawChartImage(&dc, view::TruncateToInt(m_mapping.originX), view::TruncateToInt(m_mapping.originY),
                        m_mapping.zoom, anchor.x, buffer.width() - anchor.x, anchor.y, buffer.height() - anchor.y);
    QPainter painter(&buffer);
    // The overlay is painted over the chart image and marks the document's selected point among
    // the current chart's points.
    view::DrawChartOverlay(painter, m_mapping, CurrentPoints(), doc->m_nSelectedPoint);
}

void CZorvaneView::OnDraw(QPainter& painter)
{
    CZorvaneDoc* doc = GetDocument();
    // Until an image is loaded, or while the buffer is missing after a resize or a failed
    // allocation, nothing is painted.
    if (!doc || !doc->m_bImageLoaded || !m_pBackBuffer)
        return;
    painter.drawImage(0, 0, *m_pBackBuffer);
}

void CZorvaneView::UpdateScrollBars()
{
    CZorvaneDoc* doc = GetDocument();
    // Without a document the image counts as 0x0.
    const int imageWidth = doc ? doc->m_nImageWidth : 0;
    const int imageHeight = doc ? doc->m_nImageHeight : 0;
    const QRect client = GetClientRect();
    const view::ScrollBars bars =
        view::ScrollBarsFor(m_mapping, client.width(), client.height(), imageWidth, imageHeight);
    auto apply = [this](ScrollBarKind kind, const view::BarState& bar) {
        ScrollInfo info;
        info.min = 0;
        info.max = bar.max;
        info.page = bar.page;
        info.pos = bar.pos;
        SetScrollInfo(kind, info);
    };
    apply(ScrollBarKind::Horizontal, bars.horizontal);
    apply(ScrollBarKind::Vertical, bars.vertical);
    // The positions are kept so that Scroll can pass each bar's last position to ScrollOrigin.
    m_nHScrollPos = bars.horizontal.pos;
    m_nVScrollPos = bars.vertical.pos;
}

void CZorvaneView::Refresh()
{
    // The scroll bars come first, then the buffer, then a repaint request, so the screen shows the
    // new mapping.
    UpdateScrollBars();
    RenderBackBuffer();
    Invalidate();
}

void CZorvaneView::OnSize(int width, int height)
{
    m_pBackBuffer.reset();
    // Moving the anchor to the new centre keeps the image point shown there, so later renders
    // extend from the middle of the window.
    m_mapping.MoveAnchor({width / 2, height / 2});
    Refresh();
}

bool CZorvaneView::OnMouseWheel(int delta, const QPoint& screenPoint)
{
    // Zoom about the mouse: the image point under it stays where it is.
    const QPoint mouse = ScreenToClient(screenPoint);
    m_mapping.MoveAnchor({mouse.x(), mouse.y()});
    // The anchor was moved first, so the new zoom scales about the mouse point.
    m_mapping.zoom = view::ZoomAfterWheel(m_mapping.zoom, delta);
    Refresh();
    return true;
}

void CZorvaneView::OnHScroll(ScrollCode code, int position)
{
    Scroll(view::Axis::Horizontal, code, position);
}

void CZorvaneView::OnVScroll(ScrollCode code, int position)
{
    Scroll(view::Axis::Vertical, code, position);
}

void CZorvaneView::Scroll(view::Axis axis, ScrollCode code, int position)
{
    // With the anchor at the top-left corner the origin is the image point shown there.
    m_mapping.MoveAnchor({0, 0});
    CZorvaneDoc* doc = GetDocument();
    const QRect client = GetClientRect();
    const bool horizontal = axis == view::Axis::Horizontal;
    view::ScrollRequest request;
    request.axis = axis;
    request.code = code;
    request.thumbPos = position;
    request.zoom = m_mapping.zoom;
    // The visible length in image pixels: an 800-pixel-wide client at zoom 2.0 shows 400 of them.
    request.visible = (horizontal ? client.width() : client.height()) / m_mapping.zoom;
    request.imageExtent = doc ? (horizontal ? doc->m_nImageWidth : doc->m_nImageHeight) : 0;
    // A reference into the mapping, so the new origin is written straight back for this axis
    // alone.
    double& origin = horizontal ? m_mapping.originX : m_mapping.originY;
    origin = view::ScrollOrigin(origin, request, horizontal ? m_nHScrollPos : m_nVScrollPos);
    Refresh();
}

void CZorvaneView::OnMouseMove(const QPoint& point)
{
    m_ptLastMouse = point;
    // Until the first move after a chart change, both coordinate panes show their neutral text.
    m_bMovedOverChart = true;
}

IntPoint CZorvaneView::MouseImagePosition() const
{
    CZorvaneDoc* doc = GetDocument();
    const IntPoint image = m_mapping.ClientToImage(m_ptLastMouse.x(), m_ptLastMouse.y());
    // The point is held to the image's extent only when a document is there; otherwise the raw
    // mapped point is returned.
    return doc ? view::LimitToImage(image, doc->m_nImageWidth, doc->m_nImageHeight) : image;
}

bool CZorvaneView::MouseOverImage() const
{
    CZorvaneDoc* doc = GetDocument();
    // m_ptLastMouse starts at (-1, -1), outside the client rect, so this stays false until the
    // mouse has moved over the view.
    return doc && doc->m_bImageLoaded && GetClientRect().contains(m_ptLastMouse);
}

void CZorvaneView::OnRButtonDown(const QPoint& /*point*/)
{
    // The selected point goes where the mouse last moved to (the click's own point is not used).
    CZorvaneDoc* doc = GetDocument();
    if (!doc || !doc->m_bImageLoaded || !doc->TakePageEdits()) // the page shows the points again
        return;
    const IntPoint image = MouseImagePosition();
    const int area = doc->m_nCurArea, chart = doc->m_nCurChart, selected = doc->m_nSelectedPoint;
    int count = 0;
    // The point moves only when the catalogue reports a count and the selected index lies in
    // 0..count-1; a selection of -1 changes nothing.
    if (doc->m_pGazetta && doc->m_pGazetta->GetGeoPointCount(area, chart, &count) && selected >= 0 &&
        selected < count) {
        doc->m_pGazetta->SetGeoPointX(area, chart, selected, image.x);
        doc->m_pGazetta->SetGeoPointY(area, chart, selected, image.y);
        doc->RecalcBoundaryPoints(area, chart);
    }
    if (m_pChartDialog)
        m_pChartDialog->RefreshPages();
    // The pages and then the whole view are refreshed even when no point was moved.
    OnUpdate(nullptr, 0);
}

void CZorvaneView::OnUpdateRadioDbPane(CommandUI& ui)
{
    // The pane names the radio database only while one is really loaded.
    CZorvaneDoc* doc = GetDocument();
    if (doc && GetAppGlobals()->m_bRadioDbLoaded)
        ui.SetText("Radio DB: " + doc->m_strRadioDbFile);
    else
        ui.SetText(view::RadioPaneNotLoaded());
}

void CZorvaneView::OnUpdatePixelPane(CommandUI& ui)
{
    // Before any move since the chart changed the neutral text shows; after that, a pointer
    // outside the image leaves the pane's last text as it was.
    if (!m_bMovedOverChart)
        ui.SetText(view::kPixelPaneNeutral);
    else if (MouseOverImage())
        ui.SetText(view::PixelPaneText(MouseImagePosition()));
}

void CZorvaneView::OnUpdateLatLonPane(CommandUI& ui)
{
    if (!m_bMovedOverChart) {
        ui.SetText(view::kLatLonPaneNeutral);
        return;
    }
    // Off the image the last position text stays; passing this check also means doc is non-null
    // for the lines below.
    if (!MouseOverImage())
        return;
    CZorvaneDoc* doc = GetDocument();
    const IntPoint image = MouseImagePosition();
    double longitude = image.x, latitude = image.y; // in: the pixel; out: the position
    // A chart that is not georeferenced has no position to show: the neutral text, not pixels.
    if (doc->m_pGazetta && doc->m_pGazetta->PixelToLatLon(doc->m_nCurArea, doc->m_nCurChart, &longitude, &latitude))
        ui.SetText(view::LatLonPaneText(latitude, longitude));
    else
        ui.SetText(view::kLatLonPaneNeutral);
}

} // namespace zorvane
