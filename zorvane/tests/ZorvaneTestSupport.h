#pragma once
// Shared helpers of the editor's tests: a scratch folder that can hold a plug-in list and copies
// of the test plug-ins, the plug-in event log, and acting on the modal dialogs the editor opens.
// The Qt application and the waits come from the UI layer's test support.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "platform/testing/TempFolder.h"
#include "platform/testing/TestPaths.h"
#include "platform/ui/testing/QtTestApp.h"

namespace testsupport {

using platform::testing::BinDir;

// Runs action on the next modal dialog that opens within a few seconds, from inside that
// dialog's own loop. Then it gives up, so that an action holding a finished test's state never
// runs on a later test's dialog.
inline void OnNextModal(std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action), ticks = 0]() mutable {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog && ++ticks < 500)
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog)
            action(dialog);
    });
    timer->start();
}

// A dialog's push button by its text.
inline QPushButton* ButtonWithText(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// A fresh folder that becomes the current directory; settings and the plug-in log live in it
// too. The previous directory comes back at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : m_previous(std::filesystem::current_path()),
          m_path(platform::testing::MakeTempFolder("zorvane-" + name))
    {
        std::filesystem::current_path(m_path);
        setenv("VELTRACO_SETTINGS_DIR", (m_path / "settings").c_str(), 1);
        setenv("TEST_PLUGIN_LOG", LogPath().c_str(), 1);
        unsetenv("Plotara"); // no data root unless a test sets one
    }
    ~ScratchFolder()
    {
        std::filesystem::current_path(m_previous);
        unsetenv("VELTRACO_SETTINGS_DIR");
        unsetenv("TEST_PLUGIN_LOG");
        std::filesystem::remove_all(m_path);
    }

    const std::filesystem::path& Path() const { return m_path; }
    std::string LogPath() const { return (m_path / "plugin-events.log").string(); }

    // Copies test plug-in libName (e.g. "TestImageA") from the build folder, into sub when given.
    void AddPlugin(const std::string& libName, const std::string& sub = "") const
    {
        std::filesystem::path folder = sub.empty() ? m_path : m_path / sub;
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(BinDir() / ("lib" + libName + ".so"), folder / ("lib" + libName + ".so"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void WriteList(const std::string& content) const
    {
        std::ofstream(m_path / "PluginConfig.txt", std::ios::binary) << content;
    }
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        std::ifstream log(LogPath());
        for (std::string line; std::getline(log, line);)
            events.push_back(line);
        return events;
    }
    void ClearEvents() const { std::filesystem::remove(LogPath()); }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

} // namespace testsupport
