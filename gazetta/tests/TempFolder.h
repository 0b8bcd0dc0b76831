/*
 * Gives each test its own empty folder under the system temporary directory, named by process id
 * and a per-process counter, and removes it with all its contents on destruction; WriteBytes and
 * ReadBytes move whole files as raw bytes.
 */
#pragma once
// A fresh folder per test, removed afterwards, and whole-file helpers.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace gazetta_test {

class TempFolder {
public:
    TempFolder()
    {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path()
            / ("gazetta-tests-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears a leftover folder of the same name before creating it afresh.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // Owner rights are added back first so that remove_all can enter a folder a test left
        // read-only; errors are swallowed so the destructor never throws.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }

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

} // namespace gazetta_test
