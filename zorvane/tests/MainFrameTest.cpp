// The main frame: menus, accelerators, tool bar, panes, the dialog bar, the close order and the
// relays of the private messages to the audit dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include "AppGlobals.h"
#include "AuditDialog.h"
#include "EditorSettings.h"
#include "EditorSingletons.h"
#include "ImageTypeRegistry.h"
#include "MainFrame.h"
#include "PluginManager.h"
#include "PrivateMessages.h"
#include "RefreshDialog.h"
#include "Resource.h"
#include "ZorvaneApp.h"
#include "ZorvaneDoc.h"
#include "ZorvaneTestSupport.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"

namespace {

using namespace zorvane;
using namespace platform::ui;

// The running editor (application object and main frame) in a scratch folder.
struct EditorFixture : ::testing::Test {
    // SetUp builds a fresh editor for each test in the order the start needs. First a scratch
    // folder whose plug-in list names only TestImageA. Then the registry is dropped and the shared
    // manager reloads, so the application starts with exactly that plug-in. Settings are reset to
    // defaults. InitInstance must succeed and its main window must be a CMainFrame.
    void SetUp() override
    {
        testsupport::QtApp();
        folder.AddPlugin("TestImageA");
        folder.WriteList("TestImageA.dll\n");
        DestroyImageTypeRegistry();
        GetPluginManager()->LoadPlugins();
        *GetEditorSettings() = CEditorSettings();
        app = std::make_unique<CZorvaneApp>();
        ASSERT_TRUE(app->InitInstance());
        frame = dynamic_cast<CMainFrame*>(MainWindow());
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // The frame pointer is only used while MainWindow() still reports a window, because tests
        // such as the closing test have already exited.
        if (MainWindow())
            frame->SendCommand(kCommandAppExit);
        // The application goes before the plug-in libraries it was started with are unloaded.
        app.reset();
        GetPluginManager()->UnloadPlugins();
    }
    // The Qt main window behind the frame, which holds the menu bar, tool bar and docks the tests
    // inspect.
    QMainWindow* Main() const { return frame->MainWindowWidget(); }

    testsupport::ScratchFolder folder{"frame"};
    std::unique_ptr<CZorvaneApp> app;
    CMainFrame* frame = nullptr;
};

// Each top-level menu is recorded as "[text]" and each item as "<command id from the action's
// data> <text>", or "-" for a separator. For example, the Exit item becomes "57665 E&xit". The
// shortcut text follows a tab inside the item text.
TEST_F(EditorFixture, MenusAreExactlyAsGiven)
{
    std::vector<std::string> seen;
    for (QAction* menu : Main()->menuBar()->actions()) {
        seen.push_back(QString("[%1]").arg(menu->text()).toStdString());
        for (QAction* item : menu->menu()->actions()) {
            seen.push_back(item->isSeparator() ? std::string("-")
                                               : QString("%1 %2").arg(item->data().toInt()).arg(item->text()).toStdString());
        }
    }
    // The whole sequence is compared, so an extra, missing or reordered item fails the test.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "[&File]", "32786 &New Project...\tCtrl+N", "32783 &Open Project...\tCtrl+O",
                        "32787 &Save Project\tCtrl+S", "32788 Save Project &As...", "-", "32790 Open &Radio Database", "-",
                        "57665 E&xit", "[&Edit]", "32792 Au&dit chart set", "32793 &Refresh Idents", "[&View]",
                        "59392 &Toolbar", "32784 &Gazetta", "59393 &Status Bar", "[&Help]",
                        "57664 &About Plotara Editor..."}));
    EXPECT_EQ(frame->CommandAction(ID_PROJECT_NEW)->statusTip(), "Create a new Project");
    EXPECT_EQ(frame->CommandAction(ID_VIEW_GAZETTA)->statusTip(), "Show or hide the Gazetta dialogbar");
}

