#pragma once
// The binary basics of the component object model: result codes, class and interface ids, the
// IUnknown and IDispatch interfaces, and the text and variant types that cross interfaces.
//
// Interfaces are abstract classes whose virtual order is the contract (IUnknown takes slots
// 0-2, IDispatch 3-6). They have no virtual destructor, which would take slots; objects are
// destroyed by their own Release.
#include <cstdint>
#include <string>

#include "platform/Export.h"

namespace platform::com {

// A result code: negative values are failures. Always 32 bits.
using HRESULT = std::int32_t;

constexpr HRESULT ResultCode(std::uint32_t bits) { return static_cast<HRESULT>(bits); }
constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool Failed(HRESULT hr) { return hr < 0; }
// The code as the 32-bit value it is, for formatting ("0x80004005", never sign-extended).
constexpr std::uint32_t CodeBits(HRESULT hr) { return static_cast<std::uint32_t>(hr); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = ResultCode(0x80004001);
constexpr HRESULT E_NOINTERFACE = ResultCode(0x80004002);
constexpr HRESULT E_POINTER = ResultCode(0x80004003);
constexpr HRESULT E_ABORT = ResultCode(0x80004004);
constexpr HRESULT E_FAIL = ResultCode(0x80004005);
constexpr HRESULT E_UNEXPECTED = ResultCode(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = ResultCode(0x80070005);
constexpr HRESULT E_OUTOFMEMORY = ResultCode(0x8007000E);
constexpr HRESULT E_INVALIDARG = ResultCode(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = ResultCode(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = ResultCode(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = ResultCode(0x80040154);
constexpr HRESULT CO_E_NOTINITIALIZED = ResultCode(0x800401F0);
constexpr HRESULT DISP_E_TYPEMISMATCH = ResultCode(0x80020005);
constexpr HRESULT DISP_E_BADINDEX = ResultCode(0x8002000B);
// A library that cannot be loaded, an export it lacks.
constexpr HRESULT E_MODULE_NOT_FOUND = ResultCode(0x8007007E);
constexpr HRESULT E_PROCEDURE_NOT_FOUND = ResultCode(0x8007007F);

// Class and interface identifiers.
struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend constexpr bool operator==(const GUID& a, const GUID& b)
    {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
            return false;
        for (int i = 0; i < 8; ++i) {
            if (a.Data4[i] != b.Data4[i])
                return false;
        }
        return true;
    }
};
using IID = GUID;
using CLSID = GUID;

namespace detail {
constexpr std::uint32_t HexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : throw "not a hex digit";
}
constexpr std::uint32_t Hex(const char* text, int digits)
{
    std::uint32_t value = 0;
    for (int i = 0; i < digits; ++i)
        value = value << 4 | HexDigit(text[i]);
    return value;
}
} // namespace detail

// "083D6990-541C-11D4-8C56-00B0D04C9CE3" (without braces), at compile time.
constexpr GUID MakeGuid(const char (&text)[37])
{
    GUID guid;
    guid.Data1 = detail::Hex(text, 8);
    guid.Data2 = static_cast<std::uint16_t>(detail::Hex(text + 9, 4));
    guid.Data3 = static_cast<std::uint16_t>(detail::Hex(text + 14, 4));
    guid.Data4[0] = static_cast<std::uint8_t>(detail::Hex(text + 19, 2));
    guid.Data4[1] = static_cast<std::uint8_t>(detail::Hex(text + 21, 2));
    for (int i = 0; i < 6; ++i)
        guid.Data4[2 + i] = static_cast<std::uint8_t>(detail::Hex(text + 24 + 2 * i, 2));
    return guid;
}

// "{083D6990-541C-11D4-8C56-00B0D04C9CE3}" (upper case, with braces).
PLATFORM_EXPORT std::string GuidToString(const GUID& guid);

// Text: UTF-16 with a length prefix, allocated by SysAllocString (BStr.h). Null is the empty text.
using BSTR = char16_t*;

// Variant types used here.
using VARTYPE = std::uint16_t;
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_DATE = 7;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_VARIANT = 12; // only as the element type of an array, or by reference
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_UI1 = 17;
// Flags over a type: an array of that type (SafeArray.h), a pointer to a value of that type,
// which the variant does not own.
constexpr VARTYPE VT_ARRAY = 0x2000;
constexpr VARTYPE VT_BYREF = 0x4000;

// Days since 30 December 1899; the fraction is the time of day (OleDate.h).
using DATE = double;
using VARIANT_BOOL = std::int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

class IUnknown;
class IDispatch;
struct SAFEARRAY;

// The value crosses interfaces, also by value, so its layout is the contract: the type at
// offset 0, the value at offset 8 in room for two pointers (24 bytes in all on 64-bit systems).
struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    std::uint16_t wReserved1 = 0, wReserved2 = 0, wReserved3 = 0;
    union {
        std::uint8_t bVal;
        std::int16_t iVal;
        std::int32_t lVal;
        std::int64_t llVal;
        double dblVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        void* byref;
        // The widest value: a record and the object that describes it. Not used here; it gives
        // the value its size.
        struct {
            void* pvRecord;
            void* pRecInfo;
        } record = {};
    };
};

constexpr IID IID_IUnknown = MakeGuid("00000000-0000-0000-C000-000000000046");
constexpr IID IID_IDispatch = MakeGuid("00020400-0000-0000-C000-000000000046");

class IUnknown {
public:
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0; // slot 0
    virtual std::uint32_t AddRef() = 0;                                  // slot 1
    virtual std::uint32_t Release() = 0;                                 // slot 2

protected:
    ~IUnknown() = default;
};

// Late binding. Objects here are called through their tables; these operations keep their slots.
class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(std::uint32_t* count) = 0;                            // slot 3
    virtual HRESULT GetTypeInfo(std::uint32_t index, std::uint32_t locale, void** info) = 0; // slot 4
    virtual HRESULT GetIDsOfNames(const IID& reserved, char16_t** names, std::uint32_t count,
                                  std::uint32_t locale, std::int32_t* ids) = 0;            // slot 5
    virtual HRESULT Invoke(std::int32_t member, const IID& reserved, std::uint32_t locale,
                           std::uint16_t flags, void* parameters, VARIANT* result, void* exception,
                           std::uint32_t* argumentError) = 0;                               // slot 6

protected:
    ~IDispatch() = default;
};

} // namespace platform::com
