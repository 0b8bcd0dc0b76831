#include "platform/Module.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/TempFolder.h"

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

TEST(Module, LoadsNothingButARegularFile)
{
    platform::testing::TempFolder folder;
    const std::string path = folder.File("libHostile.so");
    platform::testing::ForEachNotRegularFile(path, [&](const char* what) {
        EXPECT_EQ(platform::LoadModule(path), nullptr) << what;
        EXPECT_NE(platform::LastModuleError().find("libHostile.so"), std::string::npos) << what;
    });
}

// Whether the library that holds the address is loaded.
bool Loaded(const void* address)
{
    return !platform::ModulePathOf(address).empty();
}

TEST(LoadedModule, FreesEachLoadWithItsOwner)
{
    const void* answer = nullptr;
    {
        platform::LoadedModule first("ModuleOwnerProbe.dll");
        ASSERT_TRUE(first) << platform::LastModuleError();
        const auto function = first.Find<int (*)()>("ModuleProbeAnswer");
        ASSERT_NE(function, nullptr);
        EXPECT_EQ(function(), 42);
        answer = reinterpret_cast<const void*>(function);

        platform::LoadedModule moved = std::move(first); // one load, now owned by `moved`
        EXPECT_FALSE(first);
        EXPECT_EQ(moved.Find<int (*)()>("ModuleProbeAnswer"), function);
        platform::LoadedModule second("ModuleOwnerProbe.dll");
        second = std::move(moved); // frees the second load, takes the first
        EXPECT_TRUE(Loaded(answer));
    }
    EXPECT_FALSE(Loaded(answer)) << "freed with its last owner";

    platform::LoadedModule freedEarly("ModuleOwnerProbe.dll");
    ASSERT_TRUE(freedEarly);
    answer = reinterpret_cast<const void*>(freedEarly.Find<int (*)()>("ModuleProbeAnswer"));
    freedEarly.Free();
    EXPECT_FALSE(freedEarly);
    EXPECT_FALSE(Loaded(answer));

    platform::LoadedModule missing("NoSuchLibrary.dll");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Get(), nullptr);
    EXPECT_NE(platform::LastModuleError().find("NoSuchLibrary"), std::string::npos);
}

TEST(Module, ExecutableDirectoryHoldsTheTest)
{
    std::string folder = platform::ExecutableDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
}

} // namespace
