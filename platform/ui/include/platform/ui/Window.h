#pragma once
// The base of every window object: the C++ object and its Qt window are separate, as programs
// expect. The object owns its window (destroying the object destroys the window); the window can
// go first (DestroyWindow, or its parent window going), after which the object stays without one.
#include <functional>
#include <map>
#include <string>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/Export.h"
#include "platform/ui/Command.h"
#include "platform/ui/Messages.h"

namespace platform::ui {

class PLATFORM_EXPORT Window : public CommandTarget {
public:
    using MessageHandler = std::function<MessageResult(WParam, LParam)>;

    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The Qt window, null while the object has none.
    QWidget* Widget() const { return m_widget; }
    bool HasWindow() const { return m_widget != nullptr; }
    WindowHandle Handle() const;

    // Destroys the window now (its Qt object goes once control is back in the event loop);
    // OnDestroy and then PostNcDestroy run before this returns.
    void DestroyWindow();

    virtual void ShowWindow(bool show);
    virtual bool IsWindowVisible() const;
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    // Outer rectangle in screen coordinates (frame included); empty without a window.
    QRect GetWindowRect() const;
    // Client area (inside the frame) in the window's own coordinates: (0, 0) at its top left.
    virtual QRect GetClientRect() const;
    // Moves and sizes the window: a child in its parent's client coordinates, a top-level
    // window's client area on the screen.
    void MoveWindow(int x, int y, int width, int height);
    void SetFocus();

    // Private messages: one handler per message number.
    void OnMessage(unsigned message, MessageHandler handler);

    // Timers by id on this window; starting an id that runs restarts it.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool IsTimerRunning(int id) const;

    // Renders the window into a PNG file; false without a window or when writing fails.
    bool SaveImage(const std::string& pngPath) const;

protected:
    // Called by the layer's window classes once they made the Qt window.
    void AttachWidget(QWidget* widget);
    // Lets go of the window without destroying it: for an object that stands for a control
    // that its dialog owns. Its timers stop and nothing more reaches it from that window; call
    // it first in the destructor of such an object.
    void DetachWidget();
    // Deletes the Qt window at once without notifying anyone; window classes call it first in
    // their destructors, so that nothing the dying window reports reaches a half-destroyed object.
    void DestroyWidgetNow();
    // Answers this object while it owns its present window, null afterwards; Qt connections of
    // window classes go through it, since a Qt window can outlive its object by a moment.
    std::function<Window*()> SelfWhileAttached() const;

    virtual void OnTimer(int /*id*/) {}
    // The window is about to go (its controls still exist).
    virtual void OnDestroy() {}
    // The window is gone; an object that owns itself may delete itself here.
    virtual void PostNcDestroy() {}

private:
    friend class detail::WindowCore;
    void DeliverMessage(unsigned message, WParam wParam, LParam lParam);
    void DeliverTimer(int id);
    void WindowGone(); // the Qt window is being destroyed by someone else
    detail::WindowCore* Core() const;

    QPointer<QWidget> m_widget;
    QPointer<QObject> m_core; // a detail::WindowCore
    std::map<unsigned, MessageHandler> m_messageHandlers;
};

// The application's main window (frame), null when none.
PLATFORM_EXPORT Window* MainWindow();
PLATFORM_EXPORT void SetMainWindow(Window* window);

} // namespace platform::ui
