// Text for 8-bit Windows-1252 devices, and back.
#include <gtest/gtest.h>

#include "platform/Utf16.h"

namespace {

TEST(Windows1252, FromUtf8CharacterByCharacter)
{
    struct Case { const char* text; const char* bytes; size_t length; };
    const Case cases[] = {
        {"ALT 250", "ALT 250", 7},
        {"\x1b[E12\xC2\xB0", "\x1b[E12\xB0", 6},           // degree sign
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80", 6},   // Latin-1 letter, euro sign
        {"\xE2\x80\x9CQ\xE2\x80\x9D", "\x93Q\x94", 3},     // quotation marks of 0x80..0x9F
        {"\xC2\x81", "\x81", 1},                           // a byte Windows-1252 leaves undefined
        {"\xCE\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80", "? ? ?", 5}, // no form: '?'
        {"\xC2\x85", "?", 1},                              // a C1 control Windows-1252 uses otherwise
        {"12\xB0", "12\xB0", 3},                           // not UTF-8: Windows-1252 already
        {"\xC0\xB0", "\xC0\xB0", 2},                       // overlong: not UTF-8
        {"", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ToWindows1252(c.text), c.bytes) << c.text;
        EXPECT_EQ(platform::Windows1252Length(c.text), c.length) << c.text;
    }
}

TEST(Windows1252, ToUtf8)
{
    EXPECT_EQ(platform::FromWindows1252("12\xB0 \x80\x93"), "12\xC2\xB0 \xE2\x82\xAC\xE2\x80\x9C");
    EXPECT_EQ(platform::FromWindows1252("\x81"), "\xC2\x81");
    for (int byte = 0; byte < 256; ++byte) {
        std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(platform::ToWindows1252(platform::FromWindows1252(one)), one) << byte;
    }
}

} // namespace
