#pragma once
// A run over the project's charts one step at a time, each step posted to the window that does
// it so the editor stays responsive (the audit and the navaid refresh). One chain at a time: the
// run takes only the step its chain posted last; any other step, posted before the run was
// stopped or started again, is stale and dropped.
#include <optional>

#include "zorvane/audit/ChartWalk.h"

namespace zorvane::audit {

class ChartStepRun {
public:
    bool IsRunning() const { return m_running; }

    // Starts the run (again) at the walk's first chart, the step it answers: the caller posts
    // it, or does it at once.
    ChartRef Start();
    // Whether a delivered step is the one the running chain waits for.
    bool Takes(ChartRef step) const;
    // After the step just taken: the walk's next chart, which the chain now waits for (the
    // caller posts it); none at the end of the walk, which ends the run.
    std::optional<ChartRef> Advance(GazettaV2::IGazettaV2& catalogue);
    // Ends the run: every step still posted is stale.
    void Stop() { m_running = false; }

private:
    bool m_running = false;
    ChartRef m_awaited;
};

} // namespace zorvane::audit
