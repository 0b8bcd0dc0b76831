// The plug-in list, the plug-in manager and the image-type registry.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "AppGlobals.h"
#include "EditorSettings.h"
#include "EditorSingletons.h"
#include "ImageTypeRegistry.h"
#include "MainFrame.h"
#include "PluginManager.h"
#include "ZorvaneApp.h"
#include "ZorvaneTestSupport.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/OtherUser.h"
#include "platform/testing/OversizedFiles.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Window.h"

namespace {

using namespace zorvane;

// The shared manager holds nothing while a test makes its own.
struct PluginFixture : ::testing::Test {
    // SetUp and TearDown both empty the process-wide registry and manager, so each test starts and
    // ends with no image types or libraries. The registry goes first because its image types are
    // made by the loaded libraries.
    void SetUp() override
    {
        DestroyImageTypeRegistry();
        GetPluginManager()->UnloadPlugins();
    }
    void TearDown() override
    {
        DestroyImageTypeRegistry();
        GetPluginManager()->UnloadPlugins();
    }
};

// Walks FindFirst/FindNext for one interface. For each module handle returned, it collects the
// implementation names for that interface from every record with that handle, so names come out in
// search order.
std::vector<std::string> ImplementersOf(CPluginManager& manager, const std::string& interfaceName)
{
    std::vector<std::string> names;
    for (auto module = manager.FindFirstImplementation(interfaceName); module;
         module = manager.FindNextImplementation(interfaceName)) {
        for (const auto& record : manager.Modules()) {
            for (const auto& pair : record->pairs) {
                if (record->handle.Get() == module && pair.interfaceName == interfaceName)
                    names.push_back(pair.implementationName);
            }
        }
    }
    return names;
}

TEST_F(PluginFixture, ListsAreReadLineByLine)
{
    // Each case gives a list text, the raw lines expected from it, the number of module records
    // and the IImageType implementers. Each case gets its own scratch folder holding the same four
    // plug-ins.
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> lines;
        size_t modules;
        std::vector<std::string> imageTypes; // implementations found for "IImageType"
    } cases[] = {
        {"last line without a break", "TestImageA.dll\nTestNothing.dll\nTestImageC.dll", {"TestImageA.dll", "TestNothing.dll", "TestImageC.dll"}, 3, {"TestImageA", "TestImageC"}},
        {"carriage returns", "TestImageA.dll\r\nTestImageC.dll\r\n", {"TestImageA.dll", "TestImageC.dll"}, 2, {"TestImageA", "TestImageC"}},
        {"empty lines stay and fail", "\nTestImageC.dll\n\n", {"", "TestImageC.dll", ""}, 1, {"TestImageC"}},
        {"no discovery export", "TestNoDiscovery.dll\nTestImageC.dll\n", {"TestNoDiscovery.dll", "TestImageC.dll"}, 1, {"TestImageC"}},
        {"a CR LF ending a 78-character line is one break", std::string(78, 'x') + "\r\nTestImageC.dll\r\n", {std::string(78, 'x'), "TestImageC.dll"}, 1, {"TestImageC"}},
        {"a line over 79 characters arrives in pieces", std::string(79, 'x') + "TestImageC.dll\n", {std::string(79, 'x'), "TestImageC.dll"}, 1, {"TestImageC"}},
        {"missing library", "Absent.dll\n", {"Absent.dll"}, 0, {}},
    };
    for (const auto& c : cases) {
        testsupport::ScratchFolder folder("list");
        for (const char* lib : {"TestImageA", "TestNothing", "TestImageC", "TestNoDiscovery"})
            folder.AddPlugin(lib);
        folder.WriteList(c.list);
        // The constructor alone reads the list and loads the modules; nothing else is called
        // before the checks.
        CPluginManager manager;
        EXPECT_EQ(manager.ConfigLines().Lines(), c.lines) << c.name;
        EXPECT_EQ(manager.Modules().size(), c.modules) << c.name;
        EXPECT_EQ(ImplementersOf(manager, "IImageType"), c.imageTypes) << c.name;
    }
}

TEST_F(PluginFixture, MissingListLoadsNothing)
{
    testsupport::ScratchFolder folder("nolist");
    folder.AddPlugin("TestImageA");
    CPluginManager manager;
    EXPECT_TRUE(manager.Modules().empty());
    EXPECT_EQ(manager.ConfigLines().Count(), 0u);
    EXPECT_EQ(manager.FindFirstImplementation("IImageType"), nullptr);
}

