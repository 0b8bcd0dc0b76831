#pragma once
// The Qt application of a GUI program. Made first in main; installs the Qt prompt sink for
// message boxes and file dialogs; Run loops until the main window is gone.
#include <memory>

#include <QApplication>

#include "platform/Export.h"

namespace platform {
class PromptSink;
}

namespace platform::ui {

class PLATFORM_EXPORT Application {
public:
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the event loop until the main window (MainWindow) is destroyed; answers the exit code.
    // Answers 0 at once when there is no main window.
    int Run();

private:
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<PromptSink> m_sink;
    PromptSink* m_previousSink = nullptr;
};

} // namespace platform::ui
