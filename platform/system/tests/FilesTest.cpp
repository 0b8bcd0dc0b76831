#include "platform/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Module.h"
#include "platform/Profile.h"
#include "platform/Settings.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/OtherUser.h"
#include "platform/testing/OversizedFiles.h"
#include "platform/testing/ReaderLocks.h"
#include "platform/testing/ScopedEnvironment.h"
#include "platform/testing/TempFolder.h"

namespace {

using platform::testing::ReadBytes;
using platform::testing::WriteBytes;

using platform::testing::CanRunAsOtherUser;
using platform::testing::InChild;
using platform::testing::kOtherGroup;
using platform::testing::kOtherUser;

struct stat StatOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

struct stat LinkStatOf(const std::string& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A save of the file that dies while it writes, as a killed one does: nothing of it is cleaned up.
bool SaveDiesWhileWriting(const std::string& file)
{
    return InChild(false, [&] {
        platform::FileSaver saver(file);
        if (saver.Open() && saver.Write("part of the content"))
            ::_exit(0);
        return false;
    });
}

// Stops the child again and again until one of its open files is what `wanted` looks for (or 20 s
// have passed); the child is left stopped when it was caught.
bool StopWhileItHolds(pid_t child, const std::function<bool(const std::string& openFile)>& wanted)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        ::kill(child, SIGSTOP);
        int status = 0;
        ::waitpid(child, &status, WUNTRACED);
        const std::string fds = "/proc/" + std::to_string(child) + "/fd";
        for (const auto& entry : std::filesystem::directory_iterator(fds)) {
            std::error_code error;
            if (wanted(std::filesystem::read_symlink(entry.path(), error).string()))
                return true;
        }
        ::kill(child, SIGCONT);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Exchanges two names again and again, each exchange atomic, while it lives.
class NameSwapper {
public:
    NameSwapper(const std::string& a, const std::string& b)
        : m_thread([this, a, b](std::stop_token stop) {
              while (!stop.stop_requested() &&
                     ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
                  m_swaps.fetch_add(1);
              m_ended = true;
          })
    {
        while (m_swaps.load() == 0 && !m_ended.load())
            std::this_thread::yield();
    }
    // False when the file system cannot exchange names.
    bool Swaps() const { return m_swaps.load() > 0; }

private:
    std::atomic<long> m_swaps{0};
    std::atomic<bool> m_ended{false};
    std::jthread m_thread; // last: starts once the counters are there
};

// Savers act as on a file system without unnamed temporary files (network shares, FAT) while
// this lives.
struct WithoutUnnamedTemporaries {
    WithoutUnnamedTemporaries() { platform::SimulateNoUnnamedTemporaryFiles(true); }
    ~WithoutUnnamedTemporaries() { platform::SimulateNoUnnamedTemporaryFiles(false); }
};

class FileSaverTest : public ::testing::Test {
protected:
    platform::testing::TempFolder m_folder;
    const std::string m_file = m_folder.File("catalogue.xml");
    const std::string m_old = "old content\n";
    const std::string m_new = "new content, longer than the old\n";

    // Three times: a child saves 16 MB over and over and is killed while it holds a file that
    // `caught` picks; then `check` runs, and the file must be the old or the whole new content.
    void KillSavesWhileTheyHold(const std::function<bool(const std::string& openFile)>& caught,
                                const std::function<void()>& check)
    {
        const std::string big(16 << 20, 'x');
        WriteBytes(m_file, m_old);
        for (int kill = 0; kill < 3; ++kill) {
            const pid_t child = ::fork();
            if (child == 0) {
                for (;;)
                    platform::SaveWholeFile(m_file, big);
            }
            const bool seen = StopWhileItHolds(child, caught);
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ASSERT_TRUE(seen) << "the save was never seen writing";
            check();
            const std::string content = ReadBytes(m_file);
            EXPECT_TRUE(content == m_old || content == big) << "the file is the old or the whole new one";
        }
    }
};

TEST_F(FileSaverTest, ReplacesTheFileOnlyOnceComplete)
{
    WriteBytes(m_file, m_old);
    const ino_t oldInode = StatOf(m_file).st_ino;
    {
        platform::FileSaver saver(m_file);
        ASSERT_TRUE(saver.Open());
        ASSERT_TRUE(saver.Write(m_new));
        EXPECT_EQ(ReadBytes(m_file), m_old);
    } // no Commit: nothing changes
    EXPECT_EQ(ReadBytes(m_file), m_old);
    EXPECT_EQ(NamesIn(m_folder.Path()), std::vector<std::string>{"catalogue.xml"});

    ASSERT_TRUE(platform::SaveWholeFile(m_file, m_new));
    EXPECT_EQ(ReadBytes(m_file), m_new);
    EXPECT_NE(StatOf(m_file).st_ino, oldInode) << "a complete new file renamed over the old one";
    EXPECT_EQ(NamesIn(m_folder.Path()), std::vector<std::string>{"catalogue.xml"});
}

TEST_F(FileSaverTest, KeepsPermissionsLinksAndOwner)
{
    // Permission bits of the old file; a new file gets what the umask leaves of read-write.
    WriteBytes(m_file, m_old);
    ::chmod(m_file.c_str(), 0640);
    ASSERT_TRUE(platform::SaveWholeFile(m_file, m_new));
    EXPECT_EQ(StatOf(m_file).st_mode & 07777, 0640u);
    const mode_t savedMask = ::umask(027);
    ASSERT_TRUE(platform::SaveWholeFile(m_folder.File("new.xml"), m_new));
    ::umask(savedMask);
    EXPECT_EQ(StatOf(m_folder.File("new.xml")).st_mode & 07777, 0640u);

    // A symbolic link stays a link, also one to a file not yet there.
    const std::string link = m_folder.File("link.xml");
    std::filesystem::create_symlink("catalogue.xml", link);
    ASSERT_TRUE(platform::SaveWholeFile(link, "through the link"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(m_file), "through the link");
    std::filesystem::create_symlink(m_folder.File("later.xml"), m_folder.File("dangling.xml"));
    ASSERT_TRUE(platform::SaveWholeFile(m_folder.File("dangling.xml"), m_new));
    EXPECT_TRUE(std::filesystem::is_symlink(m_folder.File("dangling.xml")));
    EXPECT_EQ(ReadBytes(m_folder.File("later.xml")), m_new);

    // A hard link still shares the file.
    const std::string second = m_folder.File("second-name.xml");
    ASSERT_EQ(::link(m_file.c_str(), second.c_str()), 0);
    ASSERT_TRUE(platform::SaveWholeFile(m_file, m_new));
    EXPECT_EQ(ReadBytes(second), m_new);
    EXPECT_EQ(StatOf(m_file).st_nlink, 2u);
    EXPECT_EQ(StatOf(m_file).st_ino, StatOf(second).st_ino);
    EXPECT_EQ(NamesIn(m_folder.Path()), (std::vector<std::string>{"catalogue.xml", "dangling.xml", "later.xml",
                                                                  "link.xml", "new.xml", "second-name.xml"}));

    // Another user's file stays theirs when we (root) save it.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a file of another owner";
    const std::string theirs = m_folder.File("theirs.xml");
    WriteBytes(theirs, m_old);
    ASSERT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_TRUE(platform::SaveWholeFile(theirs, m_new));
    EXPECT_EQ(ReadBytes(theirs), m_new);
    EXPECT_EQ(StatOf(theirs).st_uid, kOtherUser);
    EXPECT_EQ(StatOf(theirs).st_gid, kOtherGroup);
}

TEST_F(FileSaverTest, SavesWhereAPlainWriteCan)
{
    const bool otherUser = ::geteuid() == 0;
    if (otherUser && !CanRunAsOtherUser())
        GTEST_SKIP() << "running as root, but cannot switch to user " << kOtherUser;
    const uid_t saver = otherUser ? kOtherUser : ::geteuid();
    const gid_t saverGroup = otherUser ? kOtherGroup : ::getegid();

    // The folder refuses new files; the file is ours and writable.
    const std::string locked = m_folder.File("locked");
    std::filesystem::create_directory(locked);
    const std::string inLocked = locked + "/catalogue.xml";
    WriteBytes(inLocked, m_old);
    ASSERT_EQ(::chown(inLocked.c_str(), saver, saverGroup), 0);
    ::chmod(locked.c_str(), 0555);

    // A shared sticky folder holding someone else's world-writable file.
    const std::string shared = m_folder.File("shared");
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    const std::string inShared = shared + "/catalogue.xml";
    WriteBytes(inShared, m_old);
    ::chmod(inShared.c_str(), 0666);

    // A name of 250 characters, in a folder of ours.
    const std::string own = m_folder.File("own");
    std::filesystem::create_directory(own);
    ASSERT_EQ(::chown(own.c_str(), saver, saverGroup), 0);
    const std::string longName = own + "/" + std::string(246, 'n') + ".xml";

    struct Case {
        const char* what;
        std::string file;
        bool needsOtherOwner;
    } cases[] = {
        {"folder not writable, file writable", inLocked, false},
        {"sticky folder, another user's world-writable file", inShared, true},
        {"name of 250 characters", longName, false},
    };
    for (const Case& c : cases) {
        if (c.needsOtherOwner && !otherUser) {
            std::printf("skipped \"%s\": only root can make a file of another owner\n", c.what);
            continue;
        }
        const struct stat before = StatOf(c.file);
        EXPECT_TRUE(InChild(otherUser, [&] { return platform::SaveWholeFile(c.file, m_new); })) << c.what;
        EXPECT_EQ(ReadBytes(c.file), m_new) << c.what;
        const struct stat after = StatOf(c.file);
        if (before.st_ino != 0) {
            EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
            EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        }
        EXPECT_EQ(NamesIn(std::filesystem::path(c.file).parent_path()).size(), 1u) << c.what;
    }
    ::chmod(locked.c_str(), 0755);
}

TEST_F(FileSaverTest, RefusesWhatCannotBeWritten)
{
    const std::string fifo = m_folder.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    WriteBytes(m_file, m_old);
    ::chmod(m_file.c_str(), 0444);
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"missing folder", m_folder.File("missing/x.xml")},
        {"a folder", m_folder.Path()},
        {"a FIFO (without blocking)", fifo},
        {"a device", "/dev/null"},
        {"a file system that takes no files", "/proc/x.ini"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(platform::SaveWholeFile(c.file, m_new)) << c.what;
    // Read-only: root may write anything, another user may not.
    const bool otherUser = CanRunAsOtherUser();
    if (::geteuid() != 0 || otherUser) {
        EXPECT_FALSE(InChild(otherUser, [&] { return platform::SaveWholeFile(m_file, m_new); })) << "read-only file";
    }
    EXPECT_EQ(ReadBytes(m_file), m_old);
    EXPECT_EQ(NamesIn(m_folder.Path()), (std::vector<std::string>{"catalogue.xml", "pipe"}));
}

// A save killed while it writes leaves the old file and nothing beside it.
TEST_F(FileSaverTest, KilledSaveLeavesNothingBehind)
{
    const int probe = ::open(m_folder.Path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (probe < 0)
        GTEST_SKIP() << "this file system has no unnamed temporary files";
    ::close(probe);

    // Caught writing the unnamed file.
    KillSavesWhileTheyHold(
        [&](const std::string& file) { return file.rfind(m_folder.Path() + "/", 0) == 0 && file.ends_with("(deleted)"); },
        [&] { EXPECT_EQ(NamesIn(m_folder.Path()), std::vector<std::string>{"catalogue.xml"}); });
}

// Where the file system has no unnamed files, a killed save leaves its named temporary; the next
// save of the file removes it.
TEST_F(FileSaverTest, NextSaveRemovesWhatKilledSavesLeft)
{
    WithoutUnnamedTemporaries simulated;
    // Caught writing a named temporary beside the file.
    KillSavesWhileTheyHold(
        [&](const std::string& file) { return file.rfind(m_folder.Path() + "/.sv", 0) == 0 && !file.ends_with("(deleted)"); },
        // The killed save's first save removed what the previous kill left.
        [&] { EXPECT_EQ(NamesIn(m_folder.Path()).size(), 2u) << "the file and one temporary"; });
    ASSERT_TRUE(platform::SaveWholeFile(m_file, m_new));
    EXPECT_EQ(ReadBytes(m_file), m_new);
    EXPECT_EQ(NamesIn(m_folder.Path()), std::vector<std::string>{"catalogue.xml"});
}

// A save removes only what dead saves of the same file left: the temporary of a save still
// writing, another file's and another user's stay.
TEST_F(FileSaverTest, LeftoversOfLiveSavesOtherFilesAndOtherUsersStay)
{
    WithoutUnnamedTemporaries simulated;
    const std::string other = m_folder.File("other.xml");
    WriteBytes(m_file, m_old);
    WriteBytes(other, m_old);
    const auto temporaries = [&] {
        std::vector<std::string> names = NamesIn(m_folder.Path());
        std::erase_if(names, [](const std::string& name) { return name == "catalogue.xml" || name == "other.xml"; });
        return names;
    };

    ASSERT_TRUE(SaveDiesWhileWriting(other));
    const std::vector<std::string> othersLeftover = temporaries();
    ASSERT_EQ(othersLeftover.size(), 1u);
    std::vector<std::string> theirLeftover;
    if (::geteuid() == 0) {
        ASSERT_TRUE(SaveDiesWhileWriting(m_file));
        theirLeftover = temporaries();
        std::erase(theirLeftover, othersLeftover[0]);
        ASSERT_EQ(theirLeftover.size(), 1u);
        ASSERT_EQ(::chown(m_folder.File(theirLeftover[0]).c_str(), kOtherUser, kOtherGroup), 0);
    } else {
        std::printf("skipped another user's leftover: only root can make a file of another owner\n");
    }
    ASSERT_TRUE(SaveDiesWhileWriting(m_file));

    platform::FileSaver live(m_file); // removes the dead save's temporary, makes its own
    ASSERT_TRUE(live.Open());
    ASSERT_TRUE(live.Write("the live save's content"));
    std::vector<std::string> kept = othersLeftover;
    kept.insert(kept.end(), theirLeftover.begin(), theirLeftover.end());
    EXPECT_EQ(temporaries().size(), kept.size() + 1) << "the live save's temporary";

    ASSERT_TRUE(platform::SaveWholeFile(m_file, m_new)); // in this process too
    EXPECT_EQ(ReadBytes(m_file), m_new);
    EXPECT_EQ(temporaries().size(), kept.size() + 1) << "the live save's temporary stays";
    ASSERT_TRUE(InChild(false, [&] { return platform::SaveWholeFile(m_file, m_new); }));
    EXPECT_EQ(temporaries().size(), kept.size() + 1) << "also for a save in another process";
    ASSERT_TRUE(live.Commit());
    EXPECT_EQ(ReadBytes(m_file), "the live save's content");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(temporaries(), kept);

    // A save with an unnamed temporary clears the same names: a save killed between naming its
    // temporary and the rename leaves one of them.
    platform::SimulateNoUnnamedTemporaryFiles(false);
    ASSERT_TRUE(platform::SaveWholeFile(other, m_new));
    if (!theirLeftover.empty()) {
        ASSERT_EQ(::chown(m_folder.File(theirLeftover[0]).c_str(), ::geteuid(), ::getegid()), 0);
    }
    ASSERT_TRUE(platform::SaveWholeFile(m_file, m_new));
    EXPECT_EQ(NamesIn(m_folder.Path()), (std::vector<std::string>{"catalogue.xml", "other.xml"}));
}

// A link planted in a shared folder such as /tmp must not turn a save against a file of ours:
// the saver follows a link there only where the kernel would.
TEST_F(FileSaverTest, FollowsALinkInASharedFolderOnlyWhereTheKernelWould)
{
    if (!CanRunAsOtherUser())
        GTEST_SKIP() << "only root can plant a link of another user";
    const uid_t we = ::geteuid();
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool follows;
    } cases[] = {
        {"another user's link in a shared folder", 01777, we, kOtherUser, false},
        {"our link in another user's shared folder", 01777, kOtherUser, we, true},
        {"the shared folder's owner's link", 01777, kOtherUser, kOtherUser, true},
        {"another user's link, sticky folder only its owner writes", 01755, we, kOtherUser, true},
        {"another user's link, world-writable folder without the sticky bit", 0777, we, kOtherUser, true},
    };
    int number = 0;
    for (const Case& c : cases) {
        WriteBytes(m_file, m_old);
        const std::string folder = m_folder.File("shared" + std::to_string(number++));
        std::filesystem::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner == we ? ::getegid() : kOtherGroup), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const std::string link = folder + "/sortiedata.ini";
        std::filesystem::create_symlink(m_file, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);

        EXPECT_EQ(platform::SaveWholeFile(link, m_new), c.follows) << c.what;
        EXPECT_EQ(ReadBytes(m_file), c.follows ? m_new : m_old) << c.what;
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.what;
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"sortiedata.ini"}) << c.what;
    }
}

// In a sticky folder that others can write, what another user put at the name (a hard link to a
// file of ours, a file of theirs left writable to all) is not written into, as the kernel's
// protections would not let a plain write; in our own folder the same saves go through.
TEST_F(FileSaverTest, WritesIntoAFileInASharedFolderOnlyWhereTheKernelWould)
{
    if (!CanRunAsOtherUser())
        GTEST_SKIP() << "only root can give files to another user";
    const uid_t we = ::geteuid();
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t fileOwner;
        bool hardLinked; // the name is a second link to m_file
        bool saves;
    } cases[] = {
        {"a hard link to a file of ours in a shared folder", 01777, kOtherUser, we, true, false},
        {"another user's file writable to all in a shared folder", 01777, we, kOtherUser, false, false},
        {"a file of the shared folder's owner", 01777, kOtherUser, kOtherUser, false, true},
        {"a hard link to a file of ours in our own folder", 0755, we, we, true, true},
        {"another user's file writable to all in our own folder", 0755, we, kOtherUser, false, true},
    };
    int number = 0;
    for (const Case& c : cases) {
        WriteBytes(m_file, m_old);
        const std::string folder = m_folder.File("folder" + std::to_string(number++));
        std::filesystem::create_directory(folder);
        const std::string name = folder + "/sortiedata.ini";
        if (c.hardLinked) {
            ASSERT_EQ(::link(m_file.c_str(), name.c_str()), 0);
        } else {
            WriteBytes(name, m_old);
            ASSERT_EQ(::chown(name.c_str(), c.fileOwner, kOtherGroup), 0);
            ASSERT_EQ(::chmod(name.c_str(), 0666), 0);
        }
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner == we ? ::getegid() : kOtherGroup), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const struct stat before = LinkStatOf(name);

