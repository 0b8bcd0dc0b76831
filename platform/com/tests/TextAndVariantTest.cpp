// BSTR layout and text conversion, and variants that own their text.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Utf16.h"
#include "platform/com/BStr.h"
#include "platform/com/Variant.h"

namespace {

using namespace platform::com;

TEST(BStrText, KeepsItsLengthPrefixAndConvertsBothWays)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"Ridgeway Flight School", u"Ridgeway Flight School"},
        {"Zo\xC3\xAB \xC3\x98" "deg\xC3\xA5rd", u"Zoë Ødegård"},
        {"EMER | Engine", u"EMER | Engine"},
        {"\xF0\x9F\x9B\xA9 plane", u"\U0001F6E9 plane"}, // outside the basic plane: a surrogate pair
    };
    for (const Case& c : cases) {
        BStr text(c.utf8);
        ASSERT_NE(text.Get(), nullptr) << c.utf8;
        EXPECT_EQ(std::u16string(text.Get(), text.Length()), c.utf16) << c.utf8;
        EXPECT_EQ(text.Get()[text.Length()], u'\0') << "terminated";
        EXPECT_EQ(text.Utf8(), c.utf8);
    }
}

TEST(BStrText, BytesThatAreNotUtf8AreReadAsWindows1252)
{
    EXPECT_EQ(platform::ToUtf16("caf\xE9 \x80"), u"café €");
    EXPECT_EQ(BStr(std::string_view("\xB0", 1)).Utf8(), "\xC2\xB0");
    EXPECT_EQ(platform::FromUtf16(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx") << "unpaired surrogate";
}

TEST(BStrText, HoldsEmbeddedNulsAndSharesOneCopy)
{
    const char16_t withNul[] = {u'a', u'\0', u'b'};
    BSTR raw = SysAllocStringLen(withNul, 3);
    EXPECT_EQ(SysStringLen(raw), 3u);
    BStr shared = BStr::Attach(raw);
    BStr copy = shared;
    EXPECT_EQ(copy.Get(), raw) << "copies share the text";
    EXPECT_EQ(std::memcmp(copy.Get(), withNul, sizeof withNul), 0);

    EXPECT_EQ(BStr().Get(), nullptr) << "empty by default";
    EXPECT_EQ(BStr().Utf8(), "");
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(BstrToUtf8(nullptr), "");
}

TEST(VariantValues, CopiesDuplicateTextAndClearingFreesIt)
{
    Variant text("Steep turns");
    Variant copy = text;
    ASSERT_EQ(copy.Type(), VT_BSTR);
    EXPECT_NE(copy.Get().bstrVal, text.Get().bstrVal);
    EXPECT_EQ(BstrToUtf8(copy.Get().bstrVal), "Steep turns");

    Variant nullText = Variant::AttachText(nullptr);
    Variant nullCopy = nullText;
    EXPECT_EQ(nullCopy.Type(), VT_BSTR);
    EXPECT_EQ(nullCopy.Get().bstrVal, nullptr);

    VARIANT raw = copy.Detach();
    EXPECT_EQ(copy.Type(), VT_EMPTY);
    EXPECT_EQ(VariantClear(&raw), S_OK);
    EXPECT_EQ(raw.vt, VT_EMPTY);

    EXPECT_EQ(Variant(-7).Get().lVal, -7);
    EXPECT_EQ(Variant::Short(7).Type(), VT_I2);
    EXPECT_EQ(Variant::Null().Type(), VT_NULL);
    EXPECT_EQ(Variant::Date(1.5).Type(), VT_DATE);
    Variant reused(3);
    EXPECT_EQ(reused.Out()->vt, VT_EMPTY) << "an out argument starts empty";
}

} // namespace
