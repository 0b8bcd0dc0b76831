/*
 * Allocates and frees length-prefixed UTF-16 texts. Each block holds a 32-bit byte count, the
 * characters and a NUL, and the BSTR points at the characters, so freeing and measuring step back
 * four bytes to the prefix. BStr shares one such text among its copies through a holder that frees
 * it when the last copy goes.
 */
#include "platform/com/BStr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/Utf16.h"

namespace platform::com {

// Layout: a 32-bit byte count, the characters, a terminating NUL character.
BSTR SysAllocStringLen(const char16_t* text, std::uint32_t length)
{
    // Keeps the byte count and the block size within 32 bits: the largest length allowed,
    // 2147483643, gives 4294967286 bytes plus 6 for the prefix and the NUL.
    if (length > (std::numeric_limits<std::uint32_t>::max() - 8) / 2)
        return nullptr;
    const std::uint32_t bytes = length * 2;
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(std::uint32_t) + bytes + sizeof(char16_t)));
    if (!block)
        return nullptr;
    std::memcpy(block, &bytes, sizeof bytes);
    auto* characters = reinterpret_cast<char16_t*>(block + sizeof(std::uint32_t));
    // A null source yields a zeroed text of the requested length.
    if (text)
        std::memcpy(characters, text, bytes);
    else
        std::memset(characters, 0, bytes);
    characters[length] = u'\0';
    return characters;
}

BSTR SysAllocString(const char16_t* text)
{
    if (!text)
        return nullptr;
    return SysAllocStringLen(text, static_cast<std::uint32_t>(std::char_traits<char16_t>::length(text)));
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(reinterpret_cast<unsigned char*>(text) - sizeof(std::uint32_t));
}

std::uint32_t SysStringLen(BSTR text)
{
    if (!text)
        return 0;
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - sizeof(std::uint32_t), sizeof bytes);
    return bytes / 2;
}

HRESULT CopyBstr(BSTR text, BSTR* copy)
{
    // A null text copies to null with S_OK. A text is copied by its stored length, so embedded
    // NULs survive, and E_OUTOFMEMORY means only that the allocation failed.
    if (!copy)
        return E_POINTER;
    *copy = text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr;
    return text && !*copy ? E_OUTOFMEMORY : S_OK;
}

std::string BstrToUtf8(BSTR text)
{
    return platform::FromUtf16(std::u16string_view(text ? text : u"", SysStringLen(text)));
}

struct BStr::Holder {
    explicit Holder(BSTR text) : text(text) {}
    ~Holder() { SysFreeString(text); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    BSTR text;
};

BStr::BStr(std::string_view text) : BStr(std::u16string_view(platform::ToUtf16(text))) {}

BStr::BStr(std::u16string_view text)
    : m_holder(std::make_shared<Holder>(SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()))))
{
}

// Takes over the caller's text without copying; the holder frees it when the last BStr sharing it
// goes.
BStr BStr::Attach(BSTR text)
{
    BStr result;
    result.m_holder = std::make_shared<Holder>(text);
    return result;
}

BSTR BStr::Get() const
{
    return m_holder ? m_holder->text : nullptr;
}

std::string BStr::Utf8() const
{
    return BstrToUtf8(Get());
}

} // namespace platform::com
