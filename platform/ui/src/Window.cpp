/*
 * Pairs each window object with a Qt widget through a WindowCore, a QObject child of the widget
 * that dies with it. Handles hold the core through a guarded pointer, so Get yields null once the
 * core is gone. Posted messages travel as Qt events to the core, which hands them to the object's
 * handlers by message number; timers run on the core, keyed by id. Detaching clears the core's
 * owner, so only a widget destroyed without the object asking reaches it through WindowGone.
 */
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QPixmap>

#include "WindowCore.h"
#include "platform/ui/Text.h"

namespace platform::ui {
namespace detail {

WindowCore::WindowCore(QWidget* widget, Window* owner) : QObject(widget), m_owner(owner) {}

WindowCore::~WindowCore()
{
    // The Qt window is going; tell the object unless it asked for this itself.
    if (Window* owner = m_owner) {
        // Cleared before the call, so the owner can no longer be reached through this core while
        // WindowGone runs.
        m_owner = nullptr;
        owner->WindowGone();
    }
}

QEvent::Type WindowCore::MessageEventType()
{
    // Registered once per process and shared by every core.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void WindowCore::StartTimer(int id, int milliseconds)
{
    // Starting an id that already runs restarts its timer with the new interval.
    m_timers[id].start(milliseconds, this);
}

void WindowCore::StopTimer(int id)
{
    auto it = m_timers.find(id);
    if (it != m_timers.end()) {
        it->second.stop();
        m_timers.erase(it);
    }
}

bool WindowCore::TimerRunning(int id) const
{
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second.isActive();
}

bool WindowCore::event(QEvent* event)
{
    if (event->type() == MessageEventType()) {
        auto* message = static_cast<MessageEvent*>(event);
        if (m_owner)
            m_owner->DeliverMessage(message->message, message->wParam, message->lParam);
        // A message arriving after the owner detached is swallowed, not passed on.
        return true;
    }
    return QObject::event(event);
}

void WindowCore::timerEvent(QTimerEvent* event)
{
    // Timers are matched by Qt's timer id; one not in the map is ignored.
    for (auto& [id, timer] : m_timers) {
        if (timer.timerId() == event->timerId()) {
            if (m_owner)
                m_owner->DeliverTimer(id);
            return;
        }
    }
}

} // namespace detail

WindowHandle::WindowHandle(detail::WindowCore* core) : m_core(core) {}

Window* WindowHandle::Get() const
{
    return m_core ? static_cast<detail::WindowCore*>(m_core.data())->Owner() : nullptr;
}

bool PostMessage(const WindowHandle& target, unsigned message, WParam wParam, LParam lParam)
{
    if (!target.IsAlive())
        return false;
    // The message is queued and reaches the handler later, from the event loop, so the sender
    // never runs it directly.
    QCoreApplication::postEvent(target.m_core.data(), new detail::MessageEvent(message, wParam, lParam));
    return true;
}

namespace {
WindowHandle g_mainWindow;
}

Window* MainWindow()
{
    return g_mainWindow.Get();
}

void SetMainWindow(Window* window)
{
    // Kept as a handle, so MainWindow yields null once that window's core is gone.
    g_mainWindow = window ? window->Handle() : WindowHandle();
}

Window::Window() = default;

detail::WindowCore* Window::Core() const
{
    return static_cast<detail::WindowCore*>(m_core.data());
}

Window::~Window()
{
    DestroyWidgetNow();
}

std::function<Window*()> Window::SelfWhileAttached() const
{
    QPointer<QObject> core = m_core;
    // The core is captured guarded, so the function yields null after the core is destroyed or
    // detached.
    return [core] { return core ? static_cast<detail::WindowCore*>(core.data())->Owner() : nullptr; };
}

void Window::DestroyWidgetNow()
{
    // Detaching first keeps the core's destructor, which runs when the widget is deleted, from
    // calling WindowGone and PostNcDestroy.
    if (m_core)
        Core()->Detach();
    QWidget* widget = m_widget;
    m_widget = nullptr;
    m_core = nullptr;
    delete widget;
}

WindowHandle Window::Handle() const
{
    return WindowHandle(m_widget ? Core() : nullptr);
}

void Window::AttachWidget(QWidget* widget)
{
    m_widget = widget;
    m_core = new detail::WindowCore(widget, this);
}

void Window::DetachWidget()
{
    // The widget stays alive; only its link to this object is cut.
    if (m_core)
        Core()->Detach();
    m_widget = nullptr;
    m_core = nullptr;
}

void Window::DestroyWindow()
{
    if (!m_widget)
        return;
    // OnDestroy runs while the widget is still attached.
    OnDestroy();
    QWidget* widget = m_widget;
    if (m_core)
        Core()->Detach();
    m_widget = nullptr;
    m_core = nullptr;
    widget->hide();
    // The window may be destroyed from one of its own handlers: let Qt delete it later.
    widget->deleteLater();
    // PostNcDestroy comes last, after the object has no widget.
    PostNcDestroy();
}

void Window::WindowGone()
{
    m_widget = nullptr;
    m_core = nullptr;
    PostNcDestroy();
}

void Window::ShowWindow(bool show)
{
    if (m_widget)
        m_widget->setVisible(show);
}

bool Window::IsWindowVisible() const
{
    return m_widget && m_widget->isVisible();
}

void Window::SetWindowText(const std::string& text)
{
    if (m_widget)
        m_widget->setWindowTitle(ToQt(text));
}

std::string Window::GetWindowText() const
{
    return m_widget ? FromQt(m_widget->windowTitle()) : std::string();
}

QRect Window::GetWindowRect() const
{
    if (!m_widget)
        return {};
    if (m_widget->isWindow())
        return m_widget->frameGeometry();
    // A child widget has no frame of its own, so its rect is its top-left corner in screen
    // coordinates together with its size.
    return QRect(m_widget->mapToGlobal(QPoint(0, 0)), m_widget->size());
}

QRect Window::GetClientRect() const
{
    return m_widget ? m_widget->rect() : QRect();
}

void Window::MoveWindow(int x, int y, int width, int height)
{
    if (m_widget)
        m_widget->setGeometry(x, y, width, height);
}

void Window::SetFocus()
{
    if (m_widget)
        m_widget->setFocus();
}

void Window::OnMessage(unsigned message, MessageHandler handler)
{
    m_messageHandlers[message] = std::move(handler);
}

void Window::SetTimer(int id, int milliseconds)
{
    if (m_core)
        Core()->StartTimer(id, milliseconds);
}

void Window::KillTimer(int id)
{
    if (m_core)
        Core()->StopTimer(id);
}

bool Window::IsTimerRunning(int id) const
{
    return m_core && Core()->TimerRunning(id);
}

bool Window::SaveImage(const std::string& pngPath) const
{
    if (!m_widget)
        return false;
    return m_widget->grab().save(QString::fromStdString(pngPath), "PNG");
}

void Window::DeliverMessage(unsigned message, WParam wParam, LParam lParam)
{
    auto it = m_messageHandlers.find(message);
    if (it != m_messageHandlers.end()) {
        MessageHandler handler = it->second; // the handler may replace itself
        handler(wParam, lParam);
    }
}

void Window::DeliverTimer(int id)
{
    OnTimer(id);
}

} // namespace platform::ui
