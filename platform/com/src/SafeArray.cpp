/*
 * Creates, copies and destroys arrays whose elements lie in one block beside a descriptor. The
 * element type becomes a size and an ownership flag. The flag then decides, element by element,
 * whether destroying frees texts, releases interfaces or clears variants, and whether copying
 * duplicates, references or copies bytes. Element counts are checked so that the block's byte
 * count fits in size_t.
 */
#include "platform/com/SafeArray.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/com/BStr.h"
#include "platform/com/Variant.h"

namespace platform::com {
namespace {

struct ElementKind {
    std::uint32_t size;
    std::uint16_t features;
};

// Only these nine types are accepted; plain numbers get no flag, so their elements own nothing.
bool KindOf(VARTYPE vt, ElementKind& kind)
{
    switch (vt) {
    case VT_UI1: kind = {1, 0}; return true;
    case VT_I2: kind = {2, 0}; return true;
    case VT_I4: kind = {4, 0}; return true;
    case VT_R8:
    case VT_DATE: kind = {8, 0}; return true;
    case VT_BSTR: kind = {sizeof(BSTR), FADF_BSTR}; return true;
    case VT_DISPATCH: kind = {sizeof(IDispatch*), FADF_DISPATCH}; return true;
    case VT_UNKNOWN: kind = {sizeof(IUnknown*), FADF_UNKNOWN}; return true;
    case VT_VARIANT: kind = {sizeof(VARIANT), FADF_VARIANT}; return true;
    default: return false;
    }
}

// All elements over every dimension; none when the count does not fit in memory.
bool ElementCount(const SAFEARRAY& array, std::size_t& count)
{
    if (array.cbElements == 0)
        return false;
    count = 1;
    for (std::uint16_t d = 0; d < array.cDims; ++d) {
        const std::size_t elements = array.rgsabound[d].cElements;
        // Stops when count times elements times cbElements would pass the size_t maximum; dividing
        // first keeps the test itself from overflowing. A zero dimension skips the test and makes
        // the count 0, and no dimensions leave it at 1. Bounds of 3 and 4 give a count of 12.
        if (elements != 0 && count > std::numeric_limits<std::size_t>::max() / array.cbElements / elements)
            return false;
        count *= elements;
    }
    return true;
}

// A descriptor for `dims` dimensions, zeroed; the elements are allocated apart.
SAFEARRAY* NewDescriptor(std::uint16_t dims)
{
    // The descriptor already holds one bound, so only the others need room: 3 dimensions add 2
    // bounds.
    const std::size_t extra = dims > 1 ? (dims - 1) * sizeof(SAFEARRAYBOUND) : 0;
    return static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY) + extra));
}

// Frees what the elements own.
void ClearElements(SAFEARRAY& array, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        // Flags are tested in this order, and plain elements are left alone; null texts and
        // interfaces own nothing.
        if (array.fFeatures & FADF_BSTR) {
            SysFreeString(static_cast<BSTR*>(array.pvData)[i]);
        } else if (array.fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
            if (IUnknown* object = static_cast<IUnknown**>(array.pvData)[i])
                object->Release();
        } else if (array.fFeatures & FADF_VARIANT) {
            VariantClear(&static_cast<VARIANT*>(array.pvData)[i]);
        }
    }
}

// Copies element i of source into target's block, which is zeroed.
HRESULT CopyElement(const SAFEARRAY& source, SAFEARRAY& target, std::size_t i)
{
    // Texts and interfaces are written straight into the target's slot. VariantCopy clears its
    // target first, which frees nothing here because the slot is zeroed.
    if (source.fFeatures & FADF_BSTR)
        return CopyBstr(static_cast<BSTR*>(source.pvData)[i], &static_cast<BSTR*>(target.pvData)[i]);
    if (source.fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        IUnknown* object = static_cast<IUnknown**>(source.pvData)[i];
        if (object)
            object->AddRef();
        static_cast<IUnknown**>(target.pvData)[i] = object;
        return S_OK;
    }
    if (source.fFeatures & FADF_VARIANT)
        return VariantCopy(&static_cast<VARIANT*>(target.pvData)[i], &static_cast<const VARIANT*>(source.pvData)[i]);
    // Other elements are copied as raw bytes at offset i times cbElements.
    std::memcpy(static_cast<char*>(target.pvData) + i * source.cbElements,
                static_cast<const char*>(source.pvData) + i * source.cbElements, source.cbElements);
    return S_OK;
}

} // namespace

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, std::int32_t lowerBound, std::uint32_t count)
{
    ElementKind kind;
    if (!KindOf(vt, kind))
        return nullptr;
    SAFEARRAY* array = NewDescriptor(1);
    if (!array)
        return nullptr;
    array->cDims = 1;
    array->fFeatures = kind.features;
    array->cbElements = kind.size;
    array->rgsabound[0] = {count, lowerBound};
    // An empty vector still gets a one-element block, so a null pvData means only that memory ran
    // out. calloc zeroes it: null texts and interfaces, and VT_EMPTY variants.
    array->pvData = std::calloc(count ? count : 1, kind.size);
    if (!array->pvData) {
        std::free(array);
        return nullptr;
    }
    return array;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
    if (!array)
        return S_OK;
    std::size_t count = 0;
    // Elements are cleared only when the block exists and its count can be computed; both blocks
    // are freed either way.
    if (array->pvData && ElementCount(*array, count))
        ClearElements(*array, count);
    std::free(array->pvData);
    std::free(array);
    return S_OK;
}

HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy)
{
    if (!copy)
        return E_INVALIDARG;
    *copy = nullptr;
    // A null source is not an error: the copy is null too.
    if (!array)
        return S_OK;
    std::size_t count = 0;
    if (array->cDims == 0 || array->cbElements == 0 || !ElementCount(*array, count))
        return E_INVALIDARG;
    SAFEARRAY* target = NewDescriptor(array->cDims);
    if (!target)
        return E_OUTOFMEMORY;
    // Every bound is copied, lower bounds included; cLocks stays zero from calloc.
    std::memcpy(target->rgsabound, array->rgsabound, array->cDims * sizeof(SAFEARRAYBOUND));
    target->cDims = array->cDims;
    target->fFeatures = array->fFeatures;
    target->cbElements = array->cbElements;
    target->pvData = std::calloc(count ? count : 1, array->cbElements);
    if (!target->pvData) {
        std::free(target);
        return E_OUTOFMEMORY;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // The elements not copied yet are zeroed, which owns nothing.
        if (HRESULT hr = CopyElement(*array, *target, i); Failed(hr)) {
            SafeArrayDestroy(target);
            return hr;
        }
    }
    *copy = target;
    return S_OK;
}

} // namespace platform::com
