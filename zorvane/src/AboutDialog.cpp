/*
 * Shows the About dialog from a fixed template: the version text and a list of the plug-ins that
 * implement the about-box interface. The dialog keeps ownership of each plug-in's about box in
 * m_aboutBoxes. Pressing the About button shows the box whose "Name" property equals the selected
 * list text.
 */
#include "AboutDialog.h"

#include <QApplication>
#include <QStyle>

#include "EditorSingletons.h"
#include "PluginManager.h"
#include "Resource.h"
#include "platform/Prompt.h"
#include "plugins/PluginExports.h"

namespace zorvane {
namespace {

using platform::ui::ControlKind;

platform::ui::DialogTemplate AboutTemplate()
{
    return {IDD_ABOUTBOX, "About Zorvane", 199, 102, false, {
        {IDR_MAINFRAME, ControlKind::Icon, "", 8, 8, 21, 20},
        {IDC_ABOUT_VERSION, ControlKind::Static, "Zorvane Version 2.x.x.x", 38, 8, 150, 8},
        {-1, ControlKind::Static, "Copyright (C) Veltraco", 38, 20, 150, 8},
        {platform::ui::kIdOk, ControlKind::DefaultButton, "OK", 142, 81, 50, 14, platform::ui::kGroup},
        {IDC_PLUGIN_LABEL, ControlKind::Static, "About Plugins:", 8, 34, 100, 8},
        {IDC_PLUGIN_LIST, ControlKind::ListBox, "", 8, 44, 126, 51},
        {IDC_ABOUT_PLUGIN, ControlKind::Button, "About...", 142, 44, 50, 14},
    }};
}

} // namespace

CiddAbout::CiddAbout() : Dialog(AboutTemplate())
{
    OnCommand(IDC_ABOUT_PLUGIN, [this] { OnAboutPlugin(); });
}

CiddAbout::~CiddAbout()
{
    // The dialog's widget is destroyed before the about boxes are released.
    DestroyWidgetNow();
    m_aboutBoxes.clear();
}

std::string CiddAbout::GetProductVersionText()
{
    // The program carries no version information of its own on this platform, so the
    // defaults stand.
    const std::string name = "Plotara Editor";
    const std::string version = "2.4.x.x";
    return name + " " + version;
}

bool CiddAbout::OnInitDialog()
{
    SetItemIcon(IDR_MAINFRAME, QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_strVersion = GetProductVersionText();

    CPluginManager* manager = GetPluginManager();
    bool anyListed = false;
    // anyListed is set for every module found, even one with no factory or no box. In that case
    // the controls stay enabled, but the list may hold fewer entries than modules.
    for (platform::ModuleHandle module = manager->FindFirstImplementation(plugins::kAboutBoxInterface); module;
         module = manager->FindNextImplementation(plugins::kAboutBoxInterface)) {
        anyListed = true;
        auto create = platform::FindExportAs<plugins::CreateAboutBoxFn>(module, plugins::kAboutBoxFactory);
        if (!create)
            continue;
        if (IAboutBox_01* box = create()) {
            m_aboutBoxes.emplace_back(box);
            const char* name = box->GetProperty("Name");
            // A box without a name is listed as an empty string.
            AddString(IDC_PLUGIN_LIST, name ? name : "");
        }
    }
    if (anyListed) {
        SetCurSel(IDC_PLUGIN_LIST, 0);
    } else {
        EnableItem(IDC_PLUGIN_LABEL, false);
        EnableItem(IDC_PLUGIN_LIST, false);
        EnableItem(IDC_ABOUT_PLUGIN, false);
    }
    // This pushes m_strVersion into the version static through DoDataExchange.
    UpdateData(false);
    return true;
}

void CiddAbout::DoDataExchange(platform::ui::DataExchange& dx)
{
    dx.Text(IDC_ABOUT_VERSION, m_strVersion);
}

void CiddAbout::OnAboutPlugin()
{
    // No selection (a listed plug-in made no about box) matches no box.
    const int selected = GetCurSel(IDC_PLUGIN_LIST);
    if (selected >= 0) {
        // Only the first 255 characters of the list text are compared with each box's full name.
        const std::string text = GetItemString(IDC_PLUGIN_LIST, selected).substr(0, 255);
        for (const auto& box : m_aboutBoxes) {
            const char* name = box->GetProperty("Name");
            // The first box in creation order with a matching name is shown.
            if (name && text == name) {
                box->ShowAbout(this);
                return;
            }
        }
    }
    // Reached when nothing is selected or no box's name matches.
    platform::ShowMessage("Unable to locate the listed plugin.", "ErrorMessage");
}

} // namespace zorvane
