/*
 * Looks up password-database entries by user id with the reentrant getpwuid_r, and builds the
 * user-name and group-membership answers on that one lookup. IsGroupMember tries the primary group
 * first and only then the supplementary list from getgrouplist.
 */
#include "platform/UserName.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "PasswordEntry.h"

namespace platform {

namespace detail {

std::optional<PasswordEntry> UserEntry(uid_t id)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when there is no fixed limit, so 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(id, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    // A null name or home folder becomes an empty string.
    return PasswordEntry{found->pw_name ? found->pw_name : "", found->pw_dir ? found->pw_dir : "", found->pw_gid};
}

std::optional<PasswordEntry> EffectiveUserEntry()
{
    return UserEntry(::geteuid());
}

} // namespace detail

std::optional<std::string> CurrentUserName()
{
    return UserNameOf(::geteuid());
}

std::optional<std::string> UserNameOf(uid_t id)
{
    std::optional<detail::PasswordEntry> entry = detail::UserEntry(id);
    // An empty name counts as no name.
    if (!entry || entry->name.empty())
        return std::nullopt;
    return std::move(entry->name);
}

bool IsGroupMember(uid_t id, gid_t group)
{
    const std::optional<detail::PasswordEntry> entry = detail::UserEntry(id);
    if (!entry)
        return false;
    if (entry->group == group)
        return true;
    if (entry->name.empty())
        return false;
    // getgrouplist says how many groups there are when the room given is too small.
    std::vector<gid_t> groups(32);
    // There are at most four tries. A try with too little room grows the list to the larger of the
    // count reported and double its size, so 32 becomes 64, or 100 if 100 were reported. When all
    // four fail, the answer is false.
    for (int attempt = 0; attempt < 4; ++attempt) {
        int count = static_cast<int>(groups.size());
        if (::getgrouplist(entry->name.c_str(), entry->group, groups.data(), &count) >= 0) {
            groups.resize(static_cast<size_t>(count));
            return std::find(groups.begin(), groups.end(), group) != groups.end();
        }
        groups.resize(std::max(static_cast<size_t>(count), groups.size() * 2));
    }
    return false;
}

} // namespace platform
