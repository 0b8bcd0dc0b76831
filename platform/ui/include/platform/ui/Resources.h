#pragma once
// The program's string table: command prompts ("fly-by text\ntool tip"), status-pane texts,
// the application title (kStringAppTitle), shared by every window of the process.
#include <map>
#include <string>

#include "platform/Export.h"

namespace platform::ui {

PLATFORM_EXPORT void SetResourceString(int id, const std::string& text);
PLATFORM_EXPORT void SetResourceStrings(const std::map<int, std::string>& strings);
// The string of id, empty when there is none.
PLATFORM_EXPORT std::string ResourceString(int id);
// The application title (string kStringAppTitle); captions of the standard message boxes.
PLATFORM_EXPORT std::string ApplicationTitle();

} // namespace platform::ui