// Ctrl+N, Ctrl+O and Ctrl+S are pressed in turn, yet only two file dialogs must appear. The first
// is an open dialog with the XML filter and the second a save dialog, so Ctrl+N, though shown in
// the menu text, opens nothing.
TEST_F(EditorFixture, OnlyCtrlOAndCtrlSAreAccelerators)
{
    // The document's Open asks for a project; its Save, with no project file yet, for a name.
    platform::ScriptedPromptSink prompts;
    // The frame must be shown and active for the key clicks to reach its shortcuts.
    ASSERT_TRUE(testsupport::ShowActive(frame->Widget()));
    for (Qt::Key key : {Qt::Key_N, Qt::Key_O, Qt::Key_S})
        QTest::keyClick(frame->Widget(), key, Qt::ControlModifier);
    ASSERT_EQ(prompts.fileDialogs.size(), 2u);
    EXPECT_FALSE(prompts.fileDialogs[0].save);
    EXPECT_EQ(prompts.fileDialogs[0].filter, "XML Files (*.xml)|*.xml||");
    EXPECT_TRUE(prompts.fileDialogs[1].save);
}

TEST_F(EditorFixture, ProjectCommandsAndTheirToolButtonsAreEnabled)
{
    // Refreshes the enabled and checked state of the actions before they are read.
    frame->UpdateCommandStates(true);
    for (int id : {ID_PROJECT_NEW, ID_PROJECT_OPEN, ID_PROJECT_SAVE, ID_PROJECT_SAVE_AS, ID_RADIO_DATABASE_OPEN})
        EXPECT_TRUE(frame->CommandAction(id)->isEnabled()) << id;
    EXPECT_NE(frame->GetDocument(), nullptr);
    // The frame's document is the same object that the application globals publish.
    EXPECT_EQ(GetAppGlobals()->m_pDocument, frame->GetDocument());
}

TEST_F(EditorFixture, ToolBarAndStatusPanes)
{
    QToolBar* toolBar = Main()->findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    std::vector<int> ids;
    // Separators are recorded as 0, so the exact layout is Open, separator, Save, separator,
    // About, and index 4 is the About button.
    for (QAction* action : toolBar->actions())
        ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
    EXPECT_EQ(ids, (std::vector<int>{ID_PROJECT_OPEN, 0, ID_PROJECT_SAVE, 0, kCommandAppAbout}));
    EXPECT_EQ(toolBar->actions()[4]->toolTip(), "About");

    ASSERT_EQ(frame->PaneCount(), 3);
    // Pane 0 is padded: "Radio Database: not loaded" is 26 characters, plus 78 spaces gives the
    // 104 that the next line checks.
    EXPECT_EQ(frame->GetPaneText(0), "Radio Database: not loaded" + std::string(78, ' '));
    EXPECT_EQ(frame->GetPaneText(0).size(), 104u);
    EXPECT_EQ(frame->GetPaneText(1), "Pixel: X=xxxx  Y=yyyy");
    EXPECT_EQ(frame->GetPaneText(2), "Lat=N00 00 00.00  Lon=W000 00 00.00  ");
    // The chart view names the project as soon as it first shows the document.
    EXPECT_EQ(frame->Widget()->windowTitle().toStdString(), "Plotara Editor - " + frame->GetDocument()->m_strProjectFile);
}

TEST_F(EditorFixture, GazettaBarTogglesAndTheCheckFollows)
{
    EXPECT_EQ(GetAppGlobals()->m_pDialogBar, &frame->m_wndDialogBar);
    EXPECT_EQ(Main()->dockWidgetArea(frame->m_wndDialogBar.Dock()), Qt::LeftDockWidgetArea);
    // The bar starts visible, so three toggles give hidden, shown, hidden. After each toggle the
    // frame's flag, the bar's real visibility and the menu check must all agree.
    for (bool visible : {false, true, false}) {
        frame->SendCommand(ID_VIEW_GAZETTA);
        frame->UpdateCommandStates(true);
        EXPECT_EQ(frame->m_bDialogBarVisible, visible);
        EXPECT_EQ(frame->m_wndDialogBar.IsWindowVisible(), visible);
        EXPECT_EQ(frame->CommandAction(ID_VIEW_GAZETTA)->isChecked(), visible);
    }
}

