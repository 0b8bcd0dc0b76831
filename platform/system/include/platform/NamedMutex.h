#pragma once
// Named mutexes shared by every process of the user.
//
// A robust, recursive, process-shared pthread mutex lives in a file named after the mutex in the
// user's private runtime folder (platform/Paths.h), where no other user can take the name first.
// All handles of one name in a process share one mapping, so many handles cost no extra file
// descriptors. When an owner dies, the next waiter gets the mutex. Where no private folder can be
// had, or the file there is not the user's, the mutex is a lock of the process alone.
#include <memory>
#include <string>

#include "platform/Export.h"

namespace platform {

enum class WaitResult {
    Acquired,  // the caller owns the mutex
    Abandoned, // the caller owns the mutex; the previous owner died holding it
    TimedOut,
    Failed,
};

class PLATFORM_EXPORT NamedMutex {
public:
    // Creates the mutex or opens the existing one.
    static std::unique_ptr<NamedMutex> Open(const std::string& name);
    ~NamedMutex();

    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Waits up to timeoutMs milliseconds (0 tries once). Recursive for the owning thread.
    WaitResult Wait(unsigned timeoutMs);
    // Releases one level of ownership; false when the calling thread does not own it.
    bool Release();

    const std::string& Name() const;

    struct Shared; // the per-process mapping of one name

private:
    explicit NamedMutex(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> m_shared;
};

// True when the wait result means the caller now owns the mutex.
inline bool Owns(WaitResult result)
{
    return result == WaitResult::Acquired || result == WaitResult::Abandoned;
}

} // namespace platform
