// BSTR layout and text conversion; variants that own their text, array or interface; arrays.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Utf16.h"
#include "platform/com/BStr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

namespace {

using namespace platform::com;

TEST(BStrText, KeepsItsLengthPrefixAndConvertsBothWays)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // Each case holds the same text in both encodings. The loop converts UTF-8 into a BStr,
    // compares the UTF-16 units, and converts back.
    const Case cases[] = {
        {"", u""},
        {"Ridgeway Flight School", u"Ridgeway Flight School"},
        {"Zo\xC3\xAB \xC3\x98" "deg\xC3\xA5rd", u"Zoë Ødegård"},
        {"EMER | Engine", u"EMER | Engine"},
        {"\xF0\x9F\x9B\xA9 plane", u"\U0001F6E9 plane"}, // outside the basic plane: a surrogate pair
    };
    for (const Case& c : cases) {
        BStr text(c.utf8);
        // Even the empty text gives a non-null BSTR.
        ASSERT_NE(text.Get(), nullptr) << c.utf8;
        // Length counts UTF-16 units, so the last case has length 8: two units for the surrogate
        // pair plus six for " plane".
        EXPECT_EQ(std::u16string(text.Get(), text.Length()), c.utf16) << c.utf8;
        // The BSTR keeps a terminating zero unit after its counted length.
        EXPECT_EQ(text.Get()[text.Length()], u'\0') << "terminated";
        EXPECT_EQ(text.Utf8(), c.utf8);
    }
}

