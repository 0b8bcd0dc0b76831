#pragma once
// Arrays that travel in variants (VT_ARRAY | element type): a descriptor with the bounds of each
// dimension and the elements in one block. An array owns the texts, interfaces and variants it
// holds; destroying it frees and releases them.
#include <cstdint>

#include "platform/Export.h"
#include "platform/com/Types.h"

namespace platform::com {

struct SAFEARRAYBOUND {
    std::uint32_t cElements;
    std::int32_t lLbound;
};

struct SAFEARRAY {
    std::uint16_t cDims;
    std::uint16_t fFeatures; // what the elements are, when they own something (below)
    std::uint32_t cbElements;
    std::uint32_t cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1]; // one per dimension
};

constexpr std::uint16_t FADF_BSTR = 0x100;
constexpr std::uint16_t FADF_UNKNOWN = 0x200;
constexpr std::uint16_t FADF_DISPATCH = 0x400;
constexpr std::uint16_t FADF_VARIANT = 0x800;

// A one-dimensional array of `count` zeroed elements of type vt (VT_UI1, VT_I2, VT_I4, VT_R8,
// VT_DATE, VT_BSTR, VT_DISPATCH, VT_VARIANT or VT_UNKNOWN); null for another type or when memory
// runs out.
PLATFORM_EXPORT SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, std::int32_t lowerBound, std::uint32_t count);
// Frees the array and what its elements own. Null is allowed.
PLATFORM_EXPORT HRESULT SafeArrayDestroy(SAFEARRAY* array);
// A deep copy: texts and variants copied, interfaces referenced once more. E_OUTOFMEMORY, with
// nothing made, when the copy or a text in it cannot be allocated.
PLATFORM_EXPORT HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy);

} // namespace platform::com
