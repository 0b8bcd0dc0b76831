/*
 * Checks that the user's config, data, settings and runtime folders follow the environment and the
 * password database, and that a user without any home still gets working settings and mutexes.
 * Each test saves the variables it touches with ScopedEnvironment and builds its files under a
 * TempFolder. The runtime-folder tests build folders with given modes, owners and links, then
 * expect PrivateRuntimeFolder to answer the $XDG_RUNTIME_DIR value, the folder in the home, or
 * nullopt. Tests that need root or another user skip otherwise, and the last one runs its checks
 * in a forked child that has dropped to an unknown user id.
 */
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/NamedMutex.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/testing/OtherUser.h"
#include "platform/testing/ScopedEnvironment.h"
#include "platform/testing/TempFolder.h"

namespace {

using platform::testing::ScopedEnvironment;
using platform::testing::TempFolder;

// The test without a home skips when getpwuid does find this id, since it must be unknown there.
constexpr uid_t kUserWithoutEntry = 54321; // a user that the password database does not know

// Answers the effective user's home from the password database, or an empty string when there is
// no entry or no pw_dir.
std::string PasswordHome()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// An XDG variable counts only when absolute; $HOME likewise, else the password database answers.
TEST(UserFolders, FollowTheVariablesElseThePasswordDatabaseHome)
{
    ScopedEnvironment saved{"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "VELTRACO_SETTINGS_DIR"};
    ::unsetenv("VELTRACO_SETTINGS_DIR");
    // Cases with HOME unset, empty or relative expect pw plus a suffix, so the database home must
    // exist and be absolute for those expectations to mean anything.
    const std::string pw = PasswordHome();
    ASSERT_FALSE(pw.empty());
    ASSERT_EQ(pw.front(), '/');
    // A null pointer stands for an unset variable, as the trace shows by printing "(unset)". For
    // example, config "cfg" is relative, so it is ignored and the folder becomes
    // "/home/u/.config".
    struct Case {
        const char* home;
        const char* config;
        const char* data;
        std::string configFolder;
        std::string dataFolder;
    } cases[] = {
        {"/home/u", nullptr, nullptr, "/home/u/.config", "/home/u/.local/share"},
        {"/home/u", "/cfg", "/data", "/cfg", "/data"},
        {"/home/u", "", "", "/home/u/.config", "/home/u/.local/share"},
        {"/home/u", "cfg", "./data", "/home/u/.config", "/home/u/.local/share"},
        {nullptr, nullptr, nullptr, pw + "/.config", pw + "/.local/share"},
        {"", "", "", pw + "/.config", pw + "/.local/share"},
        {"home/u", nullptr, nullptr, pw + "/.config", pw + "/.local/share"},
        {nullptr, "/cfg", "/data", "/cfg", "/data"},
    };
    // Every case sets all three variables, so no value from an earlier case carries into a later
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + " " + (c.config ? c.config : "(unset)"));
        ScopedEnvironment::Set("HOME", c.home);
        ScopedEnvironment::Set("XDG_CONFIG_HOME", c.config);
        ScopedEnvironment::Set("XDG_DATA_HOME", c.data);
        EXPECT_EQ(platform::UserConfigFolder(), c.configFolder);
        EXPECT_EQ(platform::UserDataFolder(), c.dataFolder);
        EXPECT_EQ(platform::UserSettingsRoot(), c.configFolder + "/veltraco");
    }
    ::setenv("VELTRACO_SETTINGS_DIR", "/srv/test-settings", 1);
    EXPECT_EQ(platform::UserSettingsRoot(), "/srv/test-settings/user");
    EXPECT_EQ(platform::MachineSettingsRoot(), "/srv/test-settings/machine");
}

