#pragma once
// The running editor in a test: its own databases, settings and runtime folder, scripted message
// boxes, a recorded lesson sheet and quit, and helpers that act on the modal dialogs it opens.
#include <stdlib.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "KettlebyApp.h"
#include "KettlebyView.h"
#include "MainFrame.h"
#include "SortieTestSupport.h"
#include "platform/Prompt.h"
#include "platform/testing/ScopedEnvironment.h"
#include "platform/testing/TestPaths.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/ListClicks.h"
#include "platform/ui/testing/QtTestApp.h"

namespace testsupport {

// The modal dialog a user can act on: open and the active window, so that a click into a field
// gives it the keys. Null until then; the window system activates a shown window a little later.
inline QWidget* ReachableModal()
{
    QWidget* dialog = QApplication::activeModalWidget();
    return dialog && dialog->isActiveWindow() ? dialog : nullptr;
}

// Runs action on the next modal dialog that opens, from inside that dialog's own loop.
inline void OnNextModal(std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (QWidget* dialog = ReachableModal()) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

// Types text over what the field holds, as the user does: a click into the field, Ctrl+A to select
// its text, then the keys (Delete for an empty text). False when a user could not: the field is
// hidden or disabled, or the click did not give it the keys (the test has failed then).
inline bool TypeOver(QLineEdit* edit, const std::string& text)
{
    if (!edit) {
        ADD_FAILURE() << "no edit field";
        return false;
    }
    if (!edit->isVisible() || !edit->isEnabled()) {
        ADD_FAILURE() << "a user cannot type into a field that is hidden or disabled";
        return false;
    }
    QTest::mouseClick(edit, Qt::LeftButton);
    if (!edit->hasFocus()) {
        ADD_FAILURE() << "a click into the field did not give it the keys";
        return false;
    }
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.empty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, QString::fromStdString(text));
    return true;
}

// Types these texts over the dialog's edit fields, in template order.
inline void FillEdits(QWidget* dialog, const std::vector<std::string>& texts)
{
    const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
    if (texts.size() > static_cast<size_t>(edits.size()))
        ADD_FAILURE() << texts.size() << " texts for " << edits.size() << " edit fields";
    for (size_t i = 0; i < texts.size() && i < static_cast<size_t>(edits.size()); ++i)
        TypeOver(edits[static_cast<qsizetype>(i)], texts[i]);
}

// Clicks the button of that text with the mouse; false when the dialog shows no such button a user
// could click (the test has failed then).
inline bool Press(QWidget* dialog, const QString& buttonText)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() != buttonText || !button->isVisible())
            continue;
        if (!button->isEnabled()) {
            ADD_FAILURE() << "a user cannot click the disabled button " << buttonText.toStdString();
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    ADD_FAILURE() << "no button " << buttonText.toStdString() << " in view";
    return false;
}

// Clicks the tab of that caption in a property sheet's window, first scrolling the row of tabs
// with its arrows as a user must when the tab is out of view.
inline void ClickTab(QWidget* window, const std::string& caption)
{
    QTabBar* bar = window->findChild<QTabWidget*>()->tabBar();
    int index = 0;
    while (index < bar->count() && bar->tabText(index).toStdString() != caption)
        ++index;
    ASSERT_LT(index, bar->count()) << "no tab " << caption;
    for (int step = 0; step < bar->count() && !bar->rect().contains(bar->tabRect(index)); ++step) {
        const bool left = bar->tabRect(index).left() < 0;
        auto* arrow = bar->findChild<QToolButton*>(left ? "ScrollLeftButton" : "ScrollRightButton");
        ASSERT_NE(arrow, nullptr);
        QTest::mouseClick(arrow, Qt::LeftButton);
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(bar->currentIndex(), index) << caption;
}

// Where a picture goes (its folder made when needed); empty when pictures are not asked for.
inline std::string ScreenshotPath(const std::string& name)
{
    const auto dir = platform::testing::ScreenshotDir();
    return dir ? (*dir / name).string() : std::string();
}

class EditorRun {
public:
    explicit EditorRun(bool withSamples = true) : files(withSamples)
    {
        QtApp();
        setenv("XDG_RUNTIME_DIR", files.File("").c_str(), 1);
    }
    ~EditorRun() { Close(); }

    // Starts the editor with these arguments; false when its start-up answered false.
    bool Start(const std::vector<std::string>& arguments = {})
    {
        kettleby::ViewServices services;
        services.runLessonSheet = [this](const kettleby::LessonSheetRequest& request) {
            sheets.push_back(request);
            if (onSheet)
                onSheet(request);
        };
        services.postQuit = [this] { ++quits; };
        app = std::make_unique<kettleby::CKettlebyApp>(services);
        return app->InitInstance(arguments);
    }
    void Close()
    {
        if (platform::ui::MainWindow())
            Frame()->SendCommand(platform::ui::kCommandAppExit);
        app.reset();
    }

    kettleby::CMainFrame* Frame() const { return dynamic_cast<kettleby::CMainFrame*>(platform::ui::MainWindow()); }
    kettleby::CKettlebyView& View() const { return *Frame()->View(); }
    std::vector<std::string> Entries(int listId) const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < View().GetCount(listId); ++i)
            entries.push_back(View().GetItemString(listId, i));
        return entries;
    }
    std::string Selected(int listId) const
    {
        int index = View().GetCurSel(listId);
        return index < 0 ? "<none>" : View().GetItemString(listId, index);
    }
    // Clicks the entry of that text with the mouse; false when a user could not (the test has failed then).
    bool Choose(int listId, const std::string& text) const { return ClickEntry(View(), listId, text); }

    SortieFiles files;
    platform::ScriptedPromptSink prompts;
    std::unique_ptr<kettleby::CKettlebyApp> app;
    std::vector<kettleby::LessonSheetRequest> sheets;
    std::function<void(const kettleby::LessonSheetRequest&)> onSheet;
    int quits = 0;

private:
    platform::testing::ScopedEnvironment m_savedRuntime{"XDG_RUNTIME_DIR"}; // put back last
};

} // namespace testsupport
