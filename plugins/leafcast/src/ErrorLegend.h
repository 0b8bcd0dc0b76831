#pragma once
// The legend drawn in place of a page that could not be rendered: the error and the values the
// draw was asked for.
#include <string>
#include <vector>

#include "platform/pdf/PdfLayer.h"

namespace Orx::Qel::Leafcast {

class Bitmap;

struct DrawRequest {
    int originX = 0, originY = 0;
    double scale = 0;
    int left = 0, right = 0, above = 0, below = 0;
};

// The seven lines: error, origin, scale, extents, media box, source and destination rectangles.
std::vector<std::string> LegendLines(const std::string& error, const DrawRequest& request,
                                     const platform::pdf::Rect& mediaBox, const platform::pdf::Rect& source,
                                     const platform::pdf::Rect& destination);

// Light grey over the whole bitmap and the lines in blue, one every 30 pixels from (20, 50).
void DrawLegend(Bitmap& bitmap, const std::vector<std::string>& lines);

} // namespace Orx::Qel::Leafcast