// The runtime folder: $XDG_RUNTIME_DIR only when it is a folder of the user's that no one else may
// enter; else the private folder in the home, made when missing.
TEST(UserFolders, RuntimeFolderIsPrivateToTheUser)
{
    ScopedEnvironment saved{"HOME", "XDG_RUNTIME_DIR"};
    TempFolder temp;
    const std::string home = temp.File("home");
    // Every refused case expects this path under the fresh home instead.
    const std::string fallback = home + "/.cache/veltraco/run";
    std::filesystem::create_directory(home);
    ::setenv("HOME", home.c_str(), 1);
    struct Case {
        const char* what;
        // Builds whatever is wanted at the given path, or nothing, as in the relative case.
        std::function<std::string(const std::string& path)> make; // answers the variable's value
        bool used;
    } cases[] = {
        {"private", [](const std::string& p) { ::mkdir(p.c_str(), 0700); return p; }, true},
        {"open to the group", [](const std::string& p) { ::mkdir(p.c_str(), 0750); return p; }, false},
        {"open to all",
         [](const std::string& p) {
             ::mkdir(p.c_str(), 0700);
             ::chmod(p.c_str(), 0777);
             return p;
         },
         false},
        {"a link to a private folder",
         [&](const std::string& p) {
             ::mkdir((p + "-target").c_str(), 0700);
             ::symlink((p + "-target").c_str(), p.c_str());
             return p;
         },
         false},
        {"relative", [](const std::string&) { return std::string("run"); }, false},
        {"a file",
         [](const std::string& p) {
             platform::testing::WriteBytes(p, "");
             ::chmod(p.c_str(), 0600);
             return p;
         },
         false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own path, runtime-0, runtime-1 and so on, so cases never meet;
        // runtime-0, the private folder, is reused below as a link target.
        const std::string value = c.make(temp.File("runtime-" + std::to_string(index++)));
        ::setenv("XDG_RUNTIME_DIR", value.c_str(), 1);
        EXPECT_EQ(platform::PrivateRuntimeFolder(), c.used ? value : fallback);
    }
    // Only root can give a folder to another user with chown, so the other-owner case runs only
    // then.
    if (::geteuid() == 0) {
        const std::string other = temp.File("runtime-other");
        ::mkdir(other.c_str(), 0700);
        ASSERT_EQ(::chown(other.c_str(), platform::testing::kOtherUser, platform::testing::kOtherGroup), 0);
        ::setenv("XDG_RUNTIME_DIR", other.c_str(), 1);
        EXPECT_EQ(platform::PrivateRuntimeFolder(), fallback) << "another user's folder";
    }

    ::unsetenv("XDG_RUNTIME_DIR");
    // With no variable, the fallback is made when missing; lstat is used so that a link in its
    // place would not pass for a folder, and the mode must be exactly 0700.
    EXPECT_EQ(platform::PrivateRuntimeFolder(), fallback);
    struct stat info {};
    ASSERT_EQ(::lstat(fallback.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The folder in the home is used only when it is such a folder too.
    std::filesystem::remove(fallback);
    // The fallback now exists but is a link to a private folder (runtime-0); it is refused and no
    // further place is tried.
    ASSERT_EQ(::symlink(temp.File("runtime-0").c_str(), fallback.c_str()), 0);
    EXPECT_EQ(platform::PrivateRuntimeFolder(), std::nullopt) << "a link";
    std::filesystem::remove(fallback);
    ASSERT_EQ(::mkdir(fallback.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(fallback.c_str(), 0755), 0);
    EXPECT_EQ(platform::PrivateRuntimeFolder(), std::nullopt) << "open to others";
}

// Without $XDG_RUNTIME_DIR, the folder in the home is used only when every folder from the home
// down to it is the user's (or root's) and no one else may write it. A link on the way is followed
// when the user made it and its target is such a folder too. What another user could move or
// fill gets nothing of the user's.
TEST(UserFolders, RuntimeFolderInTheHomeIsPrivateFromTheHomeDown)
{
    if (!platform::testing::CanRunAsOtherUser())
        GTEST_SKIP() << "needs root to give folders to another user";
    ScopedEnvironment saved{"HOME", "XDG_RUNTIME_DIR"};
    ::unsetenv("XDG_RUNTIME_DIR");
    TempFolder temp;
    // chmod follows mkdir because the umask may strip bits from the mode given to mkdir, and modes
    // such as 0777 must really be set.
    const auto giveAway = [](const std::string& path, mode_t mode) {
        EXPECT_EQ(::mkdir(path.c_str(), mode), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_EQ(::chown(path.c_str(), platform::testing::kOtherUser, platform::testing::kOtherGroup), 0);
    };
    const auto mkdirMode = [](const std::string& path, mode_t mode) {
        EXPECT_EQ(::mkdir(path.c_str(), mode), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    };
    struct Case {
        const char* what;
        // Sets up the home; answers a folder that must stay empty, or where the folder must lie.
        std::function<std::string(const std::string& home)> make;
        bool used;
    } cases[] = {
        {"~/.cache a link to another user's folder open to all",
         [&](const std::string& home) {
             giveAway(home + "-theirs", 0777);
             EXPECT_EQ(::symlink((home + "-theirs").c_str(), (home + "/.cache").c_str()), 0);
             return home + "-theirs";
         },
         false},
        {"~/.cache another user's folder",
         [&](const std::string& home) {
             giveAway(home + "/.cache", 0700);
             return home + "/.cache";
         },
         false},
        {"~/.cache the user's link to a folder of the user's",
         [&](const std::string& home) {
             mkdirMode(home + "/elsewhere", 0700);
             EXPECT_EQ(::symlink("elsewhere", (home + "/.cache").c_str()), 0);
             return home + "/elsewhere/veltraco/run";
         },
         true},
        {"~/.cache the user's link up and back into the home",
         [&](const std::string& home) {
             mkdirMode(home + "/elsewhere", 0700);
             // The target climbs out of the home and comes back in by name, e.g.
             // "../home-3/elsewhere" for home-3.
             const std::string target = "../" + platform::NameOf(home) + "/elsewhere";
             EXPECT_EQ(::symlink(target.c_str(), (home + "/.cache").c_str()), 0);
             return home + "/elsewhere/veltraco/run";
         },
         true},
        {"~/.cache another user's link to a folder of the user's",
         [&](const std::string& home) {
             mkdirMode(home + "/elsewhere", 0700);
             EXPECT_EQ(::symlink("elsewhere", (home + "/.cache").c_str()), 0);
             EXPECT_EQ(::lchown((home + "/.cache").c_str(), platform::testing::kOtherUser,
                                platform::testing::kOtherGroup),
                       0);
             return home + "/elsewhere";
         },
         false},
        {"~/.cache the user's link through a folder that others may write",
         [&](const std::string& home) {
             mkdirMode(home + "/open", 0777);
             mkdirMode(home + "/open/cache", 0700);
             EXPECT_EQ(::symlink("open/cache", (home + "/.cache").c_str()), 0);
             return home + "/open/cache";
         },
         false},
        {"~/.cache a link to itself",
         [&](const std::string& home) {
             // Resolving this link loops, so no real folder lies behind ~/.cache.
             EXPECT_EQ(::symlink(".cache", (home + "/.cache").c_str()), 0);
             return home + "/.cache";
         },
         false},
        {"~/.cache/veltraco open to the group",
         [&](const std::string& home) {
             mkdirMode(home + "/.cache", 0700);
             mkdirMode(home + "/.cache/veltraco", 0770);
             return home + "/.cache/veltraco";
         },
         false},
        {"the home open to all",
         [&](const std::string& home) {
             EXPECT_EQ(::chmod(home.c_str(), 0777), 0);
             return home + "/.cache";
         },
         false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh home, home-0, home-1 and so on, with mode 0755, so the setup of
        // one case cannot touch another.
        const std::string home = temp.File("home-" + std::to_string(index++));
        ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
        ::setenv("HOME", home.c_str(), 1);
        const std::string kept = c.make(home);
        if (c.used) {
            EXPECT_EQ(platform::PrivateRuntimeFolder(), home + "/.cache/veltraco/run");
            EXPECT_TRUE(std::filesystem::is_directory(kept)) << kept;
        } else {
            EXPECT_EQ(platform::PrivateRuntimeFolder(), std::nullopt);
            std::error_code none;
            // The error_code overload makes a looping or dangling path answer false instead of
            // throwing.
            EXPECT_TRUE(!std::filesystem::is_directory(kept, none) || std::filesystem::is_empty(kept)) << kept;
        }
    }
}

// Runs work in a forked child as a user that the password database does not know, with no home
// in the environment either; answers what work answered.
bool InChildWithoutHome(const std::string& folder, const std::function<bool()>& work)
{
    // Only the child runs the work, so the credential changes below never reach the test process.
    const pid_t child = ::fork();
    if (child == 0) {
        for (const char* name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "VELTRACO_SETTINGS_DIR"})
            ::unsetenv(name);
        const uid_t id = kUserWithoutEntry;
        // The group list and group ids are dropped before the user id, since once the user id is
        // no longer root the process may not change its groups. The chdir makes the prepared
        // folder the current one.
        const bool ok = ::setgroups(0, nullptr) == 0 && ::setresgid(id, id, id) == 0 && ::setresuid(id, id, id) == 0 &&
                        ::chdir(folder.c_str()) == 0;
        ::_exit(ok && work() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal, or one that exits non-zero, counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reports a failed step on stderr, since the forked child cannot report through gtest assertions
// that reach the parent.
bool Check(bool ok, const char* what)
{
    if (!ok)
        std::fprintf(stderr, "failed: %s\n", what);
    return ok;
}

// A user without any home keeps settings in memory and uses a lock of the process alone: the work
// goes on, and nothing is written to the current folder or a shared one.
TEST(UserFolders, WithoutAHomeNothingIsWrittenAndTheWorkGoesOn)
{
    if (::geteuid() != 0 || ::getpwuid(kUserWithoutEntry) != nullptr)
        GTEST_SKIP() << "needs root and a user id that the password database does not know";
    TempFolder temp;
    const std::string cwd = temp.File("cwd");
    std::filesystem::create_directory(cwd);
    ASSERT_EQ(::chown(cwd.c_str(), kUserWithoutEntry, kUserWithoutEntry), 0);
    // Records whether the shared folder existed before, so the test only blames itself for
    // creating it.
    const bool sharedConfigBefore = std::filesystem::exists("/tmp/.config/veltraco");
    EXPECT_TRUE(InChildWithoutHome(cwd, [] {
        // Each Check is written before "&& ok", so every step runs and every failure is printed
        // even after an earlier one failed.
        bool ok = Check(!platform::UserHomeFolder() && !platform::UserConfigFolder() && !platform::UserDataFolder(),
                        "no home folder");
        ok = Check(!platform::UserSettingsRoot(), "no settings folder") && ok;
        ok = Check(!platform::PrivateRuntimeFolder(), "no runtime folder") && ok;
        // Settings written here must live in memory alone, since no settings folder exists for
        // this user.
        const platform::SettingsKey key(platform::SettingsHive::LocalMachine, "Software\\Veltraco\\Plotara\\Zorvane");
        ok = Check(key.WriteString("Project", "/data/p.xml") && key.WriteNumber("Zoom", 4), "writes") && ok;
        ok = Check(key.ReadString("Project") == "/data/p.xml" && key.GetNumber("Zoom", 0) == 4, "reads back") && ok;
        ok = Check(key.Exists() && key.ValueNames().size() == 2, "the key is there") && ok;
        ok = Check(key.DeleteValue("Zoom") && !key.ReadNumber("Zoom"), "deletes") && ok;

        auto mutex = platform::NamedMutex::Open("GazettaGeoTiffMutex");
        ok = Check(mutex && mutex->Wait(0) == platform::WaitResult::Acquired, "the mutex is had") && ok;
        platform::WaitResult other = platform::WaitResult::Failed;
        // A second open of the same name from another thread must time out, showing that the lock
        // is still shared within the process.
        std::thread([&] { other = platform::NamedMutex::Open("GazettaGeoTiffMutex")->Wait(10); }).join();
        ok = Check(other == platform::WaitResult::TimedOut, "another thread waits") && ok;
        ok = Check(mutex && mutex->Release(), "released") && ok;
        return ok;
    }));
    // An empty current folder shows that nothing, settings included, was written there as a
    // fallback.
    EXPECT_TRUE(std::filesystem::is_empty(cwd));
    if (!sharedConfigBefore) {
        EXPECT_FALSE(std::filesystem::exists("/tmp/.config/veltraco"));
    }
}

} // namespace
