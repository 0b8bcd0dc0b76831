#pragma once
// The name of the user the process runs as.
#include <optional>
#include <string>

#include "platform/Export.h"

namespace platform {

// The account name of the effective user; none when the system cannot tell it.
PLATFORM_EXPORT std::optional<std::string> CurrentUserName();

} // namespace platform
