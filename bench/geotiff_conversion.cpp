// What one pixel <-> latitude/longitude conversion of a GeoTIFF chart costs.
//
//   Image*       CGeoTiffImage on an open chart: the open check, "GazettaGeoTiffMutex", the
//                kept PROJ transformation and libgeotiff's pixel <-> model step.
//   CachedProj*  a bare proj_trans on a transformation built once, the same way (the floor).
//   Libgeotiff*  GTIFProj4FromLatLong/GTIFProj4ToLatLong with GTIFPCSToImage/GTIFImageToPCS,
//                which build a PROJ context and transformation on every call.
// Argument 0 is the UTM chart, 1 the Lambert conformal conic chart (both tie point and pixel
// scale), 2 the UTM chart georeferenced by a matrix, whose pixel <-> model step is left to
// libgeotiff's GTIFImageToPCS/GTIFPCSToImage.
#include <benchmark/benchmark.h>
#include <geo_normalize.h>
#include <proj.h>

#include <memory>
#include <vector>

#include "GeoTiffFixtures.h"
#include "geotiff/GeoTiffImage.h"
#include "geotiff/GeoTiffProjection.h"
#include "platform/testing/TempFolder.h"

namespace {

using namespace gazetta::geotiff::testing;

struct Chart {
    const GeoTiffFixture* fixture;
    double south, west; // a box of positions on it, 0.5 degree square
};
const Chart kCharts[] = {{&kUtm32, 49.5, 8.5}, {&kLambert93, 48.0, 2.0}, {&kUtm32Matrix, 49.5, 8.5}};
constexpr int kPoints = 64;

struct Sample {
    double latitude, longitude, x, y;
};

// The chart's file, and positions on it with their pixels.
struct Scene {
    explicit Scene(int which) : chart(kCharts[which]), path(folder.File(chart.fixture->name))
    {
        WriteGeoTiff(path, *chart.fixture);
        CLibgeotiffReference reference(path);
        for (int i = 0; i < kPoints; ++i) {
            Sample s{chart.south + 0.5 * (i % 8) / 8.0, chart.west + 0.5 * (i / 8) / 8.0, 0.0, 0.0};
            double y = s.latitude, x = s.longitude;
            reference.LatLonToPixel(&y, &x);
            s.x = x;
            s.y = y;
            samples.push_back(s);
        }
    }
    platform::testing::TempFolder folder;
    Chart chart;
    std::string path;
    std::vector<Sample> samples;
};

void ImageLatLonToPixel(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    gazetta::CGeoTiffImage image;
    image.Open(scene.path);
    size_t i = 0;
    for (auto _ : state) {
        const Sample& s = scene.samples[i++ % kPoints];
        double latitude = s.latitude, longitude = s.longitude;
        benchmark::DoNotOptimize(image.LatLonToPixel(scene.path, &latitude, &longitude));
        benchmark::DoNotOptimize(latitude + longitude);
    }
}

void ImagePixelToLatLon(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    gazetta::CGeoTiffImage image;
    image.Open(scene.path);
    size_t i = 0;
    for (auto _ : state) {
        const Sample& s = scene.samples[i++ % kPoints];
        double x = s.x, y = s.y;
        benchmark::DoNotOptimize(image.PixelToLatLon(scene.path, &x, &y));
        benchmark::DoNotOptimize(x + y);
    }
}

// A transformation built once from the chart's definition as libgeotiff builds it.
struct KeptTransformation {
    KeptTransformation(const std::string& path, bool fromLatLong) : context(proj_context_create())
    {
        CLibgeotiffReference reference(path);
        char* projected = GTIFGetProj4Defn(&reference.Definition());
        const std::string longLat = gazetta::geotiff::LongLatDefinition(reference.Definition());
        pj = fromLatLong ? proj_create_crs_to_crs(context, longLat.c_str(), projected, nullptr)
                         : proj_create_crs_to_crs(context, projected, longLat.c_str(), nullptr);
        GTIFFreeMemory(projected);
    }
    ~KeptTransformation()
    {
        proj_destroy(pj);
        proj_context_destroy(context);
    }
    PJ_CONTEXT* context;
    PJ* pj;
};

void CachedProjFromLatLong(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    KeptTransformation kept(scene.path, true);
    size_t i = 0;
    for (auto _ : state) {
        const Sample& s = scene.samples[i++ % kPoints];
        PJ_COORD coord = proj_coord(s.longitude, s.latitude, 0.0, 0.0);
        coord = proj_trans(kept.pj, PJ_FWD, coord);
        benchmark::DoNotOptimize(coord);
    }
}

void CachedProjToLatLong(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    KeptTransformation kept(scene.path, false);
    CLibgeotiffReference reference(scene.path);
    std::vector<Sample> projected = scene.samples;
    for (Sample& s : projected)
        GTIFProj4FromLatLong(&reference.Definition(), 1, &s.longitude, &s.latitude);
    size_t i = 0;
    for (auto _ : state) {
        const Sample& s = projected[i++ % kPoints];
        PJ_COORD coord = proj_coord(s.longitude, s.latitude, 0.0, 0.0);
        coord = proj_trans(kept.pj, PJ_FWD, coord);
        benchmark::DoNotOptimize(coord);
    }
}

void LibgeotiffLatLonToPixel(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    CLibgeotiffReference reference(scene.path);
    size_t i = 0;
    for (auto _ : state) {
        const Sample& s = scene.samples[i++ % kPoints];
        double latitude = s.latitude, longitude = s.longitude;
        benchmark::DoNotOptimize(reference.LatLonToPixel(&latitude, &longitude));
        benchmark::DoNotOptimize(latitude + longitude);
    }
}

void LibgeotiffPixelToLatLon(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    CLibgeotiffReference reference(scene.path);
    size_t i = 0;
    for (auto _ : state) {
        const Sample& s = scene.samples[i++ % kPoints];
        double x = s.x, y = s.y;
        benchmark::DoNotOptimize(reference.PixelToLatLon(&x, &y));
        benchmark::DoNotOptimize(x + y);
    }
}

BENCHMARK(ImageLatLonToPixel)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(CachedProjFromLatLong)->Arg(0)->Arg(1);
BENCHMARK(LibgeotiffLatLonToPixel)->Arg(0)->Arg(1);
BENCHMARK(ImagePixelToLatLon)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(CachedProjToLatLong)->Arg(0)->Arg(1);
BENCHMARK(LibgeotiffPixelToLatLon)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
