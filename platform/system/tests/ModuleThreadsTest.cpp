// Libraries loaded and freed from several threads at once, and by libraries as they start.
#include "platform/Module.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/TempFolder.h"

// The system loader serialises loads and frees with a lock of its own, which ThreadSanitizer does
// not see: memory the loader frees as it unloads a library looks to it as if it raced with the
// loader's allocations on another thread.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
    return "race:_dl_close_worker\n";
}

namespace {

using namespace std::chrono_literals;

std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// The system loader holds its own lock while it runs a library's constructor. Here one thread
// loads a library whose constructor waits, then loads another library; meanwhile a second thread
// starts a load of its own. Neither may wait for the other for ever.
TEST(ModuleThreads, ALibraryThatLoadsAnotherAsItStartsBlocksNoOtherLoad)
{
    const std::string reentry = platform::ExecutableDirectory() + "/libModuleReentryProbe.so";
    platform::testing::ReadAlarm alarm("a load while a library's constructor loads another library", 30);
    void* started = nullptr;
    std::thread starter([&] { started = dlopen(reentry.c_str(), RTLD_NOW | RTLD_LOCAL); });
    std::this_thread::sleep_for(100ms);
    const platform::ModuleHandle other = platform::LoadModule("ModuleOwnerProbe.dll");
    const std::string otherError = platform::LastModuleError();
    starter.join();

    ASSERT_NE(started, nullptr) << dlerror();
    const auto loadedAnother = reinterpret_cast<bool (*)()>(dlsym(started, "ModuleReentryProbeLoadedAnother"));
    ASSERT_NE(loadedAnother, nullptr);
    EXPECT_TRUE(loadedAnother());
    ASSERT_NE(other, nullptr) << otherError;
    EXPECT_TRUE(platform::FreeModule(other));
    dlclose(started);
}

// One descriptor is held per loaded library file, however many threads load and free libraries
// side by side, and each is let go once its library is gone.
TEST(ModuleThreads, LoadsAndFreesSideBySideHoldOneDescriptorPerLoadedFile)
{
    platform::testing::TempFolder folder;
    const std::string first = folder.File("libFirst.so"), second = folder.File("libSecond.so");
    std::filesystem::copy_file(platform::ExecutableDirectory() + "/libModuleProbe.so", first);
    std::filesystem::copy_file(platform::ExecutableDirectory() + "/libModuleOwnerProbe.so", second);

    const std::size_t before = OpenDescriptors();
    const platform::ModuleHandle held = platform::LoadModule(first);
    ASSERT_NE(held, nullptr) << platform::LastModuleError();
    EXPECT_EQ(OpenDescriptors(), before + 1);

    std::vector<std::string> failures(4);
    {
        platform::testing::ReadAlarm alarm("libraries loaded and freed from four threads", 60);
        std::vector<std::thread> threads;
        for (std::string& failure : failures) {
            threads.emplace_back([&] {
                for (int round = 0; round < 100 && failure.empty(); ++round) {
                    for (const std::string& name : {first, second, std::string("ModuleProbe.dll")}) {
                        const platform::ModuleHandle module = platform::LoadModule(name);
                        const auto answer = platform::FindExportAs<int (*)()>(module, "ModuleProbeAnswer");
                        if (!module || !answer || answer() != 42 || !platform::FreeModule(module))
                            failure = name + ": " + platform::LastModuleError();
                    }
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    }
    for (const std::string& failure : failures)
        EXPECT_EQ(failure, "");

    EXPECT_EQ(OpenDescriptors(), before + 1) << "the held library keeps its descriptor, the others are let go";
    const void* answer = platform::FindExport(held, "ModuleProbeAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(platform::ModulePathOf(answer), first);
    EXPECT_TRUE(platform::FreeModule(held));
    EXPECT_EQ(OpenDescriptors(), before);
}

} // namespace
