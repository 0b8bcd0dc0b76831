/*
 * Tests NextChart, which moves a chart reference forward in walk order and returns false at the
 * end. It also tests CountCharts and CountChartsWithout, which drops one given chart from the
 * count only when that chart exists.
 */
#include <vector>

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "zorvane/audit/ChartWalk.h"

namespace zorvane::audit {
namespace {

class ChartWalkTest : public testing::CatalogueTest {};

TEST_F(ChartWalkTest, VisitsEveryChartOfEveryAreaAndSkipsEmptyAreas)
{
    for (int charts : {2, 0, 3}) {
        const int area = m_catalogue->AddArea();
        for (int c = 0; c < charts; ++c)
            m_catalogue->AddChart(area);
    }
    // An empty area is visited once at chart 0, which has nothing to check.
    const std::vector<ChartRef> expected = {{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};
    std::vector<ChartRef> visited;
    ChartRef at{0, 0};
    do
        visited.push_back(at);
    while (NextChart(*m_catalogue, at));
    EXPECT_EQ(visited, expected);

    EXPECT_EQ(CountCharts(*m_catalogue), 5);
    // Leaving out an existing chart lowers the count by one. A reference that names no chart, such
    // as one in the empty area 1 or {-1, -1}, leaves the count at 5.
    EXPECT_EQ(CountChartsWithout(*m_catalogue, {2, 2}), 4);
    EXPECT_EQ(CountChartsWithout(*m_catalogue, {-1, -1}), 5); // no undo copy
    EXPECT_EQ(CountChartsWithout(*m_catalogue, {1, 0}), 5);   // not a chart
}

TEST_F(ChartWalkTest, EmptyProjectIsOneStep)
{
    // With no areas the walk still starts at {0, 0}, and NextChart finds nothing after it.
    ChartRef at{0, 0};
    EXPECT_FALSE(NextChart(*m_catalogue, at));
    EXPECT_EQ(CountCharts(*m_catalogue), 0);
}

} // namespace
} // namespace zorvane::audit
