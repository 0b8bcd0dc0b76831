// Objects created from several threads at once, and by server libraries as they start.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Module.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Runtime.h"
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

using namespace platform::com;
using namespace std::chrono_literals;

constexpr CLSID kProbeClass = MakeGuid("6E2B7C10-0F3A-4B8E-9C55-3D1E2A4B5C60");
constexpr CLSID kReentryClass = MakeGuid("6E2B7C10-0F3A-4B8E-9C55-3D1E2A4B5C64");

// A settings folder whose user class registry lists the probe server and the server that
// creates a probe object as it starts.
struct RuntimeThreadsFixture : ::testing::Test {
    void SetUp() override
    {
        setenv("VELTRACO_SETTINGS_DIR", folder.Path().c_str(), 1);
        std::filesystem::create_directories(folder.File("user"));
        std::ofstream(folder.File("user/comclasses.ini"))
            << "[" << GuidToString(kProbeClass) << "]\nInprocServer32=ComProbe.dll\n"
            << "[" << GuidToString(kReentryClass) << "]\nInprocServer32=ComReentryProbe.dll\n";
    }
    void TearDown() override { unsetenv("VELTRACO_SETTINGS_DIR"); }
    platform::testing::TempFolder folder;
};

HRESULT ProbeAnswer(const char* dllName, const char* exportName)
{
    const platform::ModuleHandle probe = platform::LoadModule(dllName);
    const auto answer = platform::FindExportAs<HRESULT (*)()>(probe, exportName);
    const HRESULT hr = answer ? answer() : E_FAIL;
    platform::FreeModule(probe);
    return hr;
}

bool ProbeServerLoaded()
{
    const std::string path = platform::ExecutableDirectory() + "/libComProbe.so";
    void* loaded = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (loaded)
        dlclose(loaded);
    return loaded != nullptr;
}

// A server whose constructor creates an object through the runtime that is loading it, on the
// same thread: the runtime must not be waiting on itself.
TEST_F(RuntimeThreadsFixture, AServerThatCreatesAnObjectAsItStartsLoads)
{
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    {
        platform::testing::ReadAlarm alarm("a server that creates an object as it starts", 30);
        ComPtr<IUnknown> object;
        EXPECT_EQ(CoCreateInstance(kReentryClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.OutVoid()),
                  CLASS_E_CLASSNOTAVAILABLE)
            << "loaded, and asked for its class object";
    }
    EXPECT_EQ(ProbeAnswer("ComReentryProbe.dll", "ComReentryProbeCreated"), S_OK);
    CoUninitialize();
    EXPECT_FALSE(ProbeServerLoaded()) << "the server created from the constructor is freed with the last thread";
}

// The system loader holds its own lock while it runs a library's constructor. Here one thread
// loads a library whose constructor waits, then initialises the runtime; meanwhile this thread
// creates an object whose server is not loaded yet. Neither may wait for the other for ever.
TEST_F(RuntimeThreadsFixture, ALibraryThatInitialisesAsItStartsBlocksNoCreationOnAnotherThread)
{
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_FALSE(ProbeServerLoaded());
    platform::ModuleHandle started = nullptr;
    ComPtr<IUnknown> object;
    HRESULT created = E_FAIL;
    {
        platform::testing::ReadAlarm alarm("an object created while a library initialises as it starts", 30);
        std::thread starter([&] { started = platform::LoadModule("ComSlowStartProbe.dll"); });
        std::this_thread::sleep_for(100ms);
        created = CoCreateInstance(kProbeClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.OutVoid());
        starter.join();
    }
    EXPECT_EQ(created, S_OK);
    EXPECT_EQ(OleRun(object.Get()), S_OK);
    EXPECT_TRUE(ProbeServerLoaded()) << "kept while its object lives";
    ASSERT_NE(started, nullptr) << platform::LastModuleError();
    const auto initialised = platform::FindExportAs<HRESULT (*)()>(started, "ComSlowStartProbeInitialised");
    ASSERT_NE(initialised, nullptr);
    EXPECT_EQ(initialised(), S_OK);
    EXPECT_TRUE(platform::FreeModule(started));
    object.Reset();
    CoUninitialize();
}

// The last thread out asks the server whether it can go and is told yes; before the server is let
// go, another thread initialises and creates an object. The server stays loaded for that object.
TEST_F(RuntimeThreadsFixture, AnObjectCreatedWhileTheLastThreadFreesKeepsItsServer)
{
    setenv("COM_PROBE_UNLOAD_WAIT_MS", "1000", 1);
    HRESULT firstCreated = E_FAIL, created = E_FAIL;
    void* object = nullptr;
    {
        platform::testing::ReadAlarm alarm("an object created while the last thread frees its server", 30);
        std::atomic<bool> leaving{false};
        std::thread last([&] {
            CoInitialize(nullptr);
            {
                ComPtr<IUnknown> first;
                firstCreated = CoCreateInstance(kProbeClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, first.OutVoid());
            }
            leaving = true;
            CoUninitialize();
        });
        while (!leaving)
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(200ms); // the server is deciding meanwhile
        CoInitialize(nullptr);
        created = CoCreateInstance(kProbeClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object);
        last.join();
    }
    unsetenv("COM_PROBE_UNLOAD_WAIT_MS");
    EXPECT_EQ(firstCreated, S_OK);
    ASSERT_EQ(created, S_OK);
    // Where the server was freed, the object's code is gone: it is left alone then.
    ASSERT_TRUE(ProbeServerLoaded()) << "freed under a live object";
    auto* unknown = static_cast<IUnknown*>(object);
    EXPECT_EQ(OleRun(unknown), S_OK);
    unknown->Release();
    CoUninitialize();
    EXPECT_FALSE(ProbeServerLoaded());
}

// Threads that initialise, create, use and release objects and uninitialise side by side: two of
// them may load the same server at once, and the last one out frees it while another creates.
// Every object works, and once all are gone no load of the server is left behind.
TEST_F(RuntimeThreadsFixture, CreationsAndFreesSideBySideWorkAndLeaveNoLoadBehind)
{
    std::vector<std::string> failures(4);
    {
        platform::testing::ReadAlarm alarm("objects created and servers freed from four threads", 60);
        std::vector<std::thread> threads;
        for (std::string& failure : failures) {
            threads.emplace_back([&] {
                for (int round = 0; round < 100 && failure.empty(); ++round) {
                    CoInitialize(nullptr);
                    ComPtr<IUnknown> object;
                    const HRESULT created =
                        CoCreateInstance(kProbeClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.OutVoid());
                    const HRESULT ran = object ? OleRun(object.Get()) : E_POINTER;
                    if (created != S_OK || ran != S_OK)
                        failure = "round " + std::to_string(round) + ": created " + std::to_string(created) +
                                  ", ran " + std::to_string(ran);
                    object.Reset();
                    CoUninitialize();
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    }
    for (const std::string& failure : failures)
        EXPECT_EQ(failure, "");
    EXPECT_FALSE(ProbeServerLoaded());
}

} // namespace
