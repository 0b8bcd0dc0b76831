// Environment expansion, the current directory and file times.
#include "platform/Environment.h"
#include "platform/FileTime.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/testing/TempFolder.h"

namespace {

// Only a %name% of a set variable is replaced: an unset name and a lone or doubled percent sign
// stay as written, and a variable set to the empty string expands to nothing.
TEST(Environment, ExpandsSetVariablesAndKeepsTheRest)
{
    setenv("VELTRACO_T_ROOT", "/srv/plotara", 1);
    setenv("VELTRACO_T_EMPTY", "", 1);
    unsetenv("VELTRACO_T_UNSET");
    // In the fourth case the percent sign that closes the unset name is not reused to open the
    // next one, so ROOT there stays unexpanded too.
    struct Case { const char* text; const char* expanded; } cases[] = {
        {"%VELTRACO_T_ROOT%\\Dat\\Gazetta.xml", "/srv/plotara\\Dat\\Gazetta.xml"},
        {"a%VELTRACO_T_ROOT%b%VELTRACO_T_ROOT%", "a/srv/plotarab/srv/plotara"},
        {"%VELTRACO_T_UNSET%\\x", "%VELTRACO_T_UNSET%\\x"},
        {"%VELTRACO_T_UNSET%VELTRACO_T_ROOT%", "%VELTRACO_T_UNSET%VELTRACO_T_ROOT%"},
        {"%VELTRACO_T_EMPTY%x", "x"},
        {"100%", "100%"},
        {"%%", "%%"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ExpandEnvironmentStrings(c.text), c.expanded) << c.text;
    EXPECT_EQ(platform::GetEnvironmentVariable("VELTRACO_T_ROOT"), "/srv/plotara");
    EXPECT_FALSE(platform::GetEnvironmentVariable("VELTRACO_T_UNSET"));
    // An empty name counts as unset.
    EXPECT_FALSE(platform::GetEnvironmentVariable(""));
}

TEST(Environment, CurrentDirectoryFollowsAndRefuses)
{
    platform::testing::TempFolder folder;
    const std::filesystem::path path = folder.Path();
    // Kept so that the last step can put the process's working directory back for the tests that
    // run after this one.
    const std::string before = platform::GetCurrentDirectory();
    ASSERT_TRUE(platform::SetCurrentDirectory(folder.Path()));
    // Compared with the canonical path, since the folder's path may pass through a link that the
    // reported directory does not show.
    EXPECT_EQ(std::filesystem::path(platform::GetCurrentDirectory()), std::filesystem::canonical(path));
    EXPECT_FALSE(platform::SetCurrentDirectory((path / "missing").string()));
    EXPECT_FALSE(platform::SetCurrentDirectory(""));
    // Neither failed change moved the process.
    EXPECT_EQ(std::filesystem::path(platform::GetCurrentDirectory()), std::filesystem::canonical(path));
    ASSERT_TRUE(platform::SetCurrentDirectory(before));
}

TEST(FileTime, LastWriteTimeInUtcWithMilliseconds)
{
    platform::testing::TempFolder folder;
    const std::filesystem::path file = folder.File("chart.pdf");
    std::ofstream(file) << "x";
    // 2026-11-02 09:08:07.654 UTC
    struct timespec times[2] = {{1793610487, 654321000}, {1793610487, 654321000}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    // A value no call sets, so the check after success shows errno was left untouched.
    errno = 1234;
    platform::FileTime time;
    ASSERT_TRUE(platform::GetFileLastWriteTime(file.string(), time));
    EXPECT_EQ(errno, 1234) << "kept on success";
    // 654321000 ns becomes 654 ms, cut to whole milliseconds, and a time one millisecond earlier
    // compares less.
    EXPECT_EQ(time, (platform::FileTime{2026, 11, 2, 9, 8, 7, 654}));
    EXPECT_LT((platform::FileTime{2026, 11, 2, 9, 8, 7, 653}), time);

    errno = 0;
    EXPECT_FALSE(platform::GetFileLastWriteTime(folder.File("missing.pdf"), time));
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    // A path that goes on below a regular file fails with ENOTDIR, not ENOENT.
    EXPECT_FALSE(platform::GetFileLastWriteTime((file / "below-a-file.pdf").string(), time));
    EXPECT_EQ(errno, ENOTDIR) << "not a missing file: the audit tells them apart";
}

} // namespace
