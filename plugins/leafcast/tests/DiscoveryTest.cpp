// Runs in a process of its own: the discovery position of the plug-in lives as long as the
// library stays loaded, so this program must be the only one to load it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/Module.h"
#include "plugins/PluginExports.h"

namespace {

struct Answer {
    bool found;
    std::string interfaceName, implementationName;
};

Answer Next(plugins::GetInterfaceImplementationsFn discover)
{
    char interfaceName[plugins::kNameBufferSize];
    char implementationName[plugins::kNameBufferSize];
    std::strcpy(interfaceName, "untouched");
    std::strcpy(implementationName, "untouched");
    const bool found = discover(interfaceName, implementationName);
    return {found, interfaceName, implementationName};
}

plugins::GetInterfaceImplementationsFn Discovery(platform::ModuleHandle module)
{
    return platform::FindExportAs<plugins::GetInterfaceImplementationsFn>(module, plugins::kDiscoveryExport);
}

// Reads the whole table: the two pairs, then the end, which stays the end with the buffers untouched.
void ExpectTheTwoPairsThenTheEnd(plugins::GetInterfaceImplementationsFn discover)
{
    ASSERT_NE(discover, nullptr);
    Answer a = Next(discover);
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.interfaceName, "IImageType");
    EXPECT_EQ(a.implementationName, "Leafcast");
    Answer b = Next(discover);
    EXPECT_TRUE(b.found);
    EXPECT_EQ(b.interfaceName, "IAboutBox_01");
    EXPECT_EQ(b.implementationName, "AboutBox");
    for (int i = 0; i < 2; ++i) {
        Answer end = Next(discover);
        EXPECT_FALSE(end.found);
        EXPECT_EQ(end.interfaceName, "untouched");
        EXPECT_EQ(end.implementationName, "untouched");
    }
}

const std::string& PluginPath()
{
    static const std::string path = platform::ExecutableDirectory() + "/libLeafcast.so";
    return path;
}

// Whether the plug-in's file is mapped into this process, asked of the loader and of the kernel.
bool IsMapped()
{
    void* loaded = dlopen(PluginPath().c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (loaded)
        dlclose(loaded);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    bool inMaps = false;
    while (std::getline(maps, line))
        inMaps = inMaps || line.find(PluginPath()) != std::string::npos;
    EXPECT_EQ(loaded != nullptr, inMaps);
    return loaded != nullptr || inMaps;
}

TEST(LeafcastDiscovery, TableIsReadOnceWhileLoadedEvenWhenListedTwice)
{
    ASSERT_FALSE(IsMapped());
    platform::ModuleHandle first = platform::LoadModule("Leafcast.dll");
    platform::ModuleHandle second = platform::LoadModule("Leafcast.dll");
    ASSERT_NE(first, nullptr) << platform::LastModuleError();
    ASSERT_EQ(first, second);
    ExpectTheTwoPairsThenTheEnd(Discovery(first));

    // The second listing of the same library reads the same, exhausted table.
    EXPECT_FALSE(Next(Discovery(second)).found);
    EXPECT_TRUE(platform::FreeModule(second));
    EXPECT_FALSE(Next(Discovery(first)).found);
    EXPECT_TRUE(platform::FreeModule(first));
    EXPECT_FALSE(IsMapped());
}

// The editor's cycle: load, discover, make and destroy the objects, free. Freed, the library is
// gone from the process, and loading it again reads its table from the start.
TEST(LeafcastDiscovery, FreedLibraryIsUnmappedAndReadsItsTableAgainWhenLoadedAgain)
{
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_FALSE(IsMapped());
        platform::ModuleHandle module = platform::LoadModule("Leafcast.dll");
        ASSERT_NE(module, nullptr) << platform::LastModuleError();
        EXPECT_TRUE(IsMapped());
        ExpectTheTwoPairsThenTheEnd(Discovery(module));

        auto createImageType = platform::FindExportAs<plugins::CreateImageTypeFn>(module, plugins::kImageTypeFactory);
        auto createAboutBox = platform::FindExportAs<plugins::CreateAboutBoxFn>(module, plugins::kAboutBoxFactory);
        ASSERT_NE(createImageType, nullptr);
        ASSERT_NE(createAboutBox, nullptr);
        IImageType* imageType = createImageType();
        IAboutBox_01* aboutBox = createAboutBox();
        ASSERT_NE(imageType, nullptr);
        ASSERT_NE(aboutBox, nullptr);
        EXPECT_STREQ(aboutBox->GetProperty("Name"), "Leafcast");
        // Without the host's application the dialog cannot be shown.
        EXPECT_EQ(aboutBox->ShowAbout(nullptr), -1);
        delete aboutBox;
        delete imageType;

        EXPECT_TRUE(platform::FreeModule(module));
        EXPECT_FALSE(IsMapped());
    }
}

} // namespace
