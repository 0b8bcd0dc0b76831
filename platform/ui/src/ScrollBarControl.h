#pragma once
// The Qt scroll bar behind dialog scroll-bar controls and the bars of views.
#include <QScrollBar>

#include "platform/ui/Scroll.h"

namespace platform::ui::detail {

class ScrollBarControl : public QScrollBar {
    Q_OBJECT
public:
    ScrollBarControl(Qt::Orientation orientation, QWidget* parent);

    // Stores the values as given (the position kept within min..max) and shows them; with
    // nothing to scroll (page covering the range) the bar is disabled.
    void SetInfo(const ScrollInfo& info);
    ScrollInfo Info() const;

signals:
    void scrolled(platform::ui::ScrollCode code, int position);

private:
    void OnAction(int action);
    void ShowPosition();

    ScrollInfo m_info;
};

} // namespace platform::ui::detail
