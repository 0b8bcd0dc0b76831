/*
 * Keeps one window of the page as last rendered at one scale, and sizes the next render. Holds
 * tells whether a redraw can be a copy. If not, Plan gives the window to render, and Release
 * empties the cache, handing back its bitmap only when the size matches. Store keeps the new
 * render, and CopyTo copies out of it, which needs a bitmap to be held.
 */
#include "PageCache.h"

#include <algorithm>

namespace Orx::Qel::Leafcast {

bool PageCache::Holds(double scale, const PixelRect& wanted) const
{
    // Scales compare exactly, so any change of zoom misses.
    return m_pixels && scale == m_scale && m_window.Contains(wanted);
}

bool PageCache::Plan(double scale, const PixelRect& wanted, const PixelRect& page, PixelRect& window) const
{
    // Dividing instead of multiplying keeps the budget test from overflowing on huge regions.
    if (wanted.Width() <= 0 || wanted.Height() <= 0 || wanted.Width() > kMaxPixels / wanted.Height())
        return false;
    window = wanted;
    if (!m_pixels || scale != m_scale)
        return true;
    long long marginX = wanted.Width(), marginY = wanted.Height();
    // Both margins halve together until the window fits: a 4000 x 4000 region first asks for 12000
    // x 12000 (144M pixels), then 8000 x 8000 (64M), under the 67108864 budget.
    while ((marginX > 0 || marginY > 0)
           && (wanted.Width() + 2 * marginX) * (wanted.Height() + 2 * marginY) > kMaxPixels) {
        marginX /= 2;
        marginY /= 2;
    }
    // Within the page, but always all of wanted (its edge may lie a pixel beyond the page's).
    window.x0 = std::min(wanted.x0, std::max(page.x0, wanted.x0 - marginX));
    window.y0 = std::min(wanted.y0, std::max(page.y0, wanted.y0 - marginY));
    window.x1 = std::max(wanted.x1, std::min(page.x1, wanted.x1 + marginX));
    window.y1 = std::max(wanted.y1, std::min(page.y1, wanted.y1 + marginY));
    return true;
}

std::unique_ptr<Bitmap> PageCache::Release(long long width, long long height)
{
    std::unique_ptr<Bitmap> pixels = std::move(m_pixels);
    Clear();
    // A bitmap of another size is freed here, so the caller must allocate anew.
    if (pixels && (pixels->Width() != width || pixels->Height() != height))
        pixels.reset();
    return pixels;
}

void PageCache::Store(double scale, const PixelRect& window, std::unique_ptr<Bitmap> pixels)
{
    m_scale = scale;
    m_window = window;
    m_pixels = std::move(pixels);
}

void PageCache::Clear()
{
    m_pixels.reset();
    m_scale = 0;
    m_window = {};
}

void PageCache::CopyTo(DeviceContext& dc, const PixelRect& wanted, int toX, int toY) const
{
    // The source offsets are wanted's corner within the kept window; m_pixels must be set.
    m_pixels->CopyTo(dc, toX, toY, static_cast<int>(wanted.x0 - m_window.x0), static_cast<int>(wanted.y0 - m_window.y0),
                     static_cast<int>(wanted.Width()), static_cast<int>(wanted.Height()));
}

} // namespace Orx::Qel::Leafcast