TEST_F(EditorFixture, ClosingStoresTheRectangleAndReleasesTheImageTypes)
{
    // Before any move, the window rectangle starts at the origin with the default settings' size,
    // and one image type (from TestImageA) is registered.
    EXPECT_EQ(frame->GetWindowRect(), QRect(0, 0, GetEditorSettings()->m_nScreenWidth, GetEditorSettings()->m_nScreenHeight));
    EXPECT_EQ(GetImageTypeRegistry()->ImageTypeCount(), 1u);
    frame->Widget()->move(40, 30);
    frame->Widget()->resize(900, 700);
    // frameGeometry includes the window decorations, so the stored size can differ from 900x700.
    // It is read here, while the window still exists.
    const QRect outer = frame->Widget()->frameGeometry();
    // Earlier plug-in events are cleared so that only those caused by the exit are compared.
    folder.ClearEvents();
    frame->SendCommand(kCommandAppExit);
    EXPECT_EQ(MainWindow(), nullptr);
    const CEditorSettings* settings = GetEditorSettings();
    EXPECT_EQ(settings->m_nScreenLeft, 40);
    EXPECT_EQ(settings->m_nScreenTop, 30);
    EXPECT_EQ(settings->m_nScreenWidth, outer.width());
    EXPECT_EQ(settings->m_nScreenHeight, outer.height());
    EXPECT_EQ(folder.Events(), (std::vector<std::string>{"TestImageA destroy image type"}));
    EXPECT_EQ(GetImageTypeRegistry()->ImageTypeCount(), 0u);
}

// A small stand-in for the audit and refresh dialogs.
struct StandIn : Dialog {
    // Logs its creation and answers the two relayed messages by logging its name with wParam and
    // lParam. The destructor also logs, so the log shows when the frame deletes a dialog.
    StandIn(std::vector<std::string>& log, std::string name)
        : Dialog(DialogTemplate{IDD_AUDIT_CHARTS, name, 100, 60, false, {}}), log(log), name(std::move(name))
    {
        log.push_back("made " + this->name);
        OnMessage(WM_CHART_SELECTED, [this](WParam w, LParam l) {
            this->log.push_back(this->name + " chart selected " + std::to_string(w) + "," + std::to_string(l));
            return 0;
        });
        OnMessage(WM_CHARTS_CHANGED, [this](WParam, LParam) {
            this->log.push_back(this->name + " charts changed");
            return 0;
        });
    }
    ~StandIn() override { log.push_back("deleted " + name); }
    // OnClose destroys only the window and leaves the object to the frame. OnCancel first posts
    // WM_AUDIT_CLOSED, which the frame answers by dropping its dialog.
    void OnClose() override { DestroyWindow(); } // as the audit dialog's close box
    void OnCancel() override
    {
        PostMessage(MainWindow()->Handle(), WM_AUDIT_CLOSED);
        DestroyWindow();
    }
    std::vector<std::string>& log;
    std::string name;
};

