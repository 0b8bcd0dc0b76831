// Draw of a 1200 x 800 region of a letter-size chart page at several scales, through the
// plug-in (as the editor calls it).
// - First draw (nothing kept from an earlier draw: each draw is at a scale of its own) against
//   the floor of poppler drawing the same region straight into a cairo surface with the same
//   poppler call (print mode). Each iteration moves the region by a few pixels.
// - Redraw after a 20-pixel scroll at the same scale (the plug-in keeps the rendered page)
//   against the floor of copying the same region between two images.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <glib.h>
#include <poppler.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PdfFixtures.h"
#include "platform/Module.h"
#include "plugins/PluginExports.h"

namespace {

constexpr int kWidth = 1200, kHeight = 800;
constexpr double kPixelsPerPoint = 200.0 / 72.0;

enum Chart { kVector = 0, kRaster = 1 };

const std::string& ChartPath(int chart)
{
    static const std::string folder = pdf_fixtures::TemporaryFolder();
    static const std::string vector = [] {
        std::string path = folder + "/vector.pdf";
        pdf_fixtures::WriteVectorChartPdf(path);
        return path;
    }();
    static const std::string raster = [] {
        std::string path = folder + "/raster.pdf";
        pdf_fixtures::WriteRasterChartPdf(path, 4400, 5700); // about 520 pixels per inch
        return path;
    }();
    return chart == kVector ? vector : raster;
}

IImageType* ImageTypeFor(int chart)
{
    static plugins::CreateImageTypeFn create = [] {
        platform::ModuleHandle module = platform::LoadModule("Leafcast.dll");
        auto factory = platform::FindExportAs<plugins::CreateImageTypeFn>(module, plugins::kImageTypeFactory);
        if (!factory)
            throw std::runtime_error("Leafcast.dll is not usable: " + platform::LastModuleError());
        return factory;
    }();
    static std::unique_ptr<IImageType> types[2];
    if (!types[chart]) {
        types[chart].reset(create());
        if (!types[chart]->Load(ChartPath(chart).c_str()))
            throw std::runtime_error("cannot load " + ChartPath(chart));
    }
    return types[chart].get();
}

// The region's centre moves back and forth by 16 image pixels around the page's centre.
int Wobble(std::int64_t iteration)
{
    return static_cast<int>(iteration % 8) * 4 - 16;
}

DeviceContext ContextOver(std::vector<std::uint32_t>& pixels)
{
    pixels.assign(static_cast<size_t>(kWidth) * kHeight, 0xFFFFFFFF);
    DeviceContext dc;
    dc.pixels = reinterpret_cast<unsigned char*>(pixels.data());
    dc.width = kWidth;
    dc.height = kHeight;
    dc.bytesPerRow = kWidth * 4;
    return dc;
}

bool DrawAround(IImageType* type, DeviceContext& dc, double scale, int shift)
{
    return type->Draw(&dc, type->GetWidth() / 2 + shift, type->GetHeight() / 2 + shift, scale, kWidth / 2,
                      kWidth / 2, kHeight / 2, kHeight / 2);
}

void BM_LeafcastFirstDraw(benchmark::State& state)
{
    const int chart = static_cast<int>(state.range(0));
    const double scale = state.range(1) / 100.0;
    // Every other draw at the next larger double: a scale of its own, so the page kept from the
    // draw before is of no use and each draw renders.
    const double nextScale = std::nextafter(scale, 2 * scale);
    IImageType* type = ImageTypeFor(chart);
    std::vector<std::uint32_t> pixels;
    DeviceContext dc = ContextOver(pixels);
    static std::int64_t draws = 0; // on across runs, so that no run starts with the scale the last one ended with
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const double drawScale = draws++ % 2 ? nextScale : scale;
        if (!DrawAround(type, dc, drawScale, Wobble(iteration++)))
            state.SkipWithError("Draw answered false");
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The view moves back and forth by 20 image pixels (20 device pixels at scale 1), after a first
// draw and a first scroll that leave the plug-in holding the page around the view.
void BM_LeafcastRedrawAfterScroll(benchmark::State& state)
{
    const int chart = static_cast<int>(state.range(0));
    const double scale = state.range(1) / 100.0;
    IImageType* type = ImageTypeFor(chart);
    std::vector<std::uint32_t> pixels;
    DeviceContext dc = ContextOver(pixels);
    type->Load(ChartPath(chart).c_str());
    if (!DrawAround(type, dc, scale, 0) || !DrawAround(type, dc, scale, 20))
        state.SkipWithError("Draw answered false");
    std::int64_t iteration = 0;
    for (auto _ : state) {
        if (!DrawAround(type, dc, scale, (iteration++ % 2) * 20))
            state.SkipWithError("Draw answered false");
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The floor of a redraw: the same 1200 x 800 region copied from an image of the page at scale 1
// (1700 x 2200) into another image, row by row, moved by 20 pixels each time.
void BM_CopyRegionFloor(benchmark::State& state)
{
    constexpr int kPageWidth = 1700, kPageHeight = 2200;
    std::vector<std::uint32_t> page(static_cast<size_t>(kPageWidth) * kPageHeight, 0xFF336699);
    std::vector<std::uint32_t> view(static_cast<size_t>(kWidth) * kHeight);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const int shift = static_cast<int>(iteration++ % 2) * 20;
        const int x = kPageWidth / 2 - kWidth / 2 + shift, y = kPageHeight / 2 - kHeight / 2 + shift;
        for (int row = 0; row < kHeight; ++row)
            std::memcpy(&view[static_cast<size_t>(row) * kWidth], &page[static_cast<size_t>(y + row) * kPageWidth + x],
                        kWidth * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(view.data());
        benchmark::ClobberMemory();
    }
}

void BM_PopplerFloor(benchmark::State& state)
{
    const int chart = static_cast<int>(state.range(0));
    const double scale = state.range(1) / 100.0;
    gchar* uri = g_filename_to_uri(ChartPath(chart).c_str(), nullptr, nullptr);
    PopplerDocument* document = poppler_document_new_from_file(uri, "", nullptr);
    g_free(uri);
    if (!document) {
        state.SkipWithError("cannot open the chart");
        return;
    }
    PopplerPage* page = poppler_document_get_page(document, 0);
    double pageWidth = 0, pageHeight = 0;
    poppler_page_get_size(page, &pageWidth, &pageHeight);
    const int centreX = static_cast<int>(pageWidth * kPixelsPerPoint) / 2;
    const int centreY = static_cast<int>(pageHeight * kPixelsPerPoint) / 2;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const int shift = Wobble(iteration++);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_translate(cr, kWidth / 2 - (centreX + shift) * scale, kHeight / 2 - (centreY + shift) * scale);
        cairo_scale(cr, kPixelsPerPoint * scale, kPixelsPerPoint * scale);
        if (state.range(2))
            poppler_page_render_for_printing(page, cr);
        else
            poppler_page_render(page, cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_surface_destroy(surface);
    g_object_unref(page);
    g_object_unref(document);
}

void Cases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"raster", "scale%", "print"});
    for (int chart : {kVector, kRaster})
        for (int scale : {25, 100, 200})
            b->Args({chart, scale, 1});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_LeafcastFirstDraw)->Apply(Cases);
BENCHMARK(BM_PopplerFloor)->Apply(Cases);
BENCHMARK(BM_LeafcastRedrawAfterScroll)
    ->ArgNames({"raster", "scale%"})
    ->Args({kRaster, 100})
    ->Args({kVector, 100})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_CopyRegionFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();
// For comparison: poppler's screen mode (print:0), which the plug-in does not use, on the raster page.
BENCHMARK(BM_PopplerFloor)
    ->ArgNames({"raster", "scale%", "print"})
    ->Args({kRaster, 25, 0})
    ->Args({kRaster, 100, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
