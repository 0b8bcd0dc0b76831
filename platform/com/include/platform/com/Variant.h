#pragma once
// Variants: initialising, clearing and copying a VARIANT, and Variant, which owns one.
#include <cstdint>
#include <string_view>

#include "platform/Export.h"
#include "platform/com/BStr.h"
#include "platform/com/Types.h"

namespace platform::com {

PLATFORM_EXPORT void VariantInit(VARIANT* value);
// Frees what the variant owns (a text or an array) or releases the interface it holds, and
// leaves it VT_EMPTY. A value held by reference (VT_BYREF) is not the variant's and stays.
PLATFORM_EXPORT HRESULT VariantClear(VARIANT* value);
// Clears target, then copies source into it: texts and arrays are duplicated, interfaces
// referenced once more. E_OUTOFMEMORY, with target unchanged, when a text or an array cannot be
// allocated.
PLATFORM_EXPORT HRESULT VariantCopy(VARIANT* target, const VARIANT* source);

class PLATFORM_EXPORT Variant {
public:
    Variant() = default; // VT_EMPTY
    explicit Variant(std::int32_t value);       // VT_I4
    explicit Variant(std::string_view text);    // VT_BSTR
    Variant(const VARIANT& value);              // a copy
    ~Variant();
    Variant(const Variant& other);
    Variant& operator=(const Variant& other);

    static Variant Null();
    static Variant Short(std::int16_t value);    // VT_I2
    static Variant Double(double value);        // VT_R8
    static Variant Date(DATE value);            // VT_DATE
    // VT_BSTR holding the given text, which the variant then owns (null is allowed).
    static Variant AttachText(BSTR text);

    const VARIANT& Get() const { return m_value; }
    VARTYPE Type() const { return m_value.vt; }
    // Clears the variant and answers it, for an out argument.
    VARIANT* Out();
    // Hands the value to the caller, who must clear it; this variant is left empty.
    VARIANT Detach();

private:
    VARIANT m_value;
};

} // namespace platform::com
