#pragma once
// The plug-in's 32-bit ARGB bitmap (a cairo image surface) and how it is drawn to a device
// context.
#include <cairo.h>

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

private:
    explicit Bitmap(cairo_surface_t* surface) : m_surface(surface) {}
    cairo_surface_t* m_surface;
    bool m_opaque = false; // every pixel is opaque, so blending is a copy
};

} // namespace Orx::Qel::Leafcast
