#include "LargeMemory.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A kept block is off limits until it is handed out again: texts still borrowed from a
// destroyed document then show up as faults instead of reading stale bytes.
#define XML_POISON(start, length) ASAN_POISON_MEMORY_REGION(start, length)
#define XML_UNPOISON(start, length) ASAN_UNPOISON_MEMORY_REGION(start, length)
#else
#define XML_POISON(start, length) ((void)(start), (void)(length))
#define XML_UNPOISON(start, length) ((void)(start), (void)(length))
#endif

namespace XMLHelp {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this, the heap serves better.
constexpr std::size_t kLargeFrom = std::size_t{1} << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

// Freed blocks kept for the next document of the same size, as the heap keeps freed memory:
// loading a catalogue again (after a save, for a check) then touches no fresh pages.
class BlockCache {
public:
    void* Take(std::size_t length)
    {
        std::lock_guard lock(m_lock);
        for (auto block = m_blocks.begin(); block != m_blocks.end(); ++block) {
            if (block->length == length) {
                void* start = block->start;
                m_cachedBytes -= length;
                m_blocks.erase(block);
                XML_UNPOISON(start, length);
                return start;
            }
        }
        return nullptr;
    }

    // False when the block is not kept (then the caller unmaps it).
    bool Keep(void* start, std::size_t length)
    {
        if (length > kLimit)
            return false;
        std::vector<Block> evicted;
        {
            std::lock_guard lock(m_lock);
            while (m_cachedBytes + length > kLimit) { // the oldest go first
                evicted.push_back(m_blocks.front());
                m_cachedBytes -= m_blocks.front().length;
                m_blocks.erase(m_blocks.begin());
            }
            m_blocks.push_back({start, length});
            m_cachedBytes += length;
            XML_POISON(start, length);
        }
        for (const Block& block : evicted) {
            XML_UNPOISON(block.start, block.length);
            ::munmap(block.start, block.length);
        }
        return true;
    }

private:
    static constexpr std::size_t kLimit = std::size_t{256} << 20;
    struct Block {
        void* start;
        std::size_t length;
    };
    std::mutex m_lock;
    std::vector<Block> m_blocks;
    std::size_t m_cachedBytes = 0;
};

BlockCache& Cache()
{
    static BlockCache* cache = new BlockCache; // never destroyed: blocks may be freed at exit
    return *cache;
}

} // namespace

void* AllocateLarge(std::size_t bytes)
{
    if (bytes < kLargeFrom)
        return ::operator new(bytes);

    const std::size_t length = RoundUp(bytes, kHugePage);
    if (void* cached = Cache().Take(length))
        return cached;

    // Map one huge page more than needed and trim to a 2 MiB-aligned run.
    void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    const std::size_t tail = (start + length + kHugePage) - (aligned + length);
    if (tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + length), tail);
    ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE); // a hint: fine if refused
    return reinterpret_cast<void*>(aligned);
}

void FreeLarge(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes < kLargeFrom)
        ::operator delete(block);
    else if (!Cache().Keep(block, RoundUp(bytes, kHugePage)))
        ::munmap(block, RoundUp(bytes, kHugePage));
}

void* LargeBlockResource::do_allocate(std::size_t bytes, std::size_t alignment)
{
    if (alignment > alignof(std::max_align_t))
        throw std::bad_alloc(); // never asked for by the node memory
    return AllocateLarge(bytes);
}

void LargeBlockResource::do_deallocate(void* block, std::size_t bytes, std::size_t /*alignment*/)
{
    FreeLarge(block, bytes);
}

} // namespace XMLHelp
