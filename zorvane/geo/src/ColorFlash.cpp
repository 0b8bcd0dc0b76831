/*
 * Runs a colour flash from timer callbacks on a FlashHost. Flash shows the colour and holds it for
 * kHoldMilliseconds, then switches between the normal and flash colours kBlinks times and ends on
 * the normal colour. The host must pass each timer id to OnTimer, and every colour change goes
 * through SetColor, which tells the host.
 */
#include "zorvane/geo/ColorFlash.h"

namespace zorvane {

ColorFlash::ColorFlash(FlashHost& host, ColorRef normal, Paint paint)
    : m_host(host), m_background(normal), m_flash(normal), m_normal(normal),
      m_paintsBackground(paint == Paint::FromStart)
{
}

void ColorFlash::SetColor(ColorRef color)
{
    m_background = color;
    m_paintsBackground = true;
    m_host.ColorChanged();
}

void ColorFlash::Flash(ColorRef color)
{
    m_flash = color;
    SetColor(color);
    m_host.StartTimer(kHoldTimer, kHoldMilliseconds);
}

bool ColorFlash::OnTimer(int id)
{
    switch (id) {
    case kHoldTimer:
        m_host.StopTimer(kHoldTimer);
        m_blinksLeft = kBlinks;
        SetColor(m_normal);
        m_host.StartTimer(kBlinkOnTimer, kBlinkMilliseconds);
        return true;
    case kBlinkOnTimer:
        m_host.StopTimer(kBlinkOnTimer);
        SetColor(m_flash);
        m_host.StartTimer(kBlinkOffTimer, kBlinkMilliseconds);
        return true;
    case kBlinkOffTimer:
        m_host.StopTimer(kBlinkOffTimer);
        SetColor(m_normal);
        // Each off step counts one blink; the step that brings the count to zero leaves the normal
        // colour showing and starts no timer.
        if (--m_blinksLeft > 0)
            m_host.StartTimer(kBlinkOnTimer, kBlinkMilliseconds);
        return true;
    default:
        // Unknown ids return false so the host can handle them elsewhere.
        return false;
    }
}

} // namespace zorvane