        EXPECT_EQ(platform::SaveWholeFile(name, m_new), c.saves) << c.what;
        EXPECT_EQ(ReadBytes(name), c.saves ? m_new : m_old) << c.what;
        if (c.hardLinked) {
            EXPECT_EQ(ReadBytes(m_file), c.saves ? m_new : m_old) << c.what << ": the linked file";
        }
        EXPECT_EQ(LinkStatOf(name).st_ino, before.st_ino) << c.what << ": written in place or not at all";
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"sortiedata.ini"}) << c.what << ": nothing left";
    }
}

// Someone who may change names in the folder swaps the file's name between a file that the saver
// writes in place and a link to a file of ours, while saves run. A save that follows the link
// replaces our file by a new one; a save that checks the regular file and then opens the link
// would write over ours. In a folder that is not sticky the kernel follows the link whatever its
// link protection says.
TEST_F(FileSaverTest, WritesTheFileItCheckedWhileTheNameIsSwapped)
{
    const std::string inPlace = m_folder.File("in-place.ini"); // a second link: written in place
    const std::string spare = m_folder.File("spare");
    const std::string victim = m_folder.File("victim.ini");
    WriteBytes(inPlace, m_old);
    if (::link(inPlace.c_str(), m_file.c_str()) != 0)
        GTEST_SKIP() << "no hard links in this file system";
    for (int save = 0; save < 300; ++save) {
        // Each save starts from the same entries: a save that went wrong may have replaced one.
        std::filesystem::remove(m_file);
        std::filesystem::remove(spare);
        ASSERT_EQ(::link(inPlace.c_str(), m_file.c_str()), 0);
        ASSERT_EQ(::symlink(victim.c_str(), spare.c_str()), 0);
        WriteBytes(victim, "victim");
        const platform::FileDescriptor ours(::open(victim.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(ours);
        {
            const NameSwapper swapper(m_file, spare);
            if (!swapper.Swaps())
                GTEST_SKIP() << "this file system cannot exchange two names";
            platform::SaveWholeFile(m_file, m_new);
        }
        char bytes[16] = {};
        const ssize_t n = ::pread(ours.Get(), bytes, sizeof bytes, 0);
        ASSERT_EQ(std::string(bytes, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), "victim")
            << "save " << save << " wrote over the file behind the link";
        const std::string content = ReadBytes(inPlace);
        ASSERT_TRUE(content == m_old || content == m_new) << "the file written in place is the old or the whole new one";
    }
}

// What the name holds when a save commits: another save of ours may have replaced or removed the
// file since the save began (the last save wins); a link, or a file that a save would not replace
// by a rename, put there by someone else is neither written through nor replaced.
TEST_F(FileSaverTest, CommitsOverWhatTheNameHoldsOnlyWhereASaveOfOursLeftIt)
{
    const std::string victim = m_folder.File("victim.ini");
    const std::string another = m_folder.File("another.ini");
    const std::string second = m_folder.File("second-name.ini");
    const auto replaceBy = [&](const std::function<void()>& make) {
        WriteBytes(another, "another");
        make();
        std::filesystem::rename(another, m_file);
    };
    struct Case {
        const char* what;
        bool existed;
        std::function<void()> change;
        bool commits;
        bool needsOtherOwner = false;
    } cases[] = {
        {"the file replaced by another save", true, [&] { replaceBy([] {}); }, true},
        {"the file removed", true, [&] { std::filesystem::remove(m_file); }, true},
        {"a file made by another save where none was", false, [&] { WriteBytes(m_file, "another"); }, true},
        {"the file replaced by a link to a file of ours", true,
         [&] {
             std::filesystem::remove(m_file);
             std::filesystem::create_symlink(victim, m_file);
         },
         false},
        {"a link made where no file was", false, [&] { std::filesystem::create_symlink(victim, m_file); }, false},
        {"the file replaced by one with a second link", true,
         [&] { replaceBy([&] { std::filesystem::create_hard_link(another, second); }); }, false},
        {"the file replaced by another user's", true,
         [&] { replaceBy([&] { ASSERT_EQ(::chown(another.c_str(), kOtherUser, kOtherGroup), 0); }); }, false, true},
    };
    for (const Case& c : cases) {
        if (c.needsOtherOwner && ::geteuid() != 0) {
            std::printf("skipped \"%s\": only root can make a file of another owner\n", c.what);
            continue;
        }
        std::filesystem::remove(m_file);
        std::filesystem::remove(second);
        if (c.existed)
            WriteBytes(m_file, m_old);
        WriteBytes(victim, "victim");
        platform::FileSaver saver(m_file);
        ASSERT_TRUE(saver.Open()) << c.what;
        ASSERT_TRUE(saver.Write(m_new)) << c.what;
        c.change();
        std::error_code error;
        const auto kindBefore = std::filesystem::symlink_status(m_file, error).type();
        const std::string contentBefore = ReadBytes(m_file);
        EXPECT_EQ(saver.Commit(), c.commits) << c.what;
        EXPECT_EQ(std::filesystem::symlink_status(m_file, error).type(),
                  c.commits ? std::filesystem::file_type::regular : kindBefore) << c.what;
        EXPECT_EQ(ReadBytes(m_file), c.commits ? m_new : contentBefore) << c.what;
        EXPECT_EQ(ReadBytes(victim), "victim") << c.what;
        const std::vector<std::string> names = NamesIn(m_folder.Path());
        EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const std::string& name) { return name.starts_with(".sv"); }))
            << c.what << ": no temporary left";
    }

    // A file written in place was opened when the save began: its content goes there, wherever
    // the name points by then.
    std::filesystem::remove(m_file);
    WriteBytes(m_file, m_old);
    std::filesystem::remove(second);
    ASSERT_EQ(::link(m_file.c_str(), second.c_str()), 0);
    platform::FileSaver saver(m_file);
    ASSERT_TRUE(saver.Open());
    ASSERT_TRUE(saver.Write(m_new));
    std::filesystem::remove(m_file);
    std::filesystem::create_symlink(victim, m_file);
    EXPECT_TRUE(saver.Commit());
    EXPECT_EQ(ReadBytes(second), m_new);
    EXPECT_EQ(ReadBytes(victim), "victim");
}

