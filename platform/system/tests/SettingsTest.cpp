#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/testing/TempFolder.h"

namespace {

class SettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = platform::testing::MakeTempFolder("settings-test");
        setenv("VELTRACO_SETTINGS_DIR", m_dir.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("VELTRACO_SETTINGS_DIR");
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
};

TEST_F(SettingsTest, RoundTripsTypedValues)
{
    platform::SettingsKey key(platform::SettingsHive::CurrentUser, "SOFTWARE\\Veltraco\\Plotara\\Zorvane");
    const std::string texts[] = {"plain", "", " padded ", "C:\\data\\x.xml", "a=b;[c]", "line\nbreak\ttab",
                                 "\\x41 stays", "caf\xc3\xa9"};
    for (const std::string& text : texts) {
        ASSERT_TRUE(key.WriteString("Text", text));
        EXPECT_EQ(key.ReadString("Text"), text);
    }
    ASSERT_TRUE(key.WriteNumber("Zoom", 4294967295u));
    EXPECT_EQ(key.ReadNumber("Zoom"), 4294967295u);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "user" / "plotara.ini"));
}

TEST_F(SettingsTest, TypeMismatchAndAbsenceKeepTheDefault)
{
    platform::SettingsKey key(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\OrxSuite\\Panel");
    key.WriteString("Port", "COM1");
    key.WriteNumber("Rate", 10);
    EXPECT_EQ(key.ReadNumber("Port"), std::nullopt);
    EXPECT_EQ(key.GetNumber("Port", 7), 7u);
    EXPECT_EQ(key.GetString("Rate", "x"), "x");
    EXPECT_EQ(key.GetString("Missing", "dflt"), "dflt");
    // Names and key paths are compared without case, either separator.
    platform::SettingsKey same(platform::SettingsHive::CurrentUser, "software/VELTRACO/orxsuite/PANEL");
    EXPECT_EQ(same.ReadString("port"), "COM1");
}

TEST_F(SettingsTest, LocalMachineReadsUserThenMachineAndWritesUser)
{
    std::filesystem::create_directories(m_dir / "machine");
    std::ofstream(m_dir / "machine" / "plotara.ini") << "[Zorvane]\nShared=s:machine\nOnlyMachine=n:5\n";
    platform::SettingsKey key(platform::SettingsHive::LocalMachine, "SOFTWARE\\Veltraco\\Plotara\\Zorvane");
    EXPECT_EQ(key.ReadString("Shared"), "machine");
    EXPECT_EQ(key.ReadNumber("OnlyMachine"), 5u);
    ASSERT_TRUE(key.WriteString("Shared", "user"));
    EXPECT_EQ(key.ReadString("Shared"), "user");
    platform::SettingsKey userOnly(platform::SettingsHive::CurrentUser, "SOFTWARE\\Veltraco\\Plotara\\Zorvane");
    EXPECT_EQ(userOnly.ReadNumber("OnlyMachine"), std::nullopt);
    EXPECT_EQ(key.ValueNames().size(), 2u);
    EXPECT_TRUE(key.DeleteValue("Shared"));
    EXPECT_EQ(key.ReadString("Shared"), "machine");
}

TEST_F(SettingsTest, MachineOnlyReadsTheMachineStoreAloneAndNeverWrites)
{
    std::filesystem::create_directories(m_dir / "machine");
    std::ofstream(m_dir / "machine" / "orxsuite.ini") << "[Sortie Files]\nSORTIE_DB=s:/data/sortie.mdb\n";
    platform::SettingsKey user(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\OrxSuite\\Sortie Files");
    ASSERT_TRUE(user.WriteString("SORTIE_DB", "SORTIE.MDB"));
    platform::SettingsKey machine(platform::SettingsHive::MachineOnly, "Software\\Veltraco\\OrxSuite\\Sortie Files");
    EXPECT_EQ(machine.ReadString("SORTIE_DB"), "/data/sortie.mdb");
    EXPECT_FALSE(machine.WriteString("SORTIE_DB", "x"));
    EXPECT_FALSE(machine.DeleteValue("SORTIE_DB"));
    EXPECT_EQ(machine.ReadString("SORTIE_DB"), "/data/sortie.mdb");
    EXPECT_EQ(user.ReadString("SORTIE_DB"), "SORTIE.MDB");
}

TEST_F(SettingsTest, KeysOfOneProductShareAFileAndKeepEachOther)
{
    platform::SettingsKey a(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\OrxSuite\\A");
    platform::SettingsKey b(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\OrxSuite\\B");
    a.WriteString("V", "1");
    b.WriteString("V", "2");
    a.WriteString("V", "3");
    EXPECT_EQ(a.ReadString("V"), "3");
    EXPECT_EQ(b.ReadString("V"), "2");
    EXPECT_FALSE(platform::SettingsKey(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\OrxSuite\\C").Exists());
}

// A key exists as a registry key opens: with values or none, or through one of its sub-keys.
TEST_F(SettingsTest, AKeyExistsWithoutValues)
{
    std::filesystem::create_directories(m_dir / "machine");
    std::ofstream(m_dir / "machine" / "plotara.ini") << "[Zorvane]\n[Kettleby\\Pages]\n";
    struct Case { platform::SettingsHive hive; const char* path; bool exists; } cases[] = {
        {platform::SettingsHive::LocalMachine, "SOFTWARE\\Veltraco\\Plotara\\Zorvane", true},
        {platform::SettingsHive::LocalMachine, "Software\\Veltraco\\Plotara\\kettleby", true},
        {platform::SettingsHive::LocalMachine, "Software\\Veltraco\\Plotara", true},
        {platform::SettingsHive::LocalMachine, "Software\\Veltraco\\Plotara\\Kettle", false},
        {platform::SettingsHive::LocalMachine, "Software\\Veltraco\\Plotara\\Zorvane\\Sub", false},
        {platform::SettingsHive::LocalMachine, "Software\\Veltraco\\OrxSuite", false},
        {platform::SettingsHive::CurrentUser, "SOFTWARE\\Veltraco\\Plotara\\Zorvane", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SettingsKey(c.hive, c.path).Exists(), c.exists) << c.path;

    // Deleting a key's last value leaves the key.
    platform::SettingsKey user(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\OrxSuite\\Panel");
    ASSERT_TRUE(user.WriteString("Port", "COM1"));
    ASSERT_TRUE(user.DeleteValue("Port"));
    EXPECT_TRUE(user.ValueNames().empty());
    EXPECT_TRUE(user.Exists());
}

TEST(Profile, WindowsRules)
{
    const platform::testing::TempFolder folder;
    auto path = std::filesystem::path(folder.File("profile.ini"));
    std::ofstream(path) << "; leading comment\r\n[SortieData]\r\n  Base =  12  \r\nQuoted=\"a b\"\r\n"
                           ";Base=99\r\n\r\n[Other]\r\nkey=v\r\n";
    const std::string file = path.string();
    EXPECT_EQ(platform::ReadProfileString(file, "sortiedata", "BASE", "none"), "12");
    EXPECT_EQ(platform::ReadProfileInt(file, "SortieData", "Base", -1), 12);
    EXPECT_EQ(platform::ReadProfileString(file, "SortieData", "Quoted", ""), "a b");
    EXPECT_EQ(platform::ReadProfileString(file, "SortieData", "Lesson", "none"), "none");
    EXPECT_EQ(platform::ReadProfileString(file, "Missing", "key", "none"), "none");

    ASSERT_TRUE(platform::WriteProfileString(file, "SortieData", "Lesson", "7"));
    ASSERT_TRUE(platform::WriteProfileString(file, "SortieData", "base", "13"));
    ASSERT_TRUE(platform::WriteProfileString(file, "New", "k", "v"));
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "; leading comment\n[SortieData]\nbase=13\nQuoted=\"a b\"\n;Base=99\nLesson=7\n\n"
                   "[Other]\nkey=v\n\n[New]\nk=v\n");
    std::filesystem::remove(path);
}

// An INI value read as a number is its leading decimal whole number: a fraction or an exponent
// ends it.
TEST_F(SettingsTest, ProfileIntIsTheLeadingWholeNumber)
{
    std::filesystem::create_directories(m_dir);
    const std::string file = (m_dir / "numbers.ini").string();
    std::ofstream(file) << "[N]\nexp=1e1\nfraction=-3.9\nword=7 paths\nplus=+5\nnone=x1\nempty=\n"
                           "big=99999999999\n";
    struct Case { const char* key; int value; } cases[] = {
        {"exp", 1}, {"fraction", -3}, {"word", 7}, {"plus", 5}, {"none", 0}, {"empty", 0},
        {"big", INT_MAX}, {"absent", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ReadProfileInt(file, "N", c.key, -1), c.value) << c.key;
}

TEST(Profile, UnwritableFolderFailsWithoutLeavingFiles)
{
    EXPECT_FALSE(platform::WriteProfileString("/proc/no/such/x.ini", "S", "k", "v"));
}

TEST_F(SettingsTest, RawSectionAsTheSectionReaderGivesIt)
{
    std::filesystem::create_directories(m_dir);
    const std::string file = (m_dir / "paths.ini").string();
    std::ofstream(file) << "[header]\nNumber of Paths=2\n; note\n\n  Spaced = kept  \n[Path 1]\nValue=7\n";
    using namespace std::string_literals;
    EXPECT_EQ(platform::ReadProfileSectionRaw(file, "HEADER", 2048), "Number of Paths=2\0  Spaced = kept  \0"s);
    EXPECT_EQ(platform::ReadProfileSectionRaw(file, "header", 12), "Number of "s); // cut to 10 bytes
    EXPECT_EQ(platform::ReadProfileSectionRaw(file, "Path 2", 2048), "");
    EXPECT_EQ(platform::ReadProfileSectionRaw((m_dir / "none.ini").string(), "header", 2048), "");

    // Every section in one pass gives each the lines the section reader gives the first of a name.
    std::ofstream(file, std::ios::app) << "[HEADER]\nAgain=1\n";
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(file));
    const std::vector<platform::IniSection> sections = ini.AllSections();
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].name, "header");
    EXPECT_EQ(platform::ProfileSectionRaw(sections[0].lines, 2048), platform::ReadProfileSectionRaw(file, "HEADER", 2048));
    EXPECT_EQ(sections[1].lines, ini.SectionLines("Path 1"));
    EXPECT_EQ(sections[2].lines, std::vector<std::string>{"Again=1"});
}

TEST_F(SettingsTest, WindowsDirectoryIsASettingOverTheUsersDataFolder)
{
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(platform::WindowsDirectory(), "/data/home");
    platform::SettingsKey(platform::SettingsHive::LocalMachine, "Software\\Veltraco\\Platform")
        .WriteString("WindowsDirectory", "/srv/windows");
    EXPECT_EQ(platform::WindowsDirectory(), "/srv/windows");
    unsetenv("XDG_DATA_HOME");
}

} // namespace