TEST(BStrText, BytesThatAreNotUtf8AreReadAsWindows1252)
{
    // Bytes that do not form valid UTF-8 fall back to Windows-1252, one character per byte,
    // including 0x80.
    EXPECT_EQ(platform::ToUtf16("caf\xE9 \x80"), u"café €");
    // A lone byte that is not UTF-8 is read as Windows-1252 and comes back as its two-byte UTF-8
    // form.
    EXPECT_EQ(BStr(std::string_view("\xB0", 1)).Utf8(), "\xC2\xB0");
    // An unpaired surrogate becomes the replacement character's bytes, and the character after it
    // is still converted.
    EXPECT_EQ(platform::FromUtf16(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx") << "unpaired surrogate";
}

TEST(BStrText, HoldsEmbeddedNulsAndSharesOneCopy)
{
    const char16_t withNul[] = {u'a', u'\0', u'b'};
    // The explicit length of 3 keeps the embedded zero unit as part of the text.
    BSTR raw = SysAllocStringLen(withNul, 3);
    EXPECT_EQ(SysStringLen(raw), 3u);
    // Attach takes the raw BSTR without copying it. The BStr copy made from it then points at the
    // same memory.
    BStr shared = BStr::Attach(raw);
    BStr copy = shared;
    EXPECT_EQ(copy.Get(), raw) << "copies share the text";
    EXPECT_EQ(std::memcmp(copy.Get(), withNul, sizeof withNul), 0);

    // A default BStr and a null BSTR both read as empty text of length 0.
    EXPECT_EQ(BStr().Get(), nullptr) << "empty by default";
    EXPECT_EQ(BStr().Utf8(), "");
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(BstrToUtf8(nullptr), "");
}

TEST(VariantValues, CopiesDuplicateTextAndClearingFreesIt)
{
    Variant text("Steep turns");
    // Unlike BStr, copying a Variant allocates a new BSTR with the same text.
    Variant copy = text;
    ASSERT_EQ(copy.Type(), VT_BSTR);
    EXPECT_NE(copy.Get().bstrVal, text.Get().bstrVal);
    EXPECT_EQ(BstrToUtf8(copy.Get().bstrVal), "Steep turns");

    // A null BSTR is a valid VT_BSTR value, and copying it keeps the type and the null pointer.
    Variant nullText = Variant::AttachText(nullptr);
    Variant nullCopy = nullText;
    EXPECT_EQ(nullCopy.Type(), VT_BSTR);
    EXPECT_EQ(nullCopy.Get().bstrVal, nullptr);

    // Detach hands the VARIANT and its text to the caller and leaves the Variant empty.
    // VariantClear then frees the text and resets vt to VT_EMPTY.
    VARIANT raw = copy.Detach();
    EXPECT_EQ(copy.Type(), VT_EMPTY);
    EXPECT_EQ(VariantClear(&raw), S_OK);
    EXPECT_EQ(raw.vt, VT_EMPTY);

    EXPECT_EQ(Variant(-7).Get().lVal, -7);
    EXPECT_EQ(Variant::Short(7).Type(), VT_I2);
    EXPECT_EQ(Variant::Null().Type(), VT_NULL);
    EXPECT_EQ(Variant::Date(1.5).Type(), VT_DATE);
    Variant reused(3);
    // Out empties the held value (the 3 here) before handing out the pointer for a callee to fill.
    EXPECT_EQ(reused.Out()->vt, VT_EMPTY) << "an out argument starts empty";
}

// An object that counts its references and stays alive (it lives on the stack).
class Counted final : public IDispatch {
public:
    // The comma expression clears the out pointer and then answers E_NOINTERFACE.
    HRESULT QueryInterface(const IID&, void** object) override { return *object = nullptr, E_NOINTERFACE; }
    std::uint32_t AddRef() override { return ++references; }
    // Release never deletes the object, so the tests can read exact reference counts from an
    // object on the stack.
    std::uint32_t Release() override { return --references; }
    HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(std::uint32_t, std::uint32_t, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const IID&, char16_t**, std::uint32_t, std::uint32_t, std::int32_t*) override { return E_NOTIMPL; }
    HRESULT Invoke(std::int32_t, const IID&, std::uint32_t, std::uint16_t, void*, VARIANT*, void*, std::uint32_t*) override
    {
        return E_NOTIMPL;
    }
    // Starts at 1 for the reference the test itself holds.
    std::uint32_t references = 1;
};

// A text whose length prefix claims more than can ever be allocated: copying it must fail.
struct UncopyableText {
    // Stores the byte count in the four bytes just before the pointer that Get returns, where a
    // BSTR keeps its length prefix.
    UncopyableText() { std::memcpy(block, &bytes, sizeof bytes); }
    BSTR Get() { return reinterpret_cast<BSTR>(block + sizeof bytes); }
    // 0xFFFFFFFE bytes read as 0x7FFFFFFF UTF-16 units (bytes divided by 2), far more than any
    // copy could allocate.
    std::uint32_t bytes = 0xFFFFFFFEu;
    // Four bytes for the prefix and four zero bytes, so the pointed-to text begins with a
    // terminator.
    alignas(4) unsigned char block[8] = {};
};

TEST(VariantValues, InterfacesAreReferencedByCopiesAndReleasedByClearingUnlessHeldByReference)
{
    struct Case {
        VARTYPE type;
        int referencesWhileCopied;
    };
    // Copying an interface held by value adds a reference (1 becomes 2). An interface held by
    // reference is not referenced by the copy.
    for (const Case& c : {Case{VT_UNKNOWN, 2}, Case{VT_DISPATCH, 2}, Case{VT_UNKNOWN | VT_BYREF, 1},
                          Case{VT_DISPATCH | VT_BYREF, 1}}) {
        Counted object;
        IUnknown* unknown = &object;
        VARIANT held{};
        held.vt = c.type;
        // A by-reference variant points at the variable that holds the interface pointer, not at
        // the object.
        if (c.type & VT_BYREF)
            held.byref = &unknown;
        else if (c.type == VT_DISPATCH)
            held.pdispVal = &object;
        else
            held.punkVal = &object;
        VARIANT copy{};
        ASSERT_EQ(VariantCopy(&copy, &held), S_OK);
        EXPECT_EQ(object.references, c.referencesWhileCopied) << c.type;
        EXPECT_EQ(VariantClear(&copy), S_OK);
        EXPECT_EQ(copy.vt, VT_EMPTY);
        EXPECT_EQ(object.references, 1u) << c.type;
        {
            // A Variant built from a VARIANT copies it and clears the copy at the end of scope, so
            // the count returns to 1.
            Variant owner(held); // a copy that goes with its scope
        }
        EXPECT_EQ(object.references, 1u) << c.type;
    }
    VARIANT none{};
    none.vt = VT_UNKNOWN; // a null interface is allowed
    VARIANT copy{};
    EXPECT_EQ(VariantCopy(&copy, &none), S_OK);
    EXPECT_EQ(VariantClear(&copy), S_OK);
}

TEST(VariantValues, ArraysAreCopiedWholeAndFreedWithWhatTheyHold)
{
    Counted object;
    // Bytes, as a binary field comes.
    SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, 3);
    ASSERT_NE(bytes, nullptr);
    std::memcpy(bytes->pvData, "\x01\xFF\x10", 3);
    // Variants holding a text, an interface and the bytes.
    SAFEARRAY* values = SafeArrayCreateVector(VT_VARIANT, 1, 3);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->rgsabound[0].lLbound, 1);
    auto* elements = static_cast<VARIANT*>(values->pvData);
    // Detach moves the text into the element, so the array now owns it.
    elements[0] = Variant("Steep turns").Detach();
    elements[1].vt = VT_UNKNOWN;
    elements[1].punkVal = &object;
    // This reference belongs to the array element: the count becomes 2.
    object.AddRef();
    elements[2].vt = VT_ARRAY | VT_UI1;
    elements[2].parray = bytes;

    VARIANT held{};
    held.vt = VT_ARRAY | VT_VARIANT;
    held.parray = values;
    {
        Variant copy(held);
        ASSERT_EQ(copy.Type(), VT_ARRAY | VT_VARIANT);
        const SAFEARRAY* copied = copy.Get().parray;
        // The copy is deep. The outer array, the text and the nested byte array are each newly
        // allocated.
        ASSERT_NE(copied, values);
        const auto* copiedElements = static_cast<const VARIANT*>(copied->pvData);
        EXPECT_NE(copiedElements[0].bstrVal, elements[0].bstrVal);
        EXPECT_EQ(BstrToUtf8(copiedElements[0].bstrVal), "Steep turns");
        // 3 = the test's own reference, the original array's, and the copy's.
        EXPECT_EQ(object.references, 3u);
        ASSERT_NE(copiedElements[2].parray, bytes);
        EXPECT_EQ(std::memcmp(copiedElements[2].parray->pvData, "\x01\xFF\x10", 3), 0);
    }
    EXPECT_EQ(object.references, 2u) << "the copy released its reference";
    // Clearing the VARIANT frees the outer array together with everything it holds, including the
    // nested byte array.
    EXPECT_EQ(VariantClear(&held), S_OK) << "frees the text and the bytes (the leak check sees it)";
    EXPECT_EQ(object.references, 1u);

    SAFEARRAY* objects = SafeArrayCreateVector(VT_UNKNOWN, 0, 2);
    ASSERT_NE(objects, nullptr);
    static_cast<IUnknown**>(objects->pvData)[0] = &object;
    object.AddRef();
    VARIANT byReference{};
    byReference.vt = VT_ARRAY | VT_UNKNOWN | VT_BYREF;
    byReference.byref = &objects;
    // A by-reference array is left alone by VariantClear. Its element's reference goes only when
    // SafeArrayDestroy runs.
    EXPECT_EQ(VariantClear(&byReference), S_OK);
    EXPECT_EQ(object.references, 2u) << "an array held by reference is not the variant's";
    EXPECT_EQ(SafeArrayDestroy(objects), S_OK);
    EXPECT_EQ(object.references, 1u);

    // VT_NULL is not accepted as an element type, so no array is created.
    EXPECT_EQ(SafeArrayCreateVector(VT_NULL, 0, 1), nullptr) << "not an element type";
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

TEST(VariantValues, ATextThatCannotBeAllocatedFailsTheCopyAndLeavesTheTargetAsItWas)
{
    UncopyableText huge;
    // The prefix of 0xFFFFFFFE bytes reads as 0x7FFFFFFF units.
    EXPECT_EQ(SysStringLen(huge.Get()), 0x7FFFFFFFu);
    BSTR copied = huge.Get();
    // The out pointer starts as the source text. On failure it is set to null, not left as it was.
    EXPECT_EQ(CopyBstr(huge.Get(), &copied), E_OUTOFMEMORY);
    EXPECT_EQ(copied, nullptr);

    VARIANT target = Variant("kept").Detach();
    VARIANT text{};
    text.vt = VT_BSTR;
    text.bstrVal = huge.Get();
    // The failed copy leaves the target's existing text in place.
    EXPECT_EQ(VariantCopy(&target, &text), E_OUTOFMEMORY);
    EXPECT_EQ(BstrToUtf8(target.bstrVal), "kept");

    // In arrays: what was copied before the text is freed or released again.
    Counted object;
    SAFEARRAY* values = SafeArrayCreateVector(VT_VARIANT, 0, 3);
    ASSERT_NE(values, nullptr);
    auto* elements = static_cast<VARIANT*>(values->pvData);
    elements[0].vt = VT_DISPATCH;
    elements[0].pdispVal = &object;
    object.AddRef();
    elements[1] = Variant("copied").Detach();
    // This element borrows the stack text without owning it, so it is taken out again before the
    // array is cleared.
    elements[2] = text;
    VARIANT array{};
    array.vt = VT_ARRAY | VT_VARIANT;
    array.parray = values;
    // The copy fails at the third element. The text already copied is freed, and the reference
    // taken on the dispatch object is released, so the count is back to 2.
    EXPECT_EQ(VariantCopy(&target, &array), E_OUTOFMEMORY);
    EXPECT_EQ(BstrToUtf8(target.bstrVal), "kept");
    EXPECT_EQ(object.references, 2u);

    SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 0, 2);
    ASSERT_NE(texts, nullptr);
    static_cast<BSTR*>(texts->pvData)[0] = SysAllocString(u"copied");
    static_cast<BSTR*>(texts->pvData)[1] = huge.Get();
    SAFEARRAY* textsCopy = texts;
    // SafeArrayCopy also nulls its output when an element's text cannot be copied.
    EXPECT_EQ(SafeArrayCopy(texts, &textsCopy), E_OUTOFMEMORY);
    EXPECT_EQ(textsCopy, nullptr);

    // The made-up text is taken out before the arrays go.
    elements[2] = VARIANT{};
    static_cast<BSTR*>(texts->pvData)[1] = nullptr;
    EXPECT_EQ(VariantClear(&array), S_OK);
    EXPECT_EQ(SafeArrayDestroy(texts), S_OK);
    EXPECT_EQ(VariantClear(&target), S_OK);
    // Clearing the array released its element's reference, leaving only the test's own.
    EXPECT_EQ(object.references, 1u);
}

} // namespace
