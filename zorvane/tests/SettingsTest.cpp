// Editor settings: defaults, minimums, type checks, the round trip and the save at exit.
#include <unistd.h>

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include "EditorSettings.h"
#include "EditorTestProject.h"
#include "MainFrame.h"
#include "ZorvaneApp.h"
#include "ZorvaneTestSupport.h"
#include "platform/Settings.h"
#include "platform/testing/ReaderLocks.h"
#include "platform/ui/Window.h"

namespace {

using zorvane::CEditorSettings;

// Size of the primary screen, from which the defaults for the window's size are derived.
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
    // With no settings key, the default height is the screen height less 50, and no minimum is
    // enforced even on a small screen.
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
    // Writing a value and then deleting it leaves the key present but empty.
    ASSERT_TRUE(Key().WriteNumber("ScreenLeft", 5));
    ASSERT_TRUE(Key().DeleteValue("ScreenLeft"));
    CEditorSettings settings;
    settings.m_nScreenWidth = 640;
    settings.m_nScreenHeight = 480;
    settings.m_nScreenLeft = -3;
    // Absent values keep whatever the fields held before the load, and because the key exists the
    // minimums still apply: 640 by 480 becomes 1024 by 768, and a left of -3 becomes 0.
    settings.LoadEditorSettings();
    EXPECT_EQ(settings.m_nScreenWidth, 1024);
    EXPECT_EQ(settings.m_nScreenHeight, 768);
    EXPECT_EQ(settings.m_nScreenLeft, 0);
}

TEST(EditorSettings, MinimumRules)
{
    testsupport::QtApp();
    // Widths under 800 become 1024, heights under 600 become 768, and a negative left or top
    // becomes 0; 800 by 600 itself is kept.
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
        // Negative positions are stored as their unsigned bit pattern, as the last case does with
        // the lowest 32-bit value; that value still reads back as negative, so it becomes 0.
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
    // A string where a number is read and a number where a string is read are both ignored, so
    // those fields keep their defaults while the correctly typed directory loads.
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
    // A name of 1504 characters checks that long texts are not cut on the way out or on the way
    // back.
    written.m_strProjectFilename = std::string(1500, 'p') + ".xml";
    written.m_strProjectDirectory = "/home/user/Plotara Dat";
    written.m_strRadioDatabaseFilename = "/data/radio.bin";
    written.m_nScreenLeft = 12;
    written.m_nScreenTop = 34;
    written.m_nScreenWidth = 1280;
    written.m_nScreenHeight = 900;
    written.SaveEditorSettings();

    // Eight values, one for each of the eight fields compared below.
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

// File > Exit with the settings file held by another user's read lock past the saver's wait (it has
// a second link, so it is saved in place): the editor ends after one wait, not one per value, says
// once which file was not saved and why, and leaves the file byte for byte as it was.
TEST(EditorSettings, ExitWithTheSettingsFileHeldByAReaderWaitsOnceAndSaysSo)
{
    testsupport::EditorTestProject project("settings-held");
    project.WriteProject();
    zorvane::GetEditorSettings()->SaveEditorSettings(); // the settings name the project
    *zorvane::GetEditorSettings() = CEditorSettings();  // the run knows only what it reads
    const std::filesystem::path folder = project.Path() / "settings" / "user";
    const std::string file = (folder / "plotara.ini").string();
    // The hard link gives the same file a second name, so the save at exit has to write into the
    // locked file itself.
    ASSERT_EQ(::link(file.c_str(), (folder / "second-link.ini").c_str()), 0);
    // The file's text before the run; it is compared afterwards to show that the failed save
    // changed nothing.
    const std::string before = testsupport::ReadText(file);

    zorvane::DestroyImageTypeRegistry(); // the frame makes the image types when it starts
    auto app = std::make_unique<zorvane::CZorvaneApp>();
    // Starting the instance opens the main window, which the test then reaches through the UI
    // layer.
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<zorvane::CMainFrame*>(platform::ui::MainWindow());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(testsupport::ShowActive(frame->Widget()));
    QCoreApplication::processEvents();
    // No message may appear at start; the streamed messages[0] is evaluated only when the
    // assertion fails, and that happens only when the list is not empty.
    ASSERT_TRUE(project.prompts.messages.empty()) << project.prompts.messages[0].text;

    const auto oneWait = std::chrono::seconds(5); // the saver's wait for a file held by others
    // The reader's record lock is held only while the lambda runs, so the exit and its save both
    // happen under it; the checks after the block read the file once the lock is released.
    platform::testing::WhileHeldByReader(file, platform::testing::ReaderLock::OpenFileRecordLock, [&] {
        const auto start = std::chrono::steady_clock::now();
        // Alt+F opens the File menu; the wait gives the popup up to 2000 milliseconds to appear
        // before the X key picks Exit.
        QTest::keyClick(frame->Widget(), Qt::Key_F, Qt::AltModifier);
        ASSERT_TRUE(testsupport::WaitUntil(
            [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 2000));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_X); // E&xit
        QCoreApplication::processEvents();
        ASSERT_EQ(platform::ui::MainWindow(), nullptr) << "File > Exit closed the editor";
        app.reset(); // the end of the run: the settings are saved
        // The timing includes the destruction, because that is when the save runs; twice one wait
        // allows a single timed-out wait but not one per value.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * oneWait) << "one wait, not one per value";
    });
    EXPECT_EQ(testsupport::ReadText(file), before);
    ASSERT_EQ(project.prompts.messages.size(), 1u);
    const std::string& text = project.prompts.messages[0].text;
    // The message must name the file in single quotes and give its being in use as the reason.
    EXPECT_NE(text.find("'" + file + "'"), std::string::npos) << text;
    EXPECT_NE(text.find("it is in use"), std::string::npos) << text;
}

} // namespace
