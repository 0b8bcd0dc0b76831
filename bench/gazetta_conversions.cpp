// Conversions through the interface, one core: two-point and conic, both directions.
#include <benchmark/benchmark.h>

#include "gazetta_fixture.h"

namespace {

using namespace GazettaV2;

// One area with one chart, using the georeference method passed in. The chart has one boundary
// point, two reference points at pixels (100, 100) and (1900, 1700), and a circle-perimeter point
// at (150, 100).
gazetta_bench::Catalogue ChartOf(int method)
{
    auto cat = gazetta_bench::NewCatalogue();
    cat->AddArea();
    cat->AddChart(0);
    cat->SetGeoReferenceMethod(0, 0, method);
    cat->SetReferenceDistanceMeters(0, 0, 1852.0);
    cat->SetReferenceDistancePixels(0, 0, 120.5);
    cat->SetMapRotation(0, 0, 12.5);
    cat->AddGeoPoint(0, 0, GeoPointType::MapBoundary, 0, 0, 0, 0);
    cat->AddGeoPoint(0, 0, GeoPointType::GeoPoint, 100, 100, 52.0, 9.0);
    cat->AddGeoPoint(0, 0, GeoPointType::CirclePerimeter, 150, 100, 0, 0);
    cat->AddGeoPoint(0, 0, GeoPointType::GeoPoint, 1900, 1700, 51.0, 10.5);
    return cat;
}

void BM_LatLonToPixel(benchmark::State& state)
{
    // The benchmark argument chooses the method, so one body measures both methods.
    auto cat = ChartOf(static_cast<int>(state.range(0)));
    double step = 0;
    for (auto _ : state) {
        double latitude = 51.5 + step, longitude = 9.7;
        benchmark::DoNotOptimize(cat->LatLonToPixel(0, 0, &latitude, &longitude));
        benchmark::DoNotOptimize(latitude);
        // Each call gets a new latitude, rising by 1e-6 until it passes 51.6, then starting again
        // at 51.5.
        step = step > 0.1 ? 0 : step + 1e-6;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PixelToLatLon(benchmark::State& state)
{
    auto cat = ChartOf(static_cast<int>(state.range(0)));
    double step = 0;
    for (auto _ : state) {
        double x = 1000.0 + step, y = 800.0;
        benchmark::DoNotOptimize(cat->PixelToLatLon(0, 0, &x, &y));
        benchmark::DoNotOptimize(x);
        // x runs from 1000 to just over 1100 in steps of 0.01, then wraps back.
        step = step > 100 ? 0 : step + 0.01;
    }
    state.SetItemsProcessed(state.iterations());
}

// Each direction is registered twice: once for two-point and once for three-point circle
// perimeter.
BENCHMARK(BM_LatLonToPixel)->Arg(GeoReferenceMethod::TwoPoint)->Arg(GeoReferenceMethod::ThreePointCirclePerimeter);
BENCHMARK(BM_PixelToLatLon)->Arg(GeoReferenceMethod::TwoPoint)->Arg(GeoReferenceMethod::ThreePointCirclePerimeter);

} // namespace
