#pragma once
// The editor's settings, kept under "SOFTWARE\Veltraco\Plotara\Zorvane" of the machine hive.
#include <string>

namespace zorvane {

inline constexpr char kEditorSettingsKey[] = "SOFTWARE\\Veltraco\\Plotara\\Zorvane";

class CEditorSettings {
public:
    // Defaults: the display's size less 50 pixels of height, at 0,0.
    CEditorSettings();

    // Reads every value that is present with its own type; a missing key keeps every default
    // and skips the minimums. A settings file that could not be read counts as a missing key
    // (the settings store has said which and why) and sets m_bSettingsUnreadable.
    void LoadEditorSettings();
    // Writes every value in one save of the settings file; a save that is refused the store says
    // (which file and why), and nothing else is done about it (the store writes nothing over a
    // settings file it could not read).
    void SaveEditorSettings() const;

    std::string m_strPdfToTiffLoadFile; // read and written back only
    std::string m_strProjectFilename;
    std::string m_strProjectDirectory;
    std::string m_strRadioDatabaseFilename;
    // The main window's outer rectangle in pixels.
    int m_nScreenLeft = 0;
    int m_nScreenTop = 0;
    int m_nScreenHeight = 480;
    int m_nScreenWidth = 640;
    // A settings file of the key could not be read: a value that was not found may be in it.
    bool m_bSettingsUnreadable = false;
};

} // namespace zorvane
