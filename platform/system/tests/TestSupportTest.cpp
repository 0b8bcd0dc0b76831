// The test support that lets the tests run wherever the build lies and whatever the temporary
// folder: test folders that another user reaches, and paths handed to a shell as one word.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/testing/OtherUser.h"
#include "platform/testing/ScopedEnvironment.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestPaths.h"

namespace {

using platform::testing::TempFolder;

// Tests act as another user on what they put in their folders, also with a private $TMPDIR (as
// per-user temporary folders are) or one that a test's own mount over /tmp hides.
TEST(TestSupport, AnotherUserReachesATestFolderWhateverTheTemporaryFolder)
{
    if (!platform::testing::CanRunAsOtherUser())
        GTEST_SKIP() << "needs root, to run as another user";
    struct Case {
        const char* what;
        const char* temporary;   // $TMPDIR, below a folder of the test
        bool testFolderInIt;     // else in /tmp
    } cases[] = {
        {"a temporary folder others can pass through", "open", true},
        {"a private temporary folder", "private", false},
        {"a folder others could pass through in a private one", "private/open", false},
        {"a temporary folder that is missing", "missing", false},
    };
    TempFolder place;
    std::filesystem::create_directories(place.File("private/open"));
    std::filesystem::create_directory(place.File("open"));
    ASSERT_EQ(::chmod(place.File("private").c_str(), 0700), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::testing::ScopedEnvironment saved{"TMPDIR"};
        const std::string temporary = place.File(c.temporary);
        ::setenv("TMPDIR", temporary.c_str(), 1);
        const TempFolder folder;
        const std::string file = folder.File("seen");
        platform::testing::WriteBytes(file, "seen");
        EXPECT_TRUE(platform::testing::InChild(true, [&] { return platform::testing::ReadBytes(file) == "seen"; }));
        const std::filesystem::path madeIn = std::filesystem::path(folder.Path()).parent_path();
        EXPECT_EQ(madeIn, c.testFolderInIt ? std::filesystem::path(temporary) : std::filesystem::path("/tmp"));
    }
}

// A command that a test builds reaches the program with each path as one word, unchanged.
TEST(TestSupport, AShellWordReachesTheCommandAsItIs)
{
    for (const std::string text : {"plain", "with space", "it's", "a \"quoted\" name", "$HOME `id` *", ""}) {
        SCOPED_TRACE(text);
        FILE* pipe = ::popen(("printf %s " + platform::testing::ShellWord(text)).c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        EXPECT_EQ(::pclose(pipe), 0);
        EXPECT_EQ(output, text);
    }
}

} // namespace
