// The record set interface and the variant as servers built elsewhere lay them out: the slots
// of the four operations, the variant's size and offsets, calls into a record set that is a bare
// table of operations, and the slots an implementation leaves alone.
#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/com/Recordset.h"
#include "platform/com/Variant.h"
#include "platform/testing/VtableSlot.h"

namespace {

using namespace platform::com;
using platform::testing::OperationInSlot;
using platform::testing::SlotOf;

TEST(RecordsetLayout, OperationsTakeTheirSlotsAndTheVariantItsSize)
{
    EXPECT_EQ(IID__Recordset, MakeGuid("0000050E-0000-0010-8000-00AA006D2EA4"));
    EXPECT_EQ(SlotOf(&_Recordset::Invoke), 6);
    EXPECT_EQ(SlotOf(&_Recordset::get_EOF), 20);
    EXPECT_EQ(SlotOf(&_Recordset::MoveNext), 36);
    EXPECT_EQ(SlotOf(&_Recordset::MoveFirst), 38);
    EXPECT_EQ(SlotOf(&_Recordset::get_Collect), 63);

    EXPECT_EQ(sizeof(VARIANT), 24u);
    EXPECT_EQ(alignof(VARIANT), 8u);
    EXPECT_EQ(offsetof(VARIANT, vt), 0u);
    EXPECT_EQ(offsetof(VARIANT, wReserved3), 6u);
    for (size_t offset : {offsetof(VARIANT, lVal), offsetof(VARIANT, dblVal), offsetof(VARIANT, bstrVal),
                          offsetof(VARIANT, punkVal), offsetof(VARIANT, parray), offsetof(VARIANT, record)})
        EXPECT_EQ(offset, 8u);
    // Passed by value as a plain structure, not through a hidden copy.
    EXPECT_TRUE(std::is_trivially_copyable_v<VARIANT>);
    EXPECT_TRUE(std::is_standard_layout_v<VARIANT>);
}

// A record set as a server written from the interface table alone makes it: a table of 64
// operations, four of them filled, and a variant of its own 24 bytes.
struct ForeignVariant {
    std::uint16_t type;
    std::uint16_t reserved[3];
    union {
        std::int32_t number;
        void* pointers[2];
    };
};
static_assert(sizeof(ForeignVariant) == 24);

struct ForeignRecordset {
    void* const* table;
    int current;
    int records;
};

HRESULT ForeignEndOfSet(ForeignRecordset* self, std::int16_t* end)
{
    *end = self->current >= self->records ? -1 : 0;
    return S_OK;
}
HRESULT ForeignMoveFirst(ForeignRecordset* self)
{
    self->current = 0;
    return S_OK;
}
HRESULT ForeignMoveNext(ForeignRecordset* self)
{
    ++self->current;
    return S_OK;
}
// Record r, column c answers 100 * r + c; a column index of another type is refused.
HRESULT ForeignCollect(ForeignRecordset* self, ForeignVariant index, ForeignVariant* value)
{
    if (index.type != VT_I4)
        return DISP_E_TYPEMISMATCH;
    value->type = VT_I4;
    value->number = 100 * self->current + index.number;
    return S_OK;
}
HRESULT ForeignOther(ForeignRecordset*)
{
    return E_UNEXPECTED;
}

// Called through the interface as the client calls it; the sanitizer's check of the dynamic
// type cannot know a table made by hand. Not inlined: the client sees the record set only
// through the pointer, as across a library, never the foreign type that made it.
__attribute__((noinline, no_sanitize("vptr"))) std::vector<std::int32_t> WalkThroughTheInterface(_Recordset* records)
{
    std::vector<std::int32_t> values;
    VARIANT_BOOL end = VARIANT_FALSE;
    EXPECT_EQ(records->get_EOF(&end), S_OK);
    if (!end) {
        EXPECT_EQ(records->MoveFirst(), S_OK);
    }
    while (records->get_EOF(&end) == S_OK && !end) {
        for (int column = 0; column < 3; ++column) {
            Variant value;
            EXPECT_EQ(records->get_Collect(Variant(column).Get(), value.Out()), S_OK);
            values.push_back(value.Type() == VT_I4 ? value.Get().lVal : -1);
        }
        EXPECT_EQ(records->MoveNext(), S_OK);
    }
    EXPECT_EQ(records->get_Collect(Variant::Short(1).Get(), Variant().Out()), DISP_E_TYPEMISMATCH);
    return values;
}

TEST(RecordsetLayout, ARecordSetMadeFromTheTableAloneIsCalledCorrectly)
{
    void* table[64];
    for (void*& slot : table)
        slot = reinterpret_cast<void*>(&ForeignOther);
    table[20] = reinterpret_cast<void*>(&ForeignEndOfSet);
    table[36] = reinterpret_cast<void*>(&ForeignMoveNext);
    table[38] = reinterpret_cast<void*>(&ForeignMoveFirst);
    table[63] = reinterpret_cast<void*>(&ForeignCollect);
    ForeignRecordset records{table, 1, 2}; // left on the second record: MoveFirst goes back

    EXPECT_EQ(WalkThroughTheInterface(reinterpret_cast<_Recordset*>(&records)),
              (std::vector<std::int32_t>{0, 1, 2, 100, 101, 102}));
}

// An implementation of the four operations only.
class FourOperations final : public _Recordset {
public:
    HRESULT QueryInterface(const IID&, void** object) override { return *object = nullptr, E_NOINTERFACE; }
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(std::uint32_t, std::uint32_t, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const IID&, char16_t**, std::uint32_t, std::uint32_t, std::int32_t*) override { return E_NOTIMPL; }
    HRESULT Invoke(std::int32_t, const IID&, std::uint32_t, std::uint16_t, void*, VARIANT*, void*, std::uint32_t*) override
    {
        return E_NOTIMPL;
    }
    HRESULT get_EOF(VARIANT_BOOL* end) override { return *end = VARIANT_TRUE, S_OK; }
    HRESULT MoveNext() override { return S_OK; }
    HRESULT MoveFirst() override { return S_OK; }
    HRESULT get_Collect(VARIANT, VARIANT*) override { return S_OK; }
};

TEST(RecordsetLayout, EveryOtherSlotAnswersNotImplemented)
{
    FourOperations records;
    using Operation = HRESULT (*)(_Recordset*);
    for (int slot = 7; slot < 64; ++slot) {
        if (slot == 20 || slot == 36 || slot == 38 || slot == 63)
            continue;
        EXPECT_EQ(OperationInSlot<Operation>(&records, slot)(&records), E_NOTIMPL) << "slot " << slot;
    }
    EXPECT_EQ(OperationInSlot<Operation>(&records, 36)(&records), S_OK);
}

} // namespace
