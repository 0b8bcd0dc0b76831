#pragma once
// The drawing target that the editor hands to a plug-in: a block of premultiplied 32-bit ARGB
// pixels (one native-endian 32-bit word per pixel, as QImage::Format_ARGB32_Premultiplied and
// CAIRO_FORMAT_ARGB32 store them), rows top to bottom.
//
// The editor wraps its back buffer in one of these; the plug-in never sees the toolkit.

struct DeviceContext {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    // Dots per inch of the device, horizontally and vertically.
    int dpiX = 96;
    int dpiY = 96;
};

// The device facts a plug-in may ask for.
enum class DeviceCap { LogPixelsX, LogPixelsY };

inline int GetDeviceCaps(const DeviceContext* dc, DeviceCap cap)
{
    if (!dc)
        return 0;
    return cap == DeviceCap::LogPixelsX ? dc->dpiX : dc->dpiY;
}

// True when the context describes pixels that can be drawn into.
inline bool IsUsable(const DeviceContext* dc)
{
    return dc && dc->pixels && dc->width > 0 && dc->height > 0 && dc->bytesPerRow >= dc->width * 4
        && dc->bytesPerRow % 4 == 0 && dc->dpiX > 0 && dc->dpiY > 0;
}
