/*
 * Converts navaid ident text to a 32-bit code and back. A five-character ident becomes five
 * six-bit fields under kFiveCharacterIdentTag. Any other length is packed one byte per character
 * into a word that starts as four blanks. Shorter texts therefore end up blank-padded on the left,
 * and longer ones keep only their last four characters. SplitIdentCode turns a five-character code
 * into the byte code of its first four characters plus the fifth as a class letter.
 */
#include "zorvane/geo/IdentCode.h"

namespace zorvane {
namespace {

constexpr std::uint32_t kBlanks = 0x20202020;
// Field i of a five-character code sits at kFieldShifts[i], so the first character occupies the
// highest six bits, 24 to 29.
constexpr int kFieldShifts[5] = {24, 18, 12, 6, 0};

std::uint32_t SixBitValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c == ' ')
        return 36;
    return c;
}

char SixBitCharacter(std::uint32_t value)
{
    if (value <= 9)
        return static_cast<char>('0' + value);
    // Values 10 to 35 map to A to Z; for example 20 is 'K', because 'K' - 'A' + 10 = 20.
    if (value <= 35)
        return static_cast<char>('A' + value - 10);
    if (value == 36)
        return ' ';
    return static_cast<char>(value);
}

} // namespace

std::uint32_t IdentTextToCode(std::string_view text)
{
    if (text.size() == 5) {
        std::uint32_t code = kFiveCharacterIdentTag;
        for (int i = 0; i < 5; ++i)
            code |= SixBitValue(static_cast<unsigned char>(text[i])) << kFieldShifts[i];
        return code;
    }
    std::uint32_t code = kBlanks;
    for (char c : text)
        code = (code << 8) + static_cast<unsigned char>(c);
    return code;
}

std::string IdentCodeToText(std::uint32_t code)
{
    std::string text;
    if (code < kFiveCharacterIdentTag) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            const unsigned byte = (code >> shift) & 0xFF;
            // Bytes outside 32 to 127 print as blanks, so this branch always yields four
            // characters.
            text += byte < 32 || byte >= 128 ? ' ' : static_cast<char>(byte);
        }
    } else {
        for (int shift : kFieldShifts)
            text += SixBitCharacter((code >> shift) & 0x3F);
    }
    return text;
}

std::uint32_t SplitIdentCode(std::uint32_t code, char* classLetter)
{
    *classLetter = ' ';
    // A byte code passes through unchanged with a blank class letter.
    if (code < kFiveCharacterIdentTag)
        return code;
    const std::string text = IdentCodeToText(code);
    *classLetter = text[4];
    return IdentTextToCode(std::string_view(text).substr(0, 4));
}

} // namespace zorvane
