#pragma once
// How the chart view places the image on the screen: a zoom (client pixels per image pixel) and
// an anchor, the client point at which the image point "origin" is shown. Window-free, so the
// rules can be tested without a view.
#include "platform/Numbers.h"

namespace zorvane::view {

struct IntPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

// One wheel notch changes the zoom by this factor (2^(1/4)).
constexpr double kZoomStep = 1.189207115002721;
constexpr double kMaxZoom = 2.0;
// Forty notches out from 1: a 65535-pixel image still covers 64 client pixels, and every client
// and image position stays far inside the int range.
constexpr double kMinZoom = 1.0 / 1024.0;

// Every conversion truncates toward zero and saturates at the int range.
using platform::TruncateToInt;

struct ViewMapping {
    double zoom = 1.0;
    IntPoint anchor;
    double originX = 0.0;
    double originY = 0.0;

    // Both truncated toward zero.
    IntPoint ClientToImage(int x, int y) const;
    IntPoint ImageToClient(int x, int y) const;
    // Moves the anchor and the origin together, so that the picture stays where it is.
    void MoveAnchor(IntPoint newAnchor);
};

// The zoom after a wheel turn of delta (120 per notch, positive away from the user: zoom in).
// A turn of less than a notch changes nothing; the result lies in kMinZoom .. kMaxZoom.
double ZoomAfterWheel(double zoom, int delta);

} // namespace zorvane::view
