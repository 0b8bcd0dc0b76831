#pragma once
// The page as last rendered at one scale: a window of it in device pixels, kept so that a redraw
// at the same scale (after a scroll, or to draw markers over it again) is a copy.
#include <memory>

#include "Bitmap.h"

namespace Orx::Qel::Leafcast {

// Whole device pixels [x0, x1) x [y0, y1) on the page's own grid at one scale: pixel (0, 0) has
// the image's top-left corner at its top-left corner.
struct PixelRect {
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long long Width() const { return x1 - x0; }
    long long Height() const { return y1 - y0; }
    bool Contains(const PixelRect& other) const
    {
        return other.x0 >= x0 && other.y0 >= y0 && other.x1 <= x1 && other.y1 <= y1;
    }
};

class PageCache {
public:
    // At most 256 MB of pixels (4 bytes each) are kept.
    static constexpr long long kMaxPixels = (256LL << 20) / 4;

    // True when the kept window was rendered at scale and holds every pixel of wanted.
    bool Holds(double scale, const PixelRect& wanted) const;

    // The window to render so that it holds wanted; false when wanted alone is over budget.
    // A first render at a scale is the wanted region alone, so it costs what drawing that region
    // costs; once the view moves at the same scale, the window reaches one view further on every
    // side (within the page and the budget), so that the scrolls that follow are copies.
    bool Plan(double scale, const PixelRect& wanted, const PixelRect& page, PixelRect& window) const;

    // Empties the cache; its pixels are handed back when they are width x height, so that a new
    // window of the same size needs no new memory.
    std::unique_ptr<Bitmap> Release(long long width, long long height);
    void Store(double scale, const PixelRect& window, std::unique_ptr<Bitmap> pixels);
    void Clear();

    // Copies wanted (held) into dc with its top-left corner at (toX, toY).
    void CopyTo(DeviceContext& dc, const PixelRect& wanted, int toX, int toY) const;

private:
    double m_scale = 0;
    PixelRect m_window;
    std::unique_ptr<Bitmap> m_pixels;
};

} // namespace Orx::Qel::Leafcast
