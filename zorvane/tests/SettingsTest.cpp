// Editor settings: defaults, minimums, type checks and the round trip.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "EditorSettings.h"
#include "ZorvaneTestSupport.h"
#include "platform/Settings.h"

namespace {

using zorvane::CEditorSettings;

QSize Display()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

platform::SettingsKey Key()
{
    return platform::SettingsKey(platform::SettingsHive::LocalMachine, zorvane::kEditorSettingsKey);
}

TEST(EditorSettings, NoKeyKeepsTheDisplayDefaultsWithoutMinimums)
{
    testsupport::QtApp();
    testsupport::ScratchFolder folder("settings-none");
    CEditorSettings settings;
    settings.LoadEditorSettings();
    EXPECT_EQ(settings.m_nScreenWidth, Display().width());
    EXPECT_EQ(settings.m_nScreenHeight, Display().height() - 50);
    EXPECT_EQ(settings.m_nScreenLeft, 0);
    EXPECT_EQ(settings.m_nScreenTop, 0);
    EXPECT_EQ(settings.m_strPdfToTiffLoadFile, "%Plotara%\\Html\\PdfToTiffLoadFile.htm");
    EXPECT_EQ(settings.m_strProjectFilename, "");
}

TEST(EditorSettings, AKeyWithoutValuesStillGetsTheMinimums)
{
    testsupport::QtApp();
    testsupport::ScratchFolder folder("settings-empty");
    ASSERT_TRUE(Key().WriteNumber("ScreenLeft", 5));
    ASSERT_TRUE(Key().DeleteValue("ScreenLeft"));
    CEditorSettings settings;
    settings.m_nScreenWidth = 640;
    settings.m_nScreenHeight = 480;
    settings.m_nScreenLeft = -3;
    settings.LoadEditorSettings();
    EXPECT_EQ(settings.m_nScreenWidth, 1024);
    EXPECT_EQ(settings.m_nScreenHeight, 768);
    EXPECT_EQ(settings.m_nScreenLeft, 0);
}

TEST(EditorSettings, MinimumRules)
{
    testsupport::QtApp();
    struct Case { std::uint32_t width, height; std::int32_t left, top; int expWidth, expHeight, expLeft, expTop; } cases[] = {
        {799, 599, -10, -1, 1024, 768, 0, 0},
        {800, 600, 0, 0, 800, 600, 0, 0},
        {1920, 1080, 15, 30, 1920, 1080, 15, 30},
        {0xFFFFFFFFu, 100, -2147483647 - 1, 5, 1024, 768, 0, 5}, // -1 pixels wide
    };
    for (const auto& c : cases) {
        testsupport::ScratchFolder folder("settings-min");
        Key().WriteNumber("ScreenWidth", c.width);
        Key().WriteNumber("ScreenHeight", c.height);
        Key().WriteNumber("ScreenLeft", static_cast<std::uint32_t>(c.left));
        Key().WriteNumber("ScreenTop", static_cast<std::uint32_t>(c.top));
        CEditorSettings settings;
        settings.LoadEditorSettings();
        EXPECT_EQ(settings.m_nScreenWidth, c.expWidth) << c.width;
        EXPECT_EQ(settings.m_nScreenHeight, c.expHeight) << c.height;
        EXPECT_EQ(settings.m_nScreenLeft, c.expLeft) << c.left;
        EXPECT_EQ(settings.m_nScreenTop, c.expTop) << c.top;
    }
}

TEST(EditorSettings, AValueOfTheOtherTypeKeepsItsDefault)
{
    testsupport::QtApp();
    testsupport::ScratchFolder folder("settings-types");
    Key().WriteString("ScreenWidth", "1200");
    Key().WriteNumber("ProjectFilename", 7);
    Key().WriteString("ProjectDirectory", "/data/Dat");
    CEditorSettings settings;
    settings.LoadEditorSettings();
    const int height = Display().height() - 50;
    EXPECT_EQ(settings.m_nScreenWidth, Display().width() < 800 ? 1024 : Display().width()) << "the default";
    EXPECT_EQ(settings.m_nScreenHeight, height < 600 ? 768 : height) << "the key exists: minimums apply";
    EXPECT_EQ(settings.m_strProjectFilename, "");
    EXPECT_EQ(settings.m_strProjectDirectory, "/data/Dat");
}

TEST(EditorSettings, RoundTripKeepsLongTextsWhole)
{
    testsupport::QtApp();
    testsupport::ScratchFolder folder("settings-trip");
    CEditorSettings written;
    written.m_strProjectFilename = std::string(1500, 'p') + ".xml";
    written.m_strProjectDirectory = "/home/user/Plotara Dat";
    written.m_strRadioDatabaseFilename = "/data/radio.bin";
    written.m_nScreenLeft = 12;
    written.m_nScreenTop = 34;
    written.m_nScreenWidth = 1280;
    written.m_nScreenHeight = 900;
    written.SaveEditorSettings();

    EXPECT_EQ(Key().ValueNames().size(), 8u);
    CEditorSettings read;
    read.LoadEditorSettings();
    EXPECT_EQ(read.m_strPdfToTiffLoadFile, written.m_strPdfToTiffLoadFile);
    EXPECT_EQ(read.m_strProjectFilename, written.m_strProjectFilename);
    EXPECT_EQ(read.m_strProjectDirectory, written.m_strProjectDirectory);
    EXPECT_EQ(read.m_strRadioDatabaseFilename, written.m_strRadioDatabaseFilename);
    EXPECT_EQ(read.m_nScreenLeft, 12);
    EXPECT_EQ(read.m_nScreenTop, 34);
    EXPECT_EQ(read.m_nScreenWidth, 1280);
    EXPECT_EQ(read.m_nScreenHeight, 900);
}

} // namespace
