// The whole run of the editor in its own process: plug-in objects are destroyed before their
// libraries are freed, and the settings are written at the end.
#include <gtest/gtest.h>

#include <QProcess>

#include "EditorSettings.h"
#include "ZorvaneTestSupport.h"
#include "platform/Settings.h"

namespace {

TEST(ExitOrder, PluginObjectsGoBeforeTheirLibraries)
{
    testsupport::QtApp();
    testsupport::ScratchFolder folder("exit");
    folder.AddPlugin("TestImageA");
    folder.WriteList("TestImageA.dll\n");

    QProcess probe;
    probe.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
    probe.start(QString::fromStdString((testsupport::BinDir() / "zorvane_exit_probe").string()), {});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(folder.Events(), (std::vector<std::string>{"TestImageA create image type",
                                                         "TestImageA destroy image type", "probe main returned",
                                                         "TestImageA unloaded"}));
    platform::SettingsKey key(platform::SettingsHive::LocalMachine, zorvane::kEditorSettingsKey);
    EXPECT_TRUE(key.ReadNumber("ScreenWidth").has_value()) << "written when the application object went";
    EXPECT_EQ(key.ReadString("ProjectFilename"), "");
}

} // namespace
