#include "platform/Module.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>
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

// Someone swaps the library's name with a FIFO's while it is loaded again and again: the loader
// gets the file that was checked, never the FIFO, which would make it wait for ever.
TEST(Module, LoadsTheFileItCheckedWhileTheNameIsSwapped)
{
    platform::testing::TempFolder folder;
    const std::string library = folder.File("libSwapped.so"), fifo = folder.File("fifo");
    std::filesystem::copy_file(platform::ExecutableDirectory() + "/libModuleProbe.so", library);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<long> swaps{0};
    std::jthread swapper([&](std::stop_token stop) {
        while (!stop.stop_requested() &&
               ::renameat2(AT_FDCWD, library.c_str(), AT_FDCWD, fifo.c_str(), RENAME_EXCHANGE) == 0)
            swaps.fetch_add(1);
    });
    int loaded = 0;
    {
        platform::testing::ReadAlarm alarm("libraries loaded while their name is swapped with a FIFO's", 30);
        for (int attempt = 0; attempt < 300; ++attempt) {
            platform::ModuleHandle module = platform::LoadModule(library);
            if (!module)
                continue;
            const auto answer = platform::FindExportAs<int (*)()>(module, "ModuleProbeAnswer");
            ASSERT_NE(answer, nullptr);
            EXPECT_EQ(answer(), 42);
            EXPECT_EQ(platform::ModulePathOf(reinterpret_cast<const void*>(answer)).find("/proc/"), std::string::npos);
            EXPECT_TRUE(platform::FreeModule(module));
            ++loaded;
        }
    }
    swapper.request_stop();
    swapper.join();
    if (swaps.load() == 0)
        GTEST_SKIP() << "the file system cannot exchange names";
    EXPECT_GT(loaded, 0);
}

// A library that stays loaded keeps the name it was loaded by: another library loaded by path
// afterwards is that other library.
TEST(Module, ALibraryLoadedAfterAPinnedOneIsItself)
{
    platform::testing::TempFolder folder;
    const std::string pinned = folder.File("libPinned.so"), other = folder.File("libOther.so");
    std::filesystem::copy_file(platform::ExecutableDirectory() + "/libModuleProbe.so", pinned);
    std::filesystem::copy_file(platform::ExecutableDirectory() + "/libModuleOwnerProbe.so", other);
    for (const std::string& path : {pinned, other}) {
        platform::ModuleHandle module = platform::LoadModule(path);
        ASSERT_NE(module, nullptr) << platform::LastModuleError();
        const void* answer = platform::FindExport(module, "ModuleProbeAnswer");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(platform::ModulePathOf(answer), path);
        if (path == pinned) {
            EXPECT_TRUE(platform::PinModuleOf(answer));
        }
        EXPECT_TRUE(platform::FreeModule(module));
    }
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
