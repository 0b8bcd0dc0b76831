/*
 * Checks conversion between navaid ident texts and 32-bit codes in both directions, and the split
 * of a five-character code into a four-character code plus a class letter. Four-character texts
 * map byte for byte, as the hex cases show. Five-character texts set the top two bits and pack
 * each character into its own 6-bit field.
 */
#include "zorvane/geo/IdentCode.h"

#include <random>

#include <gtest/gtest.h>

namespace zorvane {
namespace {

TEST(IdentCode, TextToCode)
{
    struct Case { const char* text; std::uint32_t code; };
    // In "A9Z B" each field is the character's place in the round-trip alphabet (A 10, 9 9, Z 35,
    // blank 36, B 11), at shifts 24, 18, 12, 6 and 0.
    const Case cases[] = {
        {"VOR ", 0x564F5220},   // padded to four characters
        {"VOR", 0x20564F52},    // unpadded: blanks in front
        {"", 0x20202020},
        {"ab", 0x20206162},
        {"ABCD", 0x41424344},
        {"ABCDEF", 0x43444546}, // only the last four characters stay
        {"00000", 0xC0000000},
        {"A9Z B", 0xC0000000 | 10u << 24 | 9u << 18 | 35u << 12 | 36u << 6 | 11u},
        {"a0000", 0xE1000000},  // a lower-case letter puts its own code in its field
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdentTextToCode(c.text), c.code) << '"' << c.text << '"';
}

TEST(IdentCode, CodeToText)
{
    struct Case { std::uint32_t code; const char* text; };
    const Case cases[] = {
        {0xC0000000, "00000"},
        {0x564F5220, "VOR "},
        {0x20564F52, " VOR"},
        {0x00410A80, " A  "}, // control bytes and bytes from 128 become blanks
        {0xC0000000 | 10u << 24 | 9u << 18 | 35u << 12 | 36u << 6 | 11u, "A9Z B"},
        {0xC0000000 | 37u << 24 | 63u, "%000?"}, // fields 37..63 are those characters
        {0xFFFFFFFF, "?????"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdentCodeToText(c.code), c.text) << std::hex << c.code;
}

TEST(IdentCode, FiveCharacterTextsRoundTrip)
{
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
    std::mt19937 random(3);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // Random texts drawn from the 37 characters that have 6-bit fields must all come back
    // unchanged.
    for (int i = 0; i < 2000; ++i) {
        std::string text(5, ' ');
        for (char& c : text)
            c = alphabet[pick(random)];
        const std::uint32_t code = IdentTextToCode(text);
        ASSERT_GE(code, kFiveCharacterIdentTag) << text;
        ASSERT_EQ(IdentCodeToText(code), text);
    }
}

TEST(IdentCode, SplitGivesFourCharacterCodeAndClassLetter)
{
    char letter = 0;
    EXPECT_EQ(SplitIdentCode(IdentTextToCode("ABCDX"), &letter), IdentTextToCode("ABCD"));
    EXPECT_EQ(letter, 'X');
    EXPECT_EQ(SplitIdentCode(IdentTextToCode("VOR 1"), &letter), 0x564F5220u);
    EXPECT_EQ(letter, '1');

    letter = 0;
    EXPECT_EQ(SplitIdentCode(0x564F5220, &letter), 0x564F5220u);
    EXPECT_EQ(letter, ' ');
    // 0xBFFFFFFF, just below the 0xC0000000 prefix of the five-character cases, comes back
    // unchanged; the letter is not checked for it.
    EXPECT_EQ(SplitIdentCode(0xBFFFFFFF, &letter), 0xBFFFFFFFu);
}

} // namespace
} // namespace zorvane
