#pragma once
// What a library file must be before the system loader may map it: a file that only the user or
// root can have put there, and a whole library for this machine. Each check answers why the file
// cannot be loaded, or nothing when it can.
#include <sys/stat.h>

#include <string>

namespace platform {

// Refuses a file owned by another user (root's and the user's own are trusted), one that others
// can write, and one in a folder that others can write unless the folder is sticky: code from
// such a file is whatever another user wanted to run in this process.
std::string WhyUntrusted(int fd, const struct stat& file);

// Refuses a file that is no ELF file of this machine's class, byte order and machine, or whose
// program headers or loadable segments reach past its end: the loader maps segments as the
// headers say and would touch pages beyond the end of a cut file (SIGBUS).
std::string WhyNotWholeLibrary(int fd, const struct stat& file);

} // namespace platform
