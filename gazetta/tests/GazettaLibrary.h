#pragma once
// Loads libGazetta.so as the programs do ("Gazetta.dll" + "CreateGazettaV2") and hands out
// catalogue objects that are destroyed through the interface.
#include <gtest/gtest.h>

#include <memory>

#include "gazetta/IGazetta.h"
#include "platform/Module.h"

namespace gazetta_test {

struct Destroy {
    void operator()(IGazetta* object) const { delete object; }
};
using CatalogueV2 = std::unique_ptr<GazettaV2::IGazettaV2, Destroy>;
using CatalogueV1 = std::unique_ptr<IGazetta, Destroy>;

inline platform::ModuleHandle GazettaModule()
{
    static platform::ModuleHandle module = platform::LoadModule("Gazetta.dll");
    return module;
}

inline CatalogueV2 NewCatalogue()
{
    auto create = platform::FindExportAs<CreateGazettaV2Function>(GazettaModule(), "CreateGazettaV2");
    return CatalogueV2(create ? create() : nullptr);
}

inline CatalogueV1 NewFirstGeneration()
{
    auto create = platform::FindExportAs<CreateGazettaFunction>(GazettaModule(), "CreateGazetta");
    return CatalogueV1(create ? create() : nullptr);
}

// A fixture with one fresh second-generation catalogue.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(GazettaModule(), nullptr) << platform::LastModuleError();
        cat = NewCatalogue();
        ASSERT_NE(cat, nullptr);
    }

    // One area with one chart of the given method; answers the chart's index (0).
    int AddChart(int method = GazettaV2::GeoReferenceMethod::None)
    {
        const int area = cat->GetNumAreas() == 0 ? cat->AddArea() : 0;
        const int chart = cat->AddChart(area);
        cat->SetGeoReferenceMethod(area, chart, method);
        return chart;
    }

    CatalogueV2 cat;
};

} // namespace gazetta_test
