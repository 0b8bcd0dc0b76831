// Posted private messages and per-window timers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

#include "platform/ui/testing/QtTestApp.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"

namespace {

using namespace platform::ui;

DialogTemplate PanelTemplate()
{
    return {100, "Panel", 100, 50, false, {{1, ControlKind::DefaultButton, "OK", 5, 5, 40, 14}}};
}

// A modeless dialog that records the messages and timers it gets.
class Recorder : public Dialog {
public:
    explicit Recorder(std::string name, std::vector<std::string>& log) : Dialog(PanelTemplate()), m_log(log)
    {
        for (unsigned message : {kUserMessage + 2, kUserMessage + 3}) {
            OnMessage(message, [this, name, message](WParam w, LParam l) {
                m_log.push_back(name + ":" + std::to_string(message - kUserMessage) + ":" + std::to_string(w) + ":" +
                                std::to_string(l));
                return 0;
            });
        }
    }
    int timerFired = 0;

protected:
    void OnTimer(int id) override
    {
        if (id == 103)
            ++timerFired;
    }

private:
    std::vector<std::string>& m_log;
};

TEST(Messages, DeliveredInPostingOrderAcrossWindows)
{
    testsupport::QtApp();
    std::vector<std::string> log;
    Recorder a("a", log), b("b", log);
    ASSERT_TRUE(a.Create(static_cast<Window*>(nullptr)));
    ASSERT_TRUE(b.Create(static_cast<Window*>(nullptr)));
    EXPECT_TRUE(PostMessage(a.Handle(), kUserMessage + 2, 1, 2));
    EXPECT_TRUE(PostMessage(b.Handle(), kUserMessage + 3, 3, -4));
    EXPECT_TRUE(PostMessage(a.Handle(), kUserMessage + 3, 5, 6));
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
    WindowHandle handleA = a->Handle();
    WindowHandle handleB = b.Handle();

    EXPECT_TRUE(PostMessage(handleA, kUserMessage + 2, 1, 0));
    EXPECT_TRUE(PostMessage(handleB, kUserMessage + 2, 2, 0));
    b.DestroyWindow(); // the object stays, its window goes: queued message dropped
    a.reset();         // object and window go
    EXPECT_FALSE(handleA.IsAlive());
    EXPECT_FALSE(handleB.IsAlive());
    EXPECT_FALSE(b.HasWindow());
    EXPECT_FALSE(PostMessage(handleA, kUserMessage + 2, 3, 0));
    EXPECT_FALSE(PostMessage(WindowHandle(), kUserMessage + 2, 4, 0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.empty());
}

// A modal dialog whose loop must keep delivering messages posted to other windows.
class ModalProbe : public Dialog {
public:
    ModalProbe(WindowHandle other) : Dialog(PanelTemplate()), m_other(other) {}

protected:
    bool OnInitDialog() override
    {
        Dialog::OnInitDialog();
        PostMessage(m_other, kUserMessage + 2, 7, 0);
        PostMessage(Handle(), kUserMessage + 4, 0, 0);
        OnMessage(kUserMessage + 4, [this](WParam, LParam) {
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

    QElapsedTimer clock;
    clock.start();
    window.SetTimer(103, 1000);
    QTest::qWait(200);
    window.SetTimer(103, 1000); // restarted: now due 1000 ms from here
    QTest::qWait(900);          // past the first due time
    if (clock.elapsed() < 1150) { // only meaningful when the machine kept pace
        EXPECT_EQ(window.timerFired, 0);
    }
    EXPECT_TRUE(testsupport::WaitUntil([&] { return window.timerFired == 1; }, 5000));
    EXPECT_TRUE(window.IsTimerRunning(103)) << "timers repeat until killed";
    window.KillTimer(103);
    EXPECT_FALSE(window.IsTimerRunning(103));
    int fired = window.timerFired;
    QTest::qWait(1200);
    EXPECT_EQ(window.timerFired, fired);

    window.SetTimer(103, 10);
    window.DestroyWindow(); // timers die with the window
    QTest::qWait(50);
    EXPECT_EQ(window.timerFired, fired);
}

// A window object that stands for a control its dialog owns.
class ControlObject : public Window {
public:
    ~ControlObject() override { DetachWidget(); }
    void Take(QWidget* control) { AttachWidget(control); }
    int timerFired = 0;

protected:
    void OnTimer(int /*id*/) override { ++timerFired; }
};

TEST(Timers, AnObjectStandingForADialogControlLetsItStayWhenItGoes)
{
    testsupport::QtApp();
    std::vector<std::string> log;
    Recorder dialog("d", log);
    ASSERT_TRUE(dialog.Create(static_cast<Window*>(nullptr)));
    dialog.Widget()->activateWindow();
    QApplication::setActiveWindow(dialog.Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.Widget()));
    int focusLost = 0;
    dialog.OnKillFocus(1, [&] { ++focusLost; });
    QPointer<QWidget> control = dialog.Item(1);
    {
        ControlObject object;
        object.Take(control);
        object.SetTimer(7, 10);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return object.timerFired > 0; }, 5000));
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        object.SetTimer(7, 1);
    }
    QTest::qWait(30); // the timer stopped with the object
    ASSERT_TRUE(control) << "the dialog's control stays";
    EXPECT_TRUE(control->hasFocus());
    EXPECT_EQ(focusLost, 0);

    // The dialog's window going first leaves the object without a window.
    ControlObject object;
    object.Take(control);
    dialog.DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(control);
    EXPECT_FALSE(object.HasWindow());
}

} // namespace
