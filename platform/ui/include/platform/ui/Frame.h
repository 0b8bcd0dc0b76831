#pragma once
// The main window of a program: menus, accelerators, a tool bar with tool tips and fly-by text,
// status-bar panes, docked dialog bars, and command states updated when the event loop is idle.
//
// Commands go to the command targets in the order they were added, then to the frame itself;
// a menu item or tool button whose command nobody handles is disabled.
#include <memory>
#include <string>
#include <vector>

#include <QDockWidget>
#include <QIcon>
#include <QPointer>

#include "platform/Export.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"

class QMainWindow;
class QAction;
class QLabel;

namespace platform::ui {

struct MenuItem {
    int id = 0;       // 0: separator
    std::string text; // "&Open Project...\tCtrl+O": the part after the tab is shown only
};

struct Menu {
    std::string title;
    std::vector<MenuItem> items;
};

struct Accelerator {
    std::string keys; // "Ctrl+O"
    int id = 0;
};

struct ToolButton {
    int id = 0; // 0: separator
    QIcon icon;
};

class DialogBar;

class PLATFORM_EXPORT FrameWindow : public Window {
public:
    FrameWindow();
    ~FrameWindow() override;

    // Makes the window at the given outer rectangle and runs OnCreate; false (no window) when
    // OnCreate answers -1.
    bool CreateFrame(const std::string& title, const QRect& outerRect);

    // Other objects that handle commands (document, application), asked before the frame.
    void AddCommandTarget(CommandTarget* target);
    void RemoveCommandTarget(CommandTarget* target);
    // Runs a command as a menu item would; false when nobody handles it.
    bool SendCommand(int id);

    // Building blocks for OnCreate.
    void SetMenus(const std::vector<Menu>& menus);
    void SetAccelerators(const std::vector<Accelerator>& accelerators);
    // Tool tips and fly-by texts come from the string of each id ("fly-by\ntip").
    bool CreateToolBar(const std::vector<ToolButton>& buttons);
    // One pane per id, each sized to and showing the string of its id.
    bool CreateStatusBar(const std::vector<int>& paneIds);
    void SetPaneText(int index, const std::string& text);
    std::string GetPaneText(int index) const;
    int PaneCount() const;

    // Shows or hides the tool bar, the status bar or a dialog bar.
    void ShowToolBar(bool show);
    void ShowStatusBar(bool show);
    bool IsToolBarVisible() const;
    bool IsStatusBarVisible() const;
    // Lays the frame out again after a bar was shown or hidden.
    void RecalcLayout();

    // The central area (a view).
    void SetCentralWidget(QWidget* widget);

    // Asks the update handlers for every tool button and status pane (and, with menus, every
    // menu item) and applies their answers. Runs by itself when the event loop goes idle.
    void UpdateCommandStates(bool menusToo = false);

    // Tests and the menu: the state last applied.
    QAction* CommandAction(int id) const;
    QMainWindow* MainWindowWidget() const;

    void ShowWindow(bool show) override;

protected:
    // After the window exists; answer -1 to refuse it.
    virtual int OnCreate() { return 0; }
    // Close box and Exit: the default destroys the window.
    virtual void OnClose();

private:
    friend class FrameWidget;
    friend class DialogBar;
    void UpdateAction(QAction* action);
    bool Handled(int id) const;
    // The command's state as its update handler (target or frame) sets it.
    CommandUI CommandState(int id);

    std::vector<CommandTarget*> m_targets;
    std::vector<QAction*> m_menuActions;
    std::vector<QAction*> m_toolActions;
    std::vector<std::pair<int, QLabel*>> m_panes;
    std::vector<QObject*> m_shortcuts;
    std::unique_ptr<QObject> m_idleHook; // the connection that updates command states when idle
    bool m_updating = false;
};

// A dialog docked at a side of the frame, with a gripper and a fixed size.
class PLATFORM_EXPORT DialogBar : public Dialog {
public:
    explicit DialogBar(DialogTemplate dialogTemplate);
    ~DialogBar() override;

    // Docks the bar on the left of the frame (the only side it may dock on).
    bool Create(FrameWindow& frame, int barId);
    // Shows or hides the docked bar.
    void ShowWindow(bool show) override;
    // Shown unless hidden (whether the frame itself is on screen or not).
    bool IsWindowVisible() const override;
    QDockWidget* Dock() const { return m_dock; }

private:
    QPointer<QDockWidget> m_dock;
};

} // namespace platform::ui
