/*
 * Builds the About box from a fixed template with an icon, two text lines and a default OK button.
 * At init the icon is filled in before the base initialisation runs.
 */
#include "RostrelAboutDlg.h"

#include <QApplication>
#include <QStyle>

#include "Resource.h"

namespace rostrel {

using platform::ui::ControlKind;

CRostrelAboutDlg::CRostrelAboutDlg()
    : Dialog({IDD_ABOUTBOX, "About Rostrel", 235, 55, false, {
          {IDR_MAINFRAME, ControlKind::Icon, "", 11, 17, 21, 20},
          {-1, ControlKind::Static, "Rostrel Version 1.0", 40, 10, 119, 8},
          {-1, ControlKind::Static, "Copyright (C) Veltraco", 40, 25, 119, 8},
          {platform::ui::kIdOk, ControlKind::DefaultButton, "OK", 178, 7, 50, 14, platform::ui::kGroup},
      }})
{
}

bool CRostrelAboutDlg::OnInitDialog()
{
    // This is the same style icon the main window sets for itself, so the two windows match.
    SetItemIcon(IDR_MAINFRAME, QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView));
    return Dialog::OnInitDialog();
}

} // namespace rostrel