// One version of a saved file: megabytes of one letter and an end mark, so that a reader tells
// a whole save from part of one or a mix of two.
std::string Version(char letter, std::size_t size)
{
    return std::string(size, letter) + "|end\n";
}

// Two processes save the file again and again, each its own versions of two lengths, while this
// process loads it through the platform's reader: every load is one whole save, and so is the file
// at the end. Saved in place where the file has a second link, by rename where it has none.
TEST_F(FileSaverTest, EveryLoadAndTheFileAtTheEndAreOneWholeSave)
{
    const std::vector<std::string> versions = {Version('a', 4 << 20), Version('b', 2 << 20), Version('c', 3 << 20),
                                               Version('d', 5 << 20)};
    const auto isWholeSave = [&](const std::string& content) {
        return std::find(versions.begin(), versions.end(), content) != versions.end();
    };
    const std::string secondLink = m_folder.File("second-link.xml");
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "saved in place" : "saved by rename");
        std::filesystem::remove(secondLink);
        WriteBytes(m_file, versions[0]);
        if (inPlace && ::link(m_file.c_str(), secondLink.c_str()) != 0)
            GTEST_SKIP() << "no hard links in this file system";

        std::vector<pid_t> savers;
        for (int saver = 0; saver < 2; ++saver) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::alarm(60);
                bool saved = true;
                for (int save = 0; save < 12; ++save)
                    saved = platform::SaveWholeFile(m_file, versions[2 * saver + save % 2]) && saved;
                ::_exit(saved ? 0 : 1);
            }
            savers.push_back(child);
        }
        int failedLoads = 0;
        int partLoads = 0;
        std::vector<int> statuses(savers.size(), -1);
        const auto saving = [&] {
            bool any = false;
            for (std::size_t i = 0; i < savers.size(); ++i) {
                if (statuses[i] == -1 && ::waitpid(savers[i], &statuses[i], WNOHANG) == 0) {
                    statuses[i] = -1;
                    any = true;
                }
            }
            return any;
        };
        for (int load = 0; load < 20000 && saving(); ++load) {
            const std::optional<std::string> content = platform::ReadRegularFile(m_file, 64 << 20);
            if (!content)
                ++failedLoads;
            else if (!isWholeSave(*content))
                ++partLoads;
        }
        for (std::size_t i = 0; i < savers.size(); ++i) {
            if (statuses[i] == -1)
                ::waitpid(savers[i], &statuses[i], 0);
            EXPECT_TRUE(WIFEXITED(statuses[i]) && WEXITSTATUS(statuses[i]) == 0) << "saver " << i << " failed a save";
        }
        EXPECT_EQ(failedLoads, 0) << "loads that failed";
        EXPECT_EQ(partLoads, 0) << "loads that read part of a save or a mix of saves";
        EXPECT_TRUE(isWholeSave(ReadBytes(m_file))) << "the file at the end is one whole save";
        EXPECT_EQ(StatOf(m_file).st_nlink, inPlace ? 2u : 1u) << "the path under test was taken";
    }
}

