#include "platform/Paths.h"

#include <gtest/gtest.h>

namespace {

TEST(Paths, SplitAtEitherSeparator)
{
    struct Case { const char* path; const char* folder; const char* name; } cases[] = {
        {"C:\\data\\proj\\Gazetta.xml", "C:\\data\\proj", "Gazetta.xml"},
        {"/home/u/proj/Gazetta.xml", "/home/u/proj", "Gazetta.xml"},
        {"mixed\\a/b.xml", "mixed\\a", "b.xml"},
        {"b.xml", "", "b.xml"},
        {"/b.xml", "/", "b.xml"},
        {"dir/", "dir", ""},
    };
    for (const auto& c : cases) {
        std::string folder, name;
        platform::SplitPath(c.path, folder, name);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

TEST(Paths, JoinAndStoredNames)
{
    EXPECT_EQ(platform::JoinPath("/data", "a.pdf"), "/data/a.pdf");
    EXPECT_EQ(platform::JoinPath("/data/", "a.pdf"), "/data/a.pdf");
    EXPECT_EQ(platform::JoinPath("", "a.pdf"), "a.pdf");
    EXPECT_EQ(platform::ToFileSystemPath("vfr\\sub\\a.pdf"), "vfr/sub/a.pdf");
    EXPECT_EQ(platform::JoinPath("/data", platform::ToFileSystemPath("vfr\\a.pdf")), "/data/vfr/a.pdf");
}

} // namespace
