#pragma once
// Environment variables and the process's current directory.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform {

// The variable's value; nothing when it is not set.
PLATFORM_EXPORT std::optional<std::string> GetEnvironmentVariable(const std::string& name);

// Replaces each %NAME% whose variable is set by its value, in one pass; a name that is not set,
// and a lone '%', stay as written ("%HOME%/a" -> "/home/u/a", "%NOPE%" -> "%NOPE%").
PLATFORM_EXPORT std::string ExpandEnvironmentStrings(std::string_view text);

// The current directory; empty when it cannot be read.
PLATFORM_EXPORT std::string GetCurrentDirectory();
// Makes the folder current; false (nothing changed) when it cannot be entered.
PLATFORM_EXPORT bool SetCurrentDirectory(const std::string& folder);

} // namespace platform
