#pragma once
// Test support: a file held by another user through a lock that a descriptor open only for
// reading can take, as anyone who may read the file can.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/OtherUser.h"

namespace platform::testing {

// Every lock a descriptor open only for reading can take over a whole file.
enum class ReaderLock { ExclusiveFlock, SharedFlock, OpenFileRecordLock, ProcessRecordLock };

struct ReaderLockCase {
    ReaderLock lock;
    const char* what;
};
inline constexpr ReaderLockCase kEveryReaderLock[] = {
    {ReaderLock::ExclusiveFlock, "flock exclusive"},
    {ReaderLock::SharedFlock, "flock shared"},
    {ReaderLock::OpenFileRecordLock, "open-file-description read lock"},
    {ReaderLock::ProcessRecordLock, "process read lock"},
};

// Takes the lock on fd at once; false when it cannot.
inline bool TakeReaderLock(int fd, ReaderLock lock)
{
    struct flock range {};
    range.l_type = F_RDLCK;
    range.l_whence = SEEK_SET; // from the start to any end
    switch (lock) {
    case ReaderLock::ExclusiveFlock:
        return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    case ReaderLock::SharedFlock:
        return ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    case ReaderLock::OpenFileRecordLock:
        return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
    case ReaderLock::ProcessRecordLock:
        return ::fcntl(fd, F_SETLK, &range) == 0;
    }
    return false;
}

// Runs then while another process holds the file through the lock, on a descriptor open only for
// reading: a process of nobody where this one may switch to it (it runs as root), else of the
// same user, whose locks count no differently. The file is opened before the switch, so that the
// test's folder need not be one that nobody may enter: a lock asks only what the descriptor may do.
inline void WhileHeldByReader(const std::string& path, ReaderLock lock, const std::function<void()>& then)
{
    static const bool asOtherUser = CanRunAsOtherUser();
    const bool held = WhileChildHolds(
        [&] {
            const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY);
            return fd >= 0 && (!asOtherUser || BecomeOtherUser()) && TakeReaderLock(fd, lock);
        },
        then);
    EXPECT_TRUE(held) << "another process could not lock " << path;
}

} // namespace platform::testing
