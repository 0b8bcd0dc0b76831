/*
 * Implements the program's main frame window on a QMainWindow. Menu items, accelerators and tool
 * buttons become actions or shortcuts that send command ids, and each command goes to the added
 * command targets in order, then to the frame. Command states (enabled, checked, text) are asked
 * for along the same route. They are pushed onto tool buttons and status panes on every idle turn
 * of the event loop, and onto menu items when their menu opens or the frame is shown. CreateFrame
 * must run before the menus, accelerators, tool bar and status bar are set. A dialog bar hosts a
 * dialog in a dock on the left.
 */
#include "platform/ui/Frame.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include "WindowCore.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Text.h"

namespace platform::ui {

// The Qt window of a FrameWindow: the close box goes to the object.
class FrameWidget : public QMainWindow {
public:
    // The owner is found through the WindowCore child object that ties the widget to its
    // FrameWindow; the result is nullptr when no such child is found.
    FrameWindow* Owner() const
    {
        for (QObject* child : children()) {
            if (auto* core = dynamic_cast<detail::WindowCore*>(child))
                return dynamic_cast<FrameWindow*>(core->Owner());
        }
        return nullptr;
    }

protected:
    // The close box never closes the widget directly: the event is ignored and the owner's OnClose
    // decides, which by default destroys the window.
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        if (FrameWindow* owner = Owner())
            owner->OnClose();
    }
};

namespace {

// How every command question is routed: to each added target in turn, then to the frame itself;
// the first that answers ends the round.
template <typename Frame, typename Ask>
bool AskTargetsThenFrame(const std::vector<CommandTarget*>& targets, Frame& frame, Ask ask)
{
    for (CommandTarget* target : targets) {
        if (ask(*target))
            return true;
    }
    return ask(frame);
}

// "fly-by text\ntool tip" of a command.
void SplitPrompt(int id, QString& flyBy, QString& tip)
{
    // Example: "Open a file\nOpen" gives the fly-by text "Open a file" and the tip "Open"; without
    // a line break, the whole string is the fly-by text and the tip is empty.
    const QString prompt = ToQt(ResourceString(id));
    const qsizetype lineBreak = prompt.indexOf('\n');
    flyBy = lineBreak < 0 ? prompt : prompt.left(lineBreak);
    tip = lineBreak < 0 ? QString() : prompt.mid(lineBreak + 1);
}

} // namespace

FrameWindow::FrameWindow()
{
    // Built-in handlers: Exit closes the frame, and the tool bar and status bar commands toggle
    // their bar and show its visibility as a check mark.
    OnCommand(kCommandAppExit, [this] { OnClose(); });
    OnCommand(kCommandViewToolBar, [this] { ShowToolBar(!IsToolBarVisible()); });
    OnUpdateCommand(kCommandViewToolBar, [this](CommandUI& ui) { ui.SetCheck(IsToolBarVisible()); });
    OnCommand(kCommandViewStatusBar, [this] { ShowStatusBar(!IsStatusBarVisible()); });
    OnUpdateCommand(kCommandViewStatusBar, [this](CommandUI& ui) { ui.SetCheck(IsStatusBarVisible()); });
}

FrameWindow::~FrameWindow()
{
    m_idleHook.reset(); // no update of command states while the window goes
    DestroyWidgetNow();
}

QMainWindow* FrameWindow::MainWindowWidget() const
{
    return qobject_cast<QMainWindow*>(Widget());
}

