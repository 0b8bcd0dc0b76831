#pragma once
// Small helpers around the platform's named mutexes for the GeoTIFF work.
#include <mutex>

#include "platform/NamedMutex.h"

namespace gazetta::geotiff {

// Holds a named mutex for a scope when it is had within the wait; records whether it was.
class CNamedMutexWait {
public:
    CNamedMutexWait(platform::NamedMutex* mutex, unsigned timeoutMs)
        : m_mutex(mutex), m_bHad(mutex != nullptr && platform::Owns(mutex->Wait(timeoutMs)))
    {
    }
    ~CNamedMutexWait()
    {
        if (m_bHad)
            m_mutex->Release();
    }
    CNamedMutexWait(const CNamedMutexWait&) = delete;
    CNamedMutexWait& operator=(const CNamedMutexWait&) = delete;

    bool Had() const { return m_bHad; }

private:
    platform::NamedMutex* m_mutex;
    bool m_bHad;
};

// A process-wide handle of a named mutex, opened on first use and kept until the library is
// unloaded or the process ends; a use after that (an object destroyed late at exit) opens it
// again.
class CKeptNamedMutex {
public:
    explicit constexpr CKeptNamedMutex(const char* name) : m_name(name) {}
    ~CKeptNamedMutex()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        delete m_handle;
        m_handle = nullptr;
    }
    CKeptNamedMutex(const CKeptNamedMutex&) = delete;
    CKeptNamedMutex& operator=(const CKeptNamedMutex&) = delete;

    // Null when the system refuses the mutex; a later call tries again.
    platform::NamedMutex* Get()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_handle == nullptr)
            m_handle = platform::NamedMutex::Open(m_name).release();
        return m_handle;
    }

private:
    const char* m_name;
    std::mutex m_lock;
    platform::NamedMutex* m_handle = nullptr;
};

} // namespace gazetta::geotiff
