#pragma once
// Memory for the big blocks of a read document (the file's bytes, the nodes, the parser's
// scratch), taken straight from the system in 2 MiB-aligned runs marked for transparent huge
// pages. Touching fresh memory page by page costs more than parsing it on many (virtual)
// machines; huge pages cut those page faults by a factor of 512.
// Every block goes back to the system when it is freed: nothing is kept for a next document, so
// nothing outlives the document or the library.
#include <cstddef>
#include <memory_resource>
#include <vector>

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

// Scratch memory handed out at rising addresses, whose oldest part can be given back to the
// system while the newest is still in use. The parser's nodes live here: they are converted in
// the order in which they were made, so whatever lies before the node being converted is done
// with.
class ScratchArena {
public:
    // expectedBytes: about what will be asked for in all (only a hint).
    explicit ScratchArena(std::size_t expectedBytes);
    ~ScratchArena();
    ScratchArena(const ScratchArena&) = delete;
    ScratchArena& operator=(const ScratchArena&) = delete;

    // Aligned for any object.
    void* Allocate(std::size_t bytes);
    // Gives back (in whole huge pages) what was handed out before position; a position that did
    // not come from this arena gives back nothing.
    void ReleaseBefore(const void* position) noexcept;

private:
    struct Region {
        char* start;
        std::size_t length;
        std::size_t used;
        std::size_t released; // from start; whole huge pages
    };
    std::vector<Region> m_regions;
    std::size_t m_nextLength;
    std::size_t m_oldestLive = 0; // regions before it are given back whole
};

} // namespace XMLHelp
