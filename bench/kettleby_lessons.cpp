// The lesson list of one base: FindFirst with the base criteria, then FindNext until no row is
// left, on a sortie database generated with that many lessons of the base (and one lesson of
// another base after every nineteen, so the walk passes over rows that do not match).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "RecordSets.h"
#include "private_folder.h"
#include "SampleDatabases.h"
#include "SortieDbLocation.h"

namespace {

class GeneratedDatabases {
public:
    GeneratedDatabases()
        : m_folder(bench_support::MakePrivateFolder("kettleby-bench"))
    {
    }
    ~GeneratedDatabases() { std::filesystem::remove_all(m_folder); }

    // The database with lessons of base KBIG (made on first use).
    std::string With(int lessons)
    {
        auto found = m_files.find(lessons);
        if (found != m_files.end())
            return found->second;
        const std::string path = (m_folder / ("sortie-" + std::to_string(lessons) + ".mdb")).string();
        kettleby::schema::CreateSortieDatabase(path, false);
        const int rows = lessons + lessons / 19;
        kettleby::schema::RunSql(
            path, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
                      ") INSERT INTO [Sortie Table] ([Base ID], [Lesson ID], [Sortie Description])"
                      " SELECT CASE WHEN i % 20 = 0 THEN 'KOTHER' ELSE 'KBIG' END, 'L' || i, 'Lesson ' || i FROM n");
        m_files.emplace(lessons, path);
        return path;
    }

private:
    std::filesystem::path m_folder;
    std::map<int, std::string> m_files;
};

GeneratedDatabases& Databases()
{
    static GeneratedDatabases databases;
    return databases;
}

void BM_ListLessonsOfABase(benchmark::State& state)
{
    const int lessons = static_cast<int>(state.range(0));
    kettleby::CSortieDbLocation::SetSortieDbPath(Databases().With(lessons));
    kettleby::CSortieRecordSet set;
    set.Open();
    const platform::dao::Criteria criteria = kettleby::BaseCriteria("KBIG");
    int listed = 0;
    for (auto _ : state) {
        listed = 0;
        for (bool found = set.FindFirst(criteria); found && !set.IsEOF(); found = set.FindNext(criteria)) {
            benchmark::DoNotOptimize(set.GetText(kettleby::kLessonId));
            ++listed;
        }
    }
    if (listed != lessons)
        state.SkipWithError("not every lesson was listed");
    state.counters["lessons"] = listed;
    state.SetItemsProcessed(state.iterations() * listed);
}
BENCHMARK(BM_ListLessonsOfABase)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
