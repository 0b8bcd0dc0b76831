#include "ZorvaneView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include <QPainter>
#include <QPolygon>

#include "AppGlobals.h"
#include "ChartDialog.h"
#include "EditorSingletons.h"
#include "Resource.h"
#include "ZorvaneDoc.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Resources.h"
#include "zorvane/geo/LatLonText.h"

namespace zorvane {
namespace {

using platform::ui::ScrollBarKind;
using platform::ui::ScrollCode;
using platform::ui::ScrollInfo;

constexpr int kTitleTimer = 1;
constexpr int kTitleDelayMs = 750;
constexpr double kArrowHalfAngle = 0.2618; // 15 degrees
constexpr double kPi = 3.14159;

// A double truncated toward zero to an int, held within the int range.
int Truncated(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

// The marker colour of a point type.
QColor MarkerColor(int type)
{
    switch (type) {
    case 1: return QColor::fromRgba(0xFF0000FF);
    case 2: return QColor::fromRgba(0xFF8A2BE2);
    case 3: return QColor::fromRgba(0xFF008000);
    case 4: return QColor::fromRgba(0xFF006400);
    case 5: return QColor::fromRgba(0xFF8B0000);
    case 6: return QColor::fromRgba(0xFFFF0000);
    case 7: return QColor::fromRgba(0xFFFF8C00);
    case 8: return QColor::fromRgba(0xFFFFA500);
    case 9: return QColor::fromRgba(0xFFFFD700);
    default: return QColor::fromRgba(0xFF00FFFF);
    }
}

} // namespace

CZorvaneView::CZorvaneView()
{
    OnUpdateCommand(ID_INDICATOR_RADIODB, [this](platform::ui::CommandUI& ui) {
        // What is really loaded, whether a chart shows or not.
        if (GetAppGlobals()->m_bRadioDbLoaded && GetDocument())
            ui.SetText("Radio DB: " + GetDocument()->m_strRadioDbFile);
        else
            ui.SetText(platform::ui::ResourceString(ID_INDICATOR_RADIODB));
    });
    OnUpdateCommand(ID_INDICATOR_PIXEL, [this](platform::ui::CommandUI& ui) {
        if (!MouseInImage())
            return;
        const QPoint image = MouseImagePosition();
        ui.SetText("Pixel X=" + std::to_string(image.x()) + "  Y=" + std::to_string(image.y()));
    });
    OnUpdateCommand(ID_INDICATOR_LATLON, [this](platform::ui::CommandUI& ui) {
        if (!MouseInImage())
            return;
        const QPoint image = MouseImagePosition();
        CZorvaneDoc* doc = GetDocument();
        double lon = image.x(), lat = image.y();
        // A chart that cannot convert shows the neutral text, not its pixels as degrees.
        if (doc->m_pGazetta->PixelToLatLon(doc->m_nCurArea, doc->m_nCurChart, &lon, &lat))
            ui.SetText("Lat=" + FormatLatitude(lat) + "  Lon=" + FormatLongitude(lon));
        else
            ui.SetText(platform::ui::ResourceString(ID_INDICATOR_LATLON));
    });
}

CZorvaneView::~CZorvaneView()
{
    DestroyWidgetNow();
}

CZorvaneDoc* CZorvaneView::GetDocument() const
{
    return static_cast<CZorvaneDoc*>(View::GetDocument());
}

CiddGazetta* CZorvaneView::ChartDialog() const
{
    return static_cast<CiddGazetta*>(m_hChartDialog.Get());
}

// ---- coordinates ----------------------------------------------------------------------------

QPoint CZorvaneView::ClientToImage(const QPoint& client) const
{
    return QPoint(Truncated((client.x() - m_ptAnchor.x()) / m_dZoom + m_dOriginX),
                  Truncated((client.y() - m_ptAnchor.y()) / m_dZoom + m_dOriginY));
}

QPoint CZorvaneView::ImageToClient(const QPoint& image) const
{
    return QPoint(Truncated(m_dZoom * (image.x() - m_dOriginX + m_ptAnchor.x() / m_dZoom)),
                  Truncated(m_dZoom * (image.y() - m_dOriginY + m_ptAnchor.y() / m_dZoom)));
}

void CZorvaneView::MoveAnchor(const QPoint& anchor)
{
    m_dOriginX += (anchor.x() - m_ptAnchor.x()) / m_dZoom;
    m_dOriginY += (anchor.y() - m_ptAnchor.y()) / m_dZoom;
    m_ptAnchor = anchor;
}

// ---- document updates and drawing ----------------------------------------------------------

void CZorvaneView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0);
    if (CiddGazetta* dialog = ChartDialog()) {
        dialog->SetFocus();
    } else if (platform::ui::DialogBar* bar = GetAppGlobals()->m_pDialogBar) {
        auto* made = new CiddGazetta; // deletes itself when its window goes
        m_hChartDialog = {};
        if (made->Create(bar)) {
            m_hChartDialog = made->Handle();
            const QRect place = made->MapWindowsPixelRect(QRect(0, 5, 400, 1000));
            made->MoveWindow(place.x(), place.y(), place.width(), place.height());
            made->ShowWindow(true);
        } else {
            delete made;
        }
    }
    SetTimer(kTitleTimer, kTitleDelayMs);
}

