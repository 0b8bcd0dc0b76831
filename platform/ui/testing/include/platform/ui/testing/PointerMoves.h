#pragma once
// Moving the mouse over a widget as the window system reports it. QTest's move on a widget with
// no button down moves the real pointer instead, whose move an X server reports only some time
// later (later still on a loaded machine): the move is delivered to the widget's window at once.
#include <QPoint>
#include <QTest>
#include <QWidget>

namespace testsupport {

inline void MovePointer(QWidget* widget, QPoint at)
{
    QWidget* window = widget->window();
    QTest::mouseMove(window->windowHandle(), widget->mapTo(window, at));
}

} // namespace testsupport
