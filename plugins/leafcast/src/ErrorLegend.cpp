/*
 * Turns a failed draw's error text and inputs into seven lines and paints them onto a bitmap with
 * cairo. Rectangle values are printed as whole numbers, with non-finite values shown as 0 and huge
 * ones pinned to the long long limits, so the conversion is always defined. Each byte is
 * re-encoded from Latin-1 to UTF-8 before it reaches cairo_show_text, which expects UTF-8.
 */
#include "ErrorLegend.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "Bitmap.h"

namespace Orx::Qel::Leafcast {
namespace {

// Rectangle values are shown as whole numbers, truncated towards zero.
std::string Whole(double value)
{
    if (!std::isfinite(value))
        return "0";
    constexpr double limit = static_cast<double>(std::numeric_limits<long long>::max());
    // As a double the limit rounds to 2^63, and casting anything that large to long long is
    // undefined, so such values print as the limit text instead.
    if (std::fabs(value) >= limit)
        return value < 0 ? "-9223372036854775808" : "9223372036854775807";
    return std::to_string(static_cast<long long>(value));
}

std::string RectText(const platform::pdf::Rect& r)
{
    // The caller supplies the opening parenthesis, so "Source rectangle: (" followed by this gives
    // "Source rectangle: (1,2) (3,4)".
    return Whole(r.x1) + "," + Whole(r.y1) + ") (" + Whole(r.x2) + "," + Whole(r.y2) + ")";
}

// The legend's bytes are taken one for one as characters (bytes above 127 as Latin-1).
std::string Latin1ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Bytes 0x80 to 0xFF become two UTF-8 bytes: 0xE9 gives 0xC3 then 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

std::vector<std::string> LegendLines(const std::string& error, const DrawRequest& r,
                                     const platform::pdf::Rect& mediaBox, const platform::pdf::Rect& source,
                                     const platform::pdf::Rect& destination)
{
    char scale[64];
    // Seventeen significant digits are enough to print any double exactly, so the legend shows the
    // scale as it was passed.
    std::snprintf(scale, sizeof scale, "%.17g", r.scale);
    return {
        error,
        "Input Args:" + std::string(" Map Origin (") + std::to_string(r.originX) + "," + std::to_string(r.originY) + ")",
        "            Scale " + std::string(scale),
        "           " + std::string(" L = ") + std::to_string(r.left) + " R = " + std::to_string(r.right)
            + " A = " + std::to_string(r.above) + " B = " + std::to_string(r.below),
        "Page info: MediaBox = (" + RectText(mediaBox),
        "Source rectangle: (" + RectText(source),
        "Dest rectangle: (" + RectText(destination),
    };
}

void DrawLegend(Bitmap& bitmap, const std::vector<std::string>& lines)
{
    // Fill also marks the bitmap opaque, so its later DrawTo is a plain copy.
    bitmap.Fill(0xFFC8C8C8);
    cairo_t* cr = cairo_create(bitmap.Surface());
    cairo_select_font_face(cr, "Times New Roman", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 16.0);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    double top = 50.0;
    for (const std::string& line : lines) {
        // The given point is the top of the line, as for a text laid out in a box.
        cairo_move_to(cr, 20.0, top + font.ascent);
        cairo_show_text(cr, Latin1ToUtf8(line).c_str());
        top += 30.0;
    }
    cairo_destroy(cr);
}

} // namespace Orx::Qel::Leafcast
