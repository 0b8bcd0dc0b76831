#pragma once
// Memory for the big blocks of a read document (the file's bytes, the nodes), taken straight
// from the system in 2 MiB-aligned runs marked for transparent huge pages. Touching fresh
// memory page by page costs more than parsing it on many (virtual) machines; huge pages cut
// those page faults by a factor of 512.
#include <cstddef>
#include <memory_resource>

namespace XMLHelp {

void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* block, std::size_t bytes) noexcept;

// A block of bytes from AllocateLarge, freed with the object.
class LargeBuffer {
public:
    LargeBuffer() = default;
    explicit LargeBuffer(std::size_t bytes) : m_data(static_cast<char*>(AllocateLarge(bytes))), m_size(bytes) {}
    ~LargeBuffer() { FreeLarge(m_data, m_size); }
    LargeBuffer(LargeBuffer&& other) noexcept : m_data(other.m_data), m_size(other.m_size)
    {
        other.m_data = nullptr;
        other.m_size = 0;
    }
    LargeBuffer& operator=(LargeBuffer&& other) noexcept
    {
        if (this != &other) {
            FreeLarge(m_data, m_size);
            m_data = other.m_data;
            m_size = other.m_size;
            other.m_data = nullptr;
            other.m_size = 0;
        }
        return *this;
    }

    char* Data() const { return m_data; }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
};

// Upstream of a read document's node memory: large blocks as above, small ones from the heap.
class LargeBlockResource final : public std::pmr::memory_resource {
private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

} // namespace XMLHelp
