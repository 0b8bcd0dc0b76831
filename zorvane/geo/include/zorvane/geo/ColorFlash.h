#pragma once
// The background colour of the editor's colour controls (an edit box and a static text) and
// their flash: the flash colour for 3 s, then three blinks (300 ms normal, 300 ms the flash
// colour), ending on the normal colour 4.8 s after the flash began.
//
// This is the toolkit-free state; the control that owns it provides the timers and the redraw
// through FlashHost and passes its timer events to OnTimer.
#include <cstdint>

namespace zorvane {

// A Windows colour value: 0x00BBGGRR.
using ColorRef = std::uint32_t;

inline constexpr ColorRef kWhite = 0xFFFFFF;
inline constexpr ColorRef kBlack = 0x000000;

class FlashHost {
public:
    virtual ~FlashHost() = default;
    // Per-control timers by id; starting an id that runs restarts it.
    virtual void StartTimer(int id, int milliseconds) = 0;
    virtual void StopTimer(int id) = 0;
    // The background colour changed: repaint now.
    virtual void ColorChanged() = 0;
};

class ColorFlash {
public:
    static constexpr int kHoldTimer = 151;      // end of the steady flash colour
    static constexpr int kBlinkOnTimer = 154;   // end of a blink's normal phase
    static constexpr int kBlinkOffTimer = 155;  // end of a blink's colour phase
    static constexpr int kHoldMilliseconds = 3000;
    static constexpr int kBlinkMilliseconds = 300;
    static constexpr int kBlinks = 3;

    // An edit box paints its own background only once a colour has been set; a static text
    // from the start.
    enum class Paint { AfterFirstColor, FromStart };

    ColorFlash(FlashHost& host, ColorRef normal, Paint paint);

    void SetColor(ColorRef color);
    void ResetColor() { SetColor(m_normal); }
    // A new flash or colour does not stop a sequence that runs: its timers go on.
    void Flash(ColorRef color);
    // Answers false for a timer that is not one of the flash timers.
    bool OnTimer(int id);

    ColorRef Background() const { return m_background; }
    ColorRef Text() const { return m_text; }
    ColorRef Normal() const { return m_normal; }
    ColorRef FlashColor() const { return m_flash; }
    int BlinksLeft() const { return m_blinksLeft; }
    // Whether the control paints its background itself (otherwise its parent's colours apply).
    bool PaintsBackground() const { return m_paintsBackground; }

private:
    FlashHost& m_host;
    ColorRef m_background;
    ColorRef m_text = kBlack;
    ColorRef m_flash;
    ColorRef m_normal;
    int m_blinksLeft = 0;
    bool m_paintsBackground;
};

} // namespace zorvane
