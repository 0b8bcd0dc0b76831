/*
 * Sizes, copies and frees the bytes of a NodeText, which holds short texts inline and longer ones
 * in an owned heap block ending in a zero byte.
 */
#include "xml/NodeText.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace XMLHelp {

std::uint32_t NodeText::CheckedSize(std::string_view text)
{
    // Sizes are kept in 32 bits, so any longer text raises length_error instead of being cut
    // short.
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("text longer than 4 GiB");
    return static_cast<std::uint32_t>(text.size());
}

NodeText& NodeText::operator=(const NodeText& other)
{
    if (this != &other)
        Assign(other.View());
    return *this;
}

NodeText& NodeText::operator=(NodeText&& other) noexcept
{
    if (this != &other) {
        Release();
        // The raw bytes are copied, so an owned heap block moves to this object without a new
        // copy.
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        // Emptying the source means its later Release frees nothing this object now holds.
        other.SetNear({});
    }
    return *this;
}

void NodeText::Assign(std::string_view text)
{
    // Copy first: text may point into this object's own storage.
    if (text.size() <= kNearCapacity) {
        unsigned char copy[kNearCapacity];
        if (!text.empty()) // an empty view may have no data
            std::memcpy(copy, text.data(), text.size());
        Release();
        SetNear(std::string_view(reinterpret_cast<const char*>(copy), text.size()));
        return;
    }
    const std::uint32_t size = CheckedSize(text);
    // The one extra byte is added in size_t, so a size at the 32-bit maximum cannot wrap to a
    // zero-length block.
    char* data = new char[size + std::size_t{1}];
    std::memcpy(data, text.data(), size);
    data[size] = '\0';
    // The old text is released only after the new one is complete, because text may point into it.
    Release();
    SetFar(data, size, Owned);
}

void NodeText::Release() noexcept
{
    // Only an owned block is freed; inline and borrowed texts need nothing.
    if (GetForm() == Owned)
        delete[] View().data();
    SetNear({});
}

} // namespace XMLHelp

