// The whole run of the editor in its own process: plug-in objects are destroyed before their
// libraries are freed, and the settings are written at the end; a start project in another
// folder does not move where the plug-in list is read; a catalogue library that does not load
// is reported with the loader's reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>

#include <unistd.h>

#include <filesystem>

#include "EditorSettings.h"
#include "EditorTestProject.h"
#include "ZorvaneTestSupport.h"
#include "platform/Settings.h"
#include "platform/testing/OtherUser.h"
#include "platform/testing/TempFolder.h"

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

// The editor's document beside a catalogue library that does not load names the loader's reason
// after the sentence it has always shown; beside a whole library it shows nothing.
TEST(EditorStart, ACatalogueLibraryThatDoesNotLoadIsReportedWithTheLoadersReason)
{
    testsupport::QtApp();
    const std::string whole = platform::testing::ReadBytes((testsupport::BinDir() / "libGazetta.so").string());
    struct Case { const char* what; std::string bytes; bool anotherUsers; const char* reason; } cases[] = {
        {"a whole library", whole, false, nullptr},
        {"a library cut short", whole.substr(0, 3000), false, "cut short inside a loadable segment"},
        {"another user's library", whole, true, "owned by another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.anotherUsers && ::geteuid() != 0)
            continue; // only root can give a file to another user
        testsupport::ScratchFolder folder("catalogue-library");
        // A copy of the probe finds the libraries beside it, the catalogue library the case's.
        const auto editor = std::filesystem::canonical(folder.Path()) / "editor";
        std::filesystem::create_directory(editor);
        std::filesystem::copy_file(testsupport::BinDir() / "zorvane_document_probe", editor / "zorvane_document_probe");
        for (const auto& entry : std::filesystem::directory_iterator(testsupport::BinDir())) {
            if (entry.path().extension() == ".so" && entry.path().filename() != "libGazetta.so")
                std::filesystem::create_symlink(entry.path(), editor / entry.path().filename());
        }
        const auto library = editor / "libGazetta.so";
        platform::testing::WriteBytes(library.string(), c.bytes);
        if (c.anotherUsers) {
            ASSERT_EQ(::chown(library.c_str(), platform::testing::kOtherUser, platform::testing::kOtherGroup), 0);
        }

        QProcess probe;
        probe.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
        probe.start(QString::fromStdString((editor / "zorvane_document_probe").string()), {});
        ASSERT_TRUE(probe.waitForFinished(60000));
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        const std::string expected = c.reason ? "Gazetta.dll was not loaded into memory.\n\n" + library.string() + ": " +
                                                    c.reason + "\n--\n"
                                              : "";
        EXPECT_EQ(probe.readAllStandardOutput().toStdString(), expected);
    }
}

} // namespace
