#include "MainFrame.h"

#include "KettlebyDoc.h"
#include "KettlebyView.h"
#include "Resource.h"
#include "platform/ui/Command.h"

namespace kettleby {

using namespace platform::ui;

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
    DestroyWidgetNow();
    m_view.reset();
    m_document.reset();
}

std::string CMainFrame::Caption(const std::string& documentTitle)
{
    return documentTitle.empty() ? std::string(kAppTitle) : documentTitle + " - " + kAppTitle;
}

bool CMainFrame::LoadFrame(const CKettlebyDoc& document)
{
    return CreateFrame(Caption(document.GetTitle()), QRect(100, 100, 900, 700));
}

void CMainFrame::Adopt(std::unique_ptr<CKettlebyDoc> document, std::unique_ptr<CKettlebyView> view)
{
    m_document = std::move(document);
    m_view = std::move(view);
}

int CMainFrame::OnCreate()
{
    SetMenus({{"&File", {{kCommandAppExit, "E&xit"}}}, {"&Help", {{kCommandAppAbout, "&About Kettleby..."}}}});
    // The message pane, then the lock-key indicators. Qt cannot tell the lock keys' state, so
    // the indicators keep their place and stay blank.
    if (!CreateStatusBar({kStringIdle, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}))
        return -1;
    for (int pane = 1; pane < PaneCount(); ++pane)
        SetPaneText(pane, "");
    return 0;
}

} // namespace kettleby
