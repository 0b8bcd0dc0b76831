#pragma once
// The delete used for objects that the catalogue holds by raw pointer in containers.
#include <exception>

namespace gazetta {

// False for null, 1 and the fill values of a debug heap (0xABABABAB, 0xBAADF00D, 0xCCCCCCCC,
// 0xCDCDCDCD, 0xFEEEFEEE): such a value names no object.
bool IsLivePointer(const void* pointer);

// Destroys the object and nulls the pointer; a pointer that names no object keeps its value.
// A failure while destroying is swallowed and leaves the pointer as it was.
template <typename T>
void GuardedDelete(T*& pointer)
{
    if (!IsLivePointer(pointer))
        return;
    try {
        delete pointer;
        pointer = nullptr;
    } catch (std::exception* failure) {
        if (IsLivePointer(failure))
            delete failure;
    } catch (...) {
    }
}

} // namespace gazetta
