#pragma once
// The plug-in's 32-bit ARGB bitmap (a cairo image surface) and how it is drawn to a device
// context.
#include <cairo.h>

#include <cstdint>
#include <memory>

#include "platform/pdf/PdfLayer.h"
#include "plugins/DeviceContext.h"

namespace Orx::Qel::Leafcast {

class Bitmap {
public:
    // A new bitmap of width x height pixels, all transparent; null when it cannot be made.
    static std::unique_ptr<Bitmap> Create(int width, int height);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int Width() const;
    int Height() const;

    // Fills every pixel with one opaque colour (0xAARRGGBB with AA = FF).
    void Fill(unsigned argb);
    // The pixels as the PDF layer draws into them, at the given resolution.
    platform::pdf::Surface AsSurface(double dpiX, double dpiY);
    // Call after drawing into the pixels outside cairo.
    void MarkDirty();
    cairo_surface_t* Surface() { return m_surface; }

    // Draws the bitmap unscaled with its top-left corner at (0, 0) of the device context,
    // blended over what is there.
    void DrawTo(DeviceContext& dc);

    // Copies width x height pixels from (fromX, fromY) of an opaque bitmap to (toX, toY) of the
    // device context, as they are; what lies outside either is left out.
    void CopyTo(DeviceContext& dc, int toX, int toY, int fromX, int fromY, int width, int height) const;

private:
    explicit Bitmap(cairo_surface_t* surface) : m_surface(surface) {}
    cairo_surface_t* m_surface;
    bool m_opaque = false; // every pixel is opaque, so blending is a copy
};

// Sets the pixels of a rectangle of the device context (cut to it) to one opaque colour.
void FillRect(DeviceContext& dc, int x, int y, int width, int height, std::uint32_t argb);

} // namespace Orx::Qel::Leafcast
