#pragma once
// Test support: the slot of a virtual member function in its class's table of operations
// (Itanium C++ ABI: a pointer to a virtual member holds 1 + the byte offset of its slot), and the
// operation an object's table holds in a slot, as a client built elsewhere calls it.
#include <cstddef>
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

// The object's first word points to its table. Both are copied out as bytes: the object holds
// no member of the table pointer's type, nor the table one of Operation.
template <typename Operation>
Operation OperationInSlot(const void* object, int slot)
{
    const unsigned char* table = nullptr;
    std::memcpy(&table, object, sizeof table);
    Operation operation = nullptr;
    std::memcpy(&operation, table + static_cast<std::size_t>(slot) * sizeof operation, sizeof operation);
    return operation;
}

} // namespace platform::testing
