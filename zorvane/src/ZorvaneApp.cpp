#include "ZorvaneApp.h"

#include <string>

#include <QTimer>

#include "AboutDialog.h"
#include "AppGlobals.h"
#include "AuditDialog.h"
#include "ChartDialog.h"
#include "EditorAuditHost.h"
#include "EditorSettings.h"
#include "EditorSingletons.h"
#include "ImageTypeRegistry.h"
#include "MainFrame.h"
#include "RefreshDialog.h"
#include "Resource.h"
#include "ZorvaneDoc.h"
#include "view/PaneTexts.h"
#include "platform/ui/Application.h"
#include "platform/ui/Resources.h"

namespace zorvane {

using namespace platform::ui;

namespace {

void RegisterStrings()
{
    SetResourceStrings({
        {kStringAppTitle, "Zorvane"},
        {kStringIdle, "Ready"},
        {ID_PROJECT_NEW, "Create a new Project\nNew Project"},
        {ID_PROJECT_OPEN, "Open a different Project.."},
        {ID_PROJECT_SAVE, "Saves the changes to the current project to the disk."},
        {ID_VIEW_GAZETTA, "Show or hide the Gazetta dialogbar\nToggle Gazetta"},
        {ID_INDICATOR_RADIODB, view::RadioPaneNotLoaded()},
        {ID_INDICATOR_PIXEL, view::kPixelPaneNeutral},
        {ID_INDICATOR_LATLON, view::kLatLonPaneNeutral},
        {kCommandAppExit, "Quit the application\nExit"},
        {kCommandViewToolBar, "Show or hide the toolbar\nToggle Toolbar"},
        {kCommandViewStatusBar, "Show or hide the status bar\nToggle Status Bar"},
        {kCommandAppAbout, "Show the program's version and its plug-ins\nAbout"},
    });
}

} // namespace

CZorvaneApp::CZorvaneApp()
{
    RegisterStrings();
    GetEditorSettings()->LoadEditorSettings();
    // A radio database that cannot be loaded only leaves the flag false: no message, and the
    // setting stays for the next start.
    CAppGlobals* globals = GetAppGlobals();
    globals->m_bRadioDbLoaded = globals->m_radioDB.LoadRadioDatabase(GetEditorSettings()->m_strRadioDatabaseFilename);
    OnCommand(kCommandAppAbout, [this] { OnAppAbout(); });
}

CZorvaneApp::~CZorvaneApp()
{
    // The dialogs' host goes with this object.
    SetAuditDialogFactory({});
    SetRefreshDialogFactory({});
    SetChartDialogMaker({});
    // The document destroys these when it goes; without one they go here.
    DestroyImageTypeRegistry();
    DestroyAppGlobals();
    GetEditorSettings()->SaveEditorSettings();
}

bool CZorvaneApp::InitInstance()
{
    // The document binds the catalogue library and loads the project; without the library
    // (it has said so) the editor cannot work and start-up ends here.
    auto document = std::make_unique<CZorvaneDoc>();
    if (!document->HasCatalogue())
        return false;
    m_pAuditHost = std::make_unique<CEditorAuditHost>(*document);
    SetAuditDialogFactory([host = m_pAuditHost.get()](CMainFrame&) { return std::make_unique<iddAuditCharts>(*host); });
    SetRefreshDialogFactory([host = m_pAuditHost.get()](CMainFrame&) { return std::make_unique<iddRefreshIdents>(*host); });
    // The view's first update makes the chart dialog in the dialog bar; it shows the first chart.
    SetChartDialogMaker([](platform::ui::DialogBar* bar) -> IChartDialogLink* { return CiddGazetta::MakeInDialogBar(bar); });
    CZorvaneDoc* project = document.get();
    auto* frame = new CMainFrame; // owns itself (and the document) from here on
    if (!frame->LoadFrame(std::move(document)))
        return false;
    // The frame has read the plug-in list where the editor was started; from here on the
    // project's folder is the current one, where Browse opens.
    project->EnterProjectFolder();
    frame->AddCommandTarget(this);
    SetMainWindow(frame);
    frame->InitialUpdateFrame();
    frame->ShowWindow(true);
    return true;
}

void CZorvaneApp::OnAppAbout()
{
    CiddAbout about;
    about.DoModal();
}

int RunEditor(int argc, char** argv, const std::function<void()>& started)
{
    Application application(argc, argv);
    CZorvaneApp app;
    if (!app.InitInstance())
        return 1;
    if (started)
        QTimer::singleShot(0, started);
    return application.Run();
}

} // namespace zorvane