bool FrameWindow::CreateFrame(const std::string& title, const QRect& outerRect)
{
    // A second call on a frame that already has a window fails and changes nothing.
    if (HasWindow())
        return false;
    auto* widget = new FrameWidget;
    AttachWidget(widget);
    widget->setWindowTitle(ToQt(title));
    // The rectangle is the outer one: take the window frame, as far as it is known, off the size.
    widget->winId();
    QMargins frame = widget->windowHandle() ? widget->windowHandle()->frameMargins() : QMargins();
    widget->move(outerRect.topLeft());
    // Example: an outer rectangle of 800x600 with margins 8, 31, 8, 8 (left, top, right, bottom)
    // gives a widget of 784x561.
    widget->resize(outerRect.width() - frame.left() - frame.right(), outerRect.height() - frame.top() - frame.bottom());
    // A result of -1 from OnCreate fails the whole creation and leaves no window behind.
    if (OnCreate() == -1) {
        delete widget; // tells this object that its window is gone
        return false;
    }
    // Command states follow the program whenever the event loop has nothing else to do.
    m_idleHook = std::make_unique<QObject>();
    // aboutToBlock fires each time the loop is about to wait, so tool buttons and panes are
    // refreshed after each burst of events; menus are left out here and updated when they open.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_idleHook.get(),
                         [this] { UpdateCommandStates(false); });
    return true;
}

void FrameWindow::AddCommandTarget(CommandTarget* target)
{
    // Targets are kept as raw pointers and asked in the order they were added, so a target must be
    // removed before it is destroyed. A target added twice is asked twice.
    m_targets.push_back(target);
}

void FrameWindow::RemoveCommandTarget(CommandTarget* target)
{
    // Removes every copy of the target; a target that was never added is ignored.
    std::erase(m_targets, target);
}

bool FrameWindow::Handled(int id) const
{
    // True when any target, or else the frame, says it handles the command.
    return AskTargetsThenFrame(m_targets, *this, [id](const CommandTarget& target) { return target.HandlesCommand(id); });
}

bool FrameWindow::SendCommand(int id)
{
    // Without a window nothing is sent and the result is false; otherwise the first target whose
    // RunCommand returns true ends the round.
    if (!HasWindow())
        return false;
    return AskTargetsThenFrame(m_targets, *this, [id](CommandTarget& target) { return target.RunCommand(id); });
}

CommandUI FrameWindow::CommandState(int id)
{
    CommandUI ui(id);
    // The first target whose UpdateCommand answers decides the state; fields that nobody sets stay
    // empty, and callers fill them with their own defaults.
    AskTargetsThenFrame(m_targets, *this, [&ui](CommandTarget& target) { return target.UpdateCommand(ui); });
    return ui;
}

void FrameWindow::SetMenus(const std::vector<Menu>& menus)
{
    QMainWindow* main = MainWindowWidget();
    if (!main)
        return;
    for (const Menu& menu : menus) {
        QMenu* qmenu = main->menuBar()->addMenu(ToQt(menu.title));
        for (const MenuItem& item : menu.items) {
            // An item with id 0 is a separator. Any other item becomes an action that carries its
            // id in its data and the first line of its prompt as its status tip.
            if (item.id == 0) {
                qmenu->addSeparator();
                continue;
            }
            QAction* action = qmenu->addAction(ToQt(item.text));
            action->setData(item.id);
            QString flyBy, tip;
            SplitPrompt(item.id, flyBy, tip);
            action->setStatusTip(flyBy);
            const int id = item.id;
            // The lambda asks SelfWhileAttached instead of capturing this; when that gives null,
            // the trigger sends nothing.
            QObject::connect(action, &QAction::triggered, main, [self = SelfWhileAttached(), id] { if (auto* f = static_cast<FrameWindow*>(self())) f->SendCommand(id); });
            m_menuActions.push_back(action);
        }
        // Menu items take their state only when their menu is about to open, because the idle
        // update leaves menus out.
        QObject::connect(qmenu, &QMenu::aboutToShow, main, [self = SelfWhileAttached(), qmenu] {
            auto* frame = static_cast<FrameWindow*>(self());
            for (QAction* action : qmenu->actions()) {
                if (frame && !action->isSeparator())
                    frame->UpdateAction(action);
            }
        });
    }
}

void FrameWindow::SetAccelerators(const std::vector<Accelerator>& accelerators)
{
    QWidget* widget = Widget();
    if (!widget)
        return;
    for (const Accelerator& accelerator : accelerators) {
        // Each accelerator becomes a shortcut that works anywhere in the window, parsed from its
        // key text by QKeySequence.
        auto* shortcut = new QShortcut(QKeySequence(QString::fromStdString(accelerator.keys)), widget);
        shortcut->setContext(Qt::WindowShortcut);
        const int id = accelerator.id;
        QObject::connect(shortcut, &QShortcut::activated, widget, [self = SelfWhileAttached(), id] {
            auto* frame = static_cast<FrameWindow*>(self());
            if (!frame)
                return;
            // A disabled command is not sent, as with its menu item.
            if (frame->CommandState(id).Enabled().value_or(true))
                frame->SendCommand(id);
        });
        m_shortcuts.push_back(shortcut);
    }
}

