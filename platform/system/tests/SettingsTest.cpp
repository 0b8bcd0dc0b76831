/*
 * Tests the file store that stands in for a registry. A SettingsKey maps a hive and a backslash
 * key path to an INI file named by the lowercased third path component, under user/ or machine/ in
 * a folder an environment variable names. The rest of the path names the section. Values are
 * stored with an s: or n: prefix. The fixture points that folder at a fresh temp folder for each
 * test. The cases cover typed round trips, case-free lookup, layered and read-only hives, waits on
 * held files, unreadable files reported once, and the INI profile readers and writers.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Prompt.h"
#include "platform/testing/OtherUser.h"
#include "platform/testing/OversizedFiles.h"
#include "platform/testing/ReaderLocks.h"
#include "platform/testing/TempFolder.h"

namespace {

class SettingsTest : public testing::Test {
protected:
    // The variable must be set before any SettingsKey is built, so that each key resolves into
    // this test's folder. The 1 replaces any outer value.
    void SetUp() override
    {
        m_dir = platform::testing::MakeTempFolder("settings-test");
        setenv("VELTRACO_SETTINGS_DIR", m_dir.c_str(), 1);
    }
    // Unsetting before removal keeps later code from reaching a deleted folder.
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
    // The texts include the empty string, padding, backslashes, INI-like "=", ";" and "[]", a
    // newline and tab, an escape-like "\x41" that must not be unescaped, and non-ASCII bytes. Each
    // must read back byte for byte.
    const std::string texts[] = {"plain", "", " padded ", "C:\\data\\x.xml", "a=b;[c]", "line\nbreak\ttab",
                                 "\\x41 stays", "caf\xc3\xa9"};
    for (const std::string& text : texts) {
        ASSERT_TRUE(key.WriteString("Text", text));
        EXPECT_EQ(key.ReadString("Text"), text);
    }
    // 4294967295 is the largest 32-bit unsigned value, so a number that is cut short or read as
    // signed would show here.
    ASSERT_TRUE(key.WriteNumber("Zoom", 4294967295u));
    EXPECT_EQ(key.ReadNumber("Zoom"), 4294967295u);
    // The third component, lowercased, names the user file.
    EXPECT_TRUE(std::filesystem::exists(m_dir / "user" / "plotara.ini"));
}

TEST_F(SettingsTest, TypeMismatchAndAbsenceKeepTheDefault)
{
    platform::SettingsKey key(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\OrxSuite\\Panel");
    key.WriteString("Port", "COM1");
    key.WriteNumber("Rate", 10);
    // A string value read as a number gives nullopt rather than a parse of "COM1", so GetNumber
    // returns its default of 7.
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
    // This is the stored format by hand: the section is the path after the product, and s: and n:
    // mark the types.
    std::ofstream(m_dir / "machine" / "plotara.ini") << "[Zorvane]\nShared=s:machine\nOnlyMachine=n:5\n";
    platform::SettingsKey key(platform::SettingsHive::LocalMachine, "SOFTWARE\\Veltraco\\Plotara\\Zorvane");
    // LocalMachine finds Shared only in the machine file while the user file lacks it.
    EXPECT_EQ(key.ReadString("Shared"), "machine");
    EXPECT_EQ(key.ReadNumber("OnlyMachine"), 5u);
    // The write goes to the user file, whose value then shadows the machine's.
    ASSERT_TRUE(key.WriteString("Shared", "user"));
    EXPECT_EQ(key.ReadString("Shared"), "user");
    platform::SettingsKey userOnly(platform::SettingsHive::CurrentUser, "SOFTWARE\\Veltraco\\Plotara\\Zorvane");
    // CurrentUser never looks at the machine file.
    EXPECT_EQ(userOnly.ReadNumber("OnlyMachine"), std::nullopt);
    // The names are merged across both files, Shared counted once plus OnlyMachine, giving 2.
    EXPECT_EQ(key.ValueNames().size(), 2u);
    EXPECT_TRUE(key.DeleteValue("Shared"));
    // Deleting the user's value uncovers the machine's again.
    EXPECT_EQ(key.ReadString("Shared"), "machine");
}

TEST_F(SettingsTest, MachineOnlyReadsTheMachineStoreAloneAndNeverWrites)
{
    std::filesystem::create_directories(m_dir / "machine");
    std::ofstream(m_dir / "machine" / "orxsuite.ini") << "[Sortie Files]\nSORTIE_DB=s:/data/sortie.mdb\n";
    platform::SettingsKey user(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\OrxSuite\\Sortie Files");
    // The user file gets its own SORTIE_DB, so the MachineOnly reads below show it is ignored.
    ASSERT_TRUE(user.WriteString("SORTIE_DB", "SORTIE.MDB"));
    platform::SettingsKey machine(platform::SettingsHive::MachineOnly, "Software\\Veltraco\\OrxSuite\\Sortie Files");
    EXPECT_EQ(machine.ReadString("SORTIE_DB"), "/data/sortie.mdb");
    // MachineOnly refuses both writes and deletes, and the checks after show that neither file
    // changed.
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
    // A and B live as two sections of the same product file, and rewriting A left B alone. C has
    // no section, so it does not exist.
    EXPECT_FALSE(platform::SettingsKey(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\OrxSuite\\C").Exists());
}

// A key exists as a registry key opens: with values or none, or through one of its sub-keys.
TEST_F(SettingsTest, AKeyExistsWithoutValues)
{
    std::filesystem::create_directories(m_dir / "machine");
    std::ofstream(m_dir / "machine" / "plotara.ini") << "[Zorvane]\n[Kettleby\\Pages]\n";
    // Lookup is case-free and by whole components. "kettleby" exists as a parent of
    // [Kettleby\Pages]. "Plotara" exists as the parent of every section. "Kettle" is only a
    // prefix, and "Zorvane\Sub" has no section. CurrentUser does not see the machine file.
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

// Values written together give the file that writing them one by one gives: the same lines in
// the same places, a value of another case replaced, other keys and comments kept.
TEST_F(SettingsTest, ValuesWrittenTogetherGiveTheFileThatWritesOneByOneGive)
{
    std::filesystem::create_directories(m_dir / "user");
    // The start file holds a leading comment, PORT in another case, Old to replace, a blank line
    // and a second section, so each file rule is exercised.
    const std::string start = "; kept\n[Panel]\nPORT=s:COM1\nOld=n:1\n\n[Other]\nX=s:x\n";
    platform::testing::WriteBytes((m_dir / "user" / "onebyone.ini").string(), start);
    platform::testing::WriteBytes((m_dir / "user" / "together.ini").string(), start);
    const platform::SettingsKey oneByOne(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\OneByOne\\Panel");
    const platform::SettingsKey together(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\Together\\Panel");
    ASSERT_TRUE(oneByOne.WriteString("Port", "COM3"));
    ASSERT_TRUE(oneByOne.WriteNumber("Rate", 4294967295u));
    ASSERT_TRUE(oneByOne.WriteString("Folder", " C:\\data "));
    ASSERT_TRUE(oneByOne.WriteNumber("Old", 2));
    // Port replaces PORT, Rate and Folder are added, and Old is replaced, all in one call.
    ASSERT_TRUE(together.WriteValues({{"Port", "COM3"}, {"Rate", 4294967295u}, {"Folder", " C:\\data "}, {"Old", 2u}}));
    // Comparing raw bytes checks line places, case and the kept comment, not only the values.
    EXPECT_EQ(platform::testing::ReadBytes((m_dir / "user" / "together.ini").string()),
              platform::testing::ReadBytes((m_dir / "user" / "onebyone.ini").string()));
    EXPECT_EQ(together.ReadString("Folder"), " C:\\data ");
    EXPECT_EQ(together.ReadNumber("Rate"), 4294967295u);
}

// A settings file written in place (it has a second link) that another user holds through a read
// lock past the saver's wait: a write waits once, however many values it holds, leaves the file
// byte for byte as it was, and is said once, naming the file and saying it is in use. Once the
// reader is gone, the same write is saved.
TEST_F(SettingsTest, AWriteThatAReaderHoldsBackWaitsOnceAndIsSaidOnce)
{
    std::filesystem::create_directories(m_dir / "user");
    const std::string file = (m_dir / "user" / "plotara.ini").string();
    const std::string before = "[Zorvane]\nProjectFilename=s:/data/p.xml\n";
    platform::testing::WriteBytes(file, before);
    // If the link cannot be made, the test stops, since the in-place case would not be reached.
    ASSERT_EQ(::link(file.c_str(), (m_dir / "user" / "second-link.ini").c_str()), 0);
    // A LocalMachine key writes into the user file, which is the linked one.
    const platform::SettingsKey key(platform::SettingsHive::LocalMachine, "SOFTWARE\\Veltraco\\Plotara\\Zorvane");
    struct Case {
        const char* what;
        std::function<bool()> write;
    } cases[] = {
        {"values written together",
         [&] {
             return key.WriteValues({{"ProjectFilename", "/data/q.xml"}, {"ProjectDirectory", "/data"},
                                     {"ScreenWidth", 1280u}, {"ScreenHeight", 900u}, {"ScreenLeft", 10u},
                                     {"ScreenTop", 20u}});
         }},
        {"one value", [&] { return key.WriteString("ProjectFilename", "/data/q.xml"); }},
    };
    const auto oneWait = std::chrono::seconds(5); // the saver's wait for a file held by others
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case restores the file, because the previous case's last write saved q.xml.
        platform::testing::WriteBytes(file, before);
        platform::testing::WhileHeldByReader(file, platform::testing::ReaderLock::OpenFileRecordLock, [&] {
            platform::ScriptedPromptSink prompts;
            const auto start = std::chrono::steady_clock::now();
            // While the reader holds its lock, the write fails.
            EXPECT_FALSE(c.write());
            // Six values waited for one by one would take about 30 seconds, and the 10-second
            // bound allows only one wait.
            EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * oneWait) << "one wait, not one per value";
            EXPECT_EQ(platform::testing::ReadBytes(file), before);
            ASSERT_EQ(prompts.messages.size(), 1u);
            const std::string& text = prompts.messages[0].text;
            // The message quotes the file's full path in single quotes.
            EXPECT_NE(text.find("'" + file + "'"), std::string::npos) << text;
            EXPECT_NE(text.find("it is in use"), std::string::npos) << text;
        });
        // A fresh sink counts only what this write says, which after a good save is nothing.
        platform::ScriptedPromptSink prompts;
        EXPECT_TRUE(c.write()) << "saved once the reader is gone";
        EXPECT_EQ(key.ReadString("ProjectFilename"), "/data/q.xml");
        EXPECT_TRUE(prompts.messages.empty());
    }
}

// What the store did wrong with a user's settings file that is there but cannot be read, or
// nothing. The machine's store holds Port and Rate. Reads must stop at the file (the machine's
// value does not stand in for the user's), tell which file, say it once with the reason, and
// write nothing over it.
std::string UnreadableFileFaults(const std::string& file, const std::string& reason)
{
    // The sink is installed for the whole helper, so it counts every message from the reads and
    // writes below.
    platform::ScriptedPromptSink prompts;
    const platform::SettingsKey key(platform::SettingsHive::LocalMachine, "Software\\Veltraco\\OrxSuite\\Panel");
    std::string faults;
    // Faults are gathered as text instead of as expectations, so the helper can also run in a
    // child and report through stderr and its result.
    const auto check = [&faults](bool ok, const char* what) {
        if (!ok)
            faults += std::string(what) + "; ";
    };
    check(key.ReadString("Port") == std::nullopt, "the machine's value was read in its place");
    check(key.GetNumber("Rate", 7) == 7, "the machine's number was read in its place");
    check(!key.Exists() && key.ValueNames().empty(), "the key was found");
    check(key.UnreadableFile() == file, "the caller was not told which file");
    platform::IniFile ini;
    // LoadSettingsFile must fail as well, so the file is not taken for an empty or other valid
    // settings file.
    check(!platform::LoadSettingsFile(file, ini), "the file loaded as another settings file");
    // Because of &&, a write that succeeds stops the rest from being tried, and the check fails.
    check(!key.WriteString("Port", "COM3") && !key.WriteNumber("Rate", 9) && !key.DeleteValue("Port"),
          "a write was not refused");
    // However many reads and writes reach the file, the fault is said exactly once.
    check(prompts.messages.size() == 1, "not said exactly once");
    if (!prompts.messages.empty()) {
        const std::string& text = prompts.messages[0].text;
        check(text.find("'" + file + "'") != std::string::npos && text.find(reason) != std::string::npos,
              "the message does not name the file and the reason");
    }
    return faults;
}

// Only a file that is not there is a missing one; anything else that stops the read is a
// failure of the store.
TEST(SettingsFailures, AFileThatIsThereButCannotBeReadIsNotAMissingOne)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> make; // puts it at the user's file
        const char* reason;                                  // nullptr: a missing file
        bool asOtherUser;                                    // read by a user whom permissions stop
    };
    const Case cases[] = {
        {"no file", [](const std::string&) {}, nullptr, false},
        {"no folder", [](const std::string& file) { std::filesystem::remove(platform::FolderOf(file)); }, nullptr,
         false},
        {"a file over the size limit",
         [](const std::string& file) {
             // The size is one byte over the limit and the content is valid, so only the size can
             // refuse it.
             platform::testing::MakeFileOfSize(file, platform::kIniFileLimit + 1, "[Panel]\nPort=s:COM2\n");
         },
         "larger than 4 MiB", false},
        {"a folder", [](const std::string& file) { std::filesystem::create_directory(file); }, "not a regular file",
         false},
        {"a FIFO", [](const std::string& file) { ::mkfifo(file.c_str(), 0600); }, "not a regular file", false},
        {"a file its reader may not read",
         [](const std::string& file) {
             // With mode 0600 only the owner may read, so the other user is denied.
             platform::testing::WriteBytes(file, "[Panel]\nPort=s:COM2\n");
             ::chmod(file.c_str(), 0600);
         },
         "Permission denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asOtherUser && !platform::testing::CanRunAsOtherUser())
            continue; // needs root, to read as a user whom the permissions stop
        const platform::testing::TempFolder settings; // a fresh store: a failure is kept for the run
        ::setenv("VELTRACO_SETTINGS_DIR", settings.Path().c_str(), 1);
        std::filesystem::create_directories(settings.File("machine"));
        std::filesystem::create_directories(settings.File("user"));
        // The machine file holds the Port and Rate that UnreadableFileFaults expects never to see.
        platform::testing::WriteBytes(settings.File("machine/orxsuite.ini"), "[Panel]\nPort=s:COM1\nRate=n:5\n");
        const std::string file = settings.File("user/orxsuite.ini");
        c.make(file);

        // A missing file or folder is no failure: reads fall back to the machine's COM1, the write
        // succeeds, and nothing is said.
        if (!c.reason) {
            platform::ScriptedPromptSink prompts;
            const platform::SettingsKey key(platform::SettingsHive::LocalMachine,
                                            "Software\\Veltraco\\OrxSuite\\Panel");
            EXPECT_EQ(key.ReadString("Port"), "COM1");
            EXPECT_EQ(key.UnreadableFile(), std::nullopt);
            EXPECT_TRUE(key.WriteString("Port", "COM3"));
            EXPECT_EQ(key.ReadString("Port"), "COM3");
            EXPECT_TRUE(prompts.messages.empty());
        } else if (c.asOtherUser) {
            const std::string before = platform::testing::ReadBytes(file);
            // The checks run in a child that reads as a user the permissions stop. Its faults go
            // to stderr, since the child's result is all this process sees.
            EXPECT_TRUE(platform::testing::InChild(true, [&] {
                const std::string faults = UnreadableFileFaults(file, c.reason);
                std::fprintf(stderr, "%s", faults.c_str());
                return faults.empty();
            }));
            // Nothing the child did may change the file.
            EXPECT_EQ(platform::testing::ReadBytes(file), before);
        } else {
            // The file type is recorded before and compared after, showing that the folder or FIFO
            // was neither removed nor replaced.
            const auto kind = std::filesystem::symlink_status(file).type();
            EXPECT_EQ(UnreadableFileFaults(file, c.reason), "");
            EXPECT_EQ(std::filesystem::symlink_status(file).type(), kind);
            // Readable again later in the run, it stays unread and unwritten: what the program
            // goes on with was not read from it, and must not be saved over it.
            std::filesystem::remove_all(file);
            platform::testing::WriteBytes(file, "[Panel]\nPort=s:COM2\n");
            platform::ScriptedPromptSink prompts;
            const platform::SettingsKey key(platform::SettingsHive::CurrentUser,
                                            "Software\\Veltraco\\OrxSuite\\Panel");
            EXPECT_EQ(key.ReadString("Port"), std::nullopt);
            EXPECT_FALSE(key.WriteString("Port", "COM3"));
            EXPECT_EQ(platform::testing::ReadBytes(file), "[Panel]\nPort=s:COM2\n");
            // The fault was already said once in this run, so it is not said again.
            EXPECT_TRUE(prompts.messages.empty()) << "said again";
        }
        ::unsetenv("VELTRACO_SETTINGS_DIR");
    }
}

// A machine-wide file that cannot be read stops only the reads that come to it: the user's own
// values are read and written as before.
TEST_F(SettingsTest, AnUnreadableMachineFileStopsOnlyTheReadsThatReachIt)
{
    // A folder at the machine file's path makes the machine store unreadable.
    std::filesystem::create_directories(m_dir / "machine" / "plotara.ini");
    platform::ScriptedPromptSink prompts;
    const platform::SettingsKey key(platform::SettingsHive::LocalMachine, "SOFTWARE\\Veltraco\\Plotara\\Zorvane");
    // The user file is still read and written.
    ASSERT_TRUE(key.WriteString("ProjectFilename", "/data/p.xml"));
    EXPECT_EQ(key.ReadString("ProjectFilename"), "/data/p.xml");
    // Exists is answered from the user file, without reaching the machine file.
    EXPECT_TRUE(key.Exists());
    // ProjectDirectory is missing from the user file, so the read reaches the broken machine file
    // and stops there.
    EXPECT_EQ(key.ReadString("ProjectDirectory"), std::nullopt);
    EXPECT_EQ(key.UnreadableFile(), (m_dir / "machine" / "plotara.ini").string());
    EXPECT_TRUE(key.WriteString("ProjectDirectory", "/data"));
    EXPECT_EQ(key.ReadString("ProjectDirectory"), "/data");
    // Only that one read reached the machine file, so one message.
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST(Profile, WindowsRules)
{
    const platform::testing::TempFolder folder;
    auto path = std::filesystem::path(folder.File("profile.ini"));
    // The file mixes CRLF line ends, spaces around the key and value, a quoted value, and a
    // commented-out Base.
    std::ofstream(path) << "; leading comment\r\n[SortieData]\r\n  Base =  12  \r\nQuoted=\"a b\"\r\n"
                           ";Base=99\r\n\r\n[Other]\r\nkey=v\r\n";
    const std::string file = path.string();
    // Section and key names are matched without case, and the spaces around "12" are trimmed.
    EXPECT_EQ(platform::ReadProfileString(file, "sortiedata", "BASE", "none"), "12");
    EXPECT_EQ(platform::ReadProfileInt(file, "SortieData", "Base", -1), 12);
    // The surrounding quotes are removed from the value.
    EXPECT_EQ(platform::ReadProfileString(file, "SortieData", "Quoted", ""), "a b");
    EXPECT_EQ(platform::ReadProfileString(file, "SortieData", "Lesson", "none"), "none");
    EXPECT_EQ(platform::ReadProfileString(file, "Missing", "key", "none"), "none");

    ASSERT_TRUE(platform::WriteProfileString(file, "SortieData", "Lesson", "7"));
    ASSERT_TRUE(platform::WriteProfileString(file, "SortieData", "base", "13"));
    ASSERT_TRUE(platform::WriteProfileString(file, "New", "k", "v"));
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "base" replaces Base in the written case. The spaces are dropped. Lesson is added after the
    // section's last line and before its blank line. [New] is appended after a blank line. Every
    // CRLF becomes LF.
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
    // The leading whole number is taken: "1e1" gives 1, "-3.9" gives -3 and "+5" gives 5. A
    // non-number or empty value gives 0, not the default. 99999999999 is clamped to INT_MAX. Only
    // an absent key gives -1.
    struct Case { const char* key; int value; } cases[] = {
        {"exp", 1}, {"fraction", -3}, {"word", 7}, {"plus", 5}, {"none", 0}, {"empty", 0},
        {"big", INT_MAX}, {"absent", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ReadProfileInt(file, "N", c.key, -1), c.value) << c.key;
}

TEST(Profile, UnwritableFolderFailsWithoutLeavingFiles)
{
    // No folder can be made under /proc, so the write must fail.
    EXPECT_FALSE(platform::WriteProfileString("/proc/no/such/x.ini", "S", "k", "v"));
}

TEST_F(SettingsTest, RawSectionAsTheSectionReaderGivesIt)
{
    std::filesystem::create_directories(m_dir);
    const std::string file = (m_dir / "paths.ini").string();
    std::ofstream(file) << "[header]\nNumber of Paths=2\n; note\n\n  Spaced = kept  \n[Path 1]\nValue=7\n";
    using namespace std::string_literals;
    // The lines are kept as written, spaces included, while comments and blank lines are dropped.
    // Each line ends in a NUL.
    EXPECT_EQ(platform::ReadProfileSectionRaw(file, "HEADER", 2048), "Number of Paths=2\0  Spaced = kept  \0"s);
    // As with the Windows section reader, a size of 12 keeps 10 bytes of text.
    EXPECT_EQ(platform::ReadProfileSectionRaw(file, "header", 12), "Number of "s); // cut to 10 bytes
    EXPECT_EQ(platform::ReadProfileSectionRaw(file, "Path 2", 2048), "");
    // A missing section and a missing file both give "".
    EXPECT_EQ(platform::ReadProfileSectionRaw((m_dir / "none.ini").string(), "header", 2048), "");

    // Every section in one pass gives each the lines the section reader gives the first of a name.
    std::ofstream(file, std::ios::app) << "[HEADER]\nAgain=1\n";
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(file));
    const std::vector<platform::IniSection> sections = ini.AllSections();
    // AllSections keeps the duplicate as its own entry, so there are 3, and the first keeps its
    // name's case from the file.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].name, "header");
    EXPECT_EQ(platform::ProfileSectionRaw(sections[0].lines, 2048), platform::ReadProfileSectionRaw(file, "HEADER", 2048));
    EXPECT_EQ(sections[1].lines, ini.SectionLines("Path 1"));
    EXPECT_EQ(sections[2].lines, std::vector<std::string>{"Again=1"});
}

TEST_F(SettingsTest, WindowsDirectoryIsASettingOverTheUsersDataFolder)
{
    // With no setting, the folder is XDG_DATA_HOME.
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(platform::WindowsDirectory(), "/data/home");
    // A setting under the Platform key, stored in user/platform.ini, overrides it.
    platform::SettingsKey(platform::SettingsHive::LocalMachine, "Software\\Veltraco\\Platform")
        .WriteString("WindowsDirectory", "/srv/windows");
    EXPECT_EQ(platform::WindowsDirectory(), "/srv/windows");
    // Settings that cannot be read may name a folder: none is taken in its place.
    std::filesystem::remove(m_dir / "user" / "platform.ini");
    // With the settings file made a folder, the result is "" rather than XDG_DATA_HOME. The sink
    // takes the message.
    std::filesystem::create_directory(m_dir / "user" / "platform.ini");
    platform::ScriptedPromptSink prompts;
    EXPECT_EQ(platform::WindowsDirectory(), "");
    unsetenv("XDG_DATA_HOME");
}

} // namespace
