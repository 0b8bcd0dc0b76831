#include "Bitmap.h"

#include <new>

namespace Orx::Qel::Leafcast {

std::unique_ptr<Bitmap> Bitmap::Create(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    std::unique_ptr<Bitmap> bitmap(new (std::nothrow) Bitmap(surface));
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
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    m_opaque = true;
}

platform::pdf::Surface Bitmap::AsSurface(double dpiX, double dpiY)
{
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
    cairo_surface_t* target =
        cairo_image_surface_create_for_data(dc.pixels, CAIRO_FORMAT_ARGB32, dc.width, dc.height, dc.bytesPerRow);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, m_surface, 0, 0);
    // An opaque bitmap blends to a plain copy, which is much cheaper.
    cairo_set_operator(cr, m_opaque ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_rectangle(cr, 0, 0, Width(), Height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
}

} // namespace Orx::Qel::Leafcast
