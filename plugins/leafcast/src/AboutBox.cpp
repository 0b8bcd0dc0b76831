/*
 * Builds the about dialog's control table and answers the editor's queries for it. ShowAbout makes
 * a fresh dialog from AboutTemplate on each call and runs it modally, so the only state kept
 * between calls is the string GetProperty last stored.
 */
#include "AboutBox.h"

#include <cstring>

namespace Orx::Qel::Leafcast {

platform::ui::DialogTemplate AboutTemplate()
{
    using platform::ui::ControlKind;
    return {101, "Leafcast", 217, 105, false, {
        {platform::ui::kIdOk, ControlKind::DefaultButton, "OK", 82, 83, 50, 14, platform::ui::kGroup},
        {-1, ControlKind::Static, "poppler", 77, 10, 61, 8, platform::ui::kCentre},
        {-1, ControlKind::Static, "PDF library", 78, 24, 61, 8, platform::ui::kCentre},
        {-1, ControlKind::Static,
         "Charts are drawn with poppler, the free PDF rendering library, distributed under the terms of the GNU "
         "General Public License (GPL).",
         15, 41, 188, 29, platform::ui::kCentre},
    }};
}

const char* CAboutBox::GetProperty(const char* key)
{
    // Only the "Name" key sets the value; a null or other key returns whatever was stored last, an
    // empty string before any "Name" query, and the pointer stays valid until m_strValue next
    // changes.
    if (key && std::strcmp(key, "Name") == 0)
        m_strValue = "Leafcast";
    return m_strValue.c_str();
}

bool CAboutBox::QueryFlag(int, int)
{
    return false;
}

std::intptr_t CAboutBox::ShowAbout(platform::ui::Window* parent)
{
    // OK ends the dialog with 1; Escape and the close box with 2.
    platform::ui::Dialog dialog(AboutTemplate());
    return dialog.DoModal(parent);
}

} // namespace Orx::Qel::Leafcast
