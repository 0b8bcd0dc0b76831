// The audit over the generated 20,000-chart catalogue, every chart file present on disk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "gazetta_fixture.h"
#include "zorvane/audit/AuditChecks.h"

namespace {

using namespace zorvane::audit;

// The catalogue, its data folder with one file per chart, and the file times stored.
struct AuditedProject {
    AuditedProject()
    {
        folder = bench_support::MakePrivateFolder("zorvane-audit-bench");
        std::filesystem::create_directories(folder / "vfr");
        catalogue = gazetta_bench::NewCatalogue();
        catalogue->SetDataDirectory(folder.c_str()); // charts take the folder when they are added
        gazetta_bench::Fill(*catalogue);
        int areas = 0;
        catalogue->GetAreaCount(&areas);
        for (int a = 0; a < areas; ++a) {
            int charts = 0;
            catalogue->GetChartCount(a, &charts);
            for (int c = 0; c < charts; ++c) {
                const std::string path = catalogue->GetChartFileName(a, c, true);
                std::ofstream(path) << "chart";
                // As shown in the editor: the stored time is the file's.
                const ChartFileLook look = LookAtChartFile(path);
                const platform::FileTime& t = look.lastWrite;
                catalogue->SetFileDateTime(a, c, t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
            }
        }
    }
    ~AuditedProject() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    gazetta_bench::Catalogue catalogue;
};

AuditedProject& Project()
{
    static AuditedProject project;
    return project;
}

void BM_AuditOneChart(benchmark::State& state)
{
    AuditedProject& project = Project();
    std::vector<CAuditEntry> entries;
    for (auto _ : state) {
        entries.clear();
        AuditChart(*project.catalogue, {100, 50}, {}, entries);
        benchmark::DoNotOptimize(entries.data());
    }
    if (!entries.empty())
        state.SkipWithError(("a sound chart gave findings: " + entries.front().problem).c_str());
}
BENCHMARK(BM_AuditOneChart);

// The whole walk as the dialog's posted steps make it, one chart per step; the longest step
// is reported in milliseconds (each must stay far below 50 ms).
void BM_AuditWholeCatalogue(benchmark::State& state)
{
    AuditedProject& project = Project();
    double longestStepMs = 0;
    std::size_t findings = 0;
    for (auto _ : state) {
        std::vector<CAuditEntry> entries;
        ChartRef at{0, 0};
        do {
            const auto start = std::chrono::steady_clock::now();
            AuditChart(*project.catalogue, at, {}, entries);
            const std::chrono::duration<double, std::milli> step = std::chrono::steady_clock::now() - start;
            longestStepMs = std::max(longestStepMs, step.count());
        } while (NextChart(*project.catalogue, at));
        findings = entries.size();
    }
    state.counters["longest_step_ms"] = longestStepMs;
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_AuditWholeCatalogue)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
