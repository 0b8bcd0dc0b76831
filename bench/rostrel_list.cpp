// The training-records client's main window offscreen, listing the scheduled events that the
// stand-in server answers from a generated database, and painting its list.
//
// List: the button press (server call, walk of the record set, lines added) and the paint that
// follows. Repaint: one more paint of the list as it stands. The paints are counted, so a
// measurement without a paint shows as paints = 0.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include <QApplication>
#include <QListWidget>

#include "Resource.h"
#include "RostrelApp.h"
#include "RostrelDlg.h"
#include "platform/Settings.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Runtime.h"
#include "trainingrecords/ITarrowdel.h"

namespace {

using namespace rostrel;

constexpr char kServerKey[] = "Software\\Veltraco\\Tarrowdel\\Server";

std::filesystem::path& Folder()
{
    static std::filesystem::path folder;
    return folder;
}

// Words up to `bytes` characters, as a long free-text field would hold them.
std::string LongText(size_t bytes, char tag)
{
    std::string text;
    text.reserve(bytes);
    while (text.size() < bytes)
        text += "Crosswind landing practice, go-around at minimums, ";
    text.resize(bytes);
    text[0] = tag;
    return text;
}

void Execute(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// Points the server at the database `name`, made on first use: the server fills a new file with
// its schema, then the scheduled events are replaced by `rows` records, with instructor and
// student texts of `textBytes` each.
void UseDatabase(const std::string& name, int rows, size_t textBytes)
{
    static std::map<std::string, bool> made;
    const std::string path = (Folder() / name).string();
    platform::SettingsKey(platform::SettingsHive::CurrentUser, kServerKey).WriteString("Database", path);
    if (made[name])
        return;
    {
        using namespace platform::com;
        ComPtr<IUnknown> server;
        if (Failed(CoCreateInstance(trainingrecords::CLSID_Tarrowdel, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                    server.OutVoid())))
            throw std::runtime_error("the stand-in server does not load");
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path);
    Execute(db, "BEGIN");
    Execute(db, "DELETE FROM sched_events");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO sched_events VALUES (?1, ?2, 'IFR-03 Holding', 'sorties\\ifr03.srt', "
                       "'2024-03-05 09:30', 15000, '2024-03-05 11:00', 'FTD-2')",
                       -1, &insert, nullptr);
    for (int row = 0; row < rows; ++row) {
        const std::string instructor = textBytes ? LongText(textBytes, 'I') : "J. Okafor " + std::to_string(row);
        const std::string student = textBytes ? LongText(textBytes, 'S') : "M. Lindqvist " + std::to_string(row);
        sqlite3_bind_text(insert, 1, instructor.c_str(), static_cast<int>(instructor.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, student.c_str(), static_cast<int>(student.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Execute(db, "COMMIT");
    sqlite3_close(db);
    made[name] = true;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    long paints = 0;
};

// The main window shown, its list watched for paints.
struct Window {
    Window()
    {
        dialog.Create(static_cast<platform::ui::Window*>(nullptr));
        list = dialog.ItemAs<QListWidget>(IDC_LIST);
        list->viewport()->installEventFilter(&counter);
    }
    ~Window() { dialog.DestroyWindow(); }

    void PressAndPaint()
    {
        dialog.SendCommand(IDC_GETSCHEDEVENTS);
        list->viewport()->repaint();
        QApplication::processEvents();
    }

    CRostrelDlg dialog;
    QListWidget* list = nullptr;
    PaintCounter counter;
};

void Report(benchmark::State& state, const Window& window, int expectedLines)
{
    if (window.dialog.GetCount(IDC_LIST) != expectedLines + 1)
        state.SkipWithError("the list does not hold every record");
    state.counters["paints"] = benchmark::Counter(static_cast<double>(window.counter.paints), benchmark::Counter::kAvgIterations);
}

void BM_ListLongTexts(benchmark::State& state)
{
    UseDatabase("long.sqlite", 6, size_t(1) << 20);
    Window window;
    for (auto _ : state)
        window.PressAndPaint();
    Report(state, window, 6);
}
BENCHMARK(BM_ListLongTexts)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_RepaintLongTexts(benchmark::State& state)
{
    UseDatabase("long.sqlite", 6, size_t(1) << 20);
    Window window;
    window.PressAndPaint();
    window.counter.paints = 0;
    for (auto _ : state)
        window.list->viewport()->repaint();
    Report(state, window, 6);
}
BENCHMARK(BM_RepaintLongTexts)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_ListOrdinaryRecords(benchmark::State& state)
{
    UseDatabase("ordinary.sqlite", 100000, 0);
    Window window;
    for (auto _ : state)
        window.PressAndPaint();
    Report(state, window, 100000);
}
BENCHMARK(BM_ListOrdinaryRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/rostrel-bench-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    Folder() = pattern;
    setenv("VELTRACO_SETTINGS_DIR", (Folder() / "settings").c_str(), 1);

    QApplication application(argc, argv);
    RegisterStrings();
    platform::com::CoInitialize(nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::com::CoUninitialize();
    std::filesystem::remove_all(Folder());
    return 0;
}