bool FrameWindow::CreateToolBar(const std::vector<ToolButton>& buttons)
{
    QMainWindow* main = MainWindowWidget();
    if (!main)
        return false;
    // The bar's object name "ToolBar" is how ShowToolBar and IsToolBarVisible find it again.
    QToolBar* bar = main->addToolBar(QString());
    bar->setObjectName("ToolBar");
    bar->setIconSize(QSize(16, 15));
    bar->setMovable(true);
    bar->setFloatable(true);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    for (const ToolButton& button : buttons) {
        if (button.id == 0) {
            bar->addSeparator();
            continue;
        }
        // Buttons show only their icon; the second prompt line becomes the tool tip and the first
        // the status tip. An id of 0 gives a separator.
        QAction* action = bar->addAction(button.icon, QString());
        action->setData(button.id);
        QString flyBy, tip;
        SplitPrompt(button.id, flyBy, tip);
        action->setToolTip(tip);
        action->setStatusTip(flyBy);
        const int id = button.id;
        QObject::connect(action, &QAction::triggered, main, [self = SelfWhileAttached(), id] { if (auto* f = static_cast<FrameWindow*>(self())) f->SendCommand(id); });
        m_toolActions.push_back(action);
    }
    return true;
}

bool FrameWindow::CreateStatusBar(const std::vector<int>& paneIds)
{
    QMainWindow* main = MainWindowWidget();
    if (!main)
        return false;
    QStatusBar* bar = main->statusBar();
    bar->setSizeGripEnabled(true);
    for (int id : paneIds) {
        // Each pane's text starts as the resource string of its id. Panes are kept in the order
        // given, so a pane's index is its position in paneIds.
        auto* pane = new QLabel(ToQt(ResourceString(id)), bar);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Each pane is as wide as its string.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(pane->text()) + 8);
        bar->addWidget(pane);
        m_panes.emplace_back(id, pane);
    }
    return true;
}

void FrameWindow::SetPaneText(int index, const std::string& text)
{
    // Out-of-range indices are ignored, as in GetPaneText, which then gives an empty string.
    if (index < 0 || index >= PaneCount())
        return;
    QLabel* pane = m_panes[static_cast<size_t>(index)].second;
    const QString value = ToQt(text);
    if (pane->text() != value)
        pane->setText(value);
}

std::string FrameWindow::GetPaneText(int index) const
{
    if (index < 0 || index >= PaneCount())
        return {};
    return FromQt(m_panes[static_cast<size_t>(index)].second->text());
}

int FrameWindow::PaneCount() const
{
    return static_cast<int>(m_panes.size());
}

void FrameWindow::ShowToolBar(bool show)
{
    if (QMainWindow* main = MainWindowWidget()) {
        if (auto* bar = main->findChild<QToolBar*>("ToolBar"))
            bar->setVisible(show);
    }
}

bool FrameWindow::IsToolBarVisible() const
{
    QMainWindow* main = MainWindowWidget();
    auto* bar = main ? main->findChild<QToolBar*>("ToolBar") : nullptr;
    // isHidden is used instead of isVisible, so the answer does not depend on whether the frame
    // itself is shown yet.
    return bar && !bar->isHidden();
}

void FrameWindow::ShowStatusBar(bool show)
{
    if (QMainWindow* main = MainWindowWidget())
        main->statusBar()->setVisible(show);
}

bool FrameWindow::IsStatusBarVisible() const
{
    QMainWindow* main = MainWindowWidget();
    return main && main->statusBar() && !main->statusBar()->isHidden();
}

void FrameWindow::RecalcLayout()
{
    if (QWidget* widget = Widget()) {
        if (widget->layout())
            widget->layout()->activate();
    }
}

