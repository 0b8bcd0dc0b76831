// Object creation through the class registry, OleRun, unloading, and the interfaces' slots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Module.h"
#include "platform/Prompt.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/Runtime.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/VtableSlot.h"

namespace {

using namespace platform::com;
using platform::testing::SlotOf;

// Four class ids. The fixture registers the first with a working server and the next two with
// servers that fail in different ways. It never lists the fourth.
constexpr CLSID kProbeClass = MakeGuid("6E2B7C10-0F3A-4B8E-9C55-3D1E2A4B5C60");
constexpr CLSID kMissingLibrary = MakeGuid("6E2B7C10-0F3A-4B8E-9C55-3D1E2A4B5C61");
constexpr CLSID kNoExport = MakeGuid("6E2B7C10-0F3A-4B8E-9C55-3D1E2A4B5C62");
constexpr CLSID kUnlisted = MakeGuid("6E2B7C10-0F3A-4B8E-9C55-3D1E2A4B5C63");

// A settings folder whose user class registry lists the probe server and two broken entries.
struct RuntimeFixture : ::testing::Test {
    // Runs before each test and writes a fresh user registry into a temporary folder, so every
    // lookup in the test reads only the three entries written here.
    void SetUp() override
    {
        // The final 1 makes setenv overwrite a value left by an earlier test or by the
        // environment.
        setenv("VELTRACO_SETTINGS_DIR", folder.Path().c_str(), 1);
        std::filesystem::create_directories(folder.File("user"));
        std::ofstream(folder.File("user/comclasses.ini"))
            << "[" << GuidToString(kProbeClass) << "]\nInprocServer32=ComProbe.dll\n"
            << "[" << GuidToString(kMissingLibrary) << "]\nInprocServer32=NoSuchServer.dll\n"
            << "[" << GuidToString(kNoExport) << "]\nInprocServer32=VeltracoSystem.dll\n";
    }
    // Unsets the variable so that no later test, in this file or another, reads a folder that
    // TempFolder has already removed.
    void TearDown() override { unsetenv("VELTRACO_SETTINGS_DIR"); }
    platform::testing::TempFolder folder;
};

// Reads one of the probe server's counters through a load of its own, which is freed again
// afterwards. The export is called without a null check, so the name must be one the probe
// exports.
int ProbeExport(const char* name)
{
    platform::ModuleHandle probe = platform::LoadModule("ComProbe.dll");
    int value = platform::FindExportAs<int (*)()>(probe, name)();
    platform::FreeModule(probe);
    return value;
}

TEST_F(RuntimeFixture, CreatesRegisteredObjectsOnInitialisedThreadsOnly)
{
    ComPtr<IUnknown> object;
    // Creation is refused before the thread has called CoInitialize, even for a class the registry
    // lists.
    EXPECT_EQ(CoCreateInstance(kProbeClass, nullptr, 7, IID_IUnknown, object.OutVoid()), CO_E_NOTINITIALIZED);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // A second CoInitialize on an initialised thread answers S_FALSE. The next line balances it,
    // leaving one initialisation that the CoUninitialize at the end of the test undoes.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();

    // Each broken entry gives its own code: a class that is not listed, a listed library that
    // cannot be found, and a library that loads but lacks the export the runtime asks for.
    EXPECT_EQ(CoCreateInstance(kUnlisted, nullptr, 7, IID_IUnknown, object.OutVoid()), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(kMissingLibrary, nullptr, 7, IID_IUnknown, object.OutVoid()), E_MODULE_NOT_FOUND);
    EXPECT_EQ(CoCreateInstance(kNoExport, nullptr, 7, IID_IUnknown, object.OutVoid()), E_PROCEDURE_NOT_FOUND);
    // The registry lists only in-process servers, so asking for a local server alone finds the
    // class unregistered.
    EXPECT_EQ(CoCreateInstance(kProbeClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, object.OutVoid()),
              REGDB_E_CLASSNOTREG);
    // The server loads and creates the object, but the object refuses IDispatch, so the out
    // pointer stays null.
    EXPECT_EQ(CoCreateInstance(kProbeClass, nullptr, 7, IID_IDispatch, object.OutVoid()), E_NOINTERFACE);
    EXPECT_FALSE(object);

    ASSERT_EQ(CoCreateInstance(kProbeClass, nullptr, 7, IID_IUnknown, object.OutVoid()), S_OK);
    ASSERT_TRUE(object);
    // The count is read after creation has finished and the runtime is done with the class object,
    // so 1 is the created object alone.
    EXPECT_EQ(ProbeExport("ComProbeLiveObjects"), 1) << "the class object went, the object stays";
    // OleRun reaches the probe object's own run operation, which the probe's run counter then
    // shows.
    EXPECT_EQ(OleRun(object.Get()), S_OK);
    EXPECT_EQ(ProbeExport("ComProbeRuns"), 1);
    // Releasing the only reference destroys the object, which brings the live count back to 0.
    object.Reset();
    EXPECT_EQ(ProbeExport("ComProbeLiveObjects"), 0);
    CoUninitialize();
}

TEST_F(RuntimeFixture, OleRunOfAnObjectThatNeedsNoRunningSucceeds)
{
    ComPtr<IErrorInfo> plain;
    // An error object made by the runtime itself. OleRun still answers S_OK for it, while a null
    // object is rejected.
    ASSERT_EQ(CreateErrorInfo(IID_IUnknown, "", "", plain.Out()), S_OK);
    EXPECT_EQ(OleRun(plain.Get()), S_OK);
    EXPECT_EQ(OleRun(nullptr), E_INVALIDARG);
}

TEST_F(RuntimeFixture, RegistryBesideTheProgramAndUserFileOrder)
{
    EXPECT_FALSE(FindInprocServer(kUnlisted));
    EXPECT_EQ(FindInprocServer(kProbeClass), "ComProbe.dll");
    // Opening with std::ios::app keeps the existing entries and adds a section whose server value
    // is empty.
    std::ofstream(folder.File("user/comclasses.ini"), std::ios::app)
        << "[" << GuidToString(kUnlisted) << "]\nInprocServer32=\n";
    EXPECT_FALSE(FindInprocServer(kUnlisted)) << "an empty entry names nothing";
}

// A user's registry that cannot be read may name another server: the machine's does not stand in
// for it, and the settings store says once which file could not be read.
TEST_F(RuntimeFixture, ARegistryThatIsNotARegularFileStopsTheLookUp)
{
    // The machine registry lists the probe correctly. If the look-up fell through to it, the class
    // would be found.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    std::filesystem::create_directories(folder.File("machine"));
    std::ofstream(folder.File("machine/comclasses.ini"))
        << "[" << GuidToString(kProbeClass) << "]\nInprocServer32=ComProbe.dll\n";
    const std::string user = folder.File("user/comclasses.ini");
    platform::ScriptedPromptSink prompts;
    // Each kind of non-regular file takes the place of the user registry in turn. Lookup and
    // creation must both fail for every kind.
    platform::testing::ForEachNotRegularFile(user, [&](const char* what) {
        ComPtr<IUnknown> object;
        EXPECT_FALSE(FindInprocServer(kProbeClass)) << what;
        EXPECT_EQ(CoCreateInstance(kProbeClass, nullptr, 7, IID_IUnknown, object.OutVoid()), REGDB_E_CLASSNOTREG)
            << what;
    });
    // Several kinds of unreadable file are tried, yet exactly one prompt is expected, naming the
    // user file's path in quotes.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find("'" + user + "'"), std::string::npos) << prompts.messages[0].text;
    CoUninitialize();
}

TEST(Interfaces, OperationsKeepTheirSlots)
{
    // IUnknown takes slots 0 to 2, so each derived interface's own operations start at slot 3.
    EXPECT_EQ(SlotOf(&IUnknown::QueryInterface), 0);
    EXPECT_EQ(SlotOf(&IUnknown::AddRef), 1);
    EXPECT_EQ(SlotOf(&IUnknown::Release), 2);
    EXPECT_EQ(SlotOf(&IDispatch::GetTypeInfoCount), 3);
    EXPECT_EQ(SlotOf(&IDispatch::GetTypeInfo), 4);
    EXPECT_EQ(SlotOf(&IDispatch::GetIDsOfNames), 5);
    EXPECT_EQ(SlotOf(&IDispatch::Invoke), 6);
    EXPECT_EQ(SlotOf(&IClassFactory::CreateInstance), 3);
    EXPECT_EQ(SlotOf(&IClassFactory::LockServer), 4);
    EXPECT_EQ(SlotOf(&IRunnableObject::GetRunningClass), 3);
    EXPECT_EQ(SlotOf(&IRunnableObject::Run), 4);
    // Only these slots are checked here; slots 5 and 6 of IRunnableObject, and slot 6 of
    // IErrorInfo below, are not.
    EXPECT_EQ(SlotOf(&IRunnableObject::SetContainedObject), 7);
    EXPECT_EQ(SlotOf(&ISupportErrorInfo::InterfaceSupportsErrorInfo), 3);
    EXPECT_EQ(SlotOf(&IErrorInfo::GetGUID), 3);
    EXPECT_EQ(SlotOf(&IErrorInfo::GetSource), 4);
    EXPECT_EQ(SlotOf(&IErrorInfo::GetDescription), 5);
    EXPECT_EQ(SlotOf(&IErrorInfo::GetHelpContext), 7);
}

} // namespace
