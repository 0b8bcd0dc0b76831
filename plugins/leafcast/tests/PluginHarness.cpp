/*
 * Loads the plug-in module and looks up its two factory exports, and gives tests a canvas: a
 * buffer of 32-bit pixels behind a device context that points into it. BuiltPlugin loads the
 * module once and keeps the result for the whole process.
 */
#include "PluginHarness.h"

#include <algorithm>
#include <stdexcept>

namespace leafcast_tests {

// A load failure throws with the platform's error text; the factory fields are stored as found, so
// a caller must check them before calling.
Plugin LoadPlugin(const std::string& path)
{
    Plugin plugin;
    plugin.module = platform::LoadModule(path);
    if (!plugin.module)
        throw std::runtime_error("cannot load " + path + ": " + platform::LastModuleError());
    plugin.createImageType = platform::FindExportAs<plugins::CreateImageTypeFn>(plugin.module, plugins::kImageTypeFactory);
    plugin.createAboutBox = platform::FindExportAs<plugins::CreateAboutBoxFn>(plugin.module, plugins::kAboutBoxFactory);
    return plugin;
}

const Plugin& BuiltPlugin()
{
    // A function-local static: if LoadPlugin throws, the static stays uninitialised and the next
    // call tries again.
    static const Plugin plugin = LoadPlugin("Leafcast.dll");
    return plugin;
}

Canvas::Canvas(int width, int height, std::uint32_t fill) : m_pixels(static_cast<size_t>(width) * height, fill)
{
    m_dc.pixels = reinterpret_cast<unsigned char*>(m_pixels.data());
    m_dc.width = width;
    m_dc.height = height;
    // Rows are packed with four bytes per pixel and no padding, so a width of 10 gives 40 bytes
    // per row.
    m_dc.bytesPerRow = width * 4;
}

bool Canvas::AllAre(std::uint32_t colour) const
{
    return std::all_of(m_pixels.begin(), m_pixels.end(), [colour](std::uint32_t p) { return p == colour; });
}

} // namespace leafcast_tests
