#pragma once
// What a read document keeps: the file's bytes, from which its nodes borrow their texts, and
// the memory in which its nodes live. Both go when the document goes.
#include <cstddef>
#include <memory_resource>

#include "LargeMemory.h"
#include "xml/XMLNodes.h"

namespace XMLHelp {

struct XMLDocument::Storage {
    Storage(LargeBuffer fileBytes, std::size_t size)
        : bytes(std::move(fileBytes))
        // Nodes take about twice the bytes of the text they come from.
        , memory(2 * size + 4096, &blocks)
    {
    }

    LargeBuffer bytes;
    LargeBlockResource blocks;
    std::pmr::monotonic_buffer_resource memory;
};

} // namespace XMLHelp
