/*
 * Builds the editor's main window. The constructor maps commands and private messages to handlers.
 * OnCreate then makes the image types, menus, accelerators, tool bar, status panes, dialog bar and
 * chart view, and registers the view and the document as command targets. The audit and refresh
 * dialogs come from process-wide factories that the two setters install. Chart-selected and
 * charts-changed messages are reposted to the audit dialog while its window exists. OnClose lets
 * the document refuse to close, stores the window rectangle in the settings and releases the image
 * types before the window, and with it this object, goes.
 */
#include "MainFrame.h"

#include <QApplication>
#include <QStyle>

#include "AppGlobals.h"
#include "EditorSettings.h"
#include "EditorSingletons.h"
#include "ImageTypeRegistry.h"
#include "PrivateMessages.h"
#include "Resource.h"
#include "ZorvaneDoc.h"
#include "ZorvaneView.h"
#include "platform/ui/Resources.h"

namespace zorvane {

using namespace platform::ui;

namespace {

// The factory is a function-local static, so it exists from its first use. It stays empty until
// SetAuditDialogFactory runs, and OnAuditChartSet opens nothing while it is empty.
ModelessDialogFactory& AuditFactory()
{
    static ModelessDialogFactory factory;
    return factory;
}

ModelessDialogFactory& RefreshFactory()
{
    static ModelessDialogFactory factory;
    return factory;
}

std::vector<Menu> MainMenus()
{
    return {
        {"&File",
         {{ID_PROJECT_NEW, "&New Project...\tCtrl+N"},
          {ID_PROJECT_OPEN, "&Open Project...\tCtrl+O"},
          {ID_PROJECT_SAVE, "&Save Project\tCtrl+S"},
          {ID_PROJECT_SAVE_AS, "Save Project &As..."},
          {0, ""},
          {ID_RADIO_DATABASE_OPEN, "Open &Radio Database"},
          {0, ""},
          {kCommandAppExit, "E&xit"}}},
        {"&Edit", {{ID_AUDIT_CHART_SET, "Au&dit chart set"}, {ID_REFRESH_IDENTS, "&Refresh Idents"}}},
        {"&View",
         {{kCommandViewToolBar, "&Toolbar"}, {ID_VIEW_GAZETTA, "&Gazetta"}, {kCommandViewStatusBar, "&Status Bar"}}},
        {"&Help", {{kCommandAppAbout, "&About Plotara Editor..."}}},
    };
}

} // namespace

void SetAuditDialogFactory(ModelessDialogFactory factory)
{
    AuditFactory() = std::move(factory);
}

void SetRefreshDialogFactory(ModelessDialogFactory factory)
{
    RefreshFactory() = std::move(factory);
}

CMyDialogBar::CMyDialogBar() : DialogBar(DialogTemplate{IDD_DIALOGBAR, "", 271, 497, true, {}}) {}

bool CMyDialogBar::OnInitDialog()
{
    bool result = DialogBar::OnInitDialog();
    UpdateData(false);
    return result;
}

CMainFrame::CMainFrame()
{
    // The handlers capture this; they live as long as the frame, which deletes itself when its
    // window is gone.
    OnCommand(ID_VIEW_GAZETTA, [this] { OnToggleGazettaBar(); });
    OnUpdateCommand(ID_VIEW_GAZETTA, [this](CommandUI& ui) { OnUpdateToggleGazettaBar(ui); });
    OnCommand(ID_AUDIT_CHART_SET, [this] { OnAuditChartSet(); });
    OnCommand(ID_REFRESH_IDENTS, [this] { OnRefreshIdents(); });
    // This message is taken and ignored, so a post of it that reaches the frame does nothing.
    OnMessage(WM_SELECT_CHART, [this](WParam w, LParam l) { return OnSelectChartIgnored(w, l); });
    OnMessage(WM_CHART_SELECTED, [this](WParam w, LParam l) { return OnChartSelected(w, l); });
    OnMessage(WM_CHARTS_CHANGED, [this](WParam w, LParam l) { return OnChartsChanged(w, l); });
    OnMessage(WM_AUDIT_CLOSED, [this](WParam w, LParam l) { return OnAuditClosed(w, l); });
}

CMainFrame::~CMainFrame()
{
    DestroyWidgetNow();
    m_pAuditDlg.reset();
    m_pRefreshDlg.reset();
    // The global pointer is cleared only while it still names this bar.
    if (GetAppGlobals()->m_pDialogBar == &m_wndDialogBar)
        GetAppGlobals()->m_pDialogBar = nullptr;
    // Each command target is removed before the object it points to is destroyed, so the frame
    // keeps no pointer to a destroyed view or document.
    if (m_pView)
        RemoveCommandTarget(m_pView.get());
    if (m_pDocument)
        RemoveCommandTarget(m_pDocument.get());
    m_pDocument.reset(); // destroys the image-type registry and the globals too
    m_pView.reset();
}

bool CMainFrame::LoadFrame(std::unique_ptr<CZorvaneDoc> document)
{
    m_pDocument = std::move(document);
    // The document takes commands from the moment the frame owns it, before the window exists.
    if (m_pDocument)
        AddCommandTarget(m_pDocument.get());
    return CreateFrame("Untitled - " + ResourceString(kStringAppTitle), PreCreateWindow());
}

void CMainFrame::InitialUpdateFrame()
{
    if (m_pView)
        m_pView->OnInitialUpdate();
}

QRect CMainFrame::PreCreateWindow() const
{
    const CEditorSettings* settings = GetEditorSettings();
    return QRect(settings->m_nScreenLeft, settings->m_nScreenTop, settings->m_nScreenWidth,
                 settings->m_nScreenHeight);
}

int CMainFrame::OnCreate()
{
    // Image types exist from window creation on, so OpenImage can find one. OnClose releases them
    // again.
    GetImageTypeRegistry()->CreateImageTypes();
    SetMenus(MainMenus());
    // Ctrl+N is shown in the menu but has no accelerator.
    SetAccelerators({{"Ctrl+O", ID_PROJECT_OPEN}, {"Ctrl+S", ID_PROJECT_SAVE}});
    QStyle* style = QApplication::style();
    // Each failed step returns -1 and skips the rest. The view is then not made and the global
    // dialog bar pointer is never set.
    if (!CreateToolBar({{ID_PROJECT_OPEN, style->standardIcon(QStyle::SP_DialogOpenButton)},
                        {0, {}},
                        {ID_PROJECT_SAVE, style->standardIcon(QStyle::SP_DialogSaveButton)},
                        {0, {}},
                        {kCommandAppAbout, style->standardIcon(QStyle::SP_MessageBoxQuestion)}}))
        return -1;
    if (!CreateStatusBar({ID_INDICATOR_RADIODB, ID_INDICATOR_PIXEL, ID_INDICATOR_LATLON}))
        return -1;
    if (!m_wndDialogBar.Create(*this, IDD_DIALOGBAR))
        return -1;
    // The chart view takes the rest of the window; the document draws through it.
    m_pView = std::make_unique<CZorvaneView>();
    if (!m_pView->Create(nullptr))
        return -1;
    SetCentralWidget(m_pView->Widget());
    // With no document the view is created but not attached to one.
    if (m_pDocument)
        m_pDocument->AddView(m_pView.get());
    AddCommandTarget(m_pView.get()); // the status panes
    GetAppGlobals()->m_pDialogBar = &m_wndDialogBar;
    return 0;
}

void CMainFrame::OnClose()
{
    // Unsaved changes ask first; Cancel, or a save that failed, keeps the editor as it is.
    if (m_pDocument && !m_pDocument->SaveModified())
        return;
    // The rectangle is stored only once closing goes ahead. PreCreateWindow reads these four
    // fields when a frame is next created.
    const QRect rect = GetWindowRect();
    CEditorSettings* settings = GetEditorSettings();
    settings->m_nScreenWidth = rect.width();
    settings->m_nScreenHeight = rect.height();
    settings->m_nScreenLeft = rect.left();
    settings->m_nScreenTop = rect.top();
    GetImageTypeRegistry()->ReleaseImageTypes();
    FrameWindow::OnClose(); // the window goes, and with it this object
}

void CMainFrame::OnToggleGazettaBar()
{
    // The flag starts true, so the first toggle hides the bar. It flips only after the bar and the
    // layout have changed, and the menu check mark reads it.
    m_wndDialogBar.ShowWindow(!m_bDialogBarVisible);
    RecalcLayout();
    m_bDialogBarVisible = !m_bDialogBarVisible;
}

void CMainFrame::OnUpdateToggleGazettaBar(CommandUI& ui)
{
    ui.SetCheck(m_bDialogBarVisible);
}

void CMainFrame::OnAuditChartSet()
{
    // Any audit dialog already open is destroyed first, so at most one exists. With no factory,
    // none is left.
    m_pAuditDlg.reset();
    if (!AuditFactory())
        return;
    // The factory may return null, and Create runs only on a dialog it made.
    m_pAuditDlg = AuditFactory()(*this);
    if (m_pAuditDlg)
        m_pAuditDlg->Create(this);
}

void CMainFrame::OnRefreshIdents()
{
    m_pRefreshDlg.reset();
    if (!RefreshFactory())
        return;
    m_pRefreshDlg = RefreshFactory()(*this);
    if (m_pRefreshDlg)
        m_pRefreshDlg->Create(this);
}

MessageResult CMainFrame::OnSelectChartIgnored(WParam, LParam)
{
    return 0;
}

MessageResult CMainFrame::OnChartSelected(WParam area, LParam chart)
{
    // The area and chart parameters pass on unchanged. With no audit window, the message is
    // dropped.
    if (m_pAuditDlg && m_pAuditDlg->HasWindow())
        PostMessage(m_pAuditDlg->Handle(), WM_CHART_SELECTED, area, chart);
    return 0;
}

MessageResult CMainFrame::OnChartsChanged(WParam area, LParam chart)
{
    if (m_pAuditDlg && m_pAuditDlg->HasWindow())
        PostMessage(m_pAuditDlg->Handle(), WM_CHARTS_CHANGED, area, chart);
    return 0;
}

MessageResult CMainFrame::OnAuditClosed(WParam, LParam)
{
    // The audit dialog posts this message when it closes, so the frame deletes it outside the
    // dialog's own handlers.
    m_pAuditDlg.reset();
    return 0;
}

} // namespace zorvane
