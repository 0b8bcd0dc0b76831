#pragma once
// Where a test program finds the build's binaries and puts its pictures, and how such a path goes
// into a shell command. CTest sets both variables; a test program run by hand works without them.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Module.h"

namespace platform::testing {

// VELTRACO_BIN_DIR, else the test program's own folder (every binary of a build lies in one).
inline std::filesystem::path BinDir()
{
    const char* dir = std::getenv("VELTRACO_BIN_DIR");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(platform::ExecutableDirectory());
}

// SCREENSHOT_DIR, made when missing; nothing when it is not set, and the picture is skipped.
inline std::optional<std::filesystem::path> ScreenshotDir()
{
    const char* dir = std::getenv("SCREENSHOT_DIR");
    if (!dir || !*dir)
        return std::nullopt;
    std::filesystem::create_directories(dir);
    return std::filesystem::path(dir);
}

// text as one word of a shell command, whatever it holds: the build may lie in a folder whose name
// has blanks or quotes.
inline std::string ShellWord(const std::string& text)
{
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

} // namespace platform::testing
