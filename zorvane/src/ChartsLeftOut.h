#pragma once
// Charts the project file cannot hold: the file keeps a chart only with a name and an image
// file, so a chart added but never given its image would vanish on saving. Save names them.
#include <string>
#include <vector>

namespace GazettaV2 {
class IGazettaV2;
}

namespace zorvane {

// "Area / Chart" of every chart without a name or an image file, in catalogue order.
std::vector<std::string> ChartsLeftOutOfFile(GazettaV2::IGazettaV2& catalogue);

// The warning that names them; empty when there are none.
std::string ChartsLeftOutWarning(const std::vector<std::string>& charts);

} // namespace zorvane
