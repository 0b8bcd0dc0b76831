#pragma once
// Loads the plug-in as the editor does and gives tests what they need around it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Module.h"
#include "plugins/PluginExports.h"

namespace leafcast_tests {

struct Plugin {
    platform::ModuleHandle module = nullptr;
    plugins::CreateImageTypeFn createImageType = nullptr;
    plugins::CreateAboutBoxFn createAboutBox = nullptr;
};

// The plug-in from the executable's folder (once per process), or from a given path.
const Plugin& BuiltPlugin();
Plugin LoadPlugin(const std::string& path);

using ImageTypePtr = std::unique_ptr<IImageType>;

// A device context over pixels of its own, every pixel set to one colour first.
class Canvas {
public:
    Canvas(int width, int height, std::uint32_t fill);
    DeviceContext* dc() { return &m_dc; }
    std::uint32_t At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_dc.width + x]; }
    bool AllAre(std::uint32_t colour) const;
    const std::vector<std::uint32_t>& Pixels() const { return m_pixels; }

private:
    std::vector<std::uint32_t> m_pixels;
    DeviceContext m_dc;
};

} // namespace leafcast_tests
