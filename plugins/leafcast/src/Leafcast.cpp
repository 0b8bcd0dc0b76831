#include "Leafcast.h"

#include <climits>
#include <cmath>
#include <exception>

#include "platform/Paths.h"
#include "platform/Prompt.h"

namespace Orx::Qel::Leafcast {
namespace pdf = platform::pdf;

namespace {

// Truncation towards zero that saturates instead of overflowing.
int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// The folder of the shared library that holds this code.
std::string OwnFolder()
{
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
    if (!m_pdf) {
        platform::ShowMessage(path);
        m_bReady = false;
        return;
    }
    InitialiseSdk();
}

CLeafcast::~CLeafcast()
{
    m_pBitmap.reset();
    CloseDocument();
    if (m_pdf)
        m_pdf->Terminate();
}

void CLeafcast::InitialiseSdk()
{
    if (int code = m_pdf->Initialise())
        platform::ShowMessage(m_pdf->Message(code));
}

void CLeafcast::CloseDocument()
{
    if (m_pDoc)
        m_pdf->CloseDocument(m_pDoc);
    m_pDoc = nullptr;
}

bool CLeafcast::Load(const char* path)
{
    if (!m_bReady || !path)
        return false;
    m_strPath = path;
    return LoadFile(false);
}

bool CLeafcast::LoadFile(bool keepBitmap)
{
    try {
        CloseDocument();
        if (m_pdf->OpenDocument(m_strPath.c_str(), &m_pDoc) != pdf::kOk) {
            m_pDoc = nullptr;
            return false;
        }
        pdf::Page* page = nullptr;
        if (m_pdf->GetPage(m_pDoc, 1, &page) != pdf::kOk)
            return false;
        double width = 0, height = 0;
        if (m_pdf->PageSize(page, pdf::Box::Crop, &width, &height) != pdf::kOk)
            return false;
        // A page too large for whole pixel counts is refused rather than wrapped.
        if (!(width * kPixelsPerPoint < INT_MAX) || !(height * kPixelsPerPoint < INT_MAX))
            return false;
        m_dPageWidth = width;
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
        if (!keepBitmap)
            m_pBitmap.reset();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// One axis of the region to draw, in image pixels (source) and in device pixels (target).
struct Span {
    float source = 0;       // first image pixel
    float sourceExtent = 0; // image pixels
    int offset = 0;         // first device pixel
    int extent = 0;         // device pixels
};

// Cuts the span to the image's [0, imageSize), keeping device and image pixels in step.
void ClipToImage(Span& span, float scale, int imageSize)
{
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
    const long long fullWidth = static_cast<long long>(left) + right;
    const long long fullHeight = static_cast<long long>(above) + below;
    if (fullWidth <= 0 || fullHeight <= 0 || fullWidth > INT_MAX || fullHeight > INT_MAX)
        return false;
    if (!IsUsable(hdc))
        return false;
    // A scale that is not a positive number even in single precision draws nothing.
    const float floatScale = static_cast<float>(scale);
    if (!std::isfinite(scale) || !(scale > 0) || !std::isfinite(floatScale) || !(floatScale > 0))
        return false;

    if (m_pBitmap && m_pBitmap->Width() == fullWidth && m_pBitmap->Height() == fullHeight) {
        m_pBitmap->Fill(0xFFFFFFFF);
    } else {
        m_pBitmap.reset();
        m_pBitmap = Bitmap::Create(static_cast<int>(fullWidth), static_cast<int>(fullHeight));
        if (!m_pBitmap)
            return false;
    }

    // The region in image pixels, in single precision, then clipped to the image.
    Span across{originX - left / floatScale, static_cast<int>(fullWidth) / floatScale, 0, static_cast<int>(fullWidth)};
    Span down{originY - above / floatScale, static_cast<int>(fullHeight) / floatScale, 0, static_cast<int>(fullHeight)};
    for (float value : {across.source, down.source, across.sourceExtent, down.sourceExtent})
        if (!std::isfinite(value))
            return false;
    ClipToImage(across, floatScale, m_nWidth);
    ClipToImage(down, floatScale, m_nHeight);
    if (down.sourceExtent <= 0 || across.sourceExtent <= 0 || down.extent <= 0 || across.extent <= 0)
        return false;

    // Destination rectangle in points of the device.
    const double pointsPerPixelX = 72.0 / GetDeviceCaps(hdc, DeviceCap::LogPixelsX);
    const double pointsPerPixelY = 72.0 / GetDeviceCaps(hdc, DeviceCap::LogPixelsY);
    const pdf::Rect destination{across.offset * pointsPerPixelX, down.offset * pointsPerPixelY,
                                (static_cast<double>(across.extent) + across.offset) * pointsPerPixelX,
                                (static_cast<double>(down.extent) + down.offset) * pointsPerPixelY};

    bool answer = true;
    if (destination.Height() > 0 && destination.Width() > 0) {
        if (!m_pDoc) {
            answer = false; // nothing loaded: the bitmap is drawn as it is
        } else {
            std::string error;
            bool restart = false;
            pdf::Rect source;
            const pdf::Rect shown{across.source / kPixelsPerPoint, down.source / kPixelsPerPoint,
                                  (across.source + across.sourceExtent) / kPixelsPerPoint,
                                  (down.source + down.sourceExtent) / kPixelsPerPoint};
            RenderRegion(destination, shown, hdc->dpiX, hdc->dpiY, source, error, restart);
            if (!error.empty())
                DrawLegend(*m_pBitmap, LegendLines(error, {originX, originY, scale, left, right, above, below},
                                                   m_mediaBox, source, destination));
            if (restart) {
                RestartSdk();
                answer = false;
            }
        }
    }
    m_pBitmap->DrawTo(*hdc);
    return answer;
}

void CLeafcast::RenderRegion(const pdf::Rect& destination, const pdf::Rect& shown, double dpiX, double dpiY,
                             pdf::Rect& source, std::string& error, bool& restart)
{
    pdf::Page* page = nullptr;
    try {
        int code = m_pdf->GetPage(m_pDoc, 1, &page);
        if (code == pdf::kOk) {
            // The region as shown, in points, turned into the page's own space.
            source = pdf::DisplayToPdf(m_cropBox, m_nRotation, shown);
            code = m_pdf->SetCropBox(page, &source);
        }
        if (code != pdf::kOk) {
            error = std::string("Leafcast.dll Page error: ") + m_pdf->Message(code);
            restart = true;
            return;
        }
    } catch (...) {
        error = "Leafcast.dll poppler exception: failed to load the chart.";
        return;
    }
    try {
        const pdf::Surface surface = m_pBitmap->AsSurface(dpiX, dpiY);
        const int code = m_pdf->DrawInRect(&m_draw, page, &surface, &destination);
        m_pBitmap->MarkDirty();
        if (code != pdf::kOk) {
            error = std::string("Leafcast.dll Draw error: ") + m_pdf->Message(code);
            restart = true;
        }
    } catch (...) {
        m_pBitmap->MarkDirty();
        error = "Leafcast.dll poppler exception: failed to draw the chart.";
    }
}

bool CLeafcast::RestartSdk()
{
    CloseDocument();
    if (m_pdf->Terminate() != pdf::kOk)
        return false;
    InitialiseSdk();
    return LoadFile(true);
}

bool CLeafcast::DrawUnscaled(DeviceContext* hdc, int x, int y, int cx, int cy)
{
    const long long originX = -static_cast<long long>(x), originY = -static_cast<long long>(y);
    const long long right = static_cast<long long>(x) + cx, below = static_cast<long long>(cy) - y;
    for (long long value : {originX, originY, right, below}) {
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
    return m_nHeight;
}

int CLeafcast::GetWidth()
{
    return m_nWidth;
}

} // namespace Orx::Qel::Leafcast
