#pragma once
// Test support: work run in a child process, as the user nobody when asked to. Tests run as root
// in CI, where permission checks do not stop a read or a write; as nobody they do.
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace platform::testing {

constexpr uid_t kOtherUser = 65534; // nobody
constexpr gid_t kOtherGroup = 65534;

// Makes this process nobody, for good; false when it may not.
inline bool BecomeOtherUser()
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) == 0 &&
           ::setresuid(kOtherUser, kOtherUser, kOtherUser) == 0;
}

// Runs work in a forked child, as nobody when asOtherUser; answers what work answered (false
// when the child could not become nobody or died).
inline bool InChild(bool asOtherUser, const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const bool ok = !asOtherUser || BecomeOtherUser();
        ::_exit(ok && work() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs then while a child process holds what take took there (a lock, an open transaction), and
// ends the child afterwards; false, without running then, when take answered false.
inline bool WhileChildHolds(const std::function<bool()>& take, const std::function<void()>& then)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        const char taken = take() ? 'y' : 'n';
        (void)!::write(ready[1], &taken, 1);
        for (;;)
            ::pause(); // holds it until ended
    }
    ::close(ready[1]);
    char taken = 'n';
    const bool answered = child > 0 && ::read(ready[0], &taken, 1) == 1 && taken == 'y';
    ::close(ready[0]);
    if (answered)
        then();
    if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return answered;
}

// Runs work in a forked child as nobody and kills the child once work has answered, so that what
// work left open (a transaction, a lock) stays as a crash leaves it. Answers what work answered
// (false when the child could not become nobody).
inline bool KilledAfter(const std::function<bool()>& work)
{
    return WhileChildHolds([&] { return BecomeOtherUser() && work(); }, [] {});
}

// Whether this process may run work as nobody (it runs as root).
inline bool CanRunAsOtherUser()
{
    return ::geteuid() == 0 && InChild(true, [] { return ::geteuid() == kOtherUser; });
}

// A user of the password database, neither root nor nobody, whose primary group is nobody's (on
// Debian sync and _apt): with nobody, two members of one group. None when there is no such user.
inline std::optional<uid_t> AnotherMemberOfTheOtherGroup()
{
    std::optional<uid_t> found;
    ::setpwent();
    for (const passwd* entry; !found && (entry = ::getpwent()) != nullptr;) {
        if (entry->pw_gid == kOtherGroup && entry->pw_uid != kOtherUser && entry->pw_uid != 0)
            found = entry->pw_uid;
    }
    ::endpwent();
    return found;
}

} // namespace platform::testing
