#include "ScrollBarControl.h"

#include <algorithm>

#include <QSignalBlocker>

namespace platform::ui::detail {

ScrollBarControl::ScrollBarControl(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setSingleStep(1);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        emit scrolled(ScrollCode::ThumbPosition, sliderPosition());
        emit scrolled(ScrollCode::EndScroll, sliderPosition());
    });
    SetInfo({});
}

void ScrollBarControl::SetInfo(const ScrollInfo& info)
{
    // The rules of Windows scroll bars: the page is at most the whole range, the thumb covers
    // `page` units so its top stops at max - page + 1, and a bar whose page covers the whole
    // range has nothing to scroll and is disabled.
    m_info = info;
    m_info.max = std::max(m_info.max, m_info.min);
    m_info.page = std::clamp(m_info.page, 0, m_info.max - m_info.min + 1);
    const int lastThumbPosition = std::max(m_info.min, m_info.max - std::max(m_info.page, 1) + 1);
    m_info.pos = std::clamp(m_info.pos, m_info.min, lastThumbPosition);
    {
        // While the thumb is dragged it stays under the mouse: a new range would put it back
        // at the old value.
        const bool dragging = isSliderDown();
        const int dragged = sliderPosition();
        QSignalBlocker quiet(this);
        setRange(m_info.min, lastThumbPosition);
        setPageStep(std::max(m_info.page, 1));
        if (dragging)
            setSliderPosition(std::clamp(dragged, minimum(), maximum()));
    }
    setEnabled(m_info.page <= m_info.max - m_info.min);
    ShowPosition();
}

ScrollInfo ScrollBarControl::Info() const
{
    ScrollInfo info = m_info;
    info.trackPos = isSliderDown() ? sliderPosition() : m_info.pos;
    return info;
}

void ScrollBarControl::ShowPosition()
{
    if (!isSliderDown())
        setValue(std::clamp(m_info.pos, minimum(), maximum()));
}

void ScrollBarControl::OnAction(int action)
{
    ScrollCode code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = ScrollCode::LineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = ScrollCode::LineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = ScrollCode::PageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = ScrollCode::PageUp; break;
    case QAbstractSlider::SliderToMinimum: code = ScrollCode::Top; break;
    case QAbstractSlider::SliderToMaximum: code = ScrollCode::Bottom; break;
    case QAbstractSlider::SliderMove: code = ScrollCode::ThumbTrack; break;
    default: return;
    }
    emit scrolled(code, sliderPosition());
    // Only the program moves the bar (a drag excepted): Qt takes the slider position as the
    // value once this signal returns.
    if (code != ScrollCode::ThumbTrack)
        setSliderPosition(std::clamp(m_info.pos, minimum(), maximum()));
}

} // namespace platform::ui::detail
