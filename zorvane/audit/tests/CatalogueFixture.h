#pragma once
// Test support: a real catalogue object from the library, loaded as the editor loads it.
#include <memory>

#include <gtest/gtest.h>

#include "gazetta/IGazetta.h"
#include "platform/Module.h"
#include "zorvane/audit/ChartWalk.h"

namespace zorvane::audit::testing {

struct DestroyCatalogue {
    void operator()(GazettaV2::IGazettaV2* catalogue) const { delete catalogue; }
};
using Catalogue = std::unique_ptr<GazettaV2::IGazettaV2, DestroyCatalogue>;

inline Catalogue NewCatalogue()
{
    static platform::ModuleHandle library = platform::LoadModule("Gazetta.dll");
    const auto create = platform::FindExportAs<CreateGazettaV2Function>(library, "CreateGazettaV2");
    return Catalogue(create ? create() : nullptr);
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_catalogue = NewCatalogue();
        ASSERT_NE(m_catalogue, nullptr) << platform::LastModuleError();
    }

    // A new chart (in a new area unless one is given) with this method.
    ChartRef AddChart(int method, int area = -1)
    {
        if (area < 0)
            area = m_catalogue->AddArea();
        const int chart = m_catalogue->AddChart(area);
        m_catalogue->SetGeoReferenceMethod(area, chart, method);
        return {area, chart};
    }

    void AddPoint(ChartRef chart, int type, int x, int y, double lat, double lon)
    {
        ASSERT_GE(m_catalogue->AddGeoPoint(chart.area, chart.chart, type, x, y, lat, lon), 0);
    }

    Catalogue m_catalogue;
};

} // namespace zorvane::audit::testing
