/*
 * Implements the PDF image type: the constructor loads the PDF layer from the plug-in's folder,
 * Load opens page 1 and records its size in image pixels, and Draw turns the editor's placement
 * into one span per axis clipped to the image. Draw first tries DrawThroughCache, which renders a
 * window of the page at the current scale into PageCache and copies from it. When that declines,
 * it renders straight into m_pBitmap, drawing an error legend if rendering fails. A failure code
 * from the layer sets restart, which terminates and reinitialises the layer and reopens the file.
 */
#include "Leafcast.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"

namespace Orx::Qel::Leafcast {
namespace pdf = platform::pdf;

namespace {

using platform::TruncateToInt;

// The folder of the shared library that holds this code.
std::string OwnFolder()
{
    // The address of a function-local static lies inside this library, so the module path found
    // from it is the plug-in's own file rather than the editor's.
    static const int anchor = 0;
    return platform::FolderOf(platform::ModulePathOf(&anchor));
}

} // namespace

CLeafcast::CLeafcast()
{
    m_draw.printMode = true;
    const std::string path = platform::JoinPath(OwnFolder(), pdf::kLibraryFileName);
    m_hPdfLayer = platform::LoadModule(path);
    auto functions = platform::FindExportAs<pdf::FunctionsFn>(m_hPdfLayer, pdf::kFunctionsExport);
    m_pdf = functions ? functions() : nullptr;
    // Without a function table the failed path is shown and m_bReady is set false, so every Load
    // answers false; m_pdf stays null, which the destructor checks before calling Terminate.
    if (!m_pdf) {
        platform::ShowMessage(path);
        m_bReady = false;
        return;
    }
    InitialiseSdk();
}

CLeafcast::~CLeafcast()
{
    // The bitmap and the document go before Terminate, so the document is closed while the layer
    // is still initialised.
    m_pBitmap.reset();
    CloseDocument();
    if (m_pdf)
        m_pdf->Terminate();
}

void CLeafcast::InitialiseSdk()
{
    // A nonzero code is only reported; construction carries on either way.
    if (int code = m_pdf->Initialise())
        platform::ShowMessage(m_pdf->Message(code));
}

void CLeafcast::CloseDocument()
{
    // The cache is cleared along with the document because its pixels were rendered from it.
    m_cache.Clear();
    if (m_pDoc)
        m_pdf->CloseDocument(m_pDoc);
    // Resetting the pointer keeps a later CloseDocument from closing the same document twice.
    m_pDoc = nullptr;
}

bool CLeafcast::Load(const char* path)
{
    if (!m_bReady || !path)
        return false;
    // The path is kept so that RestartSdk can reopen the same file.
    m_strPath = path;
    return LoadFile(false);
}

bool CLeafcast::LoadFile(bool keepBitmap)
{
    try {
        CloseDocument();
        // On failure m_pDoc is reset, whatever OpenDocument may have written to it.
        if (m_pdf->OpenDocument(m_strPath.c_str(), &m_pDoc) != pdf::kOk) {
            m_pDoc = nullptr;
            return false;
        }
        pdf::Page* page = nullptr;
        // A failure from here on leaves the document open and the size fields from any earlier
        // file unchanged.
        if (m_pdf->GetPage(m_pDoc, 1, &page) != pdf::kOk)
            return false;
        double width = 0, height = 0;
        if (m_pdf->PageSize(page, pdf::Box::Crop, &width, &height) != pdf::kOk)
            return false;
        // A page too large for whole pixel counts is refused rather than wrapped.
        if (!(width * kPixelsPerPoint < INT_MAX) || !(height * kPixelsPerPoint < INT_MAX))
            return false;
        m_dPageWidth = width;
        // Example: a 612 x 792 point page gives 612 x 200 / 72 = 1700 by 2200 image pixels. The
        // negated comparisons above also refuse NaN.
        m_nWidth = TruncateToInt(m_dPageWidth * kPixelsPerPoint);
        m_dPageHeight = height;
        m_nHeight = TruncateToInt(m_dPageHeight * kPixelsPerPoint);
        pdf::Rect media, crop;
        int rotation = 0;
        if (m_pdf->GetBox(page, pdf::Box::Media, &media) != pdf::kOk
            || m_pdf->GetBox(page, pdf::Box::Crop, &crop) != pdf::kOk
            || m_pdf->GetRotation(page, &rotation) != pdf::kOk)
            return false;
        m_mediaBox = media;
        m_cropBox = crop;
        m_nRotation = rotation;
        // With keepBitmap set, a restart keeps the legend already drawn in m_pBitmap.
        if (!keepBitmap)
            m_pBitmap.reset();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {


// Cuts the span to the image's [0, imageSize), keeping device and image pixels in step.
void ClipToImage(Span& span, float scale, int imageSize)
{
    // Example: source -10, sourceExtent 100, extent 200, scale 2 gives before = 10, sourceExtent
    // 90, extent 180, offset 20, source 0; with imageSize 50, beyond = 40 then leaves sourceExtent
    // 50 and extent 100.
    if (span.source < 0) {
        const float before = -span.source;
        span.sourceExtent -= before;
        span.extent = TruncateToInt(span.extent - before * scale);
        span.offset = TruncateToInt(before * scale);
        span.source = 0;
    }
    if (span.source + span.sourceExtent > imageSize) {
        const float beyond = span.source + span.sourceExtent - imageSize;
        span.sourceExtent -= beyond;
        span.extent = TruncateToInt(span.extent - beyond * scale);
    }
}

} // namespace

bool CLeafcast::Draw(DeviceContext* hdc, int originX, int originY, double scale, int left, int right, int above,
                     int below)
{
    // The sums use long long so they cannot overflow, and they must fit an int because they size
    // the bitmap.
    const long long fullWidth = static_cast<long long>(left) + right;
    const long long fullHeight = static_cast<long long>(above) + below;
    if (fullWidth <= 0 || fullHeight <= 0 || fullWidth > INT_MAX || fullHeight > INT_MAX)
        return false;
    if (!IsUsable(hdc))
        return false;
    // A scale that is not a positive number even in single precision draws nothing.
    const float floatScale = static_cast<float>(scale);
    // A double such as 1e-50 is positive but becomes 0 as a float, and 1e300 becomes infinity;
    // both are refused.
    if (!std::isfinite(scale) || !(scale > 0) || !std::isfinite(floatScale) || !(floatScale > 0))
        return false;

    // A bitmap of the same size is used again, white behind the page; a new one is transparent.
    const bool whiteBehind = m_pBitmap && m_pBitmap->Width() == fullWidth && m_pBitmap->Height() == fullHeight;
    // The same flag later decides whether the bitmap is refilled white and whether the margins are
    // painted.
    if (!whiteBehind) {
        m_pBitmap.reset();
        m_pBitmap = Bitmap::Create(static_cast<int>(fullWidth), static_cast<int>(fullHeight));
        if (!m_pBitmap)
            return false;
    }

    // The region in image pixels, in single precision, then clipped to the image.
    Span across{originX - left / floatScale, static_cast<int>(fullWidth) / floatScale, 0, static_cast<int>(fullWidth)};
    Span down{originY - above / floatScale, static_cast<int>(fullHeight) / floatScale, 0, static_cast<int>(fullHeight)};
    // A large left over a tiny scale can overflow a float, so the spans are checked before
    // clipping uses them.
    for (float value : {across.source, down.source, across.sourceExtent, down.sourceExtent})
        if (!std::isfinite(value))
            return false;
    ClipToImage(across, floatScale, m_nWidth);
    ClipToImage(down, floatScale, m_nHeight);
    // A region that lies wholly off the image draws nothing and answers false.
    if (down.sourceExtent <= 0 || across.sourceExtent <= 0 || down.extent <= 0 || across.extent <= 0)
        return false;

    // Destination rectangle in points of the device.
    const double pointsPerPixelX = 72.0 / GetDeviceCaps(hdc, DeviceCap::LogPixelsX);
    const double pointsPerPixelY = 72.0 / GetDeviceCaps(hdc, DeviceCap::LogPixelsY);
    const pdf::Rect destination{across.offset * pointsPerPixelX, down.offset * pointsPerPixelY,
                                (static_cast<double>(across.extent) + across.offset) * pointsPerPixelX,
                                (static_cast<double>(down.extent) + down.offset) * pointsPerPixelY};
    // With no document open, nothing is rendered and the bitmap is drawn as it stands.
    const bool anythingToRender = destination.Height() > 0 && destination.Width() > 0 && m_pDoc;

    std::string error;
    bool restart = false;
    if (anythingToRender) {
        const Placement placement{originX, originY, scale, left, above};
        // A cache hit or a successful cache render copies straight to the device, and m_pBitmap is
        // not touched.
        if (DrawThroughCache(*hdc, whiteBehind, placement, across, down, error, restart))
            return true;
    }

    // A reused bitmap still holds the last drawing, so it is whitened; a new one stays
    // transparent, and DrawTo blends it over the device.
    if (whiteBehind)
        m_pBitmap->Fill(0xFFFFFFFF);
    // The region in points from the shown page's top-left corner.
    const pdf::Rect shown{across.source / kPixelsPerPoint, down.source / kPixelsPerPoint,
                          (across.source + across.sourceExtent) / kPixelsPerPoint,
                          (down.source + down.sourceExtent) / kPixelsPerPoint};
    // A direct render runs only when the cache declined without an error; a cache render error
    // goes straight to the legend.
    if (anythingToRender && error.empty()) // more than the cache may hold: render it straight
        RenderRegion(*m_pBitmap, destination, shown, hdc->dpiX, hdc->dpiY, error, restart);
    if (!error.empty())
        DrawLegend(*m_pBitmap, LegendLines(error, {originX, originY, scale, left, right, above, below}, m_mediaBox,
                                           pdf::DisplayToPdf(m_cropBox, m_nRotation, shown), destination));
    // The restart comes after the legend is drawn, and LoadFile(true) keeps that legend in
    // m_pBitmap.
    if (restart)
        RestartSdk();
    m_pBitmap->DrawTo(*hdc);
    // Nothing loaded draws the bitmap as it is, and answers false like a failure.
    return !restart && (m_pDoc || !(destination.Height() > 0 && destination.Width() > 0));
}

bool CLeafcast::DrawThroughCache(DeviceContext& dc, bool whiteBehind, const Placement& placement, const Span& across,
                                 const Span& down, std::string& error, bool& restart)
{
    // Device pixel x shows pixel x + shiftX of the page's grid at this scale: the origin is taken
    // to the nearest pixel of that grid.
    const double originOnGridX = placement.originX * placement.scale;
    const double originOnGridY = placement.originY * placement.scale;
    constexpr double kLargest = 1e15; // far beyond any page, well within long long
    // The negated test also refuses NaN.
    if (!(std::fabs(originOnGridX) < kLargest && std::fabs(originOnGridY) < kLargest))
        return false;
    const long long shiftX = std::llround(originOnGridX) - placement.left;
    const long long shiftY = std::llround(originOnGridY) - placement.above;
    const PixelRect wanted{across.offset + shiftX, down.offset + shiftY, across.offset + across.extent + shiftX,
                           down.offset + down.extent + shiftY};

    // A hit skips rendering altogether; only a miss renders a new window.
    if (!m_cache.Holds(placement.scale, wanted)) {
        // The page's size on this grid is rounded up so that a partly covered last pixel is
        // included: 1700 image pixels at scale 1.5 give 2550.
        const double pageWidth = std::ceil(m_nWidth * placement.scale);
        const double pageHeight = std::ceil(m_nHeight * placement.scale);
        if (!(pageWidth < kLargest && pageHeight < kLargest))
            return false;
        const PixelRect page{0, 0, static_cast<long long>(pageWidth), static_cast<long long>(pageHeight)};
        PixelRect window;
        // When Plan declines, Draw falls back to rendering the region straight into its own
        // bitmap.
        if (!m_cache.Plan(placement.scale, wanted, page, window))
            return false;
        // The old pixels serve again, or go before the new ones are made.
        std::unique_ptr<Bitmap> pixels = m_cache.Release(window.Width(), window.Height());
        if (!pixels)
            pixels = Bitmap::Create(static_cast<int>(window.Width()), static_cast<int>(window.Height()));
        if (!pixels)
            return false;
        // Parts of the window beyond the page stay white.
        pixels->Fill(0xFFFFFFFF);
        RenderWindow(*pixels, placement.scale, window, error, restart);
        // Pixels from a failed render are not stored; the error goes back to Draw for the legend.
        if (!error.empty())
            return false;
        m_cache.Store(placement.scale, window, std::move(pixels));
    }

    // The cache copy covers only the clipped region, so a reused bitmap's margins are painted
    // white directly on the device. With offset 20 and extent 100 in a width of 200, columns 0 to
    // 19 and 120 to 199 are filled.
    if (whiteBehind) {
        const int width = m_pBitmap->Width(), height = m_pBitmap->Height();
        const int regionBottom = down.offset + down.extent, regionRight = across.offset + across.extent;
        FillRect(dc, 0, 0, width, down.offset, 0xFFFFFFFF);
        FillRect(dc, 0, regionBottom, width, height - regionBottom, 0xFFFFFFFF);
        FillRect(dc, 0, down.offset, across.offset, down.extent, 0xFFFFFFFF);
        FillRect(dc, regionRight, down.offset, width - regionRight, down.extent, 0xFFFFFFFF);
    }
    // The wanted grid rectangle is copied to the device at the region's first device pixel.
    m_cache.CopyTo(dc, wanted, across.offset, down.offset);
    return true;
}

void CLeafcast::RenderWindow(Bitmap& pixels, double scale, const PixelRect& window, std::string& error,
                             bool& restart)
{
    // The part of the window that the image covers, in image pixels.
    const double imageLeft = std::max(window.x0 / scale, 0.0);
    const double imageTop = std::max(window.y0 / scale, 0.0);
    const double imageRight = std::min(window.x1 / scale, static_cast<double>(m_nWidth));
    const double imageBottom = std::min(window.y1 / scale, static_cast<double>(m_nHeight));
    if (!(imageRight > imageLeft && imageBottom > imageTop))
        return;
    // At 72 dots per inch a point of the destination is a pixel.
    const pdf::Rect destination{imageLeft * scale - window.x0, imageTop * scale - window.y0,
                                imageRight * scale - window.x0, imageBottom * scale - window.y0};
    const pdf::Rect shown{imageLeft / kPixelsPerPoint, imageTop / kPixelsPerPoint, imageRight / kPixelsPerPoint,
                          imageBottom / kPixelsPerPoint};
    // At 72 dots per inch the destination's points are the window's pixels.
    RenderRegion(pixels, destination, shown, 72.0, 72.0, error, restart);
}

void CLeafcast::RenderRegion(Bitmap& target, const pdf::Rect& destination, const pdf::Rect& shown, double dpiX,
                             double dpiY, std::string& error, bool& restart)
{
    pdf::Page* page = nullptr;
    try {
        // The crop box of page 1 is set to the region on every render, so DrawInRect draws only
        // that region.
        int code = m_pdf->GetPage(m_pDoc, 1, &page);
        if (code == pdf::kOk) {
            // The region as shown, turned into the page's own space.
            const pdf::Rect source = pdf::DisplayToPdf(m_cropBox, m_nRotation, shown);
            code = m_pdf->SetCropBox(page, &source);
        }
        if (code != pdf::kOk) {
            // A failure code asks for a restart; an exception does not.
            error = std::string("Leafcast.dll Page error: ") + m_pdf->Message(code);
            restart = true;
            return;
        }
    } catch (...) {
        error = "Leafcast.dll poppler exception: failed to load the chart.";
        return;
    }
    try {
        // AsSurface flushes before the layer writes the pixels; MarkDirty follows, also when an
        // exception is thrown.
        const pdf::Surface surface = target.AsSurface(dpiX, dpiY);
        const int code = m_pdf->DrawInRect(&m_draw, page, &surface, &destination);
        target.MarkDirty();
        if (code != pdf::kOk) {
            error = std::string("Leafcast.dll Draw error: ") + m_pdf->Message(code);
            restart = true;
        }
    } catch (...) {
        target.MarkDirty();
        error = "Leafcast.dll poppler exception: failed to draw the chart.";
    }
}

bool CLeafcast::RestartSdk()
{
    CloseDocument();
    // If Terminate fails, the document stays closed and the file is not reopened, so later draws
    // have no document.
    if (m_pdf->Terminate() != pdf::kOk)
        return false;
    InitialiseSdk();
    // The stored path is reopened, and the legend bitmap is kept.
    return LoadFile(true);
}

bool CLeafcast::DrawUnscaled(DeviceContext* hdc, int x, int y, int cx, int cy)
{
    // Example: x 10, y 20, cx 300, cy 200 give origin (-10, -20) at device (0, 0) and a target of
    // 310 by 180 device pixels at scale 1.
    const long long originX = -static_cast<long long>(x), originY = -static_cast<long long>(y);
    const long long right = static_cast<long long>(x) + cx, below = static_cast<long long>(cy) - y;
    for (long long value : {originX, originY, right, below}) {
        // Values that do not fit an int are refused before they are narrowed for Draw.
        if (value < INT_MIN || value > INT_MAX)
            return false;
    }
    return Draw(hdc, static_cast<int>(originX), static_cast<int>(originY), 1.0, 0, static_cast<int>(right), 0,
                static_cast<int>(below));
}

const char* CLeafcast::GetFileFilter()
{
    return "Pdf Files (*.pdf)|*.pdf";
}

int CLeafcast::GetHeight()
{
    // The size is zero until a load has succeeded, and it is set again by each load that gets past
    // the size check.
    return m_nHeight;
}

int CLeafcast::GetWidth()
{
    return m_nWidth;
}

} // namespace Orx::Qel::Leafcast
