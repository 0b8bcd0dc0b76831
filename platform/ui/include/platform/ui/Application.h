#pragma once
// The Qt application of a GUI program. Made first in main; keeps numbers in the C locale;
// installs the Qt prompt sink for message boxes and file dialogs; Run loops until the main
// window is gone.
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

// Numbers are written and read in the C locale whatever the user's locale ("12.35", never
// "12,35"). The toolkit sets the process locale from the environment when its application object
// is made; this puts LC_NUMERIC back to "C" and is called right after (Application does so).
PLATFORM_EXPORT void KeepNumbersInCLocale();

} // namespace platform::ui
