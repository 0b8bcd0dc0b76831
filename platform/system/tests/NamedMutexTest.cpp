/*
 * Tests NamedMutex, a mutex shared by name across threads and processes and kept as a file of the
 * user's. ForkHolder starts a child that takes the mutex and then blocks on a pipe, so a test
 * decides whether that process releases the mutex or is killed holding it. From this the tests
 * check timeouts, acquisition after release, and the Abandoned result after a killed owner. Other
 * tests check that the owning thread may take the mutex recursively while other threads are
 * excluded, that handles cost no descriptors, where the file lives and with what mode, and that
 * planted files are passed over.
 */
#include "platform/NamedMutex.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "platform/testing/OtherUser.h"
#include "platform/testing/ScopedEnvironment.h"
#include "platform/testing/TempFolder.h"

namespace {

std::string UniqueName(const char* base)
{
    // The pid suffix keeps the names of test runs in separate processes apart.
    return std::string(base) + "-" + std::to_string(getpid());
}

// A child process that takes the mutex and holds it until told to let go (or is killed).
struct Holder {
    // A pid of -1 marks a failed start; tests assert the pid is positive before using the holder.
    pid_t pid = -1;
    int release = -1; // written to: the child releases the mutex and exits
};

Holder ForkHolder(const std::string& name)
{
    // The ready pipe carries one byte from child to parent once the mutex is held. The release
    // pipe carries one byte from parent to child to let go.
    int ready[2], release[2];
    if (pipe(ready) != 0)
        return {};
    if (pipe(release) != 0) {
        close(ready[0]);
        close(ready[1]);
        return {};
    }
    // If fork fails, the parent still closes its write end of ready, so the read below gets end of
    // file and an empty Holder is returned.
    pid_t child = fork();
    // In the child, each failed step exits with its own status: 2 for open or wait, 3 for write, 4
    // for read. _exit skips the exit handlers inherited from the test process.
    if (child == 0) {
        close(ready[0]);
        close(release[1]);
        auto mutex = platform::NamedMutex::Open(name);
        if (!mutex || !platform::Owns(mutex->Wait(1000)))
            _exit(2);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1)
            _exit(3);
        // If the parent closes the release pipe without writing, read gets end of file and the
        // child exits with status 4 without Release.
        if (read(release[0], &byte, 1) != 1)
            _exit(4);
        mutex->Release();
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char byte = 0;
    // The parent blocks until the child holds the mutex, so a test's first Wait always finds it
    // taken.
    ssize_t got = read(ready[0], &byte, 1);
    close(ready[0]);
    if (got != 1) {
        close(release[1]);
        return {};
    }
    return {child, release[1]};
}

// The holder lets go only when told, so that the timed-out wait cannot race its release on a
// busy machine.
TEST(NamedMutex, WaitsAcrossProcesses)
{
    std::string name = UniqueName("timed");
    auto mutex = platform::NamedMutex::Open(name);
    ASSERT_TRUE(mutex);
    Holder holder = ForkHolder(name);
    ASSERT_GT(holder.pid, 0);
    // A 20 ms wait must time out, because the holder lets go only after the byte written below.
    EXPECT_EQ(mutex->Wait(20), platform::WaitResult::TimedOut);
    char byte = 1;
    ASSERT_EQ(write(holder.release, &byte, 1), 1);
    close(holder.release);
    EXPECT_EQ(mutex->Wait(10000), platform::WaitResult::Acquired);
    EXPECT_TRUE(mutex->Release());
    int status = 0;
    waitpid(holder.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(NamedMutex, KilledOwnerLeavesItToTheNextWaiter)
{
    std::string name = UniqueName("abandoned");
    auto mutex = platform::NamedMutex::Open(name);
    ASSERT_TRUE(mutex);
    Holder holder = ForkHolder(name);
    ASSERT_GT(holder.pid, 0);
    // Wait(0) only tries, so this shows the child holds the mutex without blocking.
    EXPECT_EQ(mutex->Wait(0), platform::WaitResult::TimedOut);
    kill(holder.pid, SIGKILL);
    waitpid(holder.pid, nullptr, 0);
    close(holder.release);
    // The owner is killed and reaped first. The next waiter then gets Abandoned, which still
    // grants ownership, as the successful Release shows.
    EXPECT_EQ(mutex->Wait(0), platform::WaitResult::Abandoned);
    EXPECT_TRUE(mutex->Release());
    EXPECT_EQ(mutex->Wait(0), platform::WaitResult::Acquired);
    EXPECT_TRUE(mutex->Release());
}

TEST(NamedMutex, RecursiveForOwnerAndExclusiveForOtherThreads)
{
    auto first = platform::NamedMutex::Open(UniqueName("recursive"));
    auto second = platform::NamedMutex::Open(UniqueName("recursive"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Wait(0), platform::WaitResult::Acquired);
    // A second handle of the same name on the same thread counts as a recursive hold, so it takes
    // two releases to let go.
    EXPECT_EQ(second->Wait(0), platform::WaitResult::Acquired) << "same thread, same name";
    platform::WaitResult other = platform::WaitResult::Failed;
    // Another thread using the very same handle times out, so ownership follows the thread and not
    // the handle.
    std::thread([&] { other = second->Wait(10); }).join();
    EXPECT_EQ(other, platform::WaitResult::TimedOut);
    EXPECT_TRUE(first->Release());
    EXPECT_TRUE(second->Release());
    EXPECT_FALSE(first->Release()) << "not owned any more";
    std::thread([&] {
        other = second->Wait(0);
        second->Release();
    }).join();
    EXPECT_EQ(other, platform::WaitResult::Acquired);
}

TEST(NamedMutex, ManyHandlesOfOneNameCostNoDescriptors)
{
    auto countDescriptors = [] {
        int count = 0;
        // Probing descriptors 0 to 4095 with F_GETFD counts those that are open.
        for (int fd = 0; fd < 4096; ++fd)
            if (fcntl(fd, F_GETFD) != -1)
                ++count;
        return count;
    };
    int before = countDescriptors();
    std::vector<std::unique_ptr<platform::NamedMutex>> handles;
    // The number of handles is large enough that even one descriptor per handle would show in the
    // count at once.
    for (int i = 0; i < 20000; ++i)
        handles.push_back(platform::NamedMutex::Open(UniqueName("many")));
    EXPECT_EQ(countDescriptors(), before);
    ASSERT_TRUE(handles.back());
    EXPECT_EQ(handles.front()->Wait(0), platform::WaitResult::Acquired);
    // Release through a different handle than Wait works because both name one mutex and the same
    // thread holds it.
    EXPECT_TRUE(handles.back()->Release()) << "every handle names the same mutex";
}

std::string MutexFile(const std::string& name)
{
    // This builds the path the tests expect the mutex file to have in XDG_RUNTIME_DIR.
    return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/mutex-" + name;
}

// The mutex is a file of the user's, private to the user, in the runtime folder; also in the
// folder in the home that stands in for it, where two processes of the user share it as well.
TEST(NamedMutex, LivesInTheUsersRuntimeFolder)
{
    const std::string name = UniqueName("home");
    {
        auto mutex = platform::NamedMutex::Open(name);
        ASSERT_TRUE(mutex);
        struct stat info {};
        ASSERT_EQ(lstat(MutexFile(name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_uid, geteuid());
        // Masking with 077 must leave nothing, so neither group nor others have any permission on
        // the file.
        EXPECT_EQ(info.st_mode & 077, 0u);
    }

    // ScopedEnvironment restores both variables when the test ends, including XDG_RUNTIME_DIR,
    // which is removed below.
    platform::testing::ScopedEnvironment saved{"HOME", "XDG_RUNTIME_DIR"};
    platform::testing::TempFolder home;
    setenv("HOME", home.Path().c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    auto mutex = platform::NamedMutex::Open(name);
    ASSERT_TRUE(mutex);
    EXPECT_TRUE(std::filesystem::is_regular_file(home.File(".cache/veltraco/run/mutex-" + name)));
    // The child inherits the changed environment, so it opens the same file in the home folder.
    Holder holder = ForkHolder(name);
    ASSERT_GT(holder.pid, 0);
    EXPECT_EQ(mutex->Wait(0), platform::WaitResult::TimedOut) << "the other process holds it";
    char byte = 1;
    ASSERT_EQ(write(holder.release, &byte, 1), 1);
    close(holder.release);
    waitpid(holder.pid, nullptr, 0);
    EXPECT_EQ(mutex->Wait(0), platform::WaitResult::Acquired);
    EXPECT_TRUE(mutex->Release());
}

// Something at the mutex's name that is not a file of the user's is never used, nor changed; the
// mutex is then a lock of this process, and the work goes on.
TEST(NamedMutex, WhatIsNotTheUsersFileAtItsNameIsNotUsed)
{
    platform::testing::TempFolder elsewhere;
    const std::string target = elsewhere.File("target");
    struct Case {
        const char* what;
        std::function<bool(const std::string& path)> plant;
    } cases[] = {
        {"a link",
         [&](const std::string& p) {
             platform::testing::WriteBytes(target, "");
             return symlink(target.c_str(), p.c_str()) == 0;
         }},
        {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; }},
        {"a FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's index in the table is added to the name, so each case plants at a name of its
        // own.
        const std::string name = UniqueName("planted") + "-" + std::to_string(&c - cases);
        ASSERT_TRUE(c.plant(MutexFile(name)));
        auto mutex = platform::NamedMutex::Open(name);
        ASSERT_TRUE(mutex);
        // The mutex still works, as a lock of this process only: this thread acquires it, and
        // another thread then times out.
        EXPECT_EQ(mutex->Wait(0), platform::WaitResult::Acquired);
        platform::WaitResult other = platform::WaitResult::Failed;
        std::thread([&] { other = mutex->Wait(0); }).join();
        EXPECT_EQ(other, platform::WaitResult::TimedOut);
        EXPECT_TRUE(mutex->Release());
    }
    EXPECT_EQ(std::filesystem::file_size(target), 0u) << "the link's target is untouched";

    // A file that another user owns, with the mutex in it held: not waited for.
    if (!platform::testing::CanRunAsOtherUser())
        GTEST_SKIP() << "needs root to give a file to another user";
    const std::string name = UniqueName("given-away");
    Holder holder = ForkHolder(name);
    ASSERT_GT(holder.pid, 0);
    // The holder has created the file and holds the mutex in it. Giving the file to another user
    // must make Open pass it over, so the Wait(0) below acquires at once.
    ASSERT_EQ(chown(MutexFile(name).c_str(), platform::testing::kOtherUser, platform::testing::kOtherGroup), 0);
    auto mutex = platform::NamedMutex::Open(name);
    ASSERT_TRUE(mutex);
    EXPECT_EQ(mutex->Wait(0), platform::WaitResult::Acquired);
    EXPECT_TRUE(mutex->Release());
    // Closing the release pipe without writing makes the child exit with status 4, without
    // releasing.
    close(holder.release);
    waitpid(holder.pid, nullptr, 0);
}

} // namespace