void FrameWindow::SetCentralWidget(QWidget* widget)
{
    if (QMainWindow* main = MainWindowWidget())
        main->setCentralWidget(widget);
}

QAction* FrameWindow::CommandAction(int id) const
{
    // Menu actions are searched before tool actions, so for a command found in both, the menu item
    // is returned; the result is nullptr when neither has it.
    for (QAction* action : m_menuActions) {
        if (action->data().toInt() == id)
            return action;
    }
    for (QAction* action : m_toolActions) {
        if (action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

void FrameWindow::UpdateAction(QAction* action)
{
    const int id = action->data().toInt();
    const CommandUI ui = CommandState(id);
    // An enabled state that nobody set falls back to whether anyone handles the command. The check
    // state and the text change only when an answer sets them, and an action becomes checkable the
    // first time it gets a check state.
    action->setEnabled(ui.Enabled().value_or(Handled(id)));
    if (ui.Checked()) {
        action->setCheckable(true);
        action->setChecked(*ui.Checked());
    }
    if (ui.Text())
        action->setText(ToQt(*ui.Text()));
}

void FrameWindow::UpdateCommandStates(bool menusToo)
{
    // m_updating makes a call that arrives while an update is running return at once; without a
    // window nothing is updated.
    if (!HasWindow() || m_updating)
        return;
    m_updating = true;
    for (QAction* action : m_toolActions)
        UpdateAction(action);
    if (menusToo) {
        for (QAction* action : m_menuActions)
            UpdateAction(action);
    }
    for (auto& [id, pane] : m_panes) {
        const CommandUI ui = CommandState(id);
        // Panes take their text from the command state of their own id, and keep their current
        // text when nobody sets one.
        if (ui.Text() && pane->text() != ToQt(*ui.Text()))
            pane->setText(ToQt(*ui.Text()));
    }
    m_updating = false;
}

void FrameWindow::ShowWindow(bool show)
{
    // Showing refreshes every action, menus included, before the window appears.
    if (show)
        UpdateCommandStates(true);
    Window::ShowWindow(show);
}

void FrameWindow::OnClose()
{
    // Reached from the close box and from the Exit command.
    DestroyWindow();
}

// ---- dialog bar -----------------------------------------------------------------------------

DialogBar::DialogBar(DialogTemplate dialogTemplate) : Dialog(std::move(dialogTemplate)) {}

DialogBar::~DialogBar()
{
    // The dialog's widget goes first, then the dock that held it; deleting a null dock does
    // nothing.
    DestroyWidgetNow();
    delete m_dock.data();
}

bool DialogBar::Create(FrameWindow& frame, int barId)
{
    QMainWindow* main = frame.MainWindowWidget();
    // Fails without a main window, or when the bar already has a window.
    if (!main || HasWindow())
        return false;
    auto* dock = new QDockWidget(main);
    // The dock is named after barId, is allowed only on the left, and can be moved or floated but
    // not closed.
    dock->setObjectName(QString("DialogBar%1").arg(barId));
    dock->setAllowedAreas(Qt::LeftDockWidgetArea);
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_dock = dock;
    if (!MakeWindow(dock, false)) {
        delete dock;
        return false;
    }
    // Fixed width; a bar taller than the frame is cut off at its bottom.
    Widget()->setFixedWidth(Widget()->width());
    Widget()->setMinimumHeight(0);
    dock->setWidget(Widget());
    Widget()->show();
    main->addDockWidget(Qt::LeftDockWidgetArea, dock);
    // resizeDocks makes the dock take the form's width at once.
    main->resizeDocks({dock}, {Widget()->width()}, Qt::Horizontal);
    OnInitDialog();
    // OnInitDialog may destroy the window, so the result is whether the window still exists.
    return HasWindow();
}

void DialogBar::ShowWindow(bool show)
{
    // Shows or hides the whole dock, not only the dialog inside it.
    if (m_dock)
        m_dock->setVisible(show);
}

bool DialogBar::IsWindowVisible() const
{
    return m_dock && !m_dock->isHidden();
}

} // namespace platform::ui