TEST_F(EditorFixture, RelaysReachTheAuditDialogWhileItHasAWindow)
{
    std::vector<std::string> log;
    int made = 0;
    // The factories stand in for the real dialogs. The counter names audit dialogs audit1, audit2
    // and audit3 in order of creation.
    SetAuditDialogFactory([&](CMainFrame&) { return std::make_unique<StandIn>(log, "audit" + std::to_string(++made)); });
    SetRefreshDialogFactory([&](CMainFrame&) { return std::make_unique<StandIn>(log, "refresh"); });
    // Processing events right after posting makes the frame handle each message before the next
    // step.
    auto post = [&](unsigned message, WParam w, LParam l) {
        PostMessage(MainWindow()->Handle(), message, w, l);
        QCoreApplication::processEvents();
    };

    post(WM_CHART_SELECTED, 1, 2); // no audit dialog: nothing
    frame->SendCommand(ID_AUDIT_CHART_SET);
    // The log shows audit1 deleted before audit2 is made.
    frame->SendCommand(ID_AUDIT_CHART_SET); // replaces the first
    ASSERT_NE(frame->m_pAuditDlg, nullptr);
    EXPECT_TRUE(frame->m_pAuditDlg->HasWindow());
    post(WM_CHART_SELECTED, 3, 4);
    post(WM_CHARTS_CHANGED, 0, 0);
    post(WM_SELECT_CHART, 5, 6); // listed by the frame, ignored
    // Cancel posts WM_AUDIT_CLOSED. Once it is processed, the frame has deleted audit2 ("deleted
    // audit2" in the log) and its pointer is null.
    frame->m_pAuditDlg->SendCommand(kIdCancel); // Close: posts WM_AUDIT_CLOSED
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->m_pAuditDlg, nullptr);
    post(WM_CHART_SELECTED, 7, 8); // relayed nowhere

    frame->SendCommand(ID_AUDIT_CHART_SET);
    // audit3 is not deleted here, so later relays are skipped only because HasWindow() is false.
    frame->m_pAuditDlg->Widget()->close(); // the close box destroys the window only
    EXPECT_NE(frame->m_pAuditDlg, nullptr);
    EXPECT_FALSE(frame->m_pAuditDlg->HasWindow());
    post(WM_CHARTS_CHANGED, 0, 0); // no window: not relayed

    frame->SendCommand(ID_REFRESH_IDENTS);
    // The second command deletes the first refresh dialog and makes another, as the log's "made
    // refresh", "deleted refresh", "made refresh" shows.
    frame->SendCommand(ID_REFRESH_IDENTS);
    EXPECT_EQ(log, (std::vector<std::string>{"made audit1", "deleted audit1", "made audit2", "audit2 chart selected 3,4",
                                             "audit2 charts changed", "deleted audit2", "made audit3", "made refresh",
                                             "deleted refresh", "made refresh"}));
    log.clear();
    frame->SendCommand(kCommandAppExit); // the frame deletes what it still owns
    EXPECT_EQ(log, (std::vector<std::string>{"deleted audit3", "deleted refresh"}));
    // The factories capture this test's local log and counter by reference, so they are cleared
    // before those go out of scope.
    SetAuditDialogFactory({});
    SetRefreshDialogFactory({});
}

TEST_F(EditorFixture, AuditAndRefreshCommandsOpenTheRealDialogs)
{
    frame->SendCommand(ID_AUDIT_CHART_SET);
    // With no factory set, the commands make the real audit and refresh dialog classes, each with
    // a window.
    ASSERT_NE(dynamic_cast<iddAuditCharts*>(frame->m_pAuditDlg.get()), nullptr);
    EXPECT_TRUE(frame->m_pAuditDlg->HasWindow());
    frame->SendCommand(ID_REFRESH_IDENTS);
    ASSERT_NE(dynamic_cast<iddRefreshIdents*>(frame->m_pRefreshDlg.get()), nullptr);
    EXPECT_TRUE(frame->m_pRefreshDlg->HasWindow());
}

// With no plug-in list and default settings, the editor still starts, with zero image types. The
// inner block ensures the application is destroyed before the settings key is read, since the
// values checked there appear only after it goes.
TEST(EditorStart, StartsWithoutPluginListOrSettingsAndWritesTheSettingsAtTheEnd)
{
    // (A frame whose OnCreate refuses is covered by the UI layer's own tests.)
    testsupport::QtApp();
    testsupport::ScratchFolder folder("bare");
    DestroyImageTypeRegistry();
    GetPluginManager()->LoadPlugins();
    *GetEditorSettings() = CEditorSettings();
    {
        CZorvaneApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(GetImageTypeRegistry()->ImageTypeCount(), 0u);
        dynamic_cast<FrameWindow*>(MainWindow())->SendCommand(kCommandAppExit);
    }
    // The application object wrote the settings when it went.
    platform::SettingsKey key(platform::SettingsHive::LocalMachine, kEditorSettingsKey);
    EXPECT_TRUE(key.ReadNumber("ScreenWidth").has_value());
    EXPECT_TRUE(key.ReadNumber("ScreenHeight").has_value());
}

} // namespace