// A child saves two versions in place by turns and is caught half-way through writing one: the
// file holds a start of that version, never its start followed by the tail of the one before,
// and already holds the room for all of it, so that a disk filling meanwhile cannot stop the
// write once the old content is gone.
TEST_F(FileSaverTest, ASaveInPlaceCaughtHalfWayHoldsAStartOfTheNewContentAndRoomForAllOfIt)
{
    const std::string longer = Version('a', 8 << 20);
    const std::string shorter = Version('b', 4 << 20);
    WriteBytes(m_file, longer);
    if (::link(m_file.c_str(), m_folder.File("second-link.xml").c_str()) != 0)
        GTEST_SKIP() << "no hard links in this file system";
    const bool reservesRoom = [&] {
        const platform::FileDescriptor probe(::open(m_folder.File("probe").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        const bool reserves = probe && ::fallocate(probe.Get(), FALLOC_FL_KEEP_SIZE, 0, 4096) == 0;
        ::unlink(m_folder.File("probe").c_str());
        return reserves;
    }();
    const pid_t child = ::fork();
    if (child == 0) {
        for (;;) {
            platform::SaveWholeFile(m_file, shorter);
            platform::SaveWholeFile(m_file, longer);
        }
    }
    // Whether the file holds part of a version (its first byte tells which): not empty, and not
    // that version whole. Looked at by its size and ends, as it is looked at again and again.
    const auto halfWritten = [&] {
        const platform::FileDescriptor file(::open(m_file.c_str(), O_RDONLY | O_CLOEXEC));
        const struct stat info = StatOf(m_file);
        char first = 0;
        char end[5] = {};
        if (!file || info.st_size < 5 || ::pread(file.Get(), &first, 1, 0) != 1 ||
            ::pread(file.Get(), end, sizeof end, info.st_size - 5) != 5)
            return info.st_size > 0;
        const std::string& version = first == 'a' ? longer : shorter;
        return static_cast<std::size_t>(info.st_size) != version.size() || std::string(end, sizeof end) != "|end\n";
    };
    const auto writing = [&](const std::string& file) { return file == m_file && halfWritten(); };
    int caught = 0;
    for (; caught < 4 && StopWhileItHolds(child, writing); ++caught) {
        const std::string content = ReadBytes(m_file);
        const std::string& written = content[0] == 'a' ? longer : shorter;
        EXPECT_TRUE(written.starts_with(content)) << "the new content's start, and nothing after it";
        if (reservesRoom) {
            EXPECT_GE(static_cast<std::size_t>(StatOf(m_file).st_blocks) * 512, written.size()) << "room for all of it";
        }
        ::kill(child, SIGCONT);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(caught, 4) << "the save was not caught half-way often enough";
}

// A save in place on a file system of 1 MiB that already holds 500 KiB of another file: content
// that fits is saved, content that does not is refused before the old content changes.
TEST_F(FileSaverTest, ASaveInPlaceWithoutRoomLeavesTheOldContent)
{
    enum Outcome { kAsExpected, kWrong, kNoSmallFileSystem };
    struct Case {
        const char* what;
        std::size_t newSize;
        bool fits;
    };
    const Case cases[] = {
        {"content that fits", 200 << 10, true},
        {"content for which there is no room", 600 << 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(30);
            // A small file system of its own, seen only by this child.
            const std::string mountPoint = m_folder.Path();
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0)
                ::_exit(kNoSmallFileSystem);
            const std::string old(100 << 10, 'o');
            WriteBytes(m_file, old);
            WriteBytes(m_folder.File("filler"), std::string(500 << 10, 'f'));
            if (::link(m_file.c_str(), m_folder.File("second-link").c_str()) != 0) // written in place
                ::_exit(kNoSmallFileSystem);
            const std::string content(c.newSize, 'n');
            const bool saved = platform::SaveWholeFile(m_file, content);
            ::_exit(saved == c.fits && ReadBytes(m_file) == (c.fits ? content : old) ? kAsExpected : kWrong);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == kNoSmallFileSystem)
            GTEST_SKIP() << "cannot mount a small file system here";
        EXPECT_EQ(WEXITSTATUS(status), kAsExpected) << "saved only what fits, and the file is the old or the new content";
    }
}

// A file held past the wait (a stuck save, a reader that keeps it open): a load fails rather than
// read part of a save, and a save in place is refused and writes nothing; both say the file is in
// use.
TEST_F(FileSaverTest, AFileHeldPastTheWaitIsNeitherLoadedNorSavedInPlace)
{
    WriteBytes(m_file, m_old);
    ASSERT_EQ(::link(m_file.c_str(), m_folder.File("second-link").c_str()), 0); // written in place
    {
        const platform::FileDescriptor stuckSave(::open(m_file.c_str(), O_WRONLY | O_CLOEXEC));
        struct flock exclusive {};
        exclusive.l_type = F_WRLCK;
        exclusive.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(stuckSave.Get(), F_OFD_SETLK, &exclusive), 0) << "the lock a save in place holds";
        errno = 0;
        EXPECT_FALSE(platform::ReadRegularFile(m_file, 1024));
        EXPECT_EQ(errno, EBUSY);
    }
    {
        const platform::FileDescriptor reader = platform::OpenRegularFile(m_file);
        ASSERT_TRUE(reader);
        errno = 0;
        EXPECT_FALSE(platform::SaveWholeFile(m_file, m_new));
        EXPECT_EQ(errno, EBUSY);
        EXPECT_EQ(ReadBytes(m_file), m_old);
    }
    EXPECT_TRUE(platform::SaveWholeFile(m_file, m_new)) << "saved once the reader is done";
    EXPECT_EQ(platform::ReadRegularFile(m_file, 1024), m_new);
}

TEST(OpenRegularFile, RefusesAnythingButARegularFileWithoutBlocking)
{
    platform::testing::TempFolder folder;
    const std::string file = folder.File("a.xml");
    WriteBytes(file, "<a/>");
    std::filesystem::create_symlink(file, folder.File("link.xml"));
    const std::string fifo = folder.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    struct Case {
        std::string path;
        bool opens;
    } cases[] = {
        {file, true}, {folder.File("link.xml"), true}, {fifo, false},
        {folder.Path(), false}, {"/dev/null", false}, {folder.File("missing"), false},
    };
    for (const Case& c : cases) {
        const platform::FileDescriptor fd = platform::OpenRegularFile(c.path);
        EXPECT_EQ(static_cast<bool>(fd), c.opens) << c.path;
        if (fd) {
            EXPECT_EQ(::fcntl(fd.Get(), F_GETFL) & O_NONBLOCK, 0) << "blocking again for reading";
            char bytes[8] = {};
            EXPECT_EQ(::read(fd.Get(), bytes, sizeof bytes), 4);
        }
    }
}

// A save by rename between the reader's check of the name and its open: the reader reads the
// new file, it does not fail.
TEST(OpenRegularFile, AReaderThatMeetsARenameReadsTheNewFile)
{
    platform::testing::TempFolder folder;
    const std::string file = folder.File("catalogue.xml");
    const std::string staged = folder.File("staged");
    WriteBytes(file, "saved");
    std::atomic<long> renames{0};
    std::jthread saver([&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            WriteBytes(staged, "saved");
            if (::rename(staged.c_str(), file.c_str()) == 0)
                renames.fetch_add(1);
        }
    });
    int failed = 0;
    for (int load = 0; load < 3000; ++load) {
        const std::optional<std::string> content = platform::ReadRegularFile(file, 1024);
        if (!content || *content != "saved")
            ++failed;
    }
    saver.request_stop();
    saver.join();
    ASSERT_GT(renames.load(), 0);
    EXPECT_EQ(failed, 0) << "loads that failed while the file was renamed over";
}

