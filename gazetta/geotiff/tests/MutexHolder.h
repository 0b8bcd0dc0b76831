#pragma once
// A second process that holds a named mutex, to show what the library does while another
// process of the desktop has it.
#include <sys/types.h>

#include <string>

namespace gazetta::geotiff::testing {

class CMutexHolderProcess {
public:
    CMutexHolderProcess() = default;
    ~CMutexHolderProcess(); // lets go and waits for the child
    CMutexHolderProcess(const CMutexHolderProcess&) = delete;
    CMutexHolderProcess& operator=(const CMutexHolderProcess&) = delete;

    // Forks a child that takes the mutex and keeps it for holdMs milliseconds, or until
    // Release when holdMs is negative. Answers once the child holds it; false when it cannot.
    bool Start(const std::string& name, int holdMs = -1);
    // Tells the child to let go and waits until it has ended.
    void Release();

private:
    pid_t m_child = -1;
    int m_releaseFd = -1;
};

} // namespace gazetta::geotiff::testing
