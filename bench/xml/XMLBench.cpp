// Loading and saving a catalogue of 20,000 charts (about 120,000 elements). The load must stay
// within 4 times rapidxml's parse of the same bytes from memory, and the save no slower than
// the load.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>
#include <unistd.h>

#include "../private_folder.h"
#include "xml/XMLDocManager.h"

namespace {

using namespace XMLHelp;

// Builds a catalogue file of 20 areas of 1,000 charts once, then times three ways of handling it:
// rapidxml parsing its bytes from memory, XMLDocManager opening it from disk, and XMLDocManager
// storing it again. The folder and the file are made lazily by function-local statics, so the
// first benchmark to run pays for building the catalogue, before its timed loop. Every benchmark
// reads the same file. main deletes the folder once all benchmarks have finished; if none ran,
// BenchFolder makes the folder at that point and it is then removed.
std::string BenchFolder()
{
    // Made once per process, so every path built here and the removal in main refer to the same
    // folder.
    static const std::string folder = [] {
        return bench_support::MakePrivateFolder("xml-bench").string();
    }();
    return folder;
}

// A catalogue as the library writes it: areas of charts with four map-boundary points each.
const std::string& CatalogueFile()
{
    // Element count: 20 × 1000 charts × (Chart + rotation + 4 GeoPoints) = 120,000, plus 20 Areas,
    // 20 Names and the root.
    static const std::string file = [] {
        XMLDocManager manager;
        manager.CreateDocument("Gazetta");
        XMLElement* root = manager.GetDocument()->GetDocumentElement();
        root->SetAttribute("Version", 5);
        for (int a = 0; a < 20; ++a) {
            auto* area = root->AppendChild(std::make_unique<XMLElement>("Area"));
            area->AppendChild(std::make_unique<XMLElement>("Name"))->SetText("Area " + std::to_string(a));
            for (int c = 0; c < 1000; ++c) {
                auto* chart = area->AppendChild(std::make_unique<XMLElement>("Chart"));
                chart->SetAttribute("Name", "Chart " + std::to_string(c));
                chart->SetAttribute("File", "charts\\vfr\\area" + std::to_string(a) + "\\chart" + std::to_string(c) + ".pdf");
                chart->SetAttribute("FileDateTime", "2023:11:14:10:32:5:120");
                chart->SetAttribute("GeoReferenceMethod", "TwoPoint");
                chart->AppendChild(std::make_unique<XMLElement>("MapRotationAngledegrees"))->SetText("1.2500000000000002");
                for (int p = 0; p < 4; ++p) {
                    auto* point = chart->AppendChild(std::make_unique<XMLElement>("GeoPoint"));
                    point->SetAttribute("GeoPointType", "MapBoundary");
                    point->SetAttribute("X", p * 4000);
                    point->SetAttribute("Y", p * 3000);
                    point->SetAttribute("Latitude", "-33.946111111111108");
                    point->SetAttribute("Longitude", "151.17722222222224");
                }
            }
        }
        std::string path = BenchFolder() + "/catalogue.xml";
        manager.StoreDocument(path.c_str(), true);
        return path;
    }();
    return file;
}

std::string ReadAll(const std::string& file)
{
    std::string bytes;
    // A file that cannot be opened yields an empty string rather than an error.
    if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
        char chunk[65536];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
            bytes.append(chunk, n);
        std::fclose(in);
    }
    return bytes;
}

void RapidxmlParseFromMemory(benchmark::State& state)
{
    const std::string bytes = ReadAll(CatalogueFile());
    // One extra byte for the terminating zero that rapidxml needs at the end of the text.
    auto buffer = std::make_unique<char[]>(bytes.size() + 1);
    for (auto _ : state) {
        // rapidxml parses in place and overwrites its input, so the text is copied back on every
        // iteration; the copy is part of the timed work.
        std::memcpy(buffer.get(), bytes.c_str(), bytes.size() + 1);
        // A new document each time, so each parse starts from an empty node pool.
        auto document = std::make_unique<rapidxml::xml_document<char>>();
        document->parse<rapidxml::parse_full>(buffer.get());
        benchmark::DoNotOptimize(document->first_node());
    }
    // Throughput is the file size times the number of iterations.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(RapidxmlParseFromMemory)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void OpenDocument(benchmark::State& state)
{
    const std::string& file = CatalogueFile();
    for (auto _ : state) {
        // Built and destroyed inside the loop, so tearing down the previous document is timed as
        // well.
        XMLDocManager manager;
        manager.OpenDocument(file.c_str());
        benchmark::DoNotOptimize(manager.GetDocument()->GetDocumentElement());
    }
}
BENCHMARK(OpenDocument)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void StoreDocument(benchmark::State& state)
{
    // Opened once outside the loop, so only the write is timed; each iteration overwrites
    // stored.xml.
    XMLDocManager manager;
    manager.OpenDocument(CatalogueFile().c_str());
    const std::string out = BenchFolder() + "/stored.xml";
    for (auto _ : state)
        manager.StoreDocument(out.c_str(), true);
}
BENCHMARK(StoreDocument)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(BenchFolder());
    return 0;
}
