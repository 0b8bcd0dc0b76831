/*
 * Counts the image pixels that drawing a page would decode by running poppler's page display with
 * an output device that draws nothing. ImageCounter adds width times height for each image and
 * each mask it is given. DecodedPixels walks one page at 72 dpi with the printing flag set and
 * passes Enough as the abort check, so the walk stops once the count passes the limit.
 */
#include "ImageMeter.h"

#include <Gfx.h>
#include <GfxState.h>
#include <OutputDev.h>
#include <PDFDoc.h>

namespace platform::pdf {
namespace {

// An output device that draws nothing and adds up the pixels of every image drawn.
class ImageCounter final : public OutputDev {
public:
    explicit ImageCounter(double limit) : m_limit(limit) {}

    double Pixels() const { return m_pixels; }
    // Static with a void* argument so it can serve as displayPage's abort callback. It is true
    // only when the count is strictly above the limit.
    static bool Enough(void* counter) { return static_cast<ImageCounter*>(counter)->m_pixels > static_cast<ImageCounter*>(counter)->m_limit; }

    bool upsideDown() override { return true; }
    bool useDrawChar() override { return false; }
    bool interpretType3Chars() override { return false; }

    // Shadings decode no images: taken as drawn, so that the walk does not subdivide them.
    bool useShadedFills(int) override { return true; }
    // Returning true tells Gfx the fill is done, so it does not subdivide the shading itself.
    bool functionShadedFill(GfxState*, GfxFunctionShading*) override { return true; }
    bool axialShadedFill(GfxState*, GfxAxialShading*, double, double) override { return true; }
    bool radialShadedFill(GfxState*, GfxRadialShading*, double, double) override { return true; }
    bool gouraudTriangleShadedFill(GfxState*, GfxGouraudTriangleShading*) override { return true; }
    bool patchMeshShadedFill(GfxState*, GfxPatchMeshShading*) override { return true; }

    // A tiling pattern's cell is drawn once and then repeated as pixels, as the renderer does.
    bool useTilingPatternFill() override { return true; }
    // The cell's content is walked once through drawForm. Returning true keeps Gfx from tiling it.
    // Nesting stops at kMaxPatternDepth, 8 levels, or once the limit is passed.
    bool tilingPatternFill(GfxState*, Gfx* gfx, Catalog*, GfxTilingPattern* pattern, const double* matrix, int, int,
                           int, int, double, double) override
    {
        if (m_patternDepth < kMaxPatternDepth && !Enough(this)) {
            ++m_patternDepth;
            gfx->drawForm(pattern->getContentStream(), pattern->getResDict(), matrix, pattern->getBBox());
            --m_patternDepth;
        }
        return true;
    }

    // Inline images are skipped the way poppler's own devices skip them, unless they are
    // already too large to read through.
    void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                       bool interpolate, bool inlineImg) override
    {
        // The pixels are counted before anything is read. The base class reads past the inline
        // image data so the content walk can go on; that reading is skipped once the limit is
        // passed.
        Add(width, height);
        if (inlineImg && !Enough(this))
            OutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
    }
    void setSoftMaskFromImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                                  bool inlineImg, double*) override
    {
        // Counted as an image mask, without interpolation.
        drawImageMask(state, ref, str, width, height, invert, false, inlineImg);
    }
    void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                   bool interpolate, const int* maskColors, bool inlineImg) override
    {
        Add(width, height);
        if (inlineImg && !Enough(this))
            OutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors, inlineImg);
    }
    void drawMaskedImage(GfxState*, Object*, Stream*, int width, int height, GfxImageColorMap*, bool, Stream*,
                         int maskWidth, int maskHeight, bool, bool) override
    {
        // Both the image and its mask count. A 1000 by 1000 image with a 1000 by 1000 mask adds
        // 2,000,000.
        Add(width, height);
        Add(maskWidth, maskHeight);
    }
    void drawSoftMaskedImage(GfxState*, Object*, Stream*, int width, int height, GfxImageColorMap*, bool, Stream*,
                             int maskWidth, int maskHeight, GfxImageColorMap*, bool) override
    {
        Add(width, height);
        Add(maskWidth, maskHeight);
    }

private:
    static constexpr int kMaxPatternDepth = 8;

    // Zero or negative sizes add nothing. The product is taken in double because 100000 times
    // 100000 = 10^10 is beyond int.
    void Add(int width, int height)
    {
        if (width > 0 && height > 0)
            m_pixels += static_cast<double>(width) * height;
    }

    // The count above which Enough stops the walk.
    double m_limit;
    double m_pixels = 0;
    // Current nesting of tiling-pattern cells being walked.
    int m_patternDepth = 0;
};

} // namespace

double ImageMeter::DecodedPixels(int number, double limit)
{
    // A page number out of range answers 0.
    if (number < 1 || number > m_document.getNumPages())
        return 0;
    ImageCounter counter(limit);
    // The arguments are 72 dpi both ways, no extra rotation, crop box rather than media box,
    // cropping on, printing on, with Enough called on counter to end the walk early.
    m_document.displayPage(&counter, number, 72, 72, 0, false, true, true, ImageCounter::Enough, &counter);
    return counter.Pixels();
}

} // namespace platform::pdf
