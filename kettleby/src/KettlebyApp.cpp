/*
 * Starts the editor in a fixed order: the single-instance claim, then the command line (its
 * /Version write happens while it is parsed), then the document, the frame that takes ownership of
 * it and the view, and finally the event loop in RunKettleby. The base, lesson and database
 * version are copied out of the command-line object, which is destroyed when InitInstance returns.
 * They later feed the view's start selection and the About box.
 */
#include "KettlebyApp.h"

#include "AboutDlg.h"
#include "CommandLineInfo.h"
#include "KettlebyDoc.h"
#include "MainFrame.h"
#include "Resource.h"
#include "SingleInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Resources.h"

namespace kettleby {

using namespace platform::ui;

CKettlebyApp::CKettlebyApp(ViewServices services) : m_services(std::move(services))
{
    SetResourceStrings({
        {kStringAppTitle, "Kettleby"},
        {kStringIdle, "Ready"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
    });
    OnCommand(kCommandAppAbout, [this] { OnAppAbout(); });
}

CKettlebyApp::~CKettlebyApp() = default;

bool CKettlebyApp::FirstInstance()
{
    m_instance = std::make_unique<SingleInstance>(kAppTitle);
    // A refused claim marks that another editor was raised, which RunKettleby turns into exit code
    // 0 rather than 1.
    m_otherEditorRaised = !m_instance->Claim(BringApplicationForward);
    return !m_otherEditorRaised;
}

bool CKettlebyApp::InitInstance(const std::vector<std::string>& arguments)
{
    if (!FirstInstance())
        return false;
    // The first recordset made: the sortie database path is resolved here.
    CKettlebyCommandLineInfo commandLine;
    commandLine.ParseCommandLine(arguments);
    m_strBase = commandLine.GetBase();
    m_strLesson = commandLine.GetLesson();
    // Read after parsing, so it reflects any /Version value just written.
    m_strDbVersion = commandLine.GetDbVersion();
    if (!ProcessShellCommand(commandLine))
        return false;
    MainWindow()->ShowWindow(true);
    return true;
}

bool CKettlebyApp::ProcessShellCommand(const CKettlebyCommandLineInfo& commandLine)
{
    auto document = std::make_unique<CKettlebyDoc>();
    const bool ready = commandLine.FileName().empty() ? document->OnNewDocument()
                                                      : document->OnOpenDocument(commandLine.FileName());
    if (!ready)
        return false;
    // From here the frame is released by its own PostNcDestroy, not by this function.
    auto* frame = new CMainFrame; // owns itself from here on
    if (!frame->LoadFrame(*document))
        return false;
    frame->AddCommandTarget(this);
    SetMainWindow(frame);
    auto view = std::make_unique<CKettlebyView>(*document, StartSelection{m_strBase, m_strLesson}, m_services);
    CKettlebyView* viewObject = view.get();
    if (!view->Create(*frame))
        return false;
    // The frame now owns the document and the view, and viewObject stays valid because the frame
    // keeps the view alive.
    frame->Adopt(std::move(document), std::move(view));
    // May run a lesson's sheet before the main window shows (started on a lesson).
    viewObject->OnInitialUpdate();
    return true;
}

void CKettlebyApp::OnAppAbout()
{
    CAboutDlg about;
    about.m_strDbVersion = "Database Version:  " + m_strDbVersion;
    about.DoModal();
}

int RunKettleby(int argc, char** argv)
{
    Application application(argc, argv);
    // Qt has taken its own options out of the arguments by now.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CKettlebyApp app;
    if (!app.InitInstance(arguments))
        return app.OtherEditorRaised() ? 0 : 1;
    return application.Run();
}

} // namespace kettleby
