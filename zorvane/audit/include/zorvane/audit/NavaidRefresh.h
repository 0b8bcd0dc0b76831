#pragma once
// The navaid refresh of one chart: every point bound to a navaid is moved to where the radio
// database has that navaid now.
#include "zorvane/audit/ChartWalk.h"

namespace GazettaV2 {
class IGazettaV2;
}

namespace zorvane {
class CWynRadioDB;
}

namespace zorvane::audit {

// Looks up the ident of every NavAidLocation point of the chart, in index order, near the
// point's own position, and stores the navaid's latitude and longitude where either differs.
// True when a point of the chart was changed. Points whose ident is unknown, and every point
// when the database is not loaded, stay as they are.
bool RefreshChartNavaids(GazettaV2::IGazettaV2& catalogue, CWynRadioDB& radioDB, ChartRef chart);

} // namespace zorvane::audit
