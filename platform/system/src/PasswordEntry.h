#pragma once
// A user's entry in the password database.
#include <sys/types.h>

#include <optional>
#include <string>

namespace platform::detail {

struct PasswordEntry {
    std::string name;
    std::string home;
    gid_t group = 0; // the primary group
};

// The entry of user id, copied; none when the database has none.
std::optional<PasswordEntry> UserEntry(uid_t id);

// The entry of the effective user id, copied; none when the database has none.
std::optional<PasswordEntry> EffectiveUserEntry();

} // namespace platform::detail
