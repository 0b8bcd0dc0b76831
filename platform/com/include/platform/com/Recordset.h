#pragma once
// The record set subset that training-records answers use: end-of-set, moving, and a field's
// value by its column index (a VT_I4 variant, 0 for the first column).
#include "platform/com/Types.h"

namespace platform::com {

// The record set interface carries its usual name, leading underscore included.
constexpr IID IID__Recordset = MakeGuid("0000050E-0000-0010-8000-00AA006D2EA4");

class _Recordset : public IDispatch {
public:
    virtual HRESULT get_EOF(VARIANT_BOOL* endOfSet) = 0;          // slot 7
    virtual HRESULT MoveFirst() = 0;                              // slot 8
    virtual HRESULT MoveNext() = 0;                               // slot 9
    virtual HRESULT get_Collect(VARIANT index, VARIANT* value) = 0; // slot 10

protected:
    ~_Recordset() = default;
};

// Result codes of record sets.
constexpr HRESULT ADO_E_NO_CURRENT_RECORD = ResultCode(0x800A0BCD); // at the end, or before the start
constexpr HRESULT ADO_E_ITEM_NOT_FOUND = ResultCode(0x800A0CC1);    // no column of that index

} // namespace platform::com
