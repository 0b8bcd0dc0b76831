// Whether the project changed, on the generated 20,000-chart catalogue: the editor compares the
// project's content with the saved one before it shows a chart, reads it again after, and
// compares once at each question.
#include <benchmark/benchmark.h>

#include <string>

#include "gazetta_fixture.h"
#include "zorvane/editing/ProjectChanges.h"

namespace {

using zorvane::editing::ProjectInCatalogue;

const gazetta_bench::Catalogue& Catalogue()
{
    static const gazetta_bench::Catalogue catalogue = [] {
        gazetta_bench::Catalogue made = gazetta_bench::NewCatalogue();
        gazetta_bench::Fill(*made);
        return made;
    }();
    return catalogue;
}

// The content read again into the room of the last read, as after a chart was shown.
void BM_ReadProjectContent(benchmark::State& state)
{
    const ProjectInCatalogue project{Catalogue().get(), -1};
    std::string content;
    for (auto _ : state) {
        zorvane::editing::ReadProjectContent(project, content);
        benchmark::DoNotOptimize(content.data());
    }
    state.counters["content_bytes"] = static_cast<double>(content.size());
}
BENCHMARK(BM_ReadProjectContent)->Unit(benchmark::kMillisecond);

// The unchanged project compared with its saved content, as before a chart is shown.
void BM_CompareProjectContent(benchmark::State& state)
{
    const ProjectInCatalogue project{Catalogue().get(), -1};
    const std::string saved = zorvane::editing::ProjectContent(project);
    for (auto _ : state)
        benchmark::DoNotOptimize(zorvane::editing::ProjectContentIs(project, saved));
}
BENCHMARK(BM_CompareProjectContent)->Unit(benchmark::kMillisecond);

} // namespace
