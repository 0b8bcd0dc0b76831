#pragma once
// Scroll bars as programs drive them: the program sets a range, a page and a position; the bar
// reports what the user asked for and moves only when the program sets a new position (while
// the thumb is dragged it follows the mouse).

namespace platform::ui {

// What the user asked a scroll bar for.
enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, ThumbPosition, Top, Bottom, EndScroll };

struct ScrollInfo {
    int min = 0;
    int max = 0;
    int page = 0;     // the visible part (at most the whole range); a bar whose page covers its
                      // whole range is disabled
    int pos = 0;      // as the program set it, kept within min .. max - page + 1 (the furthest
                      // the thumb's top can go)
    int trackPos = 0; // where the thumb is while it is dragged (else pos)
};

} // namespace platform::ui
