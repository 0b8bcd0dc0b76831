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
#include <QTimer>

#include "KettlebyApp.h"
#include "KettlebyView.h"
#include "MainFrame.h"
#include "SortieTestSupport.h"
#include "platform/Prompt.h"
#include "platform/testing/TestPaths.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/ListClicks.h"
#include "platform/ui/testing/QtTestApp.h"

namespace testsupport {

// Runs action on the next modal dialog that opens, from inside that dialog's own loop.
inline void OnNextModal(std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

// The dialog's edit fields in template order get these texts.
inline void FillEdits(QWidget* dialog, const std::vector<std::string>& texts)
{
    const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
    for (size_t i = 0; i < texts.size() && i < static_cast<size_t>(edits.size()); ++i)
        edits[static_cast<qsizetype>(i)]->setText(QString::fromStdString(texts[i]));
}

inline void Press(QWidget* dialog, const QString& buttonText)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == buttonText) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << buttonText.toStdString();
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
    ~EditorRun()
    {
        Close();
        unsetenv("XDG_RUNTIME_DIR");
    }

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
    // Clicks the entry of that text, as the user does.
    void Choose(int listId, const std::string& text) const { ClickEntry(View(), listId, text); }

    SortieFiles files;
    platform::ScriptedPromptSink prompts;
    std::unique_ptr<kettleby::CKettlebyApp> app;
    std::vector<kettleby::LessonSheetRequest> sheets;
    std::function<void(const kettleby::LessonSheetRequest&)> onSheet;
    int quits = 0;
};

} // namespace testsupport
