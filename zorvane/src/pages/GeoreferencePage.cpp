/*
 * Builds the georeference page of a requested kind, mapping each PageKind to its concrete page
 * class; the base destructor takes the page's window down before the page goes.
 */
#include "pages/GeoreferencePage.h"

#include "pages/BoundariesPage.h"
#include "pages/DistancePages.h"
#include "pages/TwoPointPage.h"

namespace zorvane {

CGeoreferencePage::~CGeoreferencePage()
{
    DestroyWidgetNow();
}

std::unique_ptr<CGeoreferencePage> MakeGeoreferencePage(PageKind kind, IPageDocument& document)
{
    switch (kind) {
    case PageKind::TwoPoint: return std::make_unique<iddGeoDataTwoPoint>(document);
    case PageKind::Circle: return std::make_unique<CiddGeoData3PointCircle>(document);
    case PageKind::ScaleLine: return std::make_unique<iddGeoDataScaleReference>(document);
    case PageKind::MapBoundaries: return std::make_unique<iddGeoDataChartBoundaries>(document);
    }
    // A kind outside the four cases gets no page.
    return nullptr;
}

} // namespace zorvane
