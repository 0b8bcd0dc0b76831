/*
 * Hosts a dialog template as the central widget of a frame's main window. It also resizes that
 * window so the form fits inside the frame's menu bar, status bar and margins, and moves the focus
 * to the next control of the form that Tab can reach. Create must succeed first, since it stores
 * the frame and builds the widget the other two methods work on.
 */
#include "platform/ui/FormView.h"

#include <algorithm>

#include <QApplication>
#include <QLayout>
#include <QMainWindow>

#include "platform/ui/Frame.h"

namespace platform::ui {

FormView::FormView(DialogTemplate form) : Dialog(std::move(form))
{
    m_template.child = true;
}

bool FormView::Create(FrameWindow& frame)
{
    QMainWindow* main = frame.MainWindowWidget();
    if (!main || !Dialog::Create(main))
        return false;
    m_frame = &frame;
    frame.SetCentralWidget(Widget());
    return true;
}

void FormView::ResizeParentToFit(bool shrinkOnly)
{
    QMainWindow* main = m_frame ? m_frame->MainWindowWidget() : nullptr;
    if (!main || !Widget())
        return;
    // The layouts are activated first, so the central widget's size is current before the chrome
    // is measured from it.
    if (main->layout())
        main->layout()->activate();
    const QSize form = MapDialogRect(0, 0, m_template.cx, m_template.cy).size();
    // What the frame adds around its central area: menu bar, status bar, margins.
    const QSize chrome = main->size() - Widget()->size();
    QSize wanted = form + chrome;
    // Example: a 600x400 form with 20x50 of chrome wants 620x450; with shrinkOnly in a 500x450
    // frame, that is bounded to 500x450.
    if (shrinkOnly)
        wanted = wanted.boundedTo(main->size());
    main->resize(wanted);
    if (main->layout())
        main->layout()->activate();
}

void FormView::FocusNextControl()
{
    QWidget* form = Widget();
    if (!form)
        return;
    QWidget* current = QApplication::focusWidget();
    // When the focus is outside the form, the search starts at the form itself.
    if (!current || !form->isAncestorOf(current))
        current = form;
    // The focus chain is walked once round. The first control of the form that is shown, enabled,
    // has no focus proxy and takes Tab focus gets the focus; if none qualifies, the focus stays
    // where it was.
    for (QWidget* next = current->nextInFocusChain(); next && next != current; next = next->nextInFocusChain()) {
        if (form->isAncestorOf(next) && next->isVisibleTo(form) && next->isEnabled() && !next->focusProxy() &&
            (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace platform::ui
