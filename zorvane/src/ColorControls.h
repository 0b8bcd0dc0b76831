#pragma once
// Controls of the georeference pages whose background colour can be set and flashed: an edit
// box (`CColorEdit`) and a static text (`CColorStatic`).
//
// A page builds the control from its control table as usual and, once its window exists (in
// OnInitDialog), lets the colour object take it over by id. The object then paints the control
// with its colours and runs the flash on the control's own timers; the dialog keeps owning the
// control, so the object is meant to be a member of its page.
#include <QColor>

#include "platform/ui/Window.h"
#include "zorvane/geo/ColorFlash.h"

namespace platform::ui {
class Dialog;
}

namespace zorvane {

// The colour a Windows colour value (0x00BBGGRR) names, and back.
QColor ToQColor(ColorRef color);
ColorRef ToColorRef(const QColor& color);
// The face colour of buttons and dialogs in the application's palette.
ColorRef ButtonFaceColor();

class CColorControl : public platform::ui::Window, private FlashHost {
public:
    ~CColorControl() override;

    // Takes over the dialog's control `id`; false when the dialog has no window or no control
    // of this class's kind there. A control held before is let go.
    bool AttachTo(platform::ui::Dialog& dialog, int id);

    void SetColor(ColorRef color) { m_flash.SetColor(color); }
    // Shows the colour for 3 s, then blinks it three times and ends on the normal colour.
    void Flash(ColorRef color) { m_flash.Flash(color); }

    const ColorFlash& Colors() const { return m_flash; }

protected:
    CColorControl(ColorRef normal, ColorFlash::Paint paint);

    void OnTimer(int id) override { m_flash.OnTimer(id); }

    ColorFlash m_flash;

private:
    // Whether the control is of this class's kind; readies it for painting when it is.
    virtual bool Adopt(QWidget& control) = 0;

    void StartTimer(int id, int milliseconds) override { SetTimer(id, milliseconds); }
    void StopTimer(int id) override { KillTimer(id); }
    void ColorChanged() override;
    // The colours become the control's palette, which its own painting uses.
    void ApplyColors(QWidget& control) const;
};

// An edit box: white, with the dialog's colours until its first colour is set.
class CColorEdit : public CColorControl {
public:
    CColorEdit();
    void ResetColor() { m_flash.ResetColor(); }

private:
    bool Adopt(QWidget& control) override;
};

// A static text: the button-face colour, painted from the start.
class CColorStatic : public CColorControl {
public:
    CColorStatic();

private:
    bool Adopt(QWidget& control) override;
};

} // namespace zorvane
