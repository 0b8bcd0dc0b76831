#pragma once
// The editor's main window: menus, tool bar, status panes, the dialog bar on the left, and the
// relays of the private messages to the audit dialog.
#include <functional>
#include <memory>

#include "platform/ui/Frame.h"

namespace zorvane {

class CZorvaneDoc;
class CZorvaneView;

// The dialog bar that hosts the chart dialog: an empty child panel.
class CMyDialogBar : public platform::ui::DialogBar {
public:
    CMyDialogBar();

protected:
    bool OnInitDialog() override;
};

class CMainFrame;

// How the modeless audit and refresh dialogs are made; each is created from its own template
// with the frame as its parent.
using ModelessDialogFactory = std::function<std::unique_ptr<platform::ui::Dialog>(CMainFrame& owner)>;
void SetAuditDialogFactory(ModelessDialogFactory factory);
void SetRefreshDialogFactory(ModelessDialogFactory factory);

class CMainFrame : public platform::ui::FrameWindow {
public:
    CMainFrame();
    ~CMainFrame() override; // deletes the audit and refresh dialogs, then the document

    // Creates the window at the settings' rectangle for the document, which the frame owns from
    // then on (it goes after the frame's windows); false (and the object deleted) on failure.
    bool LoadFrame(std::unique_ptr<CZorvaneDoc> document);
    CZorvaneDoc* GetDocument() const { return m_pDocument.get(); }
    CZorvaneView* GetView() const { return m_pView.get(); }
    // The view's first update: it makes the chart dialog in the dialog bar.
    void InitialUpdateFrame();

    CMyDialogBar m_wndDialogBar;
    bool m_bDialogBarVisible = true;
    std::unique_ptr<platform::ui::Dialog> m_pAuditDlg;   // null when none
    std::unique_ptr<platform::ui::Dialog> m_pRefreshDlg; // null when none

protected:
    // The creation rectangle from the settings.
    QRect PreCreateWindow() const;
    int OnCreate() override;
    void OnClose() override;
    // The window is gone: the object goes with it.
    void PostNcDestroy() override { delete this; }

private:
    std::unique_ptr<CZorvaneDoc> m_pDocument;
    std::unique_ptr<CZorvaneView> m_pView;

    void OnToggleGazettaBar();
    void OnUpdateToggleGazettaBar(platform::ui::CommandUI& ui);
    void OnAuditChartSet();
    void OnRefreshIdents();
    platform::ui::MessageResult OnSelectChartIgnored(platform::ui::WParam, platform::ui::LParam);
    platform::ui::MessageResult OnChartSelected(platform::ui::WParam area, platform::ui::LParam chart);
    platform::ui::MessageResult OnChartsChanged(platform::ui::WParam, platform::ui::LParam);
    platform::ui::MessageResult OnAuditClosed(platform::ui::WParam, platform::ui::LParam);
};

} // namespace zorvane
