#pragma once
// The chart view's scroll bars: what each bar shows for the current mapping, and where the
// origin goes for each scroll request. All values are image pixels.
#include "platform/ui/Scroll.h"
#include "view/ViewMapping.h"

namespace zorvane::view {

// One bar's range 0 .. max, its page and its position.
struct BarState {
    int max = 0;
    int page = 0;
    int pos = 0;
    friend bool operator==(const BarState&, const BarState&) = default;
};

// What one bar shows, from the client's first and last image positions along it (the image
// positions of client 0 and of the client extent), the visible extent (client extent / zoom)
// and the image extent.
BarState BarFor(int first, int last, double visible, int imageExtent);

struct ScrollBars {
    BarState horizontal;
    BarState vertical;
};
ScrollBars ScrollBarsFor(const ViewMapping& mapping, int clientWidth, int clientHeight, int imageWidth,
                         int imageHeight);

enum class Axis { Horizontal, Vertical };

// One scroll request along one bar. The anchor must already be at the client's top-left, so
// that the origin is the image position shown there. storedPos is the position the bar was
// last set to or dragged to; a thumb drag updates it.
struct ScrollRequest {
    Axis axis = Axis::Horizontal;
    platform::ui::ScrollCode code = platform::ui::ScrollCode::EndScroll;
    int thumbPos = 0;
    double zoom = 1.0;
    double visible = 0.0; // client extent / zoom along the bar
    int imageExtent = 0;
};
// The new origin along the bar.
double ScrollOrigin(double origin, const ScrollRequest& request, int& storedPos);

} // namespace zorvane::view
