// The About dialog: the plug-ins' about boxes, the disabled states, and pictures to look at.
#include <gtest/gtest.h>

#include <QListWidget>

#include "AboutDialog.h"
#include "EditorSettings.h"
#include "EditorSingletons.h"
#include "ImageTypeRegistry.h"
#include "MainFrame.h"
#include "PluginManager.h"
#include "Resource.h"
#include "ZorvaneApp.h"
#include "ZorvaneTestSupport.h"
#include "platform/Prompt.h"
#include "platform/testing/TestPaths.h"
#include "platform/ui/testing/ListClicks.h"

namespace {

using namespace zorvane;
using namespace platform::ui;

// Each test starts with a new image-type registry and its own scratch plug-in folder. TearDown
// unloads the plug-ins, so the next test loads only its own list. prompts collects the message
// boxes that tests inspect.
struct AboutFixture : ::testing::Test {
    void SetUp() override
    {
        testsupport::QtApp();
        DestroyImageTypeRegistry();
    }
    void TearDown() override { GetPluginManager()->UnloadPlugins(); }
    // The plug-ins are copied into the folder and the list is written before LoadPlugins reads
    // them.
    void LoadList(const std::string& list, const std::vector<std::string>& libs)
    {
        for (const auto& lib : libs)
            folder.AddPlugin(lib);
        folder.WriteList(list);
        GetPluginManager()->LoadPlugins();
    }
    testsupport::ScratchFolder folder{"about"};
    platform::ScriptedPromptSink prompts;
};

TEST_F(AboutFixture, ListsEveryAboutBoxAndShowsTheSelectedOne)
{
    // TestNothing offers no about box, so the list holds two entries, in the order of the list
    // file.
    LoadList("TestImageA.dll\nTestNothing.dll\nTestImageC.dll\n", {"TestImageA", "TestNothing", "TestImageC"});
    {
        CiddAbout about;
        ASSERT_TRUE(about.Create(static_cast<Window*>(nullptr)));
        EXPECT_EQ(about.GetItemText(IDC_ABOUT_VERSION), "Plotara Editor 2.4.x.x");
        EXPECT_EQ(about.Widget()->windowTitle(), "About Zorvane");
        ASSERT_EQ(about.GetCount(IDC_PLUGIN_LIST), 2);
        EXPECT_EQ(about.GetItemString(IDC_PLUGIN_LIST, 0), "TestImageA");
        EXPECT_EQ(about.GetItemString(IDC_PLUGIN_LIST, 1), "TestImageC");
        EXPECT_EQ(about.GetCurSel(IDC_PLUGIN_LIST), 0);
        for (int id : {IDC_PLUGIN_LABEL, IDC_PLUGIN_LIST, IDC_ABOUT_PLUGIN})
            EXPECT_TRUE(about.IsItemEnabled(id)) << id;
        // Load-time events are cleared so that only the two show events are compared.
        folder.ClearEvents();
        // The first command uses the initial selection, entry 0.
        about.SendCommand(IDC_ABOUT_PLUGIN);
        testsupport::ClickEntry(about, IDC_PLUGIN_LIST, "TestImageC");
        about.SendCommand(IDC_ABOUT_PLUGIN);
        EXPECT_EQ(folder.Events(), (std::vector<std::string>{"TestImageA show about", "TestImageC show about"}));
        EXPECT_TRUE(prompts.messages.empty());
        // Cleared again, so the events checked after the block come only from the dialog's
        // destruction.
        folder.ClearEvents();
    }
    EXPECT_EQ(folder.Events(), (std::vector<std::string>{"TestImageA destroy about box", "TestImageC destroy about box"}))
        << "the about boxes go with the dialog";
}

TEST_F(AboutFixture, ANullAboutBoxLeavesNoEntryAndAboutFindsNone)
{
    // This module gives null about boxes: no entry is listed, yet the About button stays enabled.
    LoadList("TestNullFactories.dll\n", {"TestNullFactories"});
    CiddAbout about;
    ASSERT_TRUE(about.Create(static_cast<Window*>(nullptr)));
    EXPECT_EQ(about.GetCount(IDC_PLUGIN_LIST), 0);
    EXPECT_TRUE(about.IsItemEnabled(IDC_ABOUT_PLUGIN)) << "a module lists the interface";
    EXPECT_EQ(about.GetCurSel(IDC_PLUGIN_LIST), -1);
    // With no selection (-1), the lookup finds nothing and a single error box results.
    about.SendCommand(IDC_ABOUT_PLUGIN);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Unable to locate the listed plugin.");
    EXPECT_EQ(prompts.messages[0].caption, "ErrorMessage");
    EXPECT_EQ(prompts.messages[0].buttons, platform::PromptButtons::Ok);
    EXPECT_EQ(prompts.messages[0].icon, platform::PromptIcon::None);
}

TEST_F(AboutFixture, AnEntryMatchingNoBoxIsReported)
{
    LoadList("TestImageA.dll\n", {"TestImageA"});
    CiddAbout about;
    ASSERT_TRUE(about.Create(static_cast<Window*>(nullptr)));
    // The entry's text no longer matches the loaded about box, so the lookup fails even though an
    // entry is selected.
    about.ItemAs<QListWidget>(IDC_PLUGIN_LIST)->item(0)->setText("Renamed");
    about.SendCommand(IDC_ABOUT_PLUGIN);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Unable to locate the listed plugin.");
}

TEST_F(AboutFixture, WithoutAboutBoxesThePluginControlsAreDisabled)
{
    // Neither module yields an about box. The label, list and button are all disabled, while OK
    // stays usable.
    LoadList("TestNothing.dll\nTestNoDiscovery.dll\n", {"TestNothing", "TestNoDiscovery"});
    CiddAbout about;
    ASSERT_TRUE(about.Create(static_cast<Window*>(nullptr)));
    for (int id : {IDC_PLUGIN_LABEL, IDC_PLUGIN_LIST, IDC_ABOUT_PLUGIN})
        EXPECT_FALSE(about.IsItemEnabled(id)) << id;
    EXPECT_TRUE(about.IsItemEnabled(kIdOk));
}

// Pictures of the editor with the real PDF plug-in, for a person to look at (taken when
// SCREENSHOT_DIR is set).
TEST_F(AboutFixture, PicturesOfTheMainWindowAndTheAboutDialog)
{
    // When SCREENSHOT_DIR is unset, dir is empty: the checks still run, but no picture is saved.
    const auto dir = platform::testing::ScreenshotDir();
    // No libraries are copied. The list names the plug-in that is found beside the test
    // executable.
    LoadList("Leafcast.dll\n", {}); // beside the executable
    ASSERT_EQ(GetPluginManager()->Modules().size(), 1u) << "the real PDF plug-in loads";
    *GetEditorSettings() = CEditorSettings();
    CZorvaneApp app;
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(MainWindow());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(GetImageTypeRegistry()->ImageTypeCount(), 1u);
    // The dialog bar's dock must be exactly as wide as the bar's widget.
    EXPECT_EQ(frame->m_wndDialogBar.Dock()->width(), frame->m_wndDialogBar.Widget()->width());
    frame->UpdateCommandStates(true);
    // Pending layout and paint events are handled before the window is grabbed.
    QCoreApplication::processEvents();
    if (dir) {
        EXPECT_TRUE(frame->SaveImage((*dir / "zorvane-main-window.png").string()));
    }
    {
        CiddAbout about;
        ASSERT_TRUE(about.Create(frame));
        EXPECT_EQ(about.GetItemString(IDC_PLUGIN_LIST, 0), "Leafcast");
        QCoreApplication::processEvents();
        if (dir) {
            EXPECT_TRUE(about.SaveImage((*dir / "zorvane-about.png").string()));
        }
    }
    // Exits the application instance that InitInstance started above.
    frame->SendCommand(kCommandAppExit);
}

} // namespace
