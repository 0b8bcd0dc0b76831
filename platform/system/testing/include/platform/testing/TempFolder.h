#pragma once
// Test support: a fresh folder per test, removed afterwards, and whole-file helpers.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform::testing {

// Whether every user may pass through each folder from the root down to folder (which exists).
inline bool OthersCanPassThrough(const std::filesystem::path& folder)
{
    for (std::filesystem::path step = folder;; step = step.parent_path()) {
        struct stat info {};
        if (::stat(step.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0)
            return false;
        if (step == step.root_path())
            return true;
    }
}

// Where test folders go: the temporary folder when others can reach what is in it, as tests
// acting as another user need, else /tmp. A private $TMPDIR (0700, as per-user temporary folders
// are) keeps others out; a test's own mount over /tmp can hide it.
inline std::filesystem::path TempRootOthersCanReach()
{
    std::error_code error;
    const std::filesystem::path temp =
        std::filesystem::canonical(std::filesystem::temp_directory_path(error), error);
    return !error && OthersCanPassThrough(temp) ? temp : std::filesystem::path("/tmp");
}

// A new folder named prefix-XXXXXX by mkdtemp, a name that no other user can take first, where
// others may reach and read it (0755), as tests acting as another user need.
inline std::filesystem::path MakeTempFolder(const std::string& prefix)
{
    std::string pattern = (TempRootOthersCanReach() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::filesystem::filesystem_error("cannot make a temporary folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    namespace fs = std::filesystem;
    fs::permissions(pattern, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    return pattern;
}

class TempFolder {
public:
    TempFolder() : m_path(MakeTempFolder("veltraco-test")) {}
    ~TempFolder()
    {
        // Tests may leave read-only files and folders behind.
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (m_path / name).string(); }
    std::string Path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

inline void WriteBytes(const std::string& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace platform::testing
