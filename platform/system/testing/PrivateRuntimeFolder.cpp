// Named mutexes live in the user's runtime folder under fixed names, and the waits on them are
// short (20 ms for the GeoTIFF work). Test programs of other runs (other developers' builds,
// benchmarks) holding the same names would make such waits time out, and tests that hold a name
// on purpose would make theirs time out. So, before anything opens a named mutex, a test program
// linked with this file gets a fresh private runtime folder of its own ($XDG_RUNTIME_DIR); the
// processes it forks or starts inherit it. The folder goes when the program ends.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "veltraco-runtime-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) { // made 0700
            std::perror("note: no private runtime folder for the named mutexes");
            return;
        }
        m_path = pattern;
        ::setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
    }
    ~PrivateRuntimeFolder()
    {
        // Forked children end without it; only the program that made the folder removes it.
        if (!m_path.empty() && ::getpid() == m_owner) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }

private:
    std::string m_path;
    pid_t m_owner = ::getpid();
};

const PrivateRuntimeFolder g_privateRuntimeFolder;

} // namespace
