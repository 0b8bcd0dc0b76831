#include "platform/UserName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "PasswordEntry.h"

namespace platform {

namespace detail {

std::optional<PasswordEntry> EffectiveUserEntry()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return PasswordEntry{found->pw_name ? found->pw_name : "", found->pw_dir ? found->pw_dir : ""};
}

} // namespace detail

std::optional<std::string> CurrentUserName()
{
    std::optional<detail::PasswordEntry> entry = detail::EffectiveUserEntry();
    if (!entry || entry->name.empty())
        return std::nullopt;
    return std::move(entry->name);
}

} // namespace platform