void CZorvaneView::OnTimer(int id)
{
    if (id != kTitleTimer)
        return;
    KillTimer(kTitleTimer);
    SetTitle();
}

void CZorvaneView::SetTitle() const
{
    platform::ui::Window* main = platform::ui::MainWindow();
    if (main && GetDocument())
        main->SetWindowText("Plotara Editor - " + GetDocument()->m_strProjectFile);
}

void CZorvaneView::OnUpdate(platform::ui::View* sender, long hint)
{
    View::OnUpdate(sender, hint);
    CZorvaneDoc* doc = GetDocument();
    if (!doc)
        return;
    if (doc->m_nCurArea != m_nLastArea || doc->m_nCurChart != m_nLastChart) {
        m_dZoom = 1.0;
        m_ptAnchor = QPoint(0, 0);
        m_dOriginX = m_dOriginY = 0;
        m_nLastArea = doc->m_nCurArea;
        m_nLastChart = doc->m_nCurChart;
    }
    SetTitle();
    RenderBackBuffer();
    if (CiddGazetta* dialog = ChartDialog())
        dialog->UpdateData(false);
    UpdateScrollBars();
}

void CZorvaneView::RenderBackBuffer()
{
    CZorvaneDoc* doc = GetDocument();
    if (!doc || !doc->m_pGazetta)
        return;
    if (m_backBuffer.isNull()) {
        const QSize size = GetClientRect().size();
        if (size.isEmpty())
            return;
        m_backBuffer = QImage(size, QImage::Format_ARGB32_Premultiplied);
        if (m_backBuffer.isNull())
            return;
    }
    m_backBuffer.fill(Qt::white);
    DeviceContext dc;
    dc.pixels = m_backBuffer.bits();
    dc.width = m_backBuffer.width();
    dc.height = m_backBuffer.height();
    dc.bytesPerRow = static_cast<int>(m_backBuffer.bytesPerLine());
    doc->DrawChartImage(&dc, Truncated(m_dOriginX), Truncated(m_dOriginY), m_dZoom, m_ptAnchor.x(),
                        dc.width - m_ptAnchor.x(), m_ptAnchor.y(), dc.height - m_ptAnchor.y());
    QPainter painter(&m_backBuffer);
    int count = 0;
    doc->m_pGazetta->GetGeoPointCount(doc->m_nCurArea, doc->m_nCurChart, &count);
    for (int point = 0; point < count; ++point)
        DrawPointMarker(painter, point);
    DrawScaleLine(painter);
}

void CZorvaneView::DrawPointMarker(QPainter& painter, int point)
{
    CZorvaneDoc* doc = GetDocument();
    int type = 0, x = 0, y = 0;
    double latitude = 0, longitude = 0;
    if (!doc->m_pGazetta->GetGeoPoint(doc->m_nCurArea, doc->m_nCurChart, point, &type, &x, &y, &latitude, &longitude))
        return;
    const QPoint p = ImageToClient(QPoint(x, y));
    const QColor color = MarkerColor(type);
    // A 0.85-pixel pen drawn without smoothing covers whole pixels: the one-pixel line.
    painter.setPen(QPen(color, 0));
    painter.setBrush(color);
    const int px = p.x(), py = p.y();
    const QPolygon triangles[] = {
        QPolygon({QPoint(px - 15, py - 3), QPoint(px - 15, py + 3), QPoint(px - 5, py)}),
        QPolygon({QPoint(px + 15, py - 3), QPoint(px + 15, py + 3), QPoint(px + 5, py)}),
        QPolygon({QPoint(px - 3, py + 15), QPoint(px + 3, py + 15), QPoint(px, py + 5)}),
        QPolygon({QPoint(px - 3, py - 15), QPoint(px + 3, py - 15), QPoint(px, py - 5)}),
    };
    for (const QPolygon& triangle : triangles)
        painter.drawPolygon(triangle);
    painter.drawLine(px - 5, py, px + 5, py);
    painter.drawLine(px, py - 5, px, py + 5);
    if (point == doc->m_nSelectedPoint) {
        QColor halo = color;
        halo.setAlpha(0x1E);
        painter.setBrush(halo);
        painter.drawEllipse(QRect(px - 18, py - 18, 36, 36));
    }
}

