#pragma once
// Numbers as the catalogue file writes them: ints in decimal, doubles with 17 significant
// digits in the general notation (0.5, 1852, 0.10000000000000001), whatever the locale.
#include <string>

namespace gazetta {

std::string IntText(int value);
std::string DoubleText(double value);

} // namespace gazetta
