/*
 * Tells GuardedDelete whether a pointer value may be deleted, by rejecting a fixed set of values
 * and accepting every other.
 */
#include "GuardedDelete.h"

#include <cstdint>

namespace gazetta {

bool IsLivePointer(const void* pointer)
{
    switch (reinterpret_cast<std::uintptr_t>(pointer)) {
    case 0:
    case 1:
    case 0xABABABABu:
    case 0xBAADF00Du:
    case 0xCCCCCCCCu:
    case 0xCDCDCDCDu:
    case 0xFEEEFEEEu:
        return false;
    default:
        return true;
    }
}

} // namespace gazetta
