/*
 * Wraps a VARIANT tagged union so that its string, array or interface reference is released
 * exactly when the wrapper lets go of it. VariantClear releases whatever the tag marks as owned
 * and then zeroes the structure, and VariantCopy duplicates arrays and strings or adds an
 * interface reference before it clears the target. The Variant constructors, destructor and copy
 * assignment all route through these two functions. Out clears the held value before a callee
 * fills it, and Detach hands the raw value and its ownership to the caller.
 */
#include "platform/com/Variant.h"

#include <utility>

#include "platform/Utf16.h"
#include "platform/com/SafeArray.h"

namespace platform::com {

// A null pointer is ignored here. Otherwise the whole structure, tag included, is zeroed without
// freeing anything, so this must only be used on memory that holds nothing owned.
void VariantInit(VARIANT* value)
{
    if (value)
        *value = VARIANT{};
}

// Returns E_INVALIDARG for a null pointer. The BSTR and interface cases match the tag exactly, so
// a VT_BSTR or VT_UNKNOWN combined with VT_BYREF falls to default and is not freed.
HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    // A value held by reference belongs to someone else.
    if ((value->vt & VT_ARRAY) && !(value->vt & VT_BYREF)) {
        SafeArrayDestroy(value->parray);
    } else {
        switch (value->vt) {
        case VT_BSTR:
            SysFreeString(value->bstrVal);
            break;
        case VT_UNKNOWN:
            if (value->punkVal)
                value->punkVal->Release();
            break;
        case VT_DISPATCH:
            if (value->pdispVal)
                value->pdispVal->Release();
            break;
        default:
            break;
        }
    }
    *value = VARIANT{};
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source)
{
    if (!target || !source)
        return E_INVALIDARG;
    if (target == source)
        return S_OK;
    // The bitwise copy already carries every plain member. Only an owned array or string is then
    // replaced by a fresh duplicate, while an interface pointer is shared and gains a reference.
    VARIANT copy = *source;
    HRESULT hr = S_OK;
    if ((source->vt & VT_ARRAY) && !(source->vt & VT_BYREF)) {
        hr = SafeArrayCopy(source->parray, &copy.parray);
    } else {
        switch (source->vt) {
        case VT_BSTR:
            hr = CopyBstr(source->bstrVal, &copy.bstrVal);
            break;
        case VT_UNKNOWN:
            if (source->punkVal)
                source->punkVal->AddRef();
            break;
        case VT_DISPATCH:
            if (source->pdispVal)
                source->pdispVal->AddRef();
            break;
        default:
            break;
        }
    }
    if (Failed(hr))
        return hr;
    // The target is cleared only after the duplicate exists, so a failed array or string copy
    // returns its error and leaves the target unchanged.
    VariantClear(target);
    *target = copy;
    return S_OK;
}

Variant::Variant(std::int32_t value)
{
    m_value.vt = VT_I4;
    m_value.lVal = value;
}

Variant::Variant(std::string_view text)
{
    // The UTF-16 length is passed explicitly, so the string keeps any embedded zero characters
    // instead of stopping at the first one.
    const std::u16string characters = platform::ToUtf16(text);
    m_value.vt = VT_BSTR;
    m_value.bstrVal = SysAllocStringLen(characters.data(), static_cast<std::uint32_t>(characters.size()));
}

Variant::Variant(const VARIANT& value)
{
    // The caller keeps its own value; this wrapper gets an independent duplicate or an extra
    // reference.
    VariantCopy(&m_value, &value);
}

Variant::~Variant()
{
    VariantClear(&m_value);
}

Variant::Variant(const Variant& other)
{
    VariantCopy(&m_value, &other.m_value);
}

Variant& Variant::operator=(const Variant& other)
{
    // VariantCopy already returns early when source and target are the same, and keeps this value
    // intact if the copy fails.
    VariantCopy(&m_value, &other.m_value);
    return *this;
}

Variant Variant::Null()
{
    Variant result;
    result.m_value.vt = VT_NULL;
    return result;
}

Variant Variant::Short(std::int16_t value)
{
    Variant result;
    result.m_value.vt = VT_I2;
    result.m_value.iVal = value;
    return result;
}

Variant Variant::Double(double value)
{
    Variant result;
    result.m_value.vt = VT_R8;
    result.m_value.dblVal = value;
    return result;
}

Variant Variant::Date(DATE value)
{
    Variant result;
    result.m_value.vt = VT_DATE;
    result.m_value.date = value;
    return result;
}

// Takes ownership of the string without copying it; the destructor will free it, so the caller
// must not free it too.
Variant Variant::AttachText(BSTR text)
{
    Variant result;
    result.m_value.vt = VT_BSTR;
    result.m_value.bstrVal = text;
    return result;
}

VARIANT* Variant::Out()
{
    // Clearing first means a callee that overwrites the pointed-to VARIANT does not leak what this
    // wrapper held before.
    VariantClear(&m_value);
    return &m_value;
}

VARIANT Variant::Detach()
{
    // Leaves an all-zero value behind so the destructor frees nothing; the caller now owns the
    // result and must clear it.
    return std::exchange(m_value, VARIANT{});
}

} // namespace platform::com
