// The whole run of the editor in its own process: plug-in objects are destroyed before their
// libraries are freed, and the settings are written at the end; a start project in another
// folder does not move where the plug-in list is read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>

#include "EditorSettings.h"
#include "EditorTestProject.h"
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
    EXPECT_EQ(folder.Events(), (std::vector<std::string>{"TestImageA loaded", "TestImageA create image type",
                                                         "TestImageA destroy image type", "probe main returned",
                                                         "TestImageA unloaded"}));
    platform::SettingsKey key(platform::SettingsHive::LocalMachine, zorvane::kEditorSettingsKey);
    EXPECT_TRUE(key.ReadNumber("ScreenWidth").has_value()) << "written when the application object went";
    EXPECT_EQ(key.ReadString("ProjectFilename"), "");
}

// The editor enters the start project's folder only after it has read the plug-in list where it
// was started: the list's image type loads and opens the project's first chart.
TEST(EditorStart, ReadsThePluginListWhereItStartsWithTheProjectElsewhere)
{
    testsupport::QtApp();
    testsupport::ScratchFolder folder("start");
    folder.AddPlugin("TestImageA");
    folder.WriteList("TestImageA.dll\n");
    const auto project = folder.Path() / "project" / "Gazetta.xml";
    testsupport::WriteText(project, R"(<?xml version="1.0" encoding="UTF-8"?>
<Gazetta Version="5">
    <Area>
        <Name>North</Name>
        <Chart File="charts\first.a" GeoReferenceMethod="None" Name="First"/>
    </Area>
</Gazetta>
)");
    zorvane::CEditorSettings settings;
    settings.m_strProjectFilename = project.string();
    settings.m_strProjectDirectory = project.parent_path().string();
    settings.SaveEditorSettings();

    QProcess probe;
    probe.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
    probe.start(QString::fromStdString((testsupport::BinDir() / "zorvane_exit_probe").string()), {});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const std::string firstChart = (project.parent_path() / "charts" / "first.a").string();
    EXPECT_THAT(folder.Events(), ::testing::Contains("TestImageA load " + firstChart));
}

} // namespace
