/*
 * Checks the path helpers that move between stored Windows-style names and file-system paths.
 * SplitPath cuts at the last slash or backslash. JoinPath puts in one slash only where one is
 * needed. ToFileSystemPath turns backslashes into slashes. RelativeStoredName gives a
 * folder-relative name in dot-prefixed backslash form.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

namespace {

TEST(Paths, SplitAtEitherSeparator)
{
    // The mixed row shows that the last separator of either kind wins. A bare name gives an empty
    // folder, "/b.xml" keeps the root as its folder, and a trailing slash gives an empty name.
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
        // Streaming c.path names the failing row, since one body runs every case.
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

TEST(Paths, JoinAndStoredNames)
{
    EXPECT_EQ(platform::JoinPath("/data", "a.pdf"), "/data/a.pdf");
    // A trailing slash on the folder is not doubled, and an empty folder gives the name alone.
    EXPECT_EQ(platform::JoinPath("/data/", "a.pdf"), "/data/a.pdf");
    EXPECT_EQ(platform::JoinPath("", "a.pdf"), "a.pdf");
    EXPECT_EQ(platform::ToFileSystemPath("vfr\\sub\\a.pdf"), "vfr/sub/a.pdf");
    // A stored backslash name must go through ToFileSystemPath before joining to give
    // /data/vfr/a.pdf.
    EXPECT_EQ(platform::JoinPath("/data", platform::ToFileSystemPath("vfr\\a.pdf")), "/data/vfr/a.pdf");
}

} // namespace

namespace {

TEST(Paths, RelativeStoredNamesCompareWholeFolders)
{
    // Folders match only as whole components, so /data/proj does not contain /data/projects. Each
    // level climbed adds one "..\": from /data/proj/deep to /mnt takes three. A ".." segment in
    // the path is resolved, while a name merely starting with ".." is kept. A relative path gives
    // "".
    struct Case { const char* folder; const char* path; const char* stored; } cases[] = {
        {"/data/proj", "/data/proj/charts/a.pdf", ".\\charts\\a.pdf"},
        {"/data/proj/", "/data/proj/a.pdf", ".\\a.pdf"},
        {"/data/proj", "/data/projects/a.pdf", "..\\projects\\a.pdf"},
        {"/data/proj", "/data/other/sub/a.pdf", "..\\other\\sub\\a.pdf"},
        {"/data/proj/deep", "/mnt/a.pdf", "..\\..\\..\\mnt\\a.pdf"},
        {"/data/proj", "/data/proj/../proj/b.pdf", ".\\b.pdf"},
        {"/data/proj", "/data/proj/..hidden/a.pdf", ".\\..hidden\\a.pdf"},
        {"C:\\Proj", "C:\\Proj\\Charts\\a.pdf", ".\\Charts\\a.pdf"},
        {"C:\\Proj", "C:\\Projects\\a.pdf", "..\\Projects\\a.pdf"},
        {"/data/proj", "relative/a.pdf", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::RelativeStoredName(c.folder, c.path), c.stored) << c.folder << " + " << c.path;
}

} // namespace
