/*
 * Derives what each scroll bar shows from the image positions at the client's two edges, and moves
 * the view's origin for each scroll request. ScrollBarsFor calls BarFor once per axis with the
 * visible extent, which is the client extent divided by the zoom. ScrollOrigin is called once per
 * request. On a thumb drag it updates the caller's stored bar position, so successive drags add
 * up.
 */
#include "view/ScrollRules.h"

#include <algorithm>

namespace zorvane::view {

using platform::ui::ScrollCode;

BarState BarFor(int first, int last, double visible, int imageExtent)
{
    const double extent = imageExtent;
    BarState bar;
    // The image starts at the client's near edge and ends within view, so the range and the page
    // are both the visible extent and the position stays 0.
    if (first == 0 && last >= imageExtent) {
        bar.max = bar.page = TruncateToInt(visible);
    } else if (first < 0) {
        // The image starts inside the client. If its end is in view too, the range runs to the far
        // client position. Otherwise the range includes the margin before the image, and the page
        // is scaled by the image's share: extent 1000, first -200 and visible 800 give max 1200
        // and page 666.
        if (last > imageExtent) {
            bar.max = last;
            bar.page = imageExtent;
        } else {
            bar.max = TruncateToInt(extent - first);
            bar.page = TruncateToInt(extent * visible / (extent - first));
        }
    } else {
        bar.pos = first;
        bar.max = std::max(last, imageExtent);
        // Guards against dividing by a zero range, which occurs for an empty image whose last
        // position is not positive.
        bar.page = bar.max > 0 ? TruncateToInt(extent * visible / bar.max) : 0;
    }
    return bar;
}

ScrollBars ScrollBarsFor(const ViewMapping& mapping, int clientWidth, int clientHeight, int imageWidth,
                         int imageHeight)
{
    const IntPoint topLeft = mapping.ClientToImage(0, 0);
    const IntPoint bottomRight = mapping.ClientToImage(clientWidth, clientHeight);
    return {BarFor(topLeft.x, bottomRight.x, clientWidth / mapping.zoom, imageWidth),
            BarFor(topLeft.y, bottomRight.y, clientHeight / mapping.zoom, imageHeight)};
}

namespace {

// The furthest the origin may go forward: the image's end at the client's far edge, or, when
// the whole image fits, its start at the near edge.
double ForwardLimit(const ScrollRequest& request)
{
    return request.visible < request.imageExtent ? request.imageExtent - request.visible : 0.0;
}

double LineStep(const ScrollRequest& request)
{
    // The vertical bar moves whole image pixels once the image is shown at least at full size.
    if (request.axis == Axis::Vertical && request.zoom >= 1.0)
        return 1.0;
    // Otherwise one line is one client pixel's worth of image: at zoom 0.5 that is 2 image pixels.
    return 1.0 / request.zoom;
}

} // namespace

double ScrollOrigin(double origin, const ScrollRequest& request, int& storedPos)
{
    const double halfPage = std::min(request.visible, static_cast<double>(request.imageExtent)) / 2;
    switch (request.code) {
    case ScrollCode::LineUp:
        return origin - LineStep(request);
    case ScrollCode::LineDown:
        return origin + LineStep(request);
    case ScrollCode::PageUp:
        return std::max(origin - halfPage, 0.0);
    case ScrollCode::PageDown:
        return std::min(origin + halfPage, ForwardLimit(request));
    case ScrollCode::ThumbTrack: {
        // The thumb's movement since the stored position moves the origin by that many image
        // pixels. A backward drag is held at 0 only when the image is longer than the visible
        // extent.
        const int moved = request.thumbPos - storedPos;
        storedPos = request.thumbPos;
        origin += moved;
        if (moved > 0)
            return std::min(origin, ForwardLimit(request));
        if (request.visible < request.imageExtent)
            return std::max(origin, 0.0);
        return origin;
    }
    case ScrollCode::Top:
        return 0.0;
    case ScrollCode::Bottom:
        return ForwardLimit(request);
    case ScrollCode::ThumbPosition:
    case ScrollCode::EndScroll:
        break;
    }
    return origin;
}

} // namespace zorvane::view
