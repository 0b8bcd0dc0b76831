/*
 * Links documents to their views and builds each view's Qt widget: a canvas in a grid, with the
 * vertical bar to its right and the horizontal bar below. A document lists its views and each view
 * points back to its document; AddView, RemoveView and both destructors keep the two sides in
 * step. The canvas and the bars reach the view only through a function that yields null once the
 * view has let go of its widget, so an event arriving later does nothing. Painting, sizing, mouse,
 * wheel and scroll-bar events go to the view's handlers.
 */
#include "platform/ui/View.h"

#include <algorithm>

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "ScrollBarControl.h"

namespace platform::ui {

// ---- document -------------------------------------------------------------------------------

Document::~Document()
{
    // Each remaining view forgets the document, so its later destructor does not call RemoveView
    // on a document that is gone.
    for (View* view : m_views)
        view->m_document = nullptr;
}

void Document::AddView(View* view)
{
    // Null and an already listed view are ignored, so a view appears at most once.
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    // A view belongs to one document at a time, so it leaves its old one first.
    if (view->m_document)
        view->m_document->RemoveView(view);
    m_views.push_back(view);
    view->m_document = this;
}

void Document::RemoveView(View* view)
{
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->m_document = nullptr;
}

void Document::UpdateAllViews(View* sender, long hint)
{
    // A copy: an update may add or remove views.
    const std::vector<View*> views = m_views;
    for (View* view : views) {
        // The sender already knows of the change and is skipped; a null sender updates every view.
        if (view != sender)
            view->OnUpdate(sender, hint);
    }
}

// ---- the view's client area -----------------------------------------------------------------

class ViewCanvas : public QWidget {
public:
    // The owner function gives null once the view has let go of its widget, and each handler below
    // checks for that before passing an event on.
    ViewCanvas(QWidget* parent, std::function<Window*()> owner) : QWidget(parent), m_owner(std::move(owner))
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
        // PaintCanvas fills the whole area itself, so Qt need not clear it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    View* Owner() const { return static_cast<View*>(m_owner()); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (View* view = Owner())
            view->PaintCanvas(painter);
        else
            painter.fillRect(rect(), palette().color(QPalette::Base));
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (View* view = Owner())
            view->OnSize(width(), height());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (View* view = Owner())
            view->OnMouseMove(event->position().toPoint());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        QWidget::mousePressEvent(event); // takes the focus
        if (event->button() != Qt::RightButton)
            return;
        if (View* view = Owner())
            view->OnRButtonDown(event->position().toPoint());
    }
    void wheelEvent(QWheelEvent* event) override
    {
        View* view = Owner();
        const int delta = event->angleDelta().y();
        // An accepted wheel event stops here. An ignored one goes on to the parent widget: that
        // happens with no view, a zero vertical delta or a false return.
        if (view && delta != 0 && view->OnMouseWheel(delta, event->globalPosition().toPoint()))
            event->accept();
        else
            event->ignore();
    }

private:
    std::function<Window*()> m_owner;
};

namespace {

detail::ScrollBarControl* BarOf(const QWidget* widget, ScrollBarKind kind)
{
    if (!widget)
        return nullptr;
    // The bars are found by the object names that Create gives them.
    return widget->findChild<detail::ScrollBarControl*>(kind == ScrollBarKind::Horizontal ? "hbar" : "vbar");
}

} // namespace

View::View() = default;

View::~View()
{
    if (m_document)
        m_document->RemoveView(this);
    DestroyWidgetNow();
}

bool View::Create(QWidget* parent)
{
    if (HasWindow())
        return false;
    auto* widget = new QWidget(parent);
    AttachWidget(widget);
    auto* grid = new QGridLayout(widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The canvas asks through SelfWhileAttached rather than holding this pointer, so it stops
    // reaching the view once the view is detached.
    m_canvas = new ViewCanvas(widget, SelfWhileAttached());
    grid->addWidget(m_canvas, 0, 0);
    auto* hbar = new detail::ScrollBarControl(Qt::Horizontal, widget);
    auto* vbar = new detail::ScrollBarControl(Qt::Vertical, widget);
    hbar->setObjectName("hbar");
    vbar->setObjectName("vbar");
    grid->addWidget(vbar, 0, 1);
    grid->addWidget(hbar, 1, 0);
    auto self = SelfWhileAttached();
    QObject::connect(hbar, &detail::ScrollBarControl::scrolled, widget, [self](ScrollCode code, int position) {
        if (auto* view = static_cast<View*>(self()))
            view->OnHScroll(code, position);
    });
    QObject::connect(vbar, &detail::ScrollBarControl::scrolled, widget, [self](ScrollCode code, int position) {
        if (auto* view = static_cast<View*>(self()))
            view->OnVScroll(code, position);
    });
    return true;
}

QRect View::GetClientRect() const
{
    return HasWindow() && m_canvas ? m_canvas->rect() : QRect();
}

QPoint View::ScreenToClient(const QPoint& screenPoint) const
{
    return HasWindow() && m_canvas ? m_canvas->mapFromGlobal(screenPoint) : screenPoint;
}

void View::Invalidate()
{
    if (HasWindow() && m_canvas)
        m_canvas->update();
}

void View::SetScrollInfo(ScrollBarKind bar, const ScrollInfo& info)
{
    if (auto* control = BarOf(Widget(), bar))
        control->SetInfo(info);
}

ScrollInfo View::GetScrollInfo(ScrollBarKind bar) const
{
    auto* control = BarOf(Widget(), bar);
    return control ? control->Info() : ScrollInfo{};
}

void View::OnUpdate(View*, long)
{
    Invalidate();
}

void View::PaintCanvas(QPainter& painter)
{
    // Qt keeps no earlier picture to draw over: the background is always painted first.
    painter.fillRect(m_canvas->rect(), m_canvas->palette().color(QPalette::Base));
    OnDraw(painter);
}

} // namespace platform::ui
