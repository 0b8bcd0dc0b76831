/*
 * Shows the About box, a fixed template with an icon, the build text, a notice and the database
 * version. Its two text fields are filled from members when the dialog opens.
 */
#include "AboutDlg.h"

#include <QApplication>
#include <QStyle>

#include "Resource.h"

namespace kettleby {
namespace {

using platform::ui::ControlKind;

platform::ui::DialogTemplate AboutTemplate()
{
    return {IDD_ABOUTBOX, "About Kettleby", 235, 78, false, {
        {IDR_MAINFRAME, ControlKind::Icon, "", 11, 14, 20, 20},
        {IDC_ABOUT_BUILD, ControlKind::Static, "Build number", 40, 10, 188, 8},
        {-1, ControlKind::Static, "Copyright (C) Veltraco", 40, 24, 188, 8},
        {IDC_ABOUT_DBVERSION, ControlKind::Static, "Database Version", 40, 38, 188, 8},
        {platform::ui::kIdOk, ControlKind::DefaultButton, "OK", 178, 57, 50, 14, platform::ui::kGroup},
    }};
}

} // namespace

CAboutDlg::CAboutDlg() : Dialog(AboutTemplate()) {}

bool CAboutDlg::OnInitDialog()
{
    // The base initialisation runs first so the controls exist before the icon and texts are set.
    // UpdateData(false) then copies m_strBuild and the caller's m_strDbVersion into the two
    // statics.
    Dialog::OnInitDialog();
    SetItemIcon(IDR_MAINFRAME, QApplication::style()->standardIcon(QStyle::SP_FileDialogListView));
    m_strBuild = std::string(kAppTitle) + " - " + " (Build 5.02) ";
    UpdateData(false);
    return true;
}

void CAboutDlg::DoDataExchange(platform::ui::DataExchange& dx)
{
    dx.Text(IDC_ABOUT_BUILD, m_strBuild);
    dx.Text(IDC_ABOUT_DBVERSION, m_strDbVersion);
}

} // namespace kettleby
