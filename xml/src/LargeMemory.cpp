#include "LargeMemory.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Scratch memory that was given back is off limits: a parsed node used after its memory went
// shows up as a fault instead of reading zeros.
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

// length (a multiple of kHugePage) bytes at a 2 MiB boundary, marked for huge pages.
char* MapHugePageAligned(std::size_t length)
{
    // Map one huge page more than needed and trim to an aligned run.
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
    return reinterpret_cast<char*>(aligned);
}

} // namespace

void* AllocateLarge(std::size_t bytes)
{
    if (bytes < kLargeFrom)
        return ::operator new(bytes);
    return MapHugePageAligned(RoundUp(bytes, kHugePage));
}

void FreeLarge(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes < kLargeFrom)
        ::operator delete(block);
    else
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

ScratchArena::ScratchArena(std::size_t expectedBytes)
    : m_nextLength(RoundUp(expectedBytes + 1, kHugePage))
{
}

ScratchArena::~ScratchArena()
{
    for (std::size_t i = m_oldestLive; i < m_regions.size(); ++i) {
        XML_UNPOISON(m_regions[i].start, m_regions[i].released);
        ::munmap(m_regions[i].start, m_regions[i].length);
    }
}

void* ScratchArena::Allocate(std::size_t bytes)
{
    bytes = RoundUp(bytes, alignof(std::max_align_t));
    if (m_regions.empty() || m_regions.back().length - m_regions.back().used < bytes) {
        // Regions are only reserved: what is never touched takes no memory.
        const std::size_t length = std::max(m_nextLength, RoundUp(bytes, kHugePage));
        m_regions.reserve(m_regions.size() + 1);
        m_regions.push_back({MapHugePageAligned(length), length, 0, 0});
        m_nextLength = 2 * length;
    }
    Region& region = m_regions.back();
    char* block = region.start + region.used;
    region.used += bytes;
    return block;
}

void ScratchArena::ReleaseBefore(const void* position) noexcept
{
    const auto* at = static_cast<const char*>(position);
    for (std::size_t i = m_oldestLive; i < m_regions.size(); ++i) {
        Region& region = m_regions[i];
        if (at < region.start || at >= region.start + region.length)
            continue;
        for (; m_oldestLive < i; ++m_oldestLive) { // older regions are done with as a whole
            Region& old = m_regions[m_oldestLive];
            XML_UNPOISON(old.start, old.released);
            ::munmap(old.start, old.length);
        }
        const std::size_t cut = static_cast<std::size_t>(at - region.start) / kHugePage * kHugePage;
        if (cut > region.released) {
            ::madvise(region.start + region.released, cut - region.released, MADV_DONTNEED);
            XML_POISON(region.start + region.released, cut - region.released);
            region.released = cut;
        }
        return;
    }
}

} // namespace XMLHelp
