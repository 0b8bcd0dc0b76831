#pragma once
// The password database's entry of the user the process acts as.
#include <optional>
#include <string>

namespace platform::detail {

struct PasswordEntry {
    std::string name;
    std::string home;
};

// The entry of the effective user id, copied; none when the database has none.
std::optional<PasswordEntry> EffectiveUserEntry();

} // namespace platform::detail
