#pragma once
// Folders reached one name at a time from a held descriptor, each one that the effective user can
// rely on: the user's or root's, and writable by no one else. No other user can then move, replace
// or fill any folder on the way, so the path walked keeps naming what was checked.
#include <string>
#include <string_view>

#include "platform/FileDescriptor.h"

namespace platform::detail {

// Opens (as O_PATH) the folder at `below`, names joined by '/', under the folder `start`; each
// missing folder under it is made 0700. `start` and every folder on the way must be ones the user
// can rely on. A link on the way (not the last name) is followed only when the user or root made
// it and its target, walked in the same way (from "/" when absolute), leads to such a folder; a
// link's target is not made when missing. Invalid when any of this fails.
FileDescriptor OpenTrustedFolder(const std::string& start, std::string_view below);

} // namespace platform::detail
