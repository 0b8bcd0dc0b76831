#pragma once
// What the chart view draws over the chart image: a marker for every georeference point,
// coloured by its type, a circle around the selected point, and the scale line with its arrow
// head. Drawn with a QPainter into the view's back buffer, antialiasing off.
#include <utility>
#include <vector>

#include <QImage>
#include <QRgb>

#include "plugins/DeviceContext.h"
#include "view/ViewMapping.h"

class QPainter;

namespace zorvane::view {

// One georeference point as the overlay needs it: its type and image position.
struct ChartPoint {
    int type = 0;
    int x = 0;
    int y = 0;
};

// The marker colour (ARGB) of a point type.
QRgb MarkerColor(int type);

// Four triangles pointing at the client position from 5 pixels away and a cross; when
// selected, a faint disc of radius 18 around it.
void DrawPointMarker(QPainter& painter, IntPoint at, QRgb color, bool selected);

// The scale line's direction (radians) from its begin to its end, image coordinates with y
// pointing down; straight up or down counts as pi.
double ScaleLineDirection(const ChartPoint& begin, const ChartPoint& end);
// The two far ends of the arrow head at end for that direction.
std::pair<IntPoint, IntPoint> ArrowHead(IntPoint end, double direction);
// From the first point of type "scale line begin" to the first of type "scale line end"; nothing
// when either is missing.
void DrawScaleLine(QPainter& painter, const ViewMapping& mapping, const std::vector<ChartPoint>& points);

// Every point's marker in index order, then the scale line.
void DrawChartOverlay(QPainter& painter, const ViewMapping& mapping, const std::vector<ChartPoint>& points,
                      int selectedPoint);

// The back buffer's pixels as the image-type plug-ins draw into them (the image must be
// Format_ARGB32_Premultiplied and stays owned by the caller).
DeviceContext DeviceContextOf(QImage& image);

} // namespace zorvane::view
