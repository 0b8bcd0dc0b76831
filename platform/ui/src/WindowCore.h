#pragma once
// The QObject that lives inside each Qt window on behalf of its window object: it receives the
// posted private messages and the timers, and tells the object when the Qt window goes.
#include <map>

#include <QBasicTimer>
#include <QEvent>
#include <QObject>

#include "platform/ui/Messages.h"

namespace platform::ui {
class Window;

namespace detail {

class WindowCore : public QObject {
public:
    WindowCore(QWidget* widget, Window* owner);
    ~WindowCore() override;

    Window* Owner() const { return m_owner; }
    void Detach() { m_owner = nullptr; m_timers.clear(); }

    void StartTimer(int id, int milliseconds);
    void StopTimer(int id);
    bool TimerRunning(int id) const;

    static QEvent::Type MessageEventType();

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    Window* m_owner;
    std::map<int, QBasicTimer> m_timers;
};

class MessageEvent : public QEvent {
public:
    MessageEvent(unsigned message, WParam wParam, LParam lParam)
        : QEvent(WindowCore::MessageEventType()), message(message), wParam(wParam), lParam(lParam)
    {
    }
    unsigned message;
    WParam wParam;
    LParam lParam;
};

} // namespace detail
} // namespace platform::ui
