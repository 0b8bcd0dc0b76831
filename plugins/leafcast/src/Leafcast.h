#pragma once
// The PDF image type: the first page of a PDF file as a chart image at 200 pixels per inch,
// drawn region by region through the PDF layer (loaded from the plug-in's own folder).
#include <memory>
#include <string>

#include "Bitmap.h"
#include "ErrorLegend.h"
#include "PageCache.h"
#include "platform/Module.h"
#include "platform/pdf/PdfLayer.h"
#include "plugins/IImageType.h"

namespace Orx::Qel::Leafcast {

// One axis of the region to draw, in image pixels (source) and in device pixels (target).
struct Span {
    float source = 0;       // first image pixel
    float sourceExtent = 0; // image pixels
    int offset = 0;         // first device pixel
    int extent = 0;         // device pixels
};

class CLeafcast final : public IImageType {
public:
    // Image pixels per PDF point: 200 per inch over 72 points per inch.
    static constexpr double kPixelsPerPoint = 2.7777777777777777;

    CLeafcast();
    ~CLeafcast() override;
    CLeafcast(const CLeafcast&) = delete;
    CLeafcast& operator=(const CLeafcast&) = delete;

    bool Load(const char* path) override;
    bool Draw(DeviceContext* hdc, int originX, int originY, double scale, int left, int right, int above,
              int below) override;
    bool DrawUnscaled(DeviceContext* hdc, int x, int y, int cx, int cy) override;
    const char* GetFileFilter() override;
    int GetHeight() override;
    int GetWidth() override;

private:
    // Opens m_strPath; keepBitmap keeps the last drawing (a restart keeps the legend it follows).
    bool LoadFile(bool keepBitmap);
    bool RestartSdk();
    void InitialiseSdk();
    void CloseDocument();
    // Where the image lies on the device: image pixel (originX, originY) at device (left, above),
    // scale device pixels to one image pixel.
    struct Placement {
        int originX, originY;
        double scale;
        int left, above;
    };
    // Copies the clipped region from the kept page, rendering the page first when it lacks the
    // region; false when it did not draw (over the cache's budget, or rendering failed: error).
    bool DrawThroughCache(DeviceContext& dc, bool whiteBehind, const Placement& placement, const Span& across,
                          const Span& down, std::string& error, bool& restart);
    // Renders a window of the page's grid at scale into pixels of its size (white beyond the page).
    void RenderWindow(Bitmap& pixels, double scale, const PixelRect& window, std::string& error, bool& restart);
    // Renders the region shown (points from the shown page's top-left corner) into the
    // destination of target; the error text is empty on success.
    void RenderRegion(Bitmap& target, const platform::pdf::Rect& destination, const platform::pdf::Rect& shown,
                      double dpiX, double dpiY, std::string& error, bool& restart);

    double m_dPageWidth = 0;  // page 1's crop box in points, as shown (rotation applied)
    double m_dPageHeight = 0;
    platform::pdf::Rect m_mediaBox; // shown in the error legend
    int m_nWidth = 0;               // image size in image pixels
    int m_nHeight = 0;
    platform::ModuleHandle m_hPdfLayer = nullptr; // stays loaded until the process ends
    const platform::pdf::Functions* m_pdf = nullptr;
    bool m_bReady = true; // false when the PDF layer is missing: nothing loads
    std::unique_ptr<Bitmap> m_pBitmap;
    platform::pdf::Document* m_pDoc = nullptr;
    platform::pdf::DrawSettings m_draw;
    std::string m_strPath;
    platform::pdf::Rect m_cropBox; // page 1's crop box as stored, and its rotation, at the last Load
    int m_nRotation = 0;
    PageCache m_cache; // the page at the scale of the last draw
};

} // namespace Orx::Qel::Leafcast
