// Loading and freeing the library again and again, as a host does: each time it goes from the
// process entirely, and what it allocated goes with it (the sanitizer build checks for leaks at
// the end of this program).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "gazetta/IGazetta.h"
#include "gazetta_test/LargeCatalogue.h"
#include "platform/Module.h"
#include "platform/testing/TempFolder.h"

namespace {

TEST(Unload, LoadingALargeCatalogueLeavesNothingOnceTheLibraryIsFreed)
{
    platform::testing::TempFolder folder;
    const std::string file = folder.File("large.xml");
    const std::string text = gazetta_test::LargeCatalogueText(4000);
    ASSERT_GT(text.size(), 2u << 20);
    platform::testing::WriteBytes(file, text);

    for (int cycle = 0; cycle < 4; ++cycle) {
        platform::ModuleHandle module = platform::LoadModule("Gazetta.dll");
        ASSERT_NE(module, nullptr) << platform::LastModuleError();
        const std::string path = platform::ModulePathOf(platform::FindExport(module, "CreateGazettaV2"));
        auto create = platform::FindExportAs<CreateGazettaV2Function>(module, "CreateGazettaV2");
        GazettaV2::IGazettaV2* catalogue = create();
        ASSERT_TRUE(catalogue->LoadFile(file.c_str()));
        EXPECT_EQ(catalogue->GetNumAreas(), 40);
        delete catalogue;
        ASSERT_TRUE(platform::FreeModule(module));
        void* still = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        EXPECT_EQ(still, nullptr) << "still loaded after cycle " << cycle;
        if (still)
            ::dlclose(still);
    }
}

} // namespace
