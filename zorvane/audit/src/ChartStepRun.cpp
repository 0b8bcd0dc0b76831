/*
 * Tracks one chain of posted steps. Start resets the awaited step to (0, 0), Takes accepts only
 * that step while running, and Advance moves the awaited step along the walk until the walk ends.
 */
#include "zorvane/audit/ChartStepRun.h"

namespace zorvane::audit {

ChartRef ChartStepRun::Start()
{
    m_running = true;
    m_awaited = {0, 0};
    return m_awaited;
}

bool ChartStepRun::Takes(ChartRef step) const
{
    return m_running && step == m_awaited;
}

std::optional<ChartRef> ChartStepRun::Advance(GazettaV2::IGazettaV2& catalogue)
{
    if (!m_running)
        return std::nullopt;
    if (!NextChart(catalogue, m_awaited)) {
        m_running = false;
        return std::nullopt;
    }
    return m_awaited;
}

} // namespace zorvane::audit
