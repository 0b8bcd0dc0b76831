#pragma once
// Where a test program finds the build's binaries and puts its pictures. CTest sets both
// variables; a test program run by hand works without them.
#include <cstdlib>
#include <filesystem>
#include <optional>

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

} // namespace platform::testing
