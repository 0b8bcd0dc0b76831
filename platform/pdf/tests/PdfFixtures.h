#pragma once
// PDF files written by the tests and benchmarks themselves.
#include <cstdint>
#include <string>

namespace pdf_fixtures {

// Colours of the four quadrants (opaque ARGB): top-left, top-right, bottom-left, bottom-right as
// the page is shown.
inline constexpr std::uint32_t kRed = 0xFFFF0000;
inline constexpr std::uint32_t kGreen = 0xFF00FF00;
inline constexpr std::uint32_t kBlue = 0xFF0000FF;
inline constexpr std::uint32_t kYellow = 0xFFFFFF00;
inline constexpr std::uint32_t kBlack = 0xFF000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// One page of width x height points in four coloured quadrants (cairo's PDF writer).
void WriteQuadrantPdf(const std::string& path, double width, double height);

struct Box {
    double x1, y1, x2, y2;
};

// One page written by hand: the media box black, the crop box in the four quadrants as they
// are shown after the page's rotation (0, 90, 180 or 270).
void WriteBoxedPdf(const std::string& path, Box media, Box crop, int rotation);

// Where a page draws its one image from.
enum class ImagePlacement { XObject, Inline, InForm, InPattern };
// A letter-size page written by hand, drawing one grey image over the whole page that declares
// width x height pixels but carries at most a kilobyte of data.
void WriteImagePdf(const std::string& path, ImagePlacement placement, int width, int height);

// A letter-size chart drawn with many vector paths, fills and labels.
void WriteVectorChartPdf(const std::string& path);
// A letter-size page holding one raster image of width x height pixels over the whole page.
void WriteRasterChartPdf(const std::string& path, int width, int height);

// Writes bytes as they are.
void WriteBytes(const std::string& path, const std::string& bytes);

// A fresh folder under the system's temporary folder, removed with everything in it at exit.
std::string TemporaryFolder();

} // namespace pdf_fixtures