TEST(PluginNames, StayInsideTheListsFolder)
{
    // ".." counts only as a whole path component. So "a..b.dll" and "sub/..x.dll" pass, while
    // "..", "../x.dll" and "sub/.." are refused. Either slash marks a subfolder, and absolute, UNC
    // and drive-letter names, with or without a slash, are refused.
    struct Case { const char* name; PluginName kind; } cases[] = {
        {"Leafcast.dll", PluginName::Bare},
        {"a..b.dll", PluginName::Bare},
        {"..dll", PluginName::Bare},
        {"sub/x.dll", PluginName::InSubfolder},
        {"sub\\x.dll", PluginName::InSubfolder},
        {"sub/..x.dll", PluginName::InSubfolder},
        {"./x.dll", PluginName::InSubfolder},
        {"", PluginName::Refused},
        {"..", PluginName::Refused},
        {"../x.dll", PluginName::Refused},
        {"sub/../x.dll", PluginName::Refused},
        {"sub\\..\\x.dll", PluginName::Refused},
        {"sub/..", PluginName::Refused},
        {"/opt/x.dll", PluginName::Refused},
        {"\\\\server\\share\\x.dll", PluginName::Refused},
        {"C:\\x.dll", PluginName::Refused},
        {"c:x.dll", PluginName::Refused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyPluginName(c.name), c.kind) << '"' << c.name << '"';
}

TEST_F(PluginFixture, ARelativeNameWithAFolderLoadsFromBesideTheList)
{
    testsupport::ScratchFolder folder("subfolder");
    folder.AddPlugin("TestImageA", "sub");
    // A library is looked up as "lib<name>.so", so the bare list name "a..b.dll" finds this copy
    // of TestImageC.
    std::filesystem::copy_file(testsupport::BinDir() / "libTestImageC.so", folder.Path() / "liba..b.so");
    const std::string absolute = (folder.Path() / "sub" / "TestImageA.dll").string();
    // TestImageC is also the editor's own library: a name with a folder never falls back to it.
    folder.WriteList(absolute + "\n../sub/TestImageA.dll\nsub/TestImageC.dll\nsub\\TestImageA.dll\na..b.dll\n");
    CPluginManager manager;
    EXPECT_EQ(manager.ConfigLines().Count(), 5u);
    EXPECT_EQ(ImplementersOf(manager, "IImageType"), (std::vector<std::string>{"TestImageA", "TestImageC"}));
}

// Links inside the list's folder that stay inside load, by a folder link and by a file link.
TEST_F(PluginFixture, LinksThatStayInsideTheListsFolderLoad)
{
    testsupport::ScratchFolder folder("inner-links");
    folder.AddPlugin("TestImageA", "sub");
    folder.AddPlugin("TestImageC", "sub");
    // One link is a folder link ("inner" to "sub") and one a file link to a versioned name; both
    // resolve inside the folder.
    std::filesystem::create_directory_symlink("sub", folder.Path() / "inner");
    // A library link to a versioned file, as libraries are often installed.
    std::filesystem::rename(folder.Path() / "sub" / "libTestImageC.so", folder.Path() / "sub" / "libTestImageC.so.1");
    std::filesystem::create_symlink("sub/libTestImageC.so.1", folder.Path() / "libLinked.so");
    folder.WriteList("inner/TestImageA.dll\nLinked.dll\n");
    CPluginManager manager;
    EXPECT_EQ(ImplementersOf(manager, "IImageType"), (std::vector<std::string>{"TestImageA", "TestImageC"}));
}

TEST_F(PluginFixture, ABareNameNotBesideTheListIsTheEditorsOwn)
{
    testsupport::ScratchFolder folder("fallback");
    // The folder has no such library, yet one module loads, with two pairs.
    folder.WriteList("TestImageC.dll\n"); // not in the folder: found beside the executable
    CPluginManager manager;
    ASSERT_EQ(manager.Modules().size(), 1u);
    EXPECT_EQ(manager.Modules()[0]->pairs.size(), 2u);
}

TEST_F(PluginFixture, SearchReturnsEachModuleOncePerInterfaceName)
{
    testsupport::ScratchFolder folder("search");
    for (const char* lib : {"TestImageA", "TestNothing", "TestImageC"})
        folder.AddPlugin(lib);
    folder.WriteList("TestImageA.dll\nTestNothing.dll\nTestImageC.dll\n");
    CPluginManager manager;
    const auto& modules = manager.Modules();
    ASSERT_EQ(modules.size(), 3u);
    // Pairs keep the order the module lists them in: TestImageA reports IImageType first, then
    // IAboutBox_01.
    EXPECT_EQ(modules[0]->pairs[0].interfaceName, "IImageType");
    EXPECT_EQ(modules[0]->pairs[0].implementationName, "TestImageA");
    EXPECT_EQ(modules[0]->pairs[1].interfaceName, "IAboutBox_01");
    EXPECT_TRUE(modules[1]->pairs.empty()) << "a module that lists nothing is still recorded";
    // The search follows list order and skips TestNothing. Once exhausted, FindNext keeps
    // returning null. Interface names must match exactly: case and length both count.
    EXPECT_EQ(manager.FindFirstImplementation("IImageType"), modules[0]->handle.Get());
    EXPECT_EQ(manager.FindNextImplementation("IImageType"), modules[2]->handle.Get());
    EXPECT_EQ(manager.FindNextImplementation("IImageType"), nullptr);
    EXPECT_EQ(manager.FindNextImplementation("IImageType"), nullptr);
    EXPECT_EQ(manager.FindFirstImplementation("iimagetype"), nullptr) << "exact names only";
    EXPECT_EQ(manager.FindFirstImplementation("IImage"), nullptr);
}

TEST_F(PluginFixture, ALibraryListedTwiceIsRecordedTwiceButReportsItsPairsOnce)
{
    // The discovery position is process-wide, so the second record has no pairs.
    testsupport::ScratchFolder folder("twice");
    folder.AddPlugin("TestImageC");
    folder.WriteList("TestImageC.dll\nTestImageC.dll\n");
    CPluginManager manager;
    ASSERT_EQ(manager.Modules().size(), 2u);
    // Both records share one library handle.
    EXPECT_EQ(manager.Modules()[0]->handle.Get(), manager.Modules()[1]->handle.Get());
    EXPECT_EQ(manager.Modules()[0]->pairs.size(), 2u);
    EXPECT_TRUE(manager.Modules()[1]->pairs.empty());
}

TEST_F(PluginFixture, RegistryMakesOneImageTypePerListingModuleAndOffersFilesInOrder)
{
    testsupport::ScratchFolder folder("registry");
    for (const char* lib : {"TestImageA", "TestNothing", "TestImageC", "TestNullFactories"})
        folder.AddPlugin(lib);
    folder.WriteList("TestImageA.dll\nTestNothing.dll\nTestNullFactories.dll\nTestImageC.dll\n");
    GetPluginManager()->LoadPlugins();
    CImageTypeRegistry* registry = GetImageTypeRegistry();
    registry->CreateImageTypes();
    // TestNothing lists no image type and TestNullFactories returns a null object, so only A and C
    // count. With nothing open, the width is 0 and there is no georeference.
    EXPECT_EQ(registry->ImageTypeCount(), 2u) << "from A and C; a null factory adds nothing";
    EXPECT_EQ(registry->GetImageWidth(), 0);
    EXPECT_FALSE(registry->ImageHasGeoReference());

    folder.ClearEvents();
    // A file is offered to each image type in list order until one loads it: "chart.a" stops at A
    // (10 by 20), while "chart.pdf" is refused by A and taken by C.
    EXPECT_TRUE(registry->OpenImage("chart.a"));
    EXPECT_EQ(registry->GetImageWidth(), 10);
    EXPECT_EQ(registry->GetImageHeight(), 20);
    EXPECT_TRUE(registry->OpenImage("chart.pdf"));
    EXPECT_EQ(folder.Events(), (std::vector<std::string>{"TestImageA load chart.a", "TestImageA load chart.pdf",
                                                         "TestImageC load chart.pdf"}));
    registry->ReleaseImageTypes();
    EXPECT_EQ(registry->ImageTypeCount(), 0u);
    EXPECT_EQ(registry->GetImageWidth(), 0);
    // After release, opening fails, and drawing must return with no image type to draw with.
    EXPECT_FALSE(registry->OpenImage("chart.a"));
    DeviceContext dc;
    registry->DrawCurrentImage(&dc, 0, 0, 1.0, 0, 0, 0, 0); // nothing to draw with
}

TEST_F(PluginFixture, AnImageTypeThatAcceptsEverythingHidesTheLaterOnes)
{
    testsupport::ScratchFolder folder("greedy");
    folder.AddPlugin("TestImageC");
    folder.AddPlugin("TestImageA");
    // C is listed first and loads any file, so A is never asked.
    folder.WriteList("TestImageC.dll\nTestImageA.dll\n");
    GetPluginManager()->LoadPlugins();
    GetImageTypeRegistry()->CreateImageTypes();
    folder.ClearEvents();
    EXPECT_TRUE(GetImageTypeRegistry()->OpenImage("chart.a"));
    EXPECT_EQ(folder.Events(), (std::vector<std::string>{"TestImageC load chart.a"}));
}

// What is not a regular file (a FIFO, a link to one, a link to /dev/zero, a folder) where the
// editor reads a file: taken for a file that cannot be opened, never waited on or read without end.
TEST_F(PluginFixture, ReadersTakeWhatIsNotAFileForAFileThatCannotBeOpened)
{
    testsupport::QtApp();
    testsupport::ScratchFolder folder("not-regular");
    platform::ScriptedPromptSink prompts;
    const std::string list = (folder.Path() / "PluginConfig.txt").string();
    const std::string radio = (folder.Path() / "radio.bin").string();
    // Points the editor's radio database setting at the path the helper replaces, so the
    // application tries to read it at start.
    platform::SettingsKey(platform::SettingsHive::LocalMachine, kEditorSettingsKey)
        .WriteString("RadioDatabaseFilename", radio);
    struct Reader {
        const char* name;
        std::string file;
        std::function<void()> read;
    };
    // Each reader must fail quietly on each non-regular file: no lines, no loaded radio database,
    // no prompt. The radio file name stays in the settings.
    const Reader readers[] = {
        {"plug-in list", list,
         [&] {
             CTextFileLines lines;
             EXPECT_FALSE(lines.ReadPluginConfig(list));
             EXPECT_EQ(lines.Count(), 0u);
         }},
        {"radio database at start", radio,
         [&] {
             *GetEditorSettings() = CEditorSettings();
             CZorvaneApp app;
             EXPECT_FALSE(GetAppGlobals()->m_bRadioDbLoaded);
             EXPECT_EQ(GetEditorSettings()->m_strRadioDatabaseFilename, radio) << "kept for the next start";
         }},
    };
    for (const Reader& reader : readers) {
        platform::testing::ForEachNotRegularFile(reader.file, [&](const char* what) {
            SCOPED_TRACE(std::string(reader.name) + " is " + what);
            reader.read();
            EXPECT_TRUE(prompts.messages.empty());
        });
    }
}

TEST_F(PluginFixture, AListOverItsLimitIsAListThatCannotBeRead)
{
    testsupport::ScratchFolder folder("list-too-big");
    const std::string list = (folder.Path() / "PluginConfig.txt").string();
    CTextFileLines lines;
    // The read counts as successful only if the list loads and its first line is intact.
    const auto reads = [&] { return lines.ReadPluginConfig(list) && lines.Lines().front() == "TestImageA.dll"; };
    // The helper returns an empty text when it finds no fault.
    EXPECT_EQ(platform::testing::SizeLimitFaults(list, kPluginListLimit, reads, "TestImageA.dll\n", {}, ' '), "");
}

TEST_F(PluginFixture, WithAListThatIsNotAFileTheEditorStartsWithoutPlugIns)
{
    testsupport::QtApp();
    testsupport::ScratchFolder folder("list-not-regular");
    folder.AddPlugin("TestImageA");
    platform::ScriptedPromptSink prompts;
    // For each kind of non-regular list, the editor must start visible with no modules, no image
    // types and no prompt. Each pass exits, releases the application and drops the registry, so
    // the next pass starts clean.
    platform::testing::ForEachNotRegularFile((folder.Path() / "PluginConfig.txt").string(), [&](const char* what) {
        SCOPED_TRACE(what);
        // As the first use of the manager at start does.
        GetPluginManager()->LoadPlugins();
        *GetEditorSettings() = CEditorSettings();
        auto app = std::make_unique<CZorvaneApp>();
        ASSERT_TRUE(app->InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(platform::ui::MainWindow());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->Widget()->isVisible());
        EXPECT_TRUE(GetPluginManager()->Modules().empty());
        EXPECT_EQ(GetImageTypeRegistry()->ImageTypeCount(), 0u);
        EXPECT_TRUE(prompts.messages.empty());
        frame->SendCommand(platform::ui::kCommandAppExit);
        app.reset();
        DestroyImageTypeRegistry();
    });
}

// Libraries that must not run, listed before the editor's own PDF plug-in: in a sticky shared
// folder (such as /tmp), another user's list naming another user's library beside it; a library
// outside the list's folder reached through a link; and a plug-in copied only half-way. The editor starts with its window, neither library runs, and the
// PDF plug-in loads from beside the editor by its bare name.
TEST_F(PluginFixture, ALibraryThatMustNotRunLeavesTheEditorItsWindowAndItsOwnPlugin)
{
    const auto leafcast = testsupport::BinDir() / "libLeafcast.so";
    // The cases need the Leafcast library, which gives the single expected implementer.
    if (!std::filesystem::exists(leafcast))
        GTEST_SKIP() << "Leafcast is not built";
    testsupport::QtApp();
    const platform::testing::TempFolder outside; // holds a library that would load but for its place
    std::filesystem::copy_file(testsupport::BinDir() / "libTestImageA.so", outside.File("libTestImageA.so"));
    struct Case {
        const char* what;
        std::function<void(const testsupport::ScratchFolder&)> place;
    } cases[] = {
        {"another user's library in a shared folder",
         [](const testsupport::ScratchFolder& folder) {
             // 01777 makes the folder world-writable and sticky; the list and the library are then
             // given to another user.
             ASSERT_EQ(::chmod(folder.Path().c_str(), 01777), 0);
             folder.AddPlugin("TestImageA");
             folder.WriteList("TestImageA.dll\nLeafcast.dll\n");
             for (const char* name : {"libTestImageA.so", "PluginConfig.txt"})
                 ASSERT_EQ(::chown((folder.Path() / name).c_str(), platform::testing::kOtherUser,
                                   platform::testing::kOtherGroup), 0);
         }},
        {"a library outside the list's folder, through a link to the root",
         [&](const testsupport::ScratchFolder& folder) {
             // "sys" links to the root, so "sys" followed by the outside file's absolute path
             // reaches it through the link.
             std::filesystem::create_directory_symlink("/", folder.Path() / "sys");
             const std::string throughRoot = "sys" + outside.File("TestImageA.dll");
             // Under 79 characters, so the path stays one list line rather than arriving in
             // pieces.
             ASSERT_LT(throughRoot.size(), 79u); // one line of the list
             folder.WriteList(throughRoot + "\nLeafcast.dll\n");
         }},
        {"a library outside the list's folder, through a link beside the list",
         [&](const testsupport::ScratchFolder& folder) {
             std::filesystem::create_symlink(outside.File("libTestImageA.so"), folder.Path() / "libTestImageA.so");
             folder.WriteList("TestImageA.dll\nLeafcast.dll\n");
         }},
        {"a plug-in cut short",
         [&](const testsupport::ScratchFolder& folder) {
             const std::string whole = platform::testing::ReadBytes(leafcast.string());
             // Only the first 3000 bytes of the Leafcast library are kept.
             platform::testing::WriteBytes((folder.Path() / "libTrunc.so").string(), whole.substr(0, 3000));
             folder.WriteList("Trunc.dll\nLeafcast.dll\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (::geteuid() != 0 && std::string(c.what).find("another user") != std::string::npos)
            continue; // only root can give a file to another user
        testsupport::ScratchFolder folder("must-not-run");
        c.place(folder);
        platform::ScriptedPromptSink prompts;
        GetPluginManager()->LoadPlugins(); // as the first use of the manager at start does
        *GetEditorSettings() = CEditorSettings();
        auto app = std::make_unique<CZorvaneApp>();
        ASSERT_TRUE(app->InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(platform::ui::MainWindow());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->Widget()->isVisible());
        // Only Leafcast implements an image type, so exactly one is registered.
        EXPECT_EQ(ImplementersOf(*GetPluginManager(), "IImageType"), std::vector<std::string>{"Leafcast"});
        EXPECT_EQ(GetImageTypeRegistry()->ImageTypeCount(), 1u);
        // The streamed message, and its front(), is evaluated only when the check fails, that is,
        // when events exist.
        EXPECT_TRUE(folder.Events().empty()) << "the library ran: " << folder.Events().front();
        EXPECT_TRUE(prompts.messages.empty());
        // Each case exits and drops the application and registry so the next case starts from
        // nothing.
        frame->SendCommand(platform::ui::kCommandAppExit);
        app.reset();
        DestroyImageTypeRegistry();
    }
}

} // namespace
