// Runs in a process of its own: the discovery position of the plug-in is process-wide, so this
// test must be the first and only reader of the table.
#include <gtest/gtest.h>

#include <cstring>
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

TEST(LeafcastDiscovery, TableIsReadOnceInAProcessEvenWhenListedTwice)
{
    platform::ModuleHandle first = platform::LoadModule("Leafcast.dll");
    platform::ModuleHandle second = platform::LoadModule("Leafcast.dll");
    ASSERT_NE(first, nullptr) << platform::LastModuleError();
    ASSERT_EQ(first, second);
    auto discover = platform::FindExportAs<plugins::GetInterfaceImplementationsFn>(first, plugins::kDiscoveryExport);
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

    // The second listing of the same library reads the same, exhausted table.
    auto again = platform::FindExportAs<plugins::GetInterfaceImplementationsFn>(second, plugins::kDiscoveryExport);
    EXPECT_FALSE(Next(again).found);
    EXPECT_TRUE(platform::FreeModule(second));
    EXPECT_FALSE(Next(discover).found);

    // Both factories answer objects that the caller destroys through their interfaces.
    auto createImageType = platform::FindExportAs<plugins::CreateImageTypeFn>(first, plugins::kImageTypeFactory);
    auto createAboutBox = platform::FindExportAs<plugins::CreateAboutBoxFn>(first, plugins::kAboutBoxFactory);
    ASSERT_NE(createImageType, nullptr);
    ASSERT_NE(createAboutBox, nullptr);
    IImageType* imageType = createImageType();
    IAboutBox_01* aboutBox = createAboutBox();
    ASSERT_NE(imageType, nullptr);
    ASSERT_NE(aboutBox, nullptr);
    // Without the host's application the dialog cannot be shown.
    EXPECT_EQ(aboutBox->ShowAbout(nullptr), -1);
    delete aboutBox;
    delete imageType;
}

} // namespace
