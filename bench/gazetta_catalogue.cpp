// The 20,000-chart catalogue: lookup by position, load and save against rapidxml alone, memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "gazetta_fixture.h"

namespace {

using gazetta_bench::Catalogue;

// Builds and fills the catalogue once, on the first call, in a function-local static; every
// benchmark here shares that one object, so the fill cost stays outside every timed loop.
Catalogue& Generated()
{
    static Catalogue cat = [] {
        auto c = gazetta_bench::NewCatalogue();
        gazetta_bench::Fill(*c);
        return c;
    }();
    return cat;
}

void BM_FindChartsAtPosition(benchmark::State& state)
{
    auto& cat = Generated();
    int hits = 0;
    double step = 0;
    for (auto _ : state) {
        int count = 0;
        // The latitude walks from -20.3 up in steps of 0.37: after 28 steps the step is 10.36,
        // which is over 10, so it resets to 0. Searches therefore cover -20.3 to about -9.9 rather
        // than repeating one position.
        cat->FindChartsAtPosition(-20.3 + step, -100.4, &count);
        hits += count;
        step = step > 10 ? 0 : step + 0.37;
    }
    benchmark::DoNotOptimize(hits);
    // The average number of charts each search found, over all iterations.
    state.counters["hits/search"] = static_cast<double>(hits) / state.iterations();
}
BENCHMARK(BM_FindChartsAtPosition)->Unit(benchmark::kMicrosecond);

const std::string& CatalogueFile()
{
    // Saved once from the shared generated catalogue. Every later caller reads that same file, and
    // the save benchmark writes to a separate ".saved" path so this file stays intact.
    static const std::string path = [] {
        std::string file = gazetta_bench::PrivateFolder() + "/catalogue.xml";
        Generated()->SaveFile(file.c_str());
        return file;
    }();
    return path;
}

void BM_RapidXmlParse(benchmark::State& state)
{
    std::ifstream in(CatalogueFile(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One extra byte holds the terminating null that rapidxml needs. Parsing rewrites the buffer
    // in place, so each iteration copies the text back in first.
    std::vector<char> buffer(text.size() + 1);
    for (auto _ : state) {
        std::copy(text.begin(), text.end(), buffer.begin());
        buffer.back() = '\0';
        rapidxml::xml_document<> document;
        document.parse<rapidxml::parse_full>(buffer.data());
        benchmark::DoNotOptimize(document.first_node());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RapidXmlParse)->Unit(benchmark::kMillisecond);

void BM_LoadFile(benchmark::State& state)
{
    const std::string& path = CatalogueFile();
    bool ok = true;
    for (auto _ : state) {
        auto cat = gazetta_bench::NewCatalogue();
        ok = ok && cat->LoadFile(path.c_str());
        // Deleting the catalogue is kept out of the timing, so only the load is measured.
        state.PauseTiming();
        cat.reset();
        state.ResumeTiming();
    }
    // Once a load fails, the && stops later loads from running, and the run is reported as an
    // error.
    if (!ok)
        state.SkipWithError("LoadFile failed");
}
BENCHMARK(BM_LoadFile)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SaveFile(benchmark::State& state)
{
    const std::string path = CatalogueFile() + ".saved";
    bool ok = true;
    for (auto _ : state)
        ok = ok && Generated()->SaveFile(path.c_str());
    // Removes the copy written by this benchmark.
    std::remove(path.c_str());
    if (!ok)
        state.SkipWithError("SaveFile failed");
}
BENCHMARK(BM_SaveFile)->Iterations(5)->Unit(benchmark::kMillisecond);

// Heap in use by one loaded catalogue (mallinfo2 before and after the load).
void BM_CatalogueMemory(benchmark::State& state)
{
    const std::string& path = CatalogueFile();
    double megabytes = 0;
    for (auto _ : state) {
        // Measures uordblks, the heap bytes in use, before and after one load. A difference of
        // 52,428,800 bytes, for example, reports 50 MB.
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        auto cat = gazetta_bench::NewCatalogue();
        cat->LoadFile(path.c_str());
        const size_t after = mallinfo2().uordblks;
        megabytes = (after - before) / (1024.0 * 1024.0);
        // A count other than kAreas (200) means the file did not load fully.
        if (cat->GetNumAreas() != gazetta_bench::kAreas)
            state.SkipWithError("catalogue not loaded");
    }
    state.counters["MB"] = megabytes;
}
BENCHMARK(BM_CatalogueMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
