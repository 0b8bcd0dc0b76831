#pragma once
// Users by the password and group databases.
#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/Export.h"

namespace platform {

// The account name of the effective user; none when the system cannot tell it.
PLATFORM_EXPORT std::optional<std::string> CurrentUserName();

// The account name of user id; none when the password database has none.
PLATFORM_EXPORT std::optional<std::string> UserNameOf(uid_t id);

// Whether user id belongs to group: its primary group, or one the group database lists it in.
// False for a user that the password database does not know.
PLATFORM_EXPORT bool IsGroupMember(uid_t id, gid_t group);

} // namespace platform
