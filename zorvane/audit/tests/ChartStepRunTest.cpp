/*
 * Tests a run that steps through the catalogue's charts in walk order. Start posts the first
 * chart, each Advance with a catalogue posts the next one, and Takes accepts only the chart posted
 * last, and only while the run lives. The fixture builds areas of 2, 0 and 1 charts, so the empty
 * middle area still gives one step at chart 0. The tests cover the end of the walk, a stale or
 * early step, Stop followed by a restart, and an empty catalogue.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "zorvane/audit/ChartStepRun.h"

namespace zorvane::audit {
namespace {

// Areas of 2, 0 and 1 charts: the walk is (0, 0), (0, 1), (1, 0), (2, 0).
class ChartStepRunTest : public testing::CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        for (int charts : {2, 0, 1}) {
            const int area = m_catalogue->AddArea();
            for (int c = 0; c < charts; ++c)
                m_catalogue->AddChart(area);
        }
    }

    ChartStepRun m_run;
};

TEST_F(ChartStepRunTest, TakesEveryStepInWalkOrderThenEnds)
{
    EXPECT_FALSE(m_run.IsRunning());
    EXPECT_FALSE(m_run.Takes({0, 0})) << "no run, no step";

    const ChartRef first = m_run.Start();
    EXPECT_EQ(first, (ChartRef{0, 0}));
    EXPECT_TRUE(m_run.IsRunning());
    std::vector<ChartRef> taken;
    // The loop ends when Advance returns no step, which also ends the run. Each step must pass
    // Takes before the next Advance posts a new one.
    for (std::optional<ChartRef> step = first; step; step = m_run.Advance(*m_catalogue)) {
        ASSERT_TRUE(m_run.Takes(*step));
        taken.push_back(*step);
    }
    EXPECT_EQ(taken, (std::vector<ChartRef>{{0, 0}, {0, 1}, {1, 0}, {2, 0}}));

    // The end of the walk ends the run: its last step again, or any other, is not taken.
    EXPECT_FALSE(m_run.IsRunning());
    EXPECT_FALSE(m_run.Takes({2, 0}));
    EXPECT_FALSE(m_run.Advance(*m_catalogue));
}

TEST_F(ChartStepRunTest, OnlyTheStepPostedLastIsTaken)
{
    m_run.Start();
    ASSERT_EQ(m_run.Advance(*m_catalogue), (ChartRef{0, 1}));
    EXPECT_FALSE(m_run.Takes({0, 0})) << "a step taken already, delivered twice";
    EXPECT_FALSE(m_run.Takes({1, 0})) << "a step not posted yet";
    EXPECT_TRUE(m_run.Takes({0, 1}));
}

TEST_F(ChartStepRunTest, StopDropsThePostedStepAndARestartBeginsAgain)
{
    m_run.Start();
    ASSERT_EQ(m_run.Advance(*m_catalogue), (ChartRef{0, 1}));
    m_run.Stop();
    EXPECT_FALSE(m_run.IsRunning());
    EXPECT_FALSE(m_run.Takes({0, 1})) << "the stopped chain's step";
    EXPECT_FALSE(m_run.Advance(*m_catalogue));

    // A restart begins again at the first chart and no longer takes the step the stopped run had
    // posted.
    EXPECT_EQ(m_run.Start(), (ChartRef{0, 0}));
    EXPECT_FALSE(m_run.Takes({0, 1})) << "the old chain's step after the restart";
    EXPECT_TRUE(m_run.Takes({0, 0}));
    EXPECT_EQ(m_run.Advance(*m_catalogue), (ChartRef{0, 1}));
}

TEST_F(ChartStepRunTest, EmptyProjectIsOneStep)
{
    // Advance walks the catalogue it is handed. A separate empty catalogue therefore ends the walk
    // right after the first step, without touching the fixture's charts.
    const zorvane::testing::TestCatalogue empty = zorvane::testing::NewTestCatalogue();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(m_run.Takes(m_run.Start()));
    EXPECT_FALSE(m_run.Advance(*empty));
    EXPECT_FALSE(m_run.IsRunning());
}

} // namespace
} // namespace zorvane::audit
