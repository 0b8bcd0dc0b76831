// Memory and cold speed of loading the 20,000-chart catalogue, each figure from a fresh process.
//
// The benchmark runs itself again once per measurement ("--measure <what> <file>"), so that every
// load starts with a cold heap, as a user's first load does. The child prints its figures on one
// line; the parent reports them as counters and takes the child's load time as the iteration time.
//
// Figures: the iteration time is the load's elapsed time, cpu_ms its processor time; in MB of
// resident size, relative to the moment before the load:
//   peak         highest resident size during the load
//   after_load   the catalogue loaded, the file's document gone
//   after_delete the catalogue object deleted
//   after_unload the library freed as well (for the library only)
// The floor is rapidxml alone reading and parsing the same file in a fresh process; the target
// for the catalogue's peak is rapidxml's peak plus what the loaded catalogue holds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "gazetta_fixture.h"

namespace {

// VmRSS or VmHWM of this process in MB.
double StatusMegabytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::atof(line.c_str() + std::strlen(field) + 1) / 1024.0;
    return 0;
}

double ResidentMegabytes()
{
    return StatusMegabytes("VmRSS");
}

// Starts a new high-water mark at the current resident size.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakMegabytes()
{
    return StatusMegabytes("VmHWM");
}

double Milliseconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Processor time of this process so far (user and system), in ms: on a busy machine it varies
// less than the elapsed time.
double ProcessorMilliseconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// ---- Measurements, each in a fresh process -------------------------------------------------

// rapidxml alone: the whole file into one buffer, parsed with the flags the XML layer uses.
int MeasureRapidxml(const char* file)
{
    const double before = ResidentMegabytes();
    ResetPeak();
    const double processorStart = ProcessorMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    double afterLoad = 0;
    {
        const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0)
            return 1;
        const auto size = static_cast<std::size_t>(info.st_size);
        std::unique_ptr<char[]> bytes(new char[size + 1]);
        std::size_t got = 0;
        for (ssize_t n; got < size && (n = ::read(fd, bytes.get() + got, size - got)) > 0;)
            got += static_cast<std::size_t>(n);
        ::close(fd);
        bytes[got] = '\0';
        auto document = std::make_unique<rapidxml::xml_document<char>>();
        document->parse<rapidxml::parse_full>(bytes.get());
        benchmark::DoNotOptimize(document->first_node());
        afterLoad = ResidentMegabytes();
    }
    const double time = Milliseconds(start);
    const double processor = ProcessorMilliseconds() - processorStart;
    std::printf("%f %f %f %f %f %f\n", time, processor, PeakMegabytes() - before, afterLoad - before,
                ResidentMegabytes() - before, 0.0);
    return 0;
}

// The catalogue library: loaded first, so that only LoadFile is timed.
int MeasureCatalogue(const char* file)
{
    platform::ModuleHandle module = platform::LoadModule("Gazetta.dll");
    auto create = platform::FindExportAs<CreateGazettaV2Function>(module, "CreateGazettaV2");
    if (!create)
        return 1;
    GazettaV2::IGazettaV2* catalogue = create();
    const double before = ResidentMegabytes();
    ResetPeak();
    const double processorStart = ProcessorMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = catalogue->LoadFile(file);
    const double time = Milliseconds(start);
    const double processor = ProcessorMilliseconds() - processorStart;
    const double peak = PeakMegabytes() - before;
    const double afterLoad = ResidentMegabytes() - before;
    if (!loaded || catalogue->GetNumAreas() != gazetta_bench::kAreas)
        return 1;
    delete catalogue;
    const double afterDelete = ResidentMegabytes() - before;
    platform::FreeModule(module);
    const double afterUnload = ResidentMegabytes() - before;
    std::printf("%f %f %f %f %f %f\n", time, processor, peak, afterLoad, afterDelete, afterUnload);
    return 0;
}

