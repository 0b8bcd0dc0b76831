#pragma once
// The reference count of an object that implements interfaces: it starts at one (the creator's
// reference) and the object deletes itself when the last reference goes. Implementations
// answer AddRef and Release with AddReference and ReleaseReference.
#include <atomic>
#include <cstdint>

namespace platform::com {

class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

    std::uint32_t AddReference() { return ++m_references; }
    std::uint32_t ReleaseReference()
    {
        const std::uint32_t left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<std::uint32_t> m_references{1};
};

} // namespace platform::com
