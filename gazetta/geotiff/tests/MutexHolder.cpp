/*
 * Forks a child that opens the named mutex, waits up to 5 s for it and reports 'H' or 'F' through
 * a ready pipe. The child then holds the mutex until the parent closes the release pipe or the
 * hold time runs out. Start blocks until that answer arrives. Release, which the destructor also
 * runs, closes the release pipe and reaps the child.
 */
#include "MutexHolder.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/NamedMutex.h"

namespace gazetta::geotiff::testing {
namespace {

constexpr int kLongestHoldMs = 10000; // a child never outlives a failed test by much

void RunHolder(const std::string& name, int holdMs, int readyFd, int releaseFd)
{
    auto mutex = platform::NamedMutex::Open(name);
    char answer = mutex && platform::Owns(mutex->Wait(5000)) ? 'H' : 'F';
    if (write(readyFd, &answer, 1) != 1 || answer != 'H')
        _exit(1);
    pollfd release{releaseFd, POLLIN, 0};
    // A negative holdMs still caps the hold at kLongestHoldMs, so a parent that never releases
    // cannot leave the mutex held for good.
    poll(&release, 1, holdMs < 0 ? kLongestHoldMs : holdMs);
    mutex->Release();
    // _exit skips atexit handlers and static destructors, which belong to the parent's copy of the
    // test program.
    _exit(0);
}

} // namespace

bool CMutexHolderProcess::Start(const std::string& name, int holdMs)
{
    int ready[2];
    int release[2];
    if (pipe(ready) != 0)
        return false;
    if (pipe(release) != 0) {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    m_child = fork();
    // Each side closes the pipe ends it does not use, so the child's poll sees the release pipe
    // close once the parent closes its end.
    if (m_child == 0) {
        close(ready[0]);
        close(release[1]);
        RunHolder(name, holdMs, ready[1], release[0]);
    }
    close(ready[1]);
    close(release[0]);
    m_releaseFd = release[1];
    char answer = 'F';
    pollfd readyPoll{ready[0], POLLIN, 0};
    // When fork failed, m_child is -1 and nothing is read, so Start answers false.
    bool held = m_child > 0 && poll(&readyPoll, 1, kLongestHoldMs) == 1 && read(ready[0], &answer, 1) == 1 &&
                answer == 'H';
    close(ready[0]);
    return held;
}

void CMutexHolderProcess::Release()
{
    if (m_releaseFd >= 0) {
        close(m_releaseFd); // the child's poll wakes on the closed pipe
        m_releaseFd = -1;
    }
    if (m_child > 0) {
        int status = 0;
        waitpid(m_child, &status, 0);
        m_child = -1;
    }
}

CMutexHolderProcess::~CMutexHolderProcess()
{
    Release();
}

} // namespace gazetta::geotiff::testing