// A host that loads the library, loads the catalogue, deletes it and frees the library, several
// times: the resident size it gains from the second cycle to the last.
int MeasureCycles(const char* file)
{
    constexpr int kCycles = 6;
    double afterFirst = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        platform::ModuleHandle module = platform::LoadModule("Gazetta.dll");
        auto create = platform::FindExportAs<CreateGazettaV2Function>(module, "CreateGazettaV2");
        if (!create)
            return 1;
        GazettaV2::IGazettaV2* catalogue = create();
        if (!catalogue->LoadFile(file))
            return 1;
        delete catalogue;
        platform::FreeModule(module);
        if (cycle == 0)
            afterFirst = ResidentMegabytes();
    }
    std::printf("%f %f %f %f %f %f\n", 0.0, 0.0, 0.0, 0.0, 0.0, ResidentMegabytes() - afterFirst);
    return 0;
}

// ---- The parent: one fresh child per iteration ---------------------------------------------

std::string& ExecutablePath()
{
    static std::string path;
    return path;
}

const std::string& CatalogueFile()
{
    static const std::string path = [] {
        std::string file = gazetta_bench::PrivateFolder() + "/catalogue.xml";
        auto cat = gazetta_bench::NewCatalogue();
        gazetta_bench::Fill(*cat);
        cat->SaveFile(file.c_str());
        return file;
    }();
    return path;
}

struct Figures {
    double milliseconds = 0, processorMilliseconds = 0, peak = 0, afterLoad = 0, afterDelete = 0, afterUnload = 0;
};

bool RunChild(const char* what, Figures& figures)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(channel[1], STDOUT_FILENO);
        ::close(channel[0]);
        ::close(channel[1]);
        ::execl(ExecutablePath().c_str(), ExecutablePath().c_str(), "--measure", what, CatalogueFile().c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(channel[1]);
    std::string output;
    char chunk[256];
    for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;)
        output.append(chunk, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::istringstream line(output);
    line >> figures.milliseconds >> figures.processorMilliseconds >> figures.peak >> figures.afterLoad >> figures.afterDelete >> figures.afterUnload;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !line.fail();
}

void Report(benchmark::State& state, const char* what)
{
    CatalogueFile(); // made before the first measurement, outside it
    Figures sum;
    for (auto _ : state) {
        Figures figures;
        if (!RunChild(what, figures)) {
            state.SkipWithError("measuring child failed");
            return;
        }
        state.SetIterationTime(figures.milliseconds / 1000.0);
        sum.processorMilliseconds += figures.processorMilliseconds;
        sum.peak += figures.peak;
        sum.afterLoad += figures.afterLoad;
        sum.afterDelete += figures.afterDelete;
        sum.afterUnload += figures.afterUnload;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = sum.processorMilliseconds / n;
    state.counters["peak_MB"] = sum.peak / n;
    state.counters["after_load_MB"] = sum.afterLoad / n;
    state.counters["after_delete_MB"] = sum.afterDelete / n;
    state.counters["after_unload_MB"] = sum.afterUnload / n;
}

void BM_RapidxmlColdReadAndParse(benchmark::State& state)
{
    Report(state, "rapidxml");
}
BENCHMARK(BM_RapidxmlColdReadAndParse)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CatalogueColdLoad(benchmark::State& state)
{
    Report(state, "catalogue");
}
BENCHMARK(BM_CatalogueColdLoad)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// after_unload_MB here: resident size gained over cycles 2 to 6 of load library, load catalogue,
// delete, free library.
void BM_LibraryLoadUnloadCycles(benchmark::State& state)
{
    Report(state, "cycles");
}
BENCHMARK(BM_LibraryLoadUnloadCycles)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0) {
        const std::string what = argv[2];
        if (what == "rapidxml")
            return MeasureRapidxml(argv[3]);
        if (what == "catalogue")
            return MeasureCatalogue(argv[3]);
        if (what == "cycles")
            return MeasureCycles(argv[3]);
        return 2;
    }
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 1;
    ExecutablePath().assign(self, static_cast<std::size_t>(length));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(CatalogueFile().c_str());
    return 0;
}
