#pragma once
// The editor's private runtime folder, where its lock, its socket and the hand-off file live.
#include <string>

namespace kettleby {

// $XDG_RUNTIME_DIR; without it, a folder of our own in $TMPDIR (else /tmp), made when missing.
// A folder there that another user made, that others may enter, or that is a link, is not used:
// its owner could hold our files or plant links in it. Empty when there is none to use.
std::string PrivateRuntimeFolder();

} // namespace kettleby
