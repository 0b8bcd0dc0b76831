// Posted private messages and per-window timers.
#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

#include "platform/ui/testing/QtTestApp.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"

namespace {

using namespace platform::ui;

// Template used by every dialog in these tests: one default button with id 1, which the
// control-object timer test takes over.
DialogTemplate PanelTemplate()
{
    return {100, "Panel", 100, 50, false, {{1, ControlKind::DefaultButton, "OK", 5, 5, 40, 14}}};
}

// A modeless dialog that records the messages and timers it gets.
class Recorder : public Dialog {
public:
    // Keeps m_log as a reference, so the vector must outlive the recorder. Each handled message
    // logs "name:offset:wparam:lparam"; for example, kUserMessage + 2 with 1 and 2 posted to "a"
    // logs "a:2:1:2".
    explicit Recorder(std::string name, std::vector<std::string>& log) : Dialog(PanelTemplate()), m_log(log)
    {
        // Only offsets 2 and 3 get handlers, so any other message posted to a recorder goes
        // unhandled, like offset 9 in the ordering test.
        for (unsigned message : {kUserMessage + 2, kUserMessage + 3}) {
            // name and message are captured by value, because the constructor argument and the
            // loop variable are gone before any message arrives.
            OnMessage(message, [this, name, message](WParam w, LParam l) {
                m_log.push_back(name + ":" + std::to_string(message - kUserMessage) + ":" + std::to_string(w) + ":" +
                                std::to_string(l));
                return 0;
            });
        }
    }
    // Optional; OnTimer ignores timer ticks while it is empty.
    std::function<void(int id)> onTimer;

protected:
    void OnTimer(int id) override
    {
        if (onTimer)
            onTimer(id);
    }

private:
    std::vector<std::string>& m_log;
};

TEST(Messages, DeliveredInPostingOrderAcrossWindows)
{
    testsupport::QtApp();
    std::vector<std::string> log;
    Recorder a("a", log), b("b", log);
    // The cast selects the Create overload that takes a Window*; a null parent makes a top-level
    // modeless dialog.
    ASSERT_TRUE(a.Create(static_cast<Window*>(nullptr)));
    ASSERT_TRUE(b.Create(static_cast<Window*>(nullptr)));
    // Posts only queue: nothing runs until processEvents, and then the handlers run in posting
    // order even when the posts alternate between windows.
    EXPECT_TRUE(PostMessage(a.Handle(), kUserMessage + 2, 1, 2));
    EXPECT_TRUE(PostMessage(b.Handle(), kUserMessage + 3, 3, -4));
    EXPECT_TRUE(PostMessage(a.Handle(), kUserMessage + 3, 5, 6));
    // Posting still succeeds for a message that has no handler; delivery just finds nothing to
    // call.
    EXPECT_TRUE(PostMessage(a.Handle(), kUserMessage + 9, 0, 0)); // no handler: ignored
    EXPECT_TRUE(log.empty()) << "posted, never sent";
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"a:2:1:2", "b:3:3:-4", "a:3:5:6"}));
}

TEST(Messages, DroppedWhenTheTargetWindowIsGone)
{
    testsupport::QtApp();
    std::vector<std::string> log;
    auto a = std::make_unique<Recorder>("a", log);
    Recorder b("b", log);
    ASSERT_TRUE(a->Create(static_cast<Window*>(nullptr)));
    ASSERT_TRUE(b.Create(static_cast<Window*>(nullptr)));
    // Handles are copied out so the test can still post through them after both windows are gone.
    WindowHandle handleA = a->Handle();
    WindowHandle handleB = b.Handle();

    EXPECT_TRUE(PostMessage(handleA, kUserMessage + 2, 1, 0));
    EXPECT_TRUE(PostMessage(handleB, kUserMessage + 2, 2, 0));
    b.DestroyWindow(); // the object stays, its window goes: queued message dropped
    a.reset();         // object and window go
    EXPECT_FALSE(handleA.IsAlive());
    EXPECT_FALSE(handleB.IsAlive());
    EXPECT_FALSE(b.HasWindow());
    // Posting to a dead handle or to a default-constructed handle fails at once.
    EXPECT_FALSE(PostMessage(handleA, kUserMessage + 2, 3, 0));
    EXPECT_FALSE(PostMessage(WindowHandle(), kUserMessage + 2, 4, 0));
    QCoreApplication::processEvents();
    // The messages queued while both windows were alive are dropped, not delivered.
    EXPECT_TRUE(log.empty());
}

// A modal dialog whose loop must keep delivering messages posted to other windows.
class ModalProbe : public Dialog {
public:
    // m_other is another window's handle, which must receive a message while this dialog runs
    // modal.
    ModalProbe(WindowHandle other) : Dialog(PanelTemplate()), m_other(other) {}

protected:
    bool OnInitDialog() override
    {
        Dialog::OnInitDialog();
        // Both posts happen before the offset-4 handler is registered. That works because posted
        // messages run only once the modal loop processes events, after OnInitDialog returns.
        PostMessage(m_other, kUserMessage + 2, 7, 0);
        PostMessage(Handle(), kUserMessage + 4, 0, 0);
        OnMessage(kUserMessage + 4, [this](WParam, LParam) {
            // 42 becomes the value that DoModal returns.
            EndDialog(42);
            return 0;
        });
        return true;
    }

private:
    WindowHandle m_other;
};

