/*
 * Reads environment variables, expands %NAME% references in text the Windows way, and gets or sets
 * the process's current folder, turning stored folder names into file-system form.
 */
#include "platform/Environment.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Paths.h"

namespace platform {

std::optional<std::string> GetEnvironmentVariable(const std::string& name)
{
    // An empty name or one holding '=' answers none without asking getenv.
    if (name.empty() || name.find('=') != std::string::npos)
        return std::nullopt;
    const char* value = std::getenv(name.c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::string ExpandEnvironmentStrings(std::string_view text)
{
    std::string result;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('%', i);
        if (open == std::string_view::npos) {
            result.append(text.substr(i));
            break;
        }
        result.append(text.substr(i, open - i));
        const size_t close = text.find('%', open + 1);
        // A '%' with no closing one is kept with the rest of the text: "50% off" has open at 2, no
        // close, so "% off" is appended as it stands.
        if (close == std::string_view::npos) {
            result.append(text.substr(open));
            break;
        }
        // Unset names stay as written: "%NOPE%x" with NOPE unset gives "%NOPE%x", and "%%" names
        // the empty variable, which is refused, so it stays "%%".
        const std::string name(text.substr(open + 1, close - open - 1));
        if (auto value = GetEnvironmentVariable(name))
            result.append(*value);
        else
            result.append(text.substr(open, close - open + 1)); // stays as written
        i = close + 1;
    }
    return result;
}

std::string GetCurrentDirectory()
{
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string() : current.string();
}

bool SetCurrentDirectory(const std::string& folder)
{
    if (folder.empty())
        return false;
    std::error_code error;
    std::filesystem::current_path(ToFileSystemPath(folder), error);
    return !error;
}

} // namespace platform
