#pragma once
// A folder of the benchmark's own in the temporary folder, named by mkdtemp (prefix-XXXXXX, mode
// 0700): never a predictable name that another user could take first.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace bench_support {

inline std::filesystem::path MakePrivateFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

} // namespace bench_support
