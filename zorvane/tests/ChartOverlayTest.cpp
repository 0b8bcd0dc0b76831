// What the chart view draws over the image: marker colours and shapes, the selected point's
// disc, the scale line and its arrow head, read back as pixels of a back buffer.
#include <climits>
#include <cmath>
#include <vector>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "view/ChartOverlay.h"

namespace zorvane::view {
namespace {

QImage WhiteBuffer(int width = 120, int height = 120)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    return image;
}

int CountPixels(const QImage& image, QRgb color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == color;
    return count;
}

TEST(ChartOverlay, MarkerColoursByPointType)
{
    const std::pair<int, QRgb> table[] = {
        {1, 0xFF0000FF}, {2, 0xFF8A2BE2}, {3, 0xFF008000}, {4, 0xFF006400}, {5, 0xFF8B0000}, {6, 0xFFFF0000},
        {7, 0xFFFF8C00}, {8, 0xFFFFA500}, {9, 0xFFFFD700}, {0, 0xFF00FFFF}, {10, 0xFF00FFFF}, {-1, 0xFF00FFFF},
    };
    for (const auto& [type, color] : table)
        EXPECT_EQ(MarkerColor(type), color) << "type " << type;
}

TEST(ChartOverlay, MarkerHasFourTrianglesAndACrossWithAGapAroundIt)
{
    QImage image = WhiteBuffer();
    {
        QPainter painter(&image);
        DrawPointMarker(painter, {60, 60}, 0xFF0000FF, false);
    }
    const QRgb blue = 0xFF0000FF, white = 0xFFFFFFFF;
    // The cross, the triangles' insides and their tips.
    for (const QPoint p : {QPoint(60, 60), QPoint(65, 60), QPoint(60, 55), QPoint(48, 60), QPoint(72, 60),
                           QPoint(60, 48), QPoint(60, 72), QPoint(45, 57), QPoint(75, 62)})
        EXPECT_EQ(image.pixel(p), blue) << p.x() << "," << p.y();
    // Between the arms, beyond the cross, past the triangles' bases.
    for (const QPoint p : {QPoint(63, 63), QPoint(56, 64), QPoint(60, 78), QPoint(43, 60), QPoint(60, 42)})
        EXPECT_EQ(image.pixel(p), white) << p.x() << "," << p.y();
}

TEST(ChartOverlay, SelectedPointGetsAFaintDiscOfRadius18)
{
    QImage plain = WhiteBuffer(), selected = WhiteBuffer();
    {
        QPainter a(&plain), b(&selected);
        DrawPointMarker(a, {60, 60}, 0xFF0000FF, false);
        DrawPointMarker(b, {60, 60}, 0xFF0000FF, true);
    }
    EXPECT_EQ(plain.pixel(71, 71), 0xFFFFFFFFu);
    // Blue at alpha 0x1E over white.
    const QColor faint = QColor::fromRgba(selected.pixel(71, 71));
    EXPECT_NEAR(faint.red(), 225, 1);
    EXPECT_NEAR(faint.green(), 225, 1);
    EXPECT_EQ(faint.blue(), 255);
    // The outline in the marker's own colour, nothing beyond it.
    EXPECT_EQ(selected.pixel(60, 42), 0xFF0000FFu);
    EXPECT_EQ(selected.pixel(60, 40), 0xFFFFFFFFu);
    EXPECT_EQ(selected.pixel(75, 75), 0xFFFFFFFFu);
}

TEST(ChartOverlay, ScaleLineDirectionAndArrowHead)
{
    const double pi = 3.14159;
    struct Case {
        ChartPoint begin, end;
        double direction;
    } cases[] = {
        {{5, 0, 0}, {6, 10, 0}, 0.0},
        {{5, 0, 0}, {6, 10, -10}, std::atan(1.0)},
        {{5, 0, 0}, {6, -10, 0}, pi},
        {{5, 0, 0}, {6, -10, 10}, std::atan(1.0) + pi},
        {{5, 4, 0}, {6, 4, 50}, pi}, // vertical: as for direction pi, whichever way it runs
        {{5, 4, 50}, {6, 4, 0}, pi},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ScaleLineDirection(c.begin, c.end), c.direction);

    // 15 pixels back from the tip, 15 degrees either side, offsets truncated toward zero.
    EXPECT_EQ(ArrowHead({100, 100}, 0.0), (std::pair<IntPoint, IntPoint>{{86, 97}, {86, 103}}));
    EXPECT_EQ(ArrowHead({100, 100}, pi), (std::pair<IntPoint, IntPoint>{{114, 103}, {114, 97}}));
}

// Points the file may hold anywhere in the int range: the client positions saturate, and so do
// the marker's and the arrow head's offsets from them.
TEST(ChartOverlay, MarkersAndArrowHeadsAtTheEdgesOfTheIntRangeStayThere)
{
    QImage image = WhiteBuffer();
    {
        QPainter painter(&image);
        for (const IntPoint at : {IntPoint{INT_MAX, INT_MAX}, IntPoint{INT_MIN, INT_MIN}, IntPoint{INT_MAX - 7, 60},
                                  IntPoint{60, INT_MIN + 3}})
            DrawPointMarker(painter, at, 0xFF0000FF, true);
    }
    EXPECT_EQ(CountPixels(image, 0xFFFFFFFF), 120 * 120) << "nothing lands inside the buffer";

    using Wings = std::pair<IntPoint, IntPoint>;
    EXPECT_EQ(ArrowHead({INT_MIN, INT_MAX}, 0.0), (Wings{{INT_MIN, INT_MAX - 3}, {INT_MIN, INT_MAX}}));
    EXPECT_EQ(ArrowHead({INT_MAX, INT_MIN}, 3.14159), (Wings{{INT_MAX, INT_MIN + 3}, {INT_MAX, INT_MIN}}));
    // A line from the top of the range to its bottom points straight down the image.
    EXPECT_NEAR(ScaleLineDirection({5, 0, INT_MIN}, {6, 1, INT_MAX}), -std::atan(1.0) * 2, 1e-9);
    EXPECT_NEAR(ScaleLineDirection({5, INT_MAX, 0}, {6, INT_MIN, 0}), 3.14159, 1e-12);

    // A point whose client position saturates at the right end of the range.
    QImage edge = WhiteBuffer();
    {
        QPainter painter(&edge);
        const ViewMapping far{1.0, {0, 0}, -2147483000.0, 0.0};
        DrawChartOverlay(painter, far, {{1, 2147483640, 60}}, 0);
    }
    EXPECT_EQ(CountPixels(edge, 0xFFFFFFFF), 120 * 120) << "the point lies far to the right";
}

TEST(ChartOverlay, ScaleLineNeedsBothEndsAndUsesTheFirstOfEach)
{
    const ViewMapping mapping;
    const QRgb lineOverWhite = [] {
        QImage probe = WhiteBuffer(4, 4);
        QPainter painter(&probe);
        painter.setPen(QPen(QColor::fromRgba(0x32FF0000), 2));
        painter.drawLine(0, 1, 3, 1);
        painter.end();
        return probe.pixel(1, 1);
    }();

    QImage missingEnd = WhiteBuffer();
    {
        QPainter painter(&missingEnd);
        DrawScaleLine(painter, mapping, {{5, 10, 60}, {1, 100, 60}});
    }
    EXPECT_EQ(CountPixels(missingEnd, 0xFFFFFFFF), 120 * 120);

    QImage drawn = WhiteBuffer();
    {
        QPainter painter(&drawn);
        DrawScaleLine(painter, mapping, {{5, 10, 60}, {6, 100, 60}, {5, 10, 10}, {6, 100, 10}});
    }
    EXPECT_EQ(drawn.pixel(50, 60), lineOverWhite);
    EXPECT_EQ(drawn.pixel(50, 10), 0xFFFFFFFFu); // the second pair is not drawn
    EXPECT_EQ(drawn.pixel(90, 58), lineOverWhite); // on the arrow head's upper wing
}

TEST(ChartOverlay, OverlayPlacesMarkersThroughTheMappingAndSelectsByIndex)
{
    QImage image = WhiteBuffer(200, 200);
    const ViewMapping mapping{2.0, {0, 0}, 10.0, 10.0};
    {
        QPainter painter(&image);
        DrawChartOverlay(painter, mapping, {{9, 40, 40}, {1, 70, 70}}, 1);
    }
    EXPECT_EQ(image.pixel(60, 60), MarkerColor(9)); // image (40, 40) at zoom 2
    EXPECT_EQ(image.pixel(120, 120), MarkerColor(1));
    EXPECT_NE(image.pixel(131, 131), 0xFFFFFFFFu); // the selected point's disc
    EXPECT_EQ(image.pixel(71, 71), 0xFFFFFFFFu);   // the other has none
}

TEST(ChartOverlay, DeviceContextSharesTheBuffersPixels)
{
    QImage image = WhiteBuffer(30, 20);
    const DeviceContext dc = DeviceContextOf(image);
    ASSERT_TRUE(IsUsable(&dc));
    EXPECT_EQ(dc.width, 30);
    EXPECT_EQ(dc.height, 20);
    EXPECT_EQ(dc.bytesPerRow, image.bytesPerLine());
    reinterpret_cast<std::uint32_t*>(dc.pixels + 5 * dc.bytesPerRow)[7] = 0xFF123456u;
    EXPECT_EQ(image.pixel(7, 5), 0xFF123456u);
}

} // namespace
} // namespace zorvane::view
