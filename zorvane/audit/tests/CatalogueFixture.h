#pragma once
// Test support: a real catalogue object from the library, loaded as the editor loads it.
#include <gtest/gtest.h>

#include "TestCatalogue.h"
#include "gazetta/IGazetta.h"
#include "zorvane/audit/ChartWalk.h"

namespace zorvane::audit::testing {

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_catalogue = zorvane::testing::NewTestCatalogue();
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

    zorvane::testing::TestCatalogue m_catalogue;
};

} // namespace zorvane::audit::testing
