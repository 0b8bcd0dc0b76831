#include "view/ViewMapping.h"

namespace zorvane::view {

IntPoint ViewMapping::ClientToImage(int x, int y) const
{
    return {TruncateToInt((x - anchor.x) / zoom + originX), TruncateToInt((y - anchor.y) / zoom + originY)};
}

IntPoint ViewMapping::ImageToClient(int x, int y) const
{
    return {TruncateToInt(zoom * (x - originX + anchor.x / zoom)),
            TruncateToInt(zoom * (y - originY + anchor.y / zoom))};
}

void ViewMapping::MoveAnchor(IntPoint newAnchor)
{
    originX += (newAnchor.x - anchor.x) / zoom;
    originY += (newAnchor.y - anchor.y) / zoom;
    anchor = newAnchor;
}

double ZoomAfterWheel(double zoom, int delta)
{
    const int notches = delta / -120; // negative: towards the picture
    // A step past a bound cannot come back inside it: the loops stop there.
    for (int i = 0; i < -notches && zoom < kMaxZoom; ++i)
        zoom *= kZoomStep;
    for (int i = 0; i < notches && zoom > kMinZoom; ++i)
        zoom /= kZoomStep;
    // Four notches from 1 land a rounding step short of 2: within rounding counts as 2.
    if (zoom > kMaxZoom * (1 - 1e-12))
        zoom = kMaxZoom;
    if (zoom < kMinZoom)
        zoom = kMinZoom;
    return zoom;
}

} // namespace zorvane::view
