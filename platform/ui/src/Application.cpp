#include "platform/ui/Application.h"

#include <clocale>

#include <QPointer>

#include "platform/Prompt.h"
#include "platform/ui/QtPromptSink.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Window.h"

namespace platform::ui {

Application::Application(int& argc, char** argv)
    : m_app(std::make_unique<QApplication>(argc, argv)), m_sink(std::make_unique<QtPromptSink>())
{
    KeepNumbersInCLocale();
    // The program ends when its main window goes, not when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // The programs' dialogs were laid out for an 8-point font.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    m_previousSink = SetPromptSink(m_sink.get());
}

Application::~Application()
{
    if (CurrentPromptSink() == m_sink.get())
        SetPromptSink(m_previousSink);
}

int Application::Run()
{
    Window* main = MainWindow();
    if (!main || !main->Widget())
        return 0;
    QObject::connect(main->Widget(), &QObject::destroyed, m_app.get(), [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

void KeepNumbersInCLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

WaitCursor::WaitCursor() : m_shown(qApp != nullptr)
{
    if (m_shown)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    if (m_shown)
        QApplication::restoreOverrideCursor();
}

} // namespace platform::ui