void CZorvaneView::DrawScaleLine(QPainter& painter)
{
    CZorvaneDoc* doc = GetDocument();
    int count = 0;
    doc->m_pGazetta->GetGeoPointCount(doc->m_nCurArea, doc->m_nCurChart, &count);
    bool haveBegin = false, haveEnd = false;
    QPoint begin, end;
    for (int point = 0; point < count; ++point) {
        int type = 0, x = 0, y = 0;
        double latitude = 0, longitude = 0;
        if (!doc->m_pGazetta->GetGeoPoint(doc->m_nCurArea, doc->m_nCurChart, point, &type, &x, &y, &latitude, &longitude))
            continue;
        if (type == 5 && !haveBegin) {
            begin = QPoint(x, y);
            haveBegin = true;
        } else if (type == 6 && !haveEnd) {
            end = QPoint(x, y);
            haveEnd = true;
        }
    }
    if (!haveBegin || !haveEnd)
        return;
    const QPoint b = ImageToClient(begin), e = ImageToClient(end);
    painter.setPen(QPen(QColor::fromRgba(0x32FF0000), 2));
    painter.drawLine(b, e);
    double direction = kPi;
    if (end.x() != begin.x()) {
        direction = std::atan(double(begin.y() - end.y()) / (end.x() - begin.x()));
        if (end.x() < begin.x())
            direction += kPi;
    }
    for (double side : {-kArrowHalfAngle, kArrowHalfAngle}) {
        const int dx = Truncated(15 * std::cos(direction + side));
        const int dy = Truncated(15 * std::sin(direction + side));
        painter.drawLine(e, QPoint(e.x() - dx, e.y() + dy));
    }
}

void CZorvaneView::OnDraw(QPainter& painter)
{
    CZorvaneDoc* doc = GetDocument();
    if (!doc || !doc->m_bImageLoaded || m_backBuffer.isNull())
        return;
    painter.drawImage(0, 0, m_backBuffer);
}

// ---- scroll bars, size, wheel ---------------------------------------------------------------

namespace {

// One bar by the view's rules: tl and br are the image positions at the client's two corners,
// extent the image's size along the bar, visible the client's size in image pixels.
ScrollInfo BarInfo(int tl, int br, int extent, double visible)
{
    ScrollInfo info;
    if (tl == 0 && br >= extent) {
        info.pos = 0;
        info.max = info.page = Truncated(visible);
    } else if (tl < 0) {
        info.pos = 0;
        if (br > extent) {
            info.max = br;
            info.page = extent;
        } else {
            info.max = extent - tl;
            info.page = Truncated(extent * visible / (extent - tl));
        }
    } else {
        info.pos = tl;
        info.max = std::max(br, extent);
        info.page = info.max > 0 ? Truncated(extent * visible / info.max) : 0;
    }
    return info;
}

} // namespace

void CZorvaneView::UpdateScrollBars()
{
    CZorvaneDoc* doc = GetDocument();
    if (!doc)
        return;
    const QRect client = GetClientRect();
    const QPoint tl = ClientToImage(QPoint(0, 0));
    const QPoint br = ClientToImage(QPoint(client.width(), client.height()));
    const ScrollInfo horizontal = BarInfo(tl.x(), br.x(), doc->m_nImageWidth, client.width() / m_dZoom);
    const ScrollInfo vertical = BarInfo(tl.y(), br.y(), doc->m_nImageHeight, client.height() / m_dZoom);
    SetScrollInfo(ScrollBarKind::Horizontal, horizontal);
    SetScrollInfo(ScrollBarKind::Vertical, vertical);
    m_nHScrollPos = horizontal.pos;
    m_nVScrollPos = vertical.pos;
}

void CZorvaneView::OnSize(int width, int height)
{
    m_backBuffer = QImage();
    MoveAnchor(QPoint(width / 2, height / 2));
    UpdateScrollBars();
    RenderBackBuffer();
    Invalidate();
}

