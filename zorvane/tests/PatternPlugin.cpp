// An image-type plug-in for the editor's tests that draws a known pattern. It loads files whose
// name ends in ".pat" and whose text is "<width> <height>", optionally followed by "geo" (the
// image then carries its own georeference). Image pixel (x, y) is drawn opaque with red x % 256,
// green y % 256 and blue 0x80, so a test can tell from any drawn pixel which image pixel it
// shows.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "plugins/PluginExports.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class PatternImage final : public IImageType {
public:
    bool Load(const char* path) override
    {
        const std::string name = path ? path : "";
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".pat") != 0)
            return false;
        std::ifstream file(name);
        int width = 0, height = 0;
        std::string geo;
        if (!(file >> width >> height) || width <= 0 || height <= 0)
            return false;
        file >> geo;
        m_width = width;
        m_height = height;
        m_geo = geo == "geo";
        return true;
    }

    bool Draw(DeviceContext* dc, int originX, int originY, double scale, int left, int right, int above,
              int below) override
    {
        if (!IsUsable(dc) || !(scale > 0))
            return false;
        const int width = std::min(left + right, dc->width);
        const int height = std::min(above + below, dc->height);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(dc->pixels + static_cast<std::ptrdiff_t>(y) * dc->bytesPerRow);
            const double imageY = std::floor(originY + (y - above) / scale);
            if (imageY < 0 || imageY >= m_height)
                continue;
            for (int x = 0; x < width; ++x) {
                const double imageX = std::floor(originX + (x - left) / scale);
                if (imageX < 0 || imageX >= m_width)
                    continue;
                row[x] = 0xFF000000u | (static_cast<std::uint32_t>(imageX) % 256) << 16 |
                         (static_cast<std::uint32_t>(imageY) % 256) << 8 | 0x80u;
            }
        }
        return true;
    }

    bool DrawUnscaled(DeviceContext* dc, int x, int y, int cx, int cy) override
    {
        return Draw(dc, -x, -y, 1.0, 0, x + cx, 0, cy - y);
    }
    const char* GetFileFilter() override { return "Pattern|*.pat"; }
    int GetHeight() override { return m_height; }
    int GetWidth() override { return m_width; }
    bool HasGeoReference() override { return m_geo; }

private:
    int m_width = 0;
    int m_height = 0;
    bool m_geo = false;
};

bool g_listed = false;

} // namespace

EXPORT bool GetInterfaceImplementations(char* interfaceName, char* implementationName)
{
    if (g_listed)
        return false;
    g_listed = true;
    std::snprintf(interfaceName, plugins::kNameBufferSize, "%s", plugins::kImageTypeInterface);
    std::snprintf(implementationName, plugins::kNameBufferSize, "%s", "TestPattern");
    return true;
}

EXPORT IImageType* CreateImageType()
{
    return new PatternImage;
}
