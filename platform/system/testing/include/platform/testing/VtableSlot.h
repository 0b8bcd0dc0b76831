#pragma once
// Test support: the slot of a virtual member function in its class's table of operations
// (Itanium C++ ABI: a pointer to a virtual member holds 1 + the byte offset of its slot).
#include <cstring>

namespace platform::testing {

template <typename MemberFunction>
long SlotOf(MemberFunction function)
{
    struct Representation {
        long pointer;
        long adjustment;
    } representation;
    static_assert(sizeof(function) == sizeof(representation));
    std::memcpy(&representation, &function, sizeof(function));
    return (representation.pointer - 1) / static_cast<long>(sizeof(void*));
}

} // namespace platform::testing