bool CZorvaneView::OnMouseWheel(int delta, const QPoint& screenPoint)
{
    MoveAnchor(screenPoint - GetWindowRect().topLeft());
    const int notches = delta / -120;
    for (int i = 0; i < -notches; ++i)
        m_dZoom *= kZoomStep;
    for (int i = 0; i < notches; ++i)
        m_dZoom /= kZoomStep;
    // Beyond the lower bound the image is a few pixels and the positions overflow.
    m_dZoom = std::clamp(m_dZoom, kMinZoom, kMaxZoom);
    UpdateScrollBars();
    RenderBackBuffer();
    Invalidate();
    return true;
}

double CZorvaneView::ScrolledOrigin(double origin, ScrollCode code, int position, int& storedPosition,
                                    double visible, double extent, double lineStep) const
{
    auto limitForward = [&](double value) { return visible < extent ? std::min(value, extent - visible) : std::min(value, 0.0); };
    switch (code) {
    case ScrollCode::LineUp: return origin - lineStep;
    case ScrollCode::LineDown: return origin + lineStep;
    case ScrollCode::PageUp: return std::max(origin - std::min(visible, extent) / 2, 0.0);
    case ScrollCode::PageDown: return limitForward(origin + std::min(visible, extent) / 2);
    case ScrollCode::ThumbTrack: {
        const int step = position - storedPosition;
        storedPosition = position;
        if (step > 0)
            return limitForward(origin + step);
        return visible < extent ? std::max(origin + step, 0.0) : origin + step;
    }
    case ScrollCode::Top: return visible / 2;
    case ScrollCode::Bottom: return extent - visible / 2;
    case ScrollCode::ThumbPosition:
    case ScrollCode::EndScroll: break;
    }
    return origin;
}

void CZorvaneView::OnHScroll(ScrollCode code, int position)
{
    CZorvaneDoc* doc = GetDocument();
    if (!doc)
        return;
    MoveAnchor(QPoint(0, 0));
    const double visible = GetClientRect().width() / m_dZoom;
    m_dOriginX = ScrolledOrigin(m_dOriginX, code, position, m_nHScrollPos, visible, doc->m_nImageWidth, 1 / m_dZoom);
    UpdateScrollBars();
    RenderBackBuffer();
    Invalidate();
}

void CZorvaneView::OnVScroll(ScrollCode code, int position)
{
    CZorvaneDoc* doc = GetDocument();
    if (!doc)
        return;
    MoveAnchor(QPoint(0, 0));
    const double visible = GetClientRect().height() / m_dZoom;
    const double line = m_dZoom < 1 ? 1 / m_dZoom : 1;
    m_dOriginY = ScrolledOrigin(m_dOriginY, code, position, m_nVScrollPos, visible, doc->m_nImageHeight, line);
    UpdateScrollBars();
    RenderBackBuffer();
    Invalidate();
}

// ---- mouse ----------------------------------------------------------------------------------

void CZorvaneView::OnMouseMove(const QPoint& point)
{
    m_ptLastMouse = point;
}

QPoint CZorvaneView::MouseImagePosition() const
{
    const CZorvaneDoc* doc = GetDocument();
    const QPoint image = ClientToImage(m_ptLastMouse);
    return QPoint(std::min(image.x(), doc->m_nImageWidth), std::min(image.y(), doc->m_nImageHeight));
}

bool CZorvaneView::MouseInImage() const
{
    const CZorvaneDoc* doc = GetDocument();
    return doc && doc->m_pGazetta && doc->m_bImageLoaded && GetClientRect().contains(m_ptLastMouse);
}

void CZorvaneView::OnRButtonDown(const QPoint&)
{
    CZorvaneDoc* doc = GetDocument();
    if (!doc || !doc->m_pGazetta || !doc->m_bImageLoaded)
        return;
    // The point of the last mouse move, not of the click itself.
    const QPoint image = MouseImagePosition();
    int count = 0;
    doc->m_pGazetta->GetGeoPointCount(doc->m_nCurArea, doc->m_nCurChart, &count);
    if (doc->m_nSelectedPoint >= 0 && doc->m_nSelectedPoint < count) {
        doc->m_pGazetta->SetGeoPointX(doc->m_nCurArea, doc->m_nCurChart, doc->m_nSelectedPoint, image.x());
        doc->m_pGazetta->SetGeoPointY(doc->m_nCurArea, doc->m_nCurChart, doc->m_nSelectedPoint, image.y());
        doc->RecalcBoundaryPoints(doc->m_nCurArea, doc->m_nCurChart);
    }
    if (CiddGazetta* dialog = ChartDialog())
        dialog->RefreshPages();
    OnUpdate(nullptr, 0);
}

} // namespace zorvane
