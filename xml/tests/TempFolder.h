/*
 * Each folder is placed under the system temp directory, named from the process id and a
 * per-process counter, then emptied and created. The whole tree is removed when the object is
 * destroyed.
 */
#pragma once
// A fresh folder per test, removed afterwards, with helpers to read and write whole files.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace xmltest {

class TempFolder {
public:
    TempFolder()
    {
        // Together with getpid, the counter keeps folders of one process, and of test processes
        // running side by side, on distinct paths.
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("xml-tests-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears whatever an earlier process with the same id left at this path.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }

    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline void WriteBytes(const std::string& file, const std::string& bytes)
{
    // Binary mode keeps "\r\n" unchanged; the temporary stream flushes and closes at the end of
    // the statement.
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    // Reads every byte, zero bytes included; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace xmltest
