#include "platform/Module.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedLibraryFileName, MapsDllNames)
{
    struct Case { const char* dll; const char* file; } cases[] = {
        {"Gazetta.dll", "libGazetta.so"},
        {"Leafcast.DLL", "libLeafcast.so"},
        {"Plain", "libPlain.so"},
        {"libDone.so", "libDone.so"},
        {"plugins/Leafcast.dll", "plugins/libLeafcast.so"},
        {"plugins\\Leafcast.dll", "plugins/libLeafcast.so"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SharedLibraryFileName(c.dll), c.file) << c.dll;
}

TEST(Module, LoadsByDllNameFromExecutableFolderAndFindsExports)
{
    platform::ModuleHandle module = platform::LoadModule("ModuleProbe.dll");
    ASSERT_NE(module, nullptr) << platform::LastModuleError();
    auto answer = platform::FindExportAs<int (*)()>(module, "ModuleProbeAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(platform::FindExport(module, "ModuleProbeHidden"), nullptr) << "hidden symbols stay hidden";
    EXPECT_FALSE(platform::LastModuleError().empty());
    EXPECT_NE(platform::ModulePathOf(reinterpret_cast<void*>(answer)).find("libModuleProbe.so"), std::string::npos);
    EXPECT_TRUE(platform::FreeModule(module));
}

TEST(Module, APinnedLibraryStaysLoadedWhenFreed)
{
    platform::ModuleHandle module = platform::LoadModule("ModuleProbe.dll");
    ASSERT_NE(module, nullptr) << platform::LastModuleError();
    auto answer = platform::FindExportAs<int (*)()>(module, "ModuleProbeAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(platform::PinModuleOf(reinterpret_cast<const void*>(answer)));
    EXPECT_TRUE(platform::FreeModule(module));
    ASSERT_FALSE(platform::ModulePathOf(reinterpret_cast<const void*>(answer)).empty()) << "unloaded";
    EXPECT_EQ(answer(), 42);

    int onTheStack = 0;
    EXPECT_FALSE(platform::PinModuleOf(&onTheStack));
}

TEST(Module, ReportsFailures)
{
    EXPECT_EQ(platform::LoadModule("NoSuchLibrary.dll"), nullptr);
    EXPECT_NE(platform::LastModuleError().find("NoSuchLibrary"), std::string::npos);
    EXPECT_EQ(platform::FindExport(nullptr, "x"), nullptr);
    EXPECT_FALSE(platform::FreeModule(nullptr));
}

TEST(Module, ExecutableDirectoryHoldsTheTest)
{
    std::string folder = platform::ExecutableDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
}

} // namespace
