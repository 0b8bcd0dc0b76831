#pragma once
// The record set interface as servers lay it out. Training-records answers use four of its
// operations: end-of-set, moving to the first and the next record, and a field's value by its
// column index (a VT_I4 variant, 0 for the first column). Every other operation keeps its slot
// and answers E_NOTIMPL unless an implementation overrides it.
#include "platform/com/Types.h"

namespace platform::com {

// The record set interface carries its usual name, leading underscore included.
constexpr IID IID__Recordset = MakeGuid("0000050E-0000-0010-8000-00AA006D2EA4");

#define PLATFORM_COM_UNUSED_SLOT(slot) \
    virtual HRESULT UnusedSlot##slot() { return E_NOTIMPL; }

class _Recordset : public IDispatch {
public:
    PLATFORM_COM_UNUSED_SLOT(7) PLATFORM_COM_UNUSED_SLOT(8) PLATFORM_COM_UNUSED_SLOT(9)
    PLATFORM_COM_UNUSED_SLOT(10) PLATFORM_COM_UNUSED_SLOT(11) PLATFORM_COM_UNUSED_SLOT(12)
    PLATFORM_COM_UNUSED_SLOT(13) PLATFORM_COM_UNUSED_SLOT(14) PLATFORM_COM_UNUSED_SLOT(15)
    PLATFORM_COM_UNUSED_SLOT(16) PLATFORM_COM_UNUSED_SLOT(17) PLATFORM_COM_UNUSED_SLOT(18)
    PLATFORM_COM_UNUSED_SLOT(19)
    virtual HRESULT get_EOF(VARIANT_BOOL* endOfSet) = 0; // slot 20
    PLATFORM_COM_UNUSED_SLOT(21) PLATFORM_COM_UNUSED_SLOT(22) PLATFORM_COM_UNUSED_SLOT(23)
    PLATFORM_COM_UNUSED_SLOT(24) PLATFORM_COM_UNUSED_SLOT(25) PLATFORM_COM_UNUSED_SLOT(26)
    PLATFORM_COM_UNUSED_SLOT(27) PLATFORM_COM_UNUSED_SLOT(28) PLATFORM_COM_UNUSED_SLOT(29)
    PLATFORM_COM_UNUSED_SLOT(30) PLATFORM_COM_UNUSED_SLOT(31) PLATFORM_COM_UNUSED_SLOT(32)
    PLATFORM_COM_UNUSED_SLOT(33) PLATFORM_COM_UNUSED_SLOT(34) PLATFORM_COM_UNUSED_SLOT(35)
    virtual HRESULT MoveNext() = 0; // slot 36
    PLATFORM_COM_UNUSED_SLOT(37)
    virtual HRESULT MoveFirst() = 0; // slot 38
    PLATFORM_COM_UNUSED_SLOT(39) PLATFORM_COM_UNUSED_SLOT(40) PLATFORM_COM_UNUSED_SLOT(41)
    PLATFORM_COM_UNUSED_SLOT(42) PLATFORM_COM_UNUSED_SLOT(43) PLATFORM_COM_UNUSED_SLOT(44)
    PLATFORM_COM_UNUSED_SLOT(45) PLATFORM_COM_UNUSED_SLOT(46) PLATFORM_COM_UNUSED_SLOT(47)
    PLATFORM_COM_UNUSED_SLOT(48) PLATFORM_COM_UNUSED_SLOT(49) PLATFORM_COM_UNUSED_SLOT(50)
    PLATFORM_COM_UNUSED_SLOT(51) PLATFORM_COM_UNUSED_SLOT(52) PLATFORM_COM_UNUSED_SLOT(53)
    PLATFORM_COM_UNUSED_SLOT(54) PLATFORM_COM_UNUSED_SLOT(55) PLATFORM_COM_UNUSED_SLOT(56)
    PLATFORM_COM_UNUSED_SLOT(57) PLATFORM_COM_UNUSED_SLOT(58) PLATFORM_COM_UNUSED_SLOT(59)
    PLATFORM_COM_UNUSED_SLOT(60) PLATFORM_COM_UNUSED_SLOT(61) PLATFORM_COM_UNUSED_SLOT(62)
    // The value is passed by value: its layout (Types.h) decides how it travels.
    virtual HRESULT get_Collect(VARIANT index, VARIANT* value) = 0; // slot 63

protected:
    ~_Recordset() = default;
};

#undef PLATFORM_COM_UNUSED_SLOT

// Result codes of record sets.
constexpr HRESULT ADO_E_NO_CURRENT_RECORD = ResultCode(0x800A0BCD); // at the end, or before the start
constexpr HRESULT ADO_E_ITEM_NOT_FOUND = ResultCode(0x800A0CC1);    // no column of that index

} // namespace platform::com