TEST(Messages, ModalLoopKeepsDeliveringToOtherWindows)
{
    testsupport::QtApp();
    std::vector<std::string> log;
    Recorder other("other", log);
    ASSERT_TRUE(other.Create(static_cast<Window*>(nullptr)));
    ModalProbe modal(other.Handle());
    // DoModal returns only after the offset-4 message ends the dialog, and by then the message
    // posted to other must already be logged.
    EXPECT_EQ(modal.DoModal(&other), 42);
    EXPECT_EQ(log, (std::vector<std::string>{"other:2:7:0"}));
    EXPECT_FALSE(modal.HasWindow()) << "the modal window is gone when DoModal returns";
}

TEST(Timers, StartingARunningIdRestartsItAndKillStopsIt)
{
    testsupport::QtApp();
    std::vector<std::string> log;
    Recorder window("w", log);
    ASSERT_TRUE(window.Create(static_cast<Window*>(nullptr)));
    // Counts the timers the widget already has, so later counts are compared against this base,
    // not against zero.
    const int otherTimers = testsupport::TimersUnder(window.Widget());

    // Timer 104 restarts 103 half-way to its first due time; 103 then falls due a whole interval
    // after the restart. Timers fire in the order they fall due, so 104 comes first also when
    // the loop runs late.
    constexpr int kInterval = 200;
    QElapsedTimer clock;
    qint64 restartedAt = -1;
    std::vector<qint64> firedAt;
    // When 104 fires, it kills itself and calls SetTimer on the running 103, which restarts it.
    // With 200 ms, 104 fires near 100 ms, so 103 first falls due near 300 ms, not 200 ms.
    window.onTimer = [&](int id) {
        if (id == 104) {
            window.KillTimer(104);
            restartedAt = clock.elapsed();
            window.SetTimer(103, kInterval);
        } else if (id == 103) {
            firedAt.push_back(clock.elapsed());
        }
    };
    clock.start();
    window.SetTimer(103, kInterval);
    window.SetTimer(104, kInterval / 2);
    // Waiting for two firings of 103 also shows that it repeats after the first one.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return firedAt.size() == 2; }, 10000)) << "timers repeat until killed";
    ASSERT_GE(restartedAt, 0);
    // A coarse timer may fire 5 % early; the clock counts whole milliseconds.
    EXPECT_GE(firedAt[0] - restartedAt, kInterval * 95 / 100 - 1) << "restarted, not left to its first due time";
    window.KillTimer(103);
    EXPECT_FALSE(window.IsTimerRunning(103));
    // Once 103 is killed, only the widget's earlier timers remain.
    EXPECT_EQ(testsupport::TimersUnder(window.Widget()), otherTimers) << "nothing left to fire";

    window.SetTimer(103, 10);
    QPointer<QWidget> widget = window.Widget();
    window.DestroyWindow(); // timers die with the window, which Qt deletes a moment later
    EXPECT_FALSE(window.IsTimerRunning(103));
    // The widget still exists because its deletion is deferred, so its timer count can still be
    // read.
    ASSERT_TRUE(widget);
    EXPECT_EQ(testsupport::TimersUnder(widget), otherTimers);
}

// A window object that stands for a control its dialog owns.
class ControlObject : public Window {
public:
    // Detaches in the destructor so the control the object stands for stays with its dialog
    // instead of going with the object.
    ~ControlObject() override { DetachWidget(); }
    void Take(QWidget* control) { AttachWidget(control); }
    int timerFired = 0;

protected:
    // Counts firings of every id.
    void OnTimer(int /*id*/) override { ++timerFired; }
};

TEST(Timers, AnObjectStandingForADialogControlLetsItStayWhenItGoes)
{
    testsupport::QtApp();
    std::vector<std::string> log;
    Recorder dialog("d", log);
    ASSERT_TRUE(dialog.Create(static_cast<Window*>(nullptr)));
    // The dialog must be the active window so the control can take focus and any focus loss would
    // be reported.
    dialog.Widget()->activateWindow();
    QApplication::setActiveWindow(dialog.Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.Widget()));
    int focusLost = 0;
    // Stays at zero as long as the object's destruction does not move the focus off control 1.
    dialog.OnKillFocus(1, [&] { ++focusLost; });
    QPointer<QWidget> control = dialog.Item(1);
    // Base count of the control's timers, compared against after the object goes.
    const int controlTimers = testsupport::TimersUnder(control);
    {
        ControlObject object;
        object.Take(control);
        object.SetTimer(7, 10);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return object.timerFired > 0; }, 5000));
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        // Restarts timer 7 at 1 ms just before the object goes, so a timer is still running when
        // the destructor runs.
        object.SetTimer(7, 1);
    }
    ASSERT_TRUE(control) << "the dialog's control stays";
    EXPECT_EQ(testsupport::TimersUnder(control), controlTimers) << "the timer stopped with the object";
    EXPECT_TRUE(control->hasFocus());
    EXPECT_EQ(focusLost, 0);

    // The dialog's window going first leaves the object without a window.
    ControlObject object;
    object.Take(control);
    dialog.DestroyWindow();
    // The dialog's control goes through deferred delete; processing those events now lets the
    // QPointer and HasWindow show it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(control);
    EXPECT_FALSE(object.HasWindow());
}

} // namespace
