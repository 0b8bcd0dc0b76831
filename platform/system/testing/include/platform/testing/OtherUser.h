#pragma once
// Test support: work run in a child process, as the user nobody when asked to. Tests run as root
// in CI, where permission checks do not stop a read or a write; as nobody they do.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace platform::testing {

constexpr uid_t kOtherUser = 65534; // nobody
constexpr gid_t kOtherGroup = 65534;

// Runs work in a forked child, as nobody when asOtherUser; answers what work answered (false
// when the child could not become nobody or died).
inline bool InChild(bool asOtherUser, const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const bool ok = !asOtherUser ||
                        (::setgroups(0, nullptr) == 0 && ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) == 0 &&
                         ::setresuid(kOtherUser, kOtherUser, kOtherUser) == 0);
        ::_exit(ok && work() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether this process may run work as nobody (it runs as root).
inline bool CanRunAsOtherUser()
{
    return ::geteuid() == 0 && InChild(true, [] { return ::geteuid() == kOtherUser; });
}

} // namespace platform::testing
