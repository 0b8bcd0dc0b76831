#pragma once
// The texts the chart view puts into the status bar's pixel and latitude/longitude panes.
#include <string>

#include "view/ViewMapping.h"

namespace zorvane::view {

// The panes' starting texts, also shown when there is nothing true to say.
inline constexpr char kPixelPaneNeutral[] = "Pixel: X=xxxx  Y=yyyy";
inline constexpr char kLatLonPaneNeutral[] = "Lat=N00 00 00.00  Lon=W000 00 00.00  ";
std::string RadioPaneNotLoaded(); // "Radio Database: not loaded" and 78 blanks

// The image position shown for a client point: no further right than the image's width and no
// lower than its height (no lower limit).
IntPoint LimitToImage(IntPoint imagePosition, int imageWidth, int imageHeight);

// "Pixel X=12  Y=34".
std::string PixelPaneText(IntPoint imagePosition);
// "Lat=N45 30 00.00  Lon=W122 15 00.00".
std::string LatLonPaneText(double latitude, double longitude);

} // namespace zorvane::view
