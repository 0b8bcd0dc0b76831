#pragma once
// The PDF image type: the first page of a PDF file as a chart image at 200 pixels per inch,
// drawn region by region through the PDF layer (loaded from the plug-in's own folder).
#include <memory>
#include <string>

#include "Bitmap.h"
#include "ErrorLegend.h"
#include "platform/Module.h"
#include "platform/pdf/PdfLayer.h"
#include "plugins/IImageType.h"

namespace Orx::Qel::Leafcast {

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
    // Renders the region shown (points from the shown page's top-left corner) into the bitmap's
    // destination; the error text is empty on success.
    void RenderRegion(const platform::pdf::Rect& destination, const platform::pdf::Rect& shown, double dpiX,
                      double dpiY, platform::pdf::Rect& source, std::string& error, bool& restart);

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
};

} // namespace Orx::Qel::Leafcast
