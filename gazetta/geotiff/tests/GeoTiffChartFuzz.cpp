// Any bytes as the GeoTIFF image of a chart whose georeference is embedded: the image opens or
// is refused, and both conversions answer or fail, without harm to the process.
#include <tiffio.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "geotiff/GeoTiffImage.h"
#include "platform/Files.h"

namespace {

// The input's file, in a folder of this process's own, removed at exit.
class InputFile {
public:
    InputFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "gazetta-geotiff-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_folder = pattern;
        m_path = m_folder + "/chart.tif";
    }
    ~InputFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_folder;
    std::string m_path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const InputFile input;
    static const bool quiet = [] {
        TIFFSetWarningHandler(nullptr); // warnings on every odd file would drown the fuzzer's output
        return true;
    }();
    (void)quiet;
    const std::string& path = input.Path();
    if (!platform::SaveWholeFile(path, std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;

    gazetta::CGeoTiffImage image;
    // Pixels on, near and far off a small chart; positions on several continents and the poles.
    const double pixels[][2] = {{0.0, 0.0}, {8.5, 8.5}, {-1000.0, 5000.0}, {1e7, -1e7}};
    for (const auto& pixel : pixels) {
        double x = pixel[0], y = pixel[1];
        image.PixelToLatLon(path, &x, &y);
    }
    const double positions[][2] = {{50.0, 9.0}, {33.0, -97.0}, {-45.0, 170.0}, {90.0, 0.0}};
    for (const auto& position : positions) {
        double latitude = position[0], longitude = position[1];
        image.LatLonToPixel(path, &latitude, &longitude);
    }
    image.Close();
    return 0;
}
