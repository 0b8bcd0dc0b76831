/*
 * Converts between 0x00BBGGRR colour values and QColor, and lets a colour object take over a
 * dialog's existing control by id. After AttachTo, the flash calls ColorChanged on each colour
 * step, and the colours are written into the control's palette. The timers the flash asks for run
 * on the control's own window. Each subclass decides which widget kind it accepts and readies it
 * in Adopt.
 */
#include "ColorControls.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include "platform/ui/Dialog.h"

namespace zorvane {

QColor ToQColor(ColorRef color)
{
    // Red sits in the low byte: 0x00FF8000 gives red 0, green 0x80 and blue 0xFF.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

ColorRef ToColorRef(const QColor& color)
{
    return static_cast<ColorRef>(color.red()) | static_cast<ColorRef>(color.green()) << 8 |
           static_cast<ColorRef>(color.blue()) << 16;
}

ColorRef ButtonFaceColor()
{
    return ToColorRef(QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
}

CColorControl::CColorControl(ColorRef normal, ColorFlash::Paint paint) : m_flash(*this, normal, paint) {}

CColorControl::~CColorControl()
{
    // The control belongs to its dialog.
    DetachWidget();
}

bool CColorControl::AttachTo(platform::ui::Dialog& dialog, int id)
{
    QWidget* control = dialog.Item(id);
    if (!control)
        return false;
    // Attaching the control already held does nothing further, so the flash state and palette stay
    // as they are.
    if (control == Widget())
        return true;
    // The kind check comes before the old control is let go, so a refused control leaves the one
    // held before still attached.
    if (!Adopt(*control))
        return false;
    DetachWidget();
    AttachWidget(control);
    // An edit that paints only after its first colour keeps the dialog's colours until then.
    if (m_flash.PaintsBackground()) {
        ApplyColors(*control);
        control->update();
    }
    return true;
}

void CColorControl::ColorChanged()
{
    if (QWidget* control = Widget()) {
        ApplyColors(*control);
        // repaint draws at once, unlike the update in AttachTo, which only schedules a paint.
        control->repaint();
    }
}

void CColorControl::ApplyColors(QWidget& control) const
{
    // Only these roles are the control's own; the rest still comes from its dialog.
    QPalette palette;
    palette.setColor(control.backgroundRole(), ToQColor(m_flash.Background()));
    // A disabled control keeps its greyed text.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, control.foregroundRole(), ToQColor(m_flash.Text()));
    control.setPalette(palette);
}

CColorEdit::CColorEdit() : CColorControl(kWhite, ColorFlash::Paint::AfterFirstColor) {}

bool CColorEdit::Adopt(QWidget& control)
{
    return qobject_cast<QLineEdit*>(&control) != nullptr;
}

CColorStatic::CColorStatic() : CColorControl(ButtonFaceColor(), ColorFlash::Paint::FromStart) {}

bool CColorStatic::Adopt(QWidget& control)
{
    auto* label = qobject_cast<QLabel*>(&control);
    if (!label)
        return false;
    label->setAutoFillBackground(true); // a label paints no background of its own
    return true;
}

} // namespace zorvane
