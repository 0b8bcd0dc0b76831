#include "view/ChartOverlay.h"

#include <cmath>

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include "gazetta/IGazetta.h"

namespace zorvane::view {

namespace {

constexpr double kPi = 3.14159;         // as the direction rule has it
constexpr double kArrowSpread = 0.2618; // 15 degrees either side of the line
constexpr int kArrowLength = 15;
constexpr QRgb kScaleLineColor = 0x32FF0000;
constexpr int kSelectionAlpha = 0x1E;
constexpr int kSelectionRadius = 18;

namespace PointType = GazettaV2::GeoPointType;

// A client position moved by a few pixels, held within the int range as every client position
// of the view is (a point far out on the image is drawn at the range's edge).
int Offset(int value, int by)
{
    return TruncateToInt(static_cast<double>(value) + by);
}

QPoint Offset(IntPoint at, int dx, int dy)
{
    return {Offset(at.x, dx), Offset(at.y, dy)};
}

} // namespace

QRgb MarkerColor(int type)
{
    switch (type) {
    case PointType::GeoPoint: return 0xFF0000FF;
    case PointType::NavAidLocation: return 0xFF8A2BE2;
    case PointType::CirclePerimeter: return 0xFF008000;
    case 4: return 0xFF006400; // a type without a name
    case PointType::ScaleLineSegmentBegin: return 0xFF8B0000;
    case PointType::ScaleLineSegmentEnd: return 0xFFFF0000;
    case PointType::OrientationLineSegmentBegin: return 0xFFFF8C00;
    case PointType::OrientationLineSegmentEnd: return 0xFFFFA500;
    case PointType::MapBoundary: return 0xFFFFD700;
    default: return 0xFF00FFFF;
    }
}

void DrawPointMarker(QPainter& painter, IntPoint at, QRgb color, bool selected)
{
    const QColor solid = QColor::fromRgba(color);
    // The marker's pen is 0.85 pixel wide; unsmoothed that is one whole pixel at full colour.
    QPen pen(solid, 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(solid);
    const QPolygon triangles[] = {
        QPolygon({Offset(at, -15, -3), Offset(at, -15, 3), Offset(at, -5, 0)}),
        QPolygon({Offset(at, 15, -3), Offset(at, 15, 3), Offset(at, 5, 0)}),
        QPolygon({Offset(at, -3, 15), Offset(at, 3, 15), Offset(at, 0, 5)}),
        QPolygon({Offset(at, -3, -15), Offset(at, 3, -15), Offset(at, 0, -5)}),
    };
    for (const QPolygon& triangle : triangles)
        painter.drawPolygon(triangle);
    painter.drawLine(Offset(at, -5, 0), Offset(at, 5, 0));
    painter.drawLine(Offset(at, 0, -5), Offset(at, 0, 5));
    if (selected) {
        QColor faint = solid;
        faint.setAlpha(kSelectionAlpha);
        painter.setBrush(faint);
        // Corner to corner: 36 by 36 pixels from P - 18.
        painter.drawEllipse(QRect(Offset(at, -kSelectionRadius, -kSelectionRadius),
                                  Offset(at, kSelectionRadius - 1, kSelectionRadius - 1)));
    }
    painter.setBrush(Qt::NoBrush);
}

double ScaleLineDirection(const ChartPoint& begin, const ChartPoint& end)
{
    if (end.x == begin.x)
        return kPi;
    // Differences in double: points far apart on the image must not overflow an int.
    const double direction = std::atan((static_cast<double>(begin.y) - end.y) / (static_cast<double>(end.x) - begin.x));
    return end.x > begin.x ? direction : direction + kPi;
}

std::pair<IntPoint, IntPoint> ArrowHead(IntPoint end, double direction)
{
    auto wing = [&](double angle) {
        return IntPoint{Offset(end.x, -TruncateToInt(kArrowLength * std::cos(angle))),
                        Offset(end.y, TruncateToInt(kArrowLength * std::sin(angle)))};
    };
    return {wing(direction - kArrowSpread), wing(direction + kArrowSpread)};
}

void DrawScaleLine(QPainter& painter, const ViewMapping& mapping, const std::vector<ChartPoint>& points)
{
    const ChartPoint* begin = nullptr;
    const ChartPoint* end = nullptr;
    for (const ChartPoint& point : points) {
        if (!begin && point.type == PointType::ScaleLineSegmentBegin)
            begin = &point;
        if (!end && point.type == PointType::ScaleLineSegmentEnd)
            end = &point;
    }
    if (!begin || !end)
        return;
    const IntPoint from = mapping.ImageToClient(begin->x, begin->y);
    const IntPoint to = mapping.ImageToClient(end->x, end->y);
    painter.setPen(QPen(QColor::fromRgba(kScaleLineColor), 2));
    painter.drawLine(from.x, from.y, to.x, to.y);
    const auto [left, right] = ArrowHead(to, ScaleLineDirection(*begin, *end));
    painter.drawLine(to.x, to.y, left.x, left.y);
    painter.drawLine(to.x, to.y, right.x, right.y);
}

void DrawChartOverlay(QPainter& painter, const ViewMapping& mapping, const std::vector<ChartPoint>& points,
                      int selectedPoint)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ChartPoint& point = points[i];
        DrawPointMarker(painter, mapping.ImageToClient(point.x, point.y), MarkerColor(point.type),
                        static_cast<int>(i) == selectedPoint);
    }
    DrawScaleLine(painter, mapping, points);
}

DeviceContext DeviceContextOf(QImage& image)
{
    DeviceContext dc;
    dc.pixels = image.bits();
    dc.width = image.width();
    dc.height = image.height();
    dc.bytesPerRow = static_cast<int>(image.bytesPerLine());
    return dc; // at the screen's usual 96 dots per inch, whatever the display
}

} // namespace zorvane::view
