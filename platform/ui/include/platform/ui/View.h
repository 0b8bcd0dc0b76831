#pragma once
// A document and its views, as the programs' document/view classes need them.
//
// A View is the central window of a frame: it paints through OnDraw, reports mouse moves (also
// without a button held), the right button and the wheel, and keeps its own horizontal and
// vertical scroll bars, which follow the rules of Scroll.h. A click gives it the focus. Both the
// document and its views are command targets, so they can fill status panes.
#include <vector>

#include <QPoint>
#include <QRect>

#include "platform/Export.h"
#include "platform/ui/Command.h"
#include "platform/ui/Scroll.h"
#include "platform/ui/Window.h"

class QPainter;
class QWidget;

namespace platform::ui {

class View;

class PLATFORM_EXPORT Document : public CommandTarget {
public:
    Document() = default;
    ~Document() override; // its views stay, without a document
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void AddView(View* view);
    void RemoveView(View* view);

    // Runs OnUpdate of every view but the sender (null: every view).
    void UpdateAllViews(View* sender, long hint = 0);

private:
    std::vector<View*> m_views;
};

enum class ScrollBarKind { Horizontal, Vertical };

class PLATFORM_EXPORT View : public Window {
public:
    View();
    ~View() override;

    // Makes the window as a child of parent (null: a window of its own).
    bool Create(QWidget* parent);
    Document* GetDocument() const { return m_document; }

    // The drawing area: the window less its scroll bars, (0, 0) at its top left.
    QRect GetClientRect() const override;
    // A point of the screen in client coordinates.
    QPoint ScreenToClient(const QPoint& screenPoint) const;
    // Asks for a repaint of the whole client area: the background, then OnDraw.
    void Invalidate();

    void SetScrollInfo(ScrollBarKind bar, const ScrollInfo& info);
    ScrollInfo GetScrollInfo(ScrollBarKind bar) const;

    // The document's first update of a new view; the default runs OnUpdate.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
    // The document changed; the default asks for a repaint.
    virtual void OnUpdate(View* sender, long hint);

protected:
    // Paints the client area over the background.
    virtual void OnDraw(QPainter& /*painter*/) {}
    // The client area has a new size.
    virtual void OnSize(int /*width*/, int /*height*/) {}
    // Mouse positions in client coordinates.
    virtual void OnMouseMove(const QPoint& /*point*/) {}
    virtual void OnRButtonDown(const QPoint& /*point*/) {}
    // delta: 120 per notch, positive away from the user; the point is on the screen. Answer
    // true when handled.
    virtual bool OnMouseWheel(int /*delta*/, const QPoint& /*screenPoint*/) { return false; }
    virtual void OnHScroll(ScrollCode /*code*/, int /*position*/) {}
    virtual void OnVScroll(ScrollCode /*code*/, int /*position*/) {}

private:
    friend class Document;
    friend class ViewCanvas;
    void PaintCanvas(QPainter& painter);

    Document* m_document = nullptr;
    QWidget* m_canvas = nullptr; // the client area, inside Widget()
};

} // namespace platform::ui
