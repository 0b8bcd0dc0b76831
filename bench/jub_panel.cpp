// The control panel component loaded from libJub.so by the framework host, driving a simulated
// panel on a pseudo-terminal: a page of 16 values, every one changing on every update.
//
// PanelCpu: CPU time per second of running, as a percentage of one core: of the whole process
// (component worker, framework updates at 10 Hz with the cache refresh, the simulated panel
// reading the screen) and of the component's worker alone (the one thread that runs below
// normal priority).
// Stop: time from the stop call to its return, as a number of refresh periods (100 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

#include "simpanel/SimulatedPanel.h"
#include "framework/ComponentHost.h"
#include "framework/SimulationStore.h"
#include "platform/Settings.h"

namespace {

using namespace std::chrono_literals;
using framework::Scope;

constexpr int kValues = 16;
constexpr auto kPeriod = 100ms; // RefreshRate 10

std::string VariableName(int i) { return std::string(1, 'V').append(std::to_string(i)); }

// CPU time of the threads that run at a lowered priority: the panel's worker.
double WorkerCpuSeconds()
{
    double seconds = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        for (int i = 0; i < 17 && fields >> field; ++i) {
        }
        if (std::atoi(field.c_str()) <= 0)
            continue;
        unsigned long long ns = 0;
        std::ifstream(task.path() / "schedstat") >> ns;
        seconds += static_cast<double>(ns) * 1e-9;
    }
    return seconds;
}

double ProcessCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Page files, settings and variables for one panel session.
class Session {
public:
    Session()
    {
        char pattern[] = "/tmp/jub-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        m_folder = pattern;
        ::setenv("VELTRACO_SETTINGS_DIR", (m_folder / "settings").c_str(), 1);
        std::string page = R"(<JubPage Title="SIXTEEN VALUES">)";
        for (int i = 0; i < kValues; ++i) {
            const char* type = i % 2 ? R"(Type="f" Width="7" Precision="2")" : R"(Type="d" Width="6")";
            page += "<JubWidget><JubText x=\"1\" y=\"" + std::to_string(i + 1) + "\" X=\"32\" StaticText=\"VALUE " +
                    std::to_string(i) + "\" " + type + "><CommsDisplay Name=\"V" + std::to_string(i) +
                    "\"/></JubText></JubWidget>";
            framework::DefineVariable(Scope::Simulation, VariableName(i), i % 2 ? 7 : 4);
        }
        std::ofstream(m_folder / "Page.xml") << page << "</JubPage>";

        platform::SettingsKey key(platform::SettingsHive::LocalMachine, "Software\\Veltraco\\OrxSuite\\JubBench");
        key.WriteString("SerialPort", m_panel.DevicePath());
        key.WriteString("BaudRate", "115200");
        key.WriteString("MainPageFile", "Page.xml");
        key.WriteString("PagePath", m_folder.string());
        key.WriteString("RefreshRate", "10");
    }

    ~Session()
    {
        m_host.Unload();
        framework::ResetVariables();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    void Start()
    {
        if (!m_host.Load("Jub.dll", "JubBench") || !m_host.Configure())
            throw std::runtime_error("component not loaded: " + m_host.LastError());
        m_host.StartUpdates(kPeriod);
        if (!m_panel.WaitFor([](const simpanel::PanelScreen& s) { return s.PageComplete(); }, 10s))
            throw std::runtime_error("page not drawn");
    }

    // Every value changes before every update.
    void ChangeValues(long n)
    {
        for (int i = 0; i < kValues; ++i)
            framework::SetVariable(Scope::Simulation, VariableName(i), std::to_string(n * 7 + i));
    }

    std::chrono::duration<double, std::milli> Stop()
    {
        auto start = std::chrono::steady_clock::now();
        m_host.Component()->StopComponent();
        return std::chrono::steady_clock::now() - start;
    }

    // Fills the terminal's output queue, as a panel that no longer reads leaves it.
    void StopReading()
    {
        m_panel.PauseReading(true);
        int fd = m_panel.TerminalDescriptor();
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        const std::string block(4096, ' ');
        for (std::size_t size : {4096, 256, 16, 1})
            for (int i = 0; i < 65536 && ::write(fd, block.data(), size) > 0; ++i) {
            }
    }

private:
    std::filesystem::path m_folder;
    simpanel::SimulatedPanel m_panel;
    framework::ComponentHost m_host;
};

void PanelCpu(benchmark::State& state)
{
    const auto running = std::chrono::seconds(state.range(0));
    double percent = 0, workerPercent = 0;
    for (auto _ : state) {
        Session session;
        session.Start();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        const double workerStart = WorkerCpuSeconds();
        long n = 0;
        while (std::chrono::steady_clock::now() - start < running) {
            session.ChangeValues(++n);
            std::this_thread::sleep_for(kPeriod);
        }
        const double cpu = ProcessCpuSeconds() - cpuStart;
        const double worker = WorkerCpuSeconds() - workerStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        percent = 100.0 * cpu / wall;
        workerPercent = 100.0 * worker / wall;
    }
    state.counters["process_cpu_percent"] = percent;
    state.counters["worker_cpu_percent"] = workerPercent;
}
BENCHMARK(PanelCpu)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

void Stop(benchmark::State& state)
{
    const bool panelReads = state.range(0) != 0;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Session session;
        session.Start();
        std::this_thread::sleep_for(350ms); // a few cycles
        if (!panelReads) {
            session.StopReading();
            std::this_thread::sleep_for(350ms); // writes now wait for their time-outs
        }
        state.ResumeTiming();
        worst = std::max(worst, session.Stop().count());
    }
    state.counters["worst_stop_ms"] = worst;
    state.counters["worst_stop_periods"] = worst / std::chrono::duration<double, std::milli>(kPeriod).count();
}
BENCHMARK(Stop)->ArgName("panel_reads")->Arg(1)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