// Readers of this layer treat what is not a regular file as a file that cannot be read (the
// caller's fallback, no values), writers answer false and leave it as it was; none blocks.
TEST(OpenRegularFile, EveryReaderAndWriterOfThisLayerRefusesWhatIsNotARegularFile)
{
    platform::testing::TempFolder folder;
    ::setenv("VELTRACO_SETTINGS_DIR", folder.Path().c_str(), 1);
    std::filesystem::create_directory(folder.File("user"));
    const std::string path = folder.File("user/plotara.ini"); // the settings store's file of the key
    const platform::SettingsKey key(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\Plotara\\Zorvane");
    platform::IniFile edited;
    edited.Set("Zorvane", "Key", "value");
    struct Use {
        const char* what;
        std::function<bool()> refuses;
    } uses[] = {
        {"OpenRegularFile", [&] { return !platform::OpenRegularFile(path); }},
        {"ReadRegularFile", [&] { return platform::ReadRegularFile(path, 1024) == std::nullopt; }},
        {"IniFile::Load", [&] { return !platform::IniFile().Load(path); }},
        {"ReadProfileString", [&] { return platform::ReadProfileString(path, "Zorvane", "Key", "fallback") == "fallback"; }},
        {"ReadProfileInt", [&] { return platform::ReadProfileInt(path, "Zorvane", "Key", -1) == -1; }},
        {"ReadProfileSectionRaw", [&] { return platform::ReadProfileSectionRaw(path, "Zorvane", 2048).empty(); }},
        {"settings reads",
         [&] { return key.GetString("Key", "fallback") == "fallback" && key.ValueNames().empty() && !key.Exists(); }},
        {"SaveWholeFile", [&] { return !platform::SaveWholeFile(path, "[Zorvane]\n"); }},
        {"IniFile::Save", [&] { return !edited.Save(path); }},
        {"WriteProfileString", [&] { return !platform::WriteProfileString(path, "Zorvane", "Key", "value"); }},
        {"settings writes", [&] { return !key.WriteString("Key", "value") && !key.WriteNumber("Number", 1) && !key.DeleteValue("Key"); }},
    };
    platform::testing::ForEachNotRegularFile(path, [&](const char* what) {
        const struct stat before = LinkStatOf(path);
        for (const Use& use : uses) {
            EXPECT_TRUE(use.refuses()) << use.what << ", " << what;
            const struct stat after = LinkStatOf(path);
            EXPECT_TRUE(after.st_ino == before.st_ino && after.st_mode == before.st_mode) << use.what << " left " << what;
        }
    });
    ::unsetenv("VELTRACO_SETTINGS_DIR");
}

TEST(OpenRegularFile, LinksInStickySharedFoldersAreFollowedAsTheSaverFollowsThem)
{
    if (!CanRunAsOtherUser())
        GTEST_SKIP() << "needs root to own a link as another user";
    platform::testing::TempFolder folder;
    const std::string shared = folder.File("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string file = folder.File("ours.ini");
    WriteBytes(file, "[a]\n");
    const std::string ourLink = shared + "/ours", theirLink = shared + "/theirs";
    std::filesystem::create_symlink(file, ourLink);
    std::filesystem::create_symlink(file, theirLink);
    ASSERT_EQ(::lchown(theirLink.c_str(), kOtherUser, static_cast<gid_t>(-1)), 0);

    EXPECT_EQ(platform::ReadRegularFile(ourLink, 1024), "[a]\n");
    EXPECT_EQ(platform::ReadRegularFile(theirLink, 1024), std::nullopt);
}

// Anyone who can read a file can take these locks on it, and every local user can read the
// programs' own folder and a home of 0755 with files of 0644. None of them holds back a reader of
// ours: each read runs while another user holds the file, and a reader held back would fail after
// its wait. (The database, which its engine locks itself, is tested with the engine.)
TEST(OpenRegularFile, NoLockOfAUserWhoCanOnlyReadAFileHoldsBackItsReaders)
{
    platform::testing::TempFolder folder;
    const platform::testing::ScopedEnvironment environment{"VELTRACO_SETTINGS_DIR"};
    ::setenv("VELTRACO_SETTINGS_DIR", folder.Path().c_str(), 1);
    std::filesystem::create_directory(folder.File("user"));
    const std::string classId = "{6C1D2E3F-4A5B-4C6D-8E9F-0A1B2C3D4E5F}";
    const auto readsWhole = [](const std::string& content) {
        return [content](const std::string& path) { return platform::ReadRegularFile(path, 1 << 20) == content; };
    };
    struct File {
        const char* what;
        std::string path;
        std::string content;
        std::function<bool(const std::string& path)> reads;
    } files[] = {
        {"the catalogue library, a plug-in (a library loaded by its path)", folder.File("libModuleProbe.so"),
         ReadBytes(platform::ExecutableDirectory() + "/libModuleProbe.so"),
         [](const std::string& path) {
             const platform::LoadedModule library(path);
             return library && library.Find<int (*)()>("ModuleProbeAnswer") != nullptr;
         }},
        {"the class registry", folder.File("ComClasses.ini"), "[" + classId + "]\nInprocServer32=libTarrowdel.so\n",
         [&](const std::string& path) {
             platform::IniFile registry;
             return registry.Load(path) && registry.Get(classId, "InprocServer32") == "libTarrowdel.so";
         }},
        {"a settings file", folder.File("user/plotara.ini"), "[Zorvane]\nProjectFilename=s:/charts/Gazetta.xml\n",
         [](const std::string&) {
             const platform::SettingsKey key(platform::SettingsHive::CurrentUser,
                                             "Software\\Veltraco\\Plotara\\Zorvane");
             return key.GetString("ProjectFilename", "none") == "/charts/Gazetta.xml";
         }},
        {"a catalogue", folder.File("Gazetta.xml"), "<Gazetta/>\n", readsWhole("<Gazetta/>\n")},
        // Opened as the PDF layer and the GeoTIFF reader open a chart.
        {"a chart", folder.File("chart.pdf"), "%PDF-1.4\n", readsWhole("%PDF-1.4\n")},
        {"a panel page", folder.File("MainPage.xml"), "<JubPage/>\n", readsWhole("<JubPage/>\n")},
    };
    for (const File& file : files) {
        WriteBytes(file.path, file.content);
        ASSERT_EQ(::chmod(file.path.c_str(), 0644), 0);
        for (const platform::testing::ReaderLockCase& lock : platform::testing::kEveryReaderLock) {
            SCOPED_TRACE(std::string(file.what) + ", held by another user through " + lock.what);
            platform::testing::WhileHeldByReader(file.path, lock.lock, [&] { EXPECT_TRUE(file.reads(file.path)); });
        }
    }
}

// Every whole-file reader of this layer refuses a file over its limit before reading it, and
// the writers that read the file first leave it as it was.
TEST(ReadLimit, ReadersOfThisLayerRefuseFilesOverTheirLimit)
{
    platform::testing::TempFolder folder;
    ::setenv("VELTRACO_SETTINGS_DIR", folder.Path().c_str(), 1);
    std::filesystem::create_directory(folder.File("user"));
    const std::string path = folder.File("user/plotara.ini"); // the settings store's file of the key
    const platform::SettingsKey key(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\Plotara\\Zorvane");
    const long long iniLimit = static_cast<long long>(platform::kIniFileLimit);
    const std::string head = "[Zorvane]\nKey=s:value\n";
    struct Reader {
        const char* what;
        long long limit;
        std::function<bool()> reads;
    } readers[] = {
        {"ReadRegularFile", 1 << 20, [&] { return platform::ReadRegularFile(path, 1 << 20).has_value(); }},
        {"IniFile::Load", iniLimit, [&] { return platform::IniFile().Load(path); }},
        {"ReadProfileString", iniLimit,
         [&] { return platform::ReadProfileString(path, "Zorvane", "Key", "fallback") == "s:value"; }},
        {"settings reads", iniLimit, [&] { return key.GetString("Key", "fallback") == "value"; }},
        {"WriteProfileString", iniLimit,
         [&] {
             const struct stat before = StatOf(path);
             if (platform::WriteProfileString(path, "Zorvane", "Other", "x"))
                 return true;
             // Refused: the file is left as it was, not cut to what was read of it.
             const struct stat after = StatOf(path);
             return after.st_ino != before.st_ino || after.st_size != before.st_size;
         }},
    };
    for (const Reader& reader : readers)
        EXPECT_EQ(platform::testing::SizeLimitFaults(path, reader.limit, reader.reads, head), "") << reader.what;
    ::unsetenv("VELTRACO_SETTINGS_DIR");
}

// A descriptor's content is read up to the limit and no further, also where its size is not known
// beforehand (a pipe here; a file that grows while it is read is the same).
TEST(ReadLimit, ReadingStopsAtTheLimit)
{
    const auto previous = ::signal(SIGPIPE, SIG_IGN); // the writer meets a closed pipe
    for (const std::size_t written : {std::size_t{0}, std::size_t{70000}, std::size_t{70001}, std::size_t{200000}}) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        std::thread writer([&] {
            const std::string bytes(written, 'x');
            (void)!::write(ends[1], bytes.data(), bytes.size());
            ::close(ends[1]);
        });
        errno = 0;
        const std::optional<std::string> read = platform::ReadToEnd(ends[0], 70000);
        const int error = errno;
        ::close(ends[0]); // ends a writer still blocked on the full pipe
        writer.join();
        if (written <= 70000) {
            EXPECT_EQ(read, std::string(written, 'x')) << written;
        } else {
            EXPECT_EQ(read, std::nullopt) << written;
            EXPECT_EQ(error, EFBIG) << written;
        }
    }
    ::signal(SIGPIPE, previous);
}

} // namespace
