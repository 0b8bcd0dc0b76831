/*
 * Wraps a cairo ARGB32 image surface as the plug-in's bitmap and moves its pixels to a device
 * context, either through cairo (DrawTo, which blends unless Fill has marked the bitmap opaque) or
 * by raw row copies (CopyTo). Code that writes the pixel data outside cairo must flush first and
 * mark the surface dirty afterwards, which AsSurface and MarkDirty bracket. FillRect writes device
 * pixels directly, without cairo.
 */
#include "Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace Orx::Qel::Leafcast {

std::unique_ptr<Bitmap> Bitmap::Create(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // A failed create yields a surface in an error state rather than null, so the status is what
    // reveals it, and that surface is still destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    std::unique_ptr<Bitmap> bitmap(new (std::nothrow) Bitmap(surface));
    // When the Bitmap cannot be allocated it never took ownership of the surface, so the surface
    // is destroyed here.
    if (!bitmap)
        cairo_surface_destroy(surface);
    return bitmap;
}

Bitmap::~Bitmap()
{
    cairo_surface_destroy(m_surface);
}

int Bitmap::Width() const
{
    return cairo_image_surface_get_width(m_surface);
}

int Bitmap::Height() const
{
    return cairo_image_surface_get_height(m_surface);
}

void Bitmap::Fill(unsigned argb)
{
    cairo_t* cr = cairo_create(m_surface);
    // SOURCE replaces each pixel, alpha included, instead of blending, so the result is opaque
    // whatever was there; the alpha byte of argb is not used.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    m_opaque = true;
}

platform::pdf::Surface Bitmap::AsSurface(double dpiX, double dpiY)
{
    // Pending cairo drawing is written to memory before the raw pointer is handed to the PDF
    // layer.
    cairo_surface_flush(m_surface);
    return {cairo_image_surface_get_data(m_surface), Width(), Height(), cairo_image_surface_get_stride(m_surface),
            dpiX, dpiY};
}

void Bitmap::MarkDirty()
{
    cairo_surface_mark_dirty(m_surface);
}

void Bitmap::DrawTo(DeviceContext& dc)
{
    // The surface wraps the device's pixel block without copying it, so drawing lands straight in
    // dc.pixels, and destroying the wrapper leaves that memory alone.
    cairo_surface_t* target =
        cairo_image_surface_create_for_data(dc.pixels, CAIRO_FORMAT_ARGB32, dc.width, dc.height, dc.bytesPerRow);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, m_surface, 0, 0);
    // An opaque bitmap blends to a plain copy, which is much cheaper.
    cairo_set_operator(cr, m_opaque ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_rectangle(cr, 0, 0, Width(), Height());
    cairo_fill(cr);
    cairo_destroy(cr);
    // Flushing before the wrapper is destroyed makes sure all drawing has reached the device
    // pixels.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
}

void Bitmap::CopyTo(DeviceContext& dc, int toX, int toY, int fromX, int fromY, int width, int height) const
{
    // Cut the rectangle to both pixel blocks.
    const int cutLeft = std::max({0, -toX, -fromX}), cutTop = std::max({0, -toY, -fromY});
    toX += cutLeft, fromX += cutLeft, width -= cutLeft;
    toY += cutTop, fromY += cutTop, height -= cutTop;
    width = std::min({width, dc.width - toX, Width() - fromX});
    height = std::min({height, dc.height - toY, Height() - fromY});
    if (width <= 0 || height <= 0)
        return;
    // Any cairo drawing still pending is written to memory before the raw rows are read.
    cairo_surface_flush(m_surface);
    const unsigned char* from = cairo_image_surface_get_data(m_surface);
    const int fromStride = cairo_image_surface_get_stride(m_surface);
    // Rows are copied one at a time because the two strides can differ; each pixel is 4 bytes.
    for (int row = 0; row < height; ++row)
        std::memcpy(dc.pixels + static_cast<size_t>(toY + row) * dc.bytesPerRow + static_cast<size_t>(toX) * 4,
                    from + static_cast<size_t>(fromY + row) * fromStride + static_cast<size_t>(fromX) * 4,
                    static_cast<size_t>(width) * 4);
}

void FillRect(DeviceContext& dc, int x, int y, int width, int height, std::uint32_t argb)
{
    // The right and bottom edges are summed in long long so x + width cannot overflow. max(x0, x1)
    // leaves a row empty when the rectangle lies wholly left of the block: x = -5, width = 3 gives
    // x0 = 0 and x1 = -2, so nothing is filled.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(static_cast<long long>(dc.width), static_cast<long long>(x) + width);
    const int y1 = std::min(static_cast<long long>(dc.height), static_cast<long long>(y) + height);
    for (int row = y0; row < y1; ++row) {
        auto* pixel = reinterpret_cast<std::uint32_t*>(dc.pixels + static_cast<size_t>(row) * dc.bytesPerRow);
        std::fill(pixel + x0, pixel + std::max(x0, x1), argb);
    }
}

} // namespace Orx::Qel::Leafcast
