#pragma once
// Length-prefixed UTF-16 text (BSTR) and BStr, a reference-counted holder of one.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Export.h"
#include "platform/com/Types.h"

namespace platform::com {

// A copy of length characters of text (which may hold NULs); null when memory runs out.
PLATFORM_EXPORT BSTR SysAllocStringLen(const char16_t* text, std::uint32_t length);
PLATFORM_EXPORT BSTR SysAllocString(const char16_t* text);
PLATFORM_EXPORT void SysFreeString(BSTR text);
// Characters, from the length prefix; 0 for null.
PLATFORM_EXPORT std::uint32_t SysStringLen(BSTR text);
// A copy of text into *copy (null stays null); E_OUTOFMEMORY, with *copy null, when it cannot be
// allocated.
PLATFORM_EXPORT HRESULT CopyBstr(BSTR text, BSTR* copy);

// A shared text: copies share one BSTR, which goes with the last copy. Empty by default
// (a null BSTR).
class PLATFORM_EXPORT BStr {
public:
    BStr() = default;
    // Program text (UTF-8; other bytes as Windows-1252).
    explicit BStr(std::string_view text);
    explicit BStr(std::u16string_view text);
    // Takes ownership of text (which may be null).
    static BStr Attach(BSTR text);

    // The BSTR to pass as an argument; null when empty-by-default. Stays owned by this object.
    BSTR Get() const;
    std::uint32_t Length() const { return SysStringLen(Get()); }
    std::string Utf8() const;

private:
    struct Holder;
    std::shared_ptr<Holder> m_holder;
};

// UTF-8 text of a BSTR (null is empty).
PLATFORM_EXPORT std::string BstrToUtf8(BSTR text);

} // namespace platform::com
