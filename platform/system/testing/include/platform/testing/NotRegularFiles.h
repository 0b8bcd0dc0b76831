#pragma once
// Test support: what a careless or hostile user can put where a program reads a file (a FIFO
// nobody writes, a link to one, a link to /dev/zero, a folder), and an alarm that ends the test
// program with a message when a reader waits on one or reads without end.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

struct NotRegularFile {
    const char* what;
    // Puts the entry at path (which must not exist); false when it could not be made.
    bool (*make)(const std::string& path);
};

inline const std::vector<NotRegularFile>& NotRegularFiles()
{
    static const std::vector<NotRegularFile> kinds = {
        {"a FIFO", [](const std::string& path) { return ::mkfifo(path.c_str(), 0666) == 0; }},
        {"a link to a FIFO",
         [](const std::string& path) {
             const std::string fifo = path + ".fifo";
             return ::mkfifo(fifo.c_str(), 0666) == 0 && ::symlink(fifo.c_str(), path.c_str()) == 0;
         }},
        {"a link to /dev/zero", [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; }},
        {"a folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }},
    };
    return kinds;
}

// Ends the test program with a message naming the read, when it has not come back within the
// time given: a read that blocks would otherwise hang the run, one that floods eat the memory.
class ReadAlarm {
public:
    ReadAlarm(const std::string& what, unsigned seconds = 10)
    {
        std::snprintf(Message(), kMessageSize, "\nblocked or flooded: %s\n", what.c_str());
        struct sigaction action {};
        action.sa_handler = [](int) {
            (void)!::write(STDERR_FILENO, Message(), std::strlen(Message()));
            ::_exit(3);
        };
        ::sigaction(SIGALRM, &action, &m_previous);
        ::alarm(seconds);
    }
    ~ReadAlarm()
    {
        ::alarm(0);
        ::sigaction(SIGALRM, &m_previous, nullptr);
    }
    ReadAlarm(const ReadAlarm&) = delete;
    ReadAlarm& operator=(const ReadAlarm&) = delete;

private:
    static constexpr std::size_t kMessageSize = 512;
    static char* Message()
    {
        static char message[kMessageSize];
        return message;
    }
    struct sigaction m_previous {};
};

// For each kind: puts it at path, runs read under an alarm and takes it away again. read gets
// the kind's description for its messages.
inline void ForEachNotRegularFile(const std::string& path, const std::function<void(const char* what)>& read)
{
    for (const NotRegularFile& kind : NotRegularFiles()) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        std::filesystem::remove(path + ".fifo", ignored);
        if (!kind.make(path)) {
            std::fprintf(stderr, "could not make %s at %s\n", kind.what, path.c_str());
            std::abort();
        }
        {
            ReadAlarm alarm(std::string(kind.what) + " at " + path);
            read(kind.what);
        }
        std::filesystem::remove_all(path, ignored);
        std::filesystem::remove(path + ".fifo", ignored);
    }
}

} // namespace platform::testing
