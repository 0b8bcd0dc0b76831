#include "EditorSettings.h"

#include <cstdint>

#include <QGuiApplication>
#include <QScreen>

#include "platform/Settings.h"

namespace zorvane {
namespace {

platform::SettingsKey SettingsKey()
{
    return platform::SettingsKey(platform::SettingsHive::LocalMachine, kEditorSettingsKey);
}

void ReadString(const platform::SettingsKey& key, const char* name, std::string& member)
{
    if (auto value = key.ReadString(name))
        member = *value;
}

void ReadNumber(const platform::SettingsKey& key, const char* name, int& member)
{
    if (auto value = key.ReadNumber(name))
        member = static_cast<std::int32_t>(*value); // signed pixels
}

} // namespace

CEditorSettings::CEditorSettings() : m_strPdfToTiffLoadFile("%Plotara%\\Html\\PdfToTiffLoadFile.htm")
{
    // The current display mode; without a screen the 640 by 480 above stay.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            m_nScreenWidth = screen->geometry().width();
            m_nScreenHeight = screen->geometry().height() - 50;
        }
    }
}

void CEditorSettings::LoadEditorSettings()
{
    const platform::SettingsKey key = SettingsKey();
    const bool exists = key.Exists();
    m_bSettingsUnreadable = key.UnreadableFile().has_value();
    if (!exists)
        return; // no key: the defaults stay, without the minimums; a key without values gets them
    ReadString(key, "PdfToTiffLoadFile", m_strPdfToTiffLoadFile);
    ReadString(key, "ProjectFilename", m_strProjectFilename);
    ReadString(key, "ProjectDirectory", m_strProjectDirectory);
    ReadString(key, "RadioDatabaseFilename", m_strRadioDatabaseFilename);
    ReadNumber(key, "ScreenWidth", m_nScreenWidth);
    ReadNumber(key, "ScreenHeight", m_nScreenHeight);
    ReadNumber(key, "ScreenLeft", m_nScreenLeft);
    ReadNumber(key, "ScreenTop", m_nScreenTop);
    if (m_nScreenWidth < 800)
        m_nScreenWidth = 1024;
    if (m_nScreenHeight < 600)
        m_nScreenHeight = 768;
    if (m_nScreenLeft < 0)
        m_nScreenLeft = 0;
    if (m_nScreenTop < 0)
        m_nScreenTop = 0;
}

void CEditorSettings::SaveEditorSettings() const
{
    // One save of the file: one that cannot be saved (a reader holds it) costs one wait, and the
    // store says once which file and why.
    SettingsKey().WriteValues({
        {"PdfToTiffLoadFile", m_strPdfToTiffLoadFile},
        {"ProjectFilename", m_strProjectFilename},
        {"ProjectDirectory", m_strProjectDirectory},
        {"RadioDatabaseFilename", m_strRadioDatabaseFilename},
        {"ScreenHeight", static_cast<std::uint32_t>(m_nScreenHeight)},
        {"ScreenWidth", static_cast<std::uint32_t>(m_nScreenWidth)},
        {"ScreenLeft", static_cast<std::uint32_t>(m_nScreenLeft)},
        {"ScreenTop", static_cast<std::uint32_t>(m_nScreenTop)},
    });
}

} // namespace zorvane
