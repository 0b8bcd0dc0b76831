#include "platform/NamedMutex.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

std::string UniqueName(const char* base)
{
    return std::string(base) + "-" + std::to_string(getpid());
}

// Forks a child that takes the mutex, tells the parent through a pipe, holds it for holdMs
// (forever when holdMs < 0), then exits.
pid_t ForkHolder(const std::string& name, int holdMs)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        auto mutex = platform::NamedMutex::Open(name);
        if (!mutex || !platform::Owns(mutex->Wait(1000)))
            _exit(2);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1)
            _exit(3);
        if (holdMs < 0)
            for (;;) pause();
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        mutex->Release();
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ssize_t got = read(ready[0], &byte, 1);
    close(ready[0]);
    return got == 1 ? child : -1;
}

TEST(NamedMutex, WaitsAcrossProcesses)
{
    std::string name = UniqueName("timed");
    auto mutex = platform::NamedMutex::Open(name);
    ASSERT_TRUE(mutex);
    pid_t holder = ForkHolder(name, 200);
    ASSERT_GT(holder, 0);
    EXPECT_EQ(mutex->Wait(20), platform::WaitResult::TimedOut);
    EXPECT_EQ(mutex->Wait(1000), platform::WaitResult::Acquired);
    EXPECT_TRUE(mutex->Release());
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(NamedMutex, KilledOwnerLeavesItToTheNextWaiter)
{
    std::string name = UniqueName("abandoned");
    auto mutex = platform::NamedMutex::Open(name);
    ASSERT_TRUE(mutex);
    pid_t holder = ForkHolder(name, -1);
    ASSERT_GT(holder, 0);
    EXPECT_EQ(mutex->Wait(0), platform::WaitResult::TimedOut);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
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
    EXPECT_EQ(second->Wait(0), platform::WaitResult::Acquired) << "same thread, same name";
    platform::WaitResult other = platform::WaitResult::Failed;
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
        for (int fd = 0; fd < 4096; ++fd)
            if (fcntl(fd, F_GETFD) != -1)
                ++count;
        return count;
    };
    int before = countDescriptors();
    std::vector<std::unique_ptr<platform::NamedMutex>> handles;
    for (int i = 0; i < 20000; ++i)
        handles.push_back(platform::NamedMutex::Open(UniqueName("many")));
    EXPECT_EQ(countDescriptors(), before);
    ASSERT_TRUE(handles.back());
    EXPECT_EQ(handles.front()->Wait(0), platform::WaitResult::Acquired);
    EXPECT_TRUE(handles.back()->Release()) << "every handle names the same mutex";
}

} // namespace
