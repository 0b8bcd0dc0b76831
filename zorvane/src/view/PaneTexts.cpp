/*
 * Builds the status bar's pane texts from image positions and coordinates. LimitToImage caps a
 * position only at the image's width and height, so negative positions pass through unchanged.
 */
#include "view/PaneTexts.h"

#include <algorithm>

#include "zorvane/geo/LatLonText.h"

namespace zorvane::view {

std::string RadioPaneNotLoaded()
{
    // The 78 blanks follow the label, padding the pane's text to a fixed width.
    return "Radio Database: not loaded" + std::string(78, ' ');
}

IntPoint LimitToImage(IntPoint imagePosition, int imageWidth, int imageHeight)
{
    return {std::min(imagePosition.x, imageWidth), std::min(imagePosition.y, imageHeight)};
}

std::string PixelPaneText(IntPoint imagePosition)
{
    return "Pixel X=" + std::to_string(imagePosition.x) + "  Y=" + std::to_string(imagePosition.y);
}

std::string LatLonPaneText(double latitude, double longitude)
{
    return "Lat=" + FormatLatitude(latitude) + "  Lon=" + FormatLongitude(longitude);
}

} // namespace zorvane::view
