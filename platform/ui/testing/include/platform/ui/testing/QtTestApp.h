#pragma once
// One QApplication for the whole test program (offscreen platform, also when the program is run
// by hand), made as the programs make theirs (numbers in the C locale), and small waiting helpers.
#include <functional>

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTest>
#include <QWidget>

#include "platform/ui/Application.h"

namespace testsupport {

inline QApplication*& QtAppPointer()
{
    static QApplication* app = nullptr;
    return app;
}

inline QApplication& QtApp()
{
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    if (!QtAppPointer()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QtAppPointer() = new QApplication(argc, argv);
        platform::ui::KeepNumbersInCLocale();
    }
    return *QtAppPointer();
}

// The application goes when the tests end, before the process's static objects do.
class QtAppEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        delete QtAppPointer();
        QtAppPointer() = nullptr;
    }
};
inline const bool kQtAppEnvironmentAdded = (::testing::AddGlobalTestEnvironment(new QtAppEnvironment), true);

// Runs the event loop until the condition holds; false when the time ran out.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

namespace detail {
// Receives the marker that DeliverPostedEvents posts.
class PostedMarker : public QObject {
public:
    static QEvent::Type Type()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    bool arrived = false;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != Type())
            return QObject::event(event);
        arrived = true;
        return true;
    }
};
} // namespace detail

// Runs the event loop until every event posted before the call has been delivered: posted events
// arrive in the order they were posted, so a marker posted now arrives after them. Events that
// they post in turn may still wait. False when the marker did not arrive in time.
inline bool DeliverPostedEvents(int timeoutMs = 5000)
{
    detail::PostedMarker marker;
    QCoreApplication::postEvent(&marker, new QEvent(detail::PostedMarker::Type()));
    return WaitUntil([&] { return marker.arrived; }, timeoutMs);
}

// Runs a real event loop for a while (idle processing happens only in one).
inline void RunEventLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs a real event loop, which also waits for events and so does its idle processing, until the
// condition holds; false when the time ran out.
inline bool RunEventLoopUntil(const std::function<bool()>& condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    check.start(10);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

// Counts the paint events a widget gets, so that a test waits for a draw.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The timers registered on the object and on every object inside it: none left over means
// nothing can fire into what has gone.
inline int TimersUnder(QObject* object)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(object->thread());
    qsizetype count = dispatcher->registeredTimers(object).size();
    for (QObject* inner : object->findChildren<QObject*>())
        count += dispatcher->registeredTimers(inner).size();
    return static_cast<int>(count);
}

// Shows a window and makes it the active one, so that focus changes are real.
inline bool ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

} // namespace testsupport
