// The whole run of the editor in its own process: plug-in objects are destroyed before their
// libraries are freed, and the settings are written at the end; a start project in another
// folder does not move where the plug-in list is read; a catalogue library that does not load
// is reported with the loader's reason; without HOME the settings go to the user's home from the
// password database and nowhere else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>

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

// How a run of the probe without HOME can end before the probe runs.
constexpr int kNoMountNamespace = 125; // the kernel gives the process none of its own
constexpr int kNotInPlace = 124;       // a folder could not be entered or mounted

// Runs the exit probe in cwd as the test's user with HOME, the XDG settings and data variables
// and the test settings folder unset, in a mount namespace of its own where home stands at the
// user's home from the password database and shared at /tmp. Those cover the build's programs
// when the build lies in /tmp or in the home, so the folder of programs is first mounted at
// home's "bin" and the probe runs from there, as a program in the user's home. Answers its exit
// code, one of the codes above, or -1.
int RunProbeWithoutHome(const std::string& cwd, const std::string& home, const std::string& shared)
{
    const passwd* entry = ::getpwuid(::geteuid());
    if (!entry || !entry->pw_dir || entry->pw_dir[0] != '/')
        return -1;
    const std::string passwordHome = entry->pw_dir;
    const std::string programs = testsupport::BinDir().string();
    const std::string programsInHome = home + "/bin";
    std::filesystem::create_directory(programsInHome);
    const std::string probe = passwordHome + "/bin/zorvane_exit_probe";
    // The runtime folder is set, so that the toolkit keeps its own files out of /tmp too.
    const std::string runtime = "XDG_RUNTIME_DIR=" + passwordHome + "/run";
    const char* environment[] = {"PATH=/usr/bin:/bin", "QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0",
                                 runtime.c_str(), nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        // The working folder is entered before /tmp is covered: it stays where it is.
        if (::chdir(cwd.c_str()) != 0)
            ::_exit(kNotInPlace);
        if (::unshare(CLONE_NEWNS) != 0)
            ::_exit(kNoMountNamespace);
        // The home is mounted with what is mounted beneath it: the programs.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(programs.c_str(), programsInHome.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(home.c_str(), passwordHome.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0 ||
            ::mount(shared.c_str(), "/tmp", nullptr, MS_BIND, nullptr) != 0)
            ::_exit(kNotInPlace);
        ::alarm(60); // kept across exec: a hung run ends
        ::execle(probe.c_str(), probe.c_str(), static_cast<char*>(nullptr), environment);
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(EditorStart, WithoutHomeTheSettingsGoToThePasswordHomeAndNowhereElse)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root for a mount namespace";
    platform::testing::TempFolder cwd, home, shared;
    std::filesystem::permissions(home.Path(), std::filesystem::perms::owner_all);
    std::filesystem::create_directory(home.File("run"));
    std::filesystem::permissions(home.File("run"), std::filesystem::perms::owner_all);
    std::filesystem::permissions(shared.Path(), std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    const int code = RunProbeWithoutHome(cwd.Path(), home.Path(), shared.Path());
    if (code == kNoMountNamespace)
        GTEST_SKIP() << "no mount namespace of our own";
    ASSERT_EQ(code, 0) << (code == kNotInPlace ? "the folders could not be put in place" : "the probe's exit code");
    const std::string settings = platform::testing::ReadBytes(home.File(".config/veltraco/plotara.ini"));
    EXPECT_NE(settings.find("[Zorvane]"), std::string::npos) << settings;
    EXPECT_TRUE(std::filesystem::is_empty(shared.Path())) << "written under /tmp";
    EXPECT_TRUE(std::filesystem::is_empty(cwd.Path())) << "written in the working folder";
}

} // namespace
