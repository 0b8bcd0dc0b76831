#pragma once
// Navaid idents as the radio database keys them: 32-bit codes.
//
// An ident of up to four characters is packed one character a byte, first character in the
// most significant byte (codes below 0xC0000000). A five-character ident carries the tag
// 0xC0000000 and its characters in six-bit fields at bits 24, 18, 12, 6 and 0: "0".."9" are
// 0..9, "A".."Z" 10..35, a blank 36. The fifth character of a navaid's five-character ident
// can be its class letter.
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane {

inline constexpr std::uint32_t kFiveCharacterIdentTag = 0xC0000000;

// Five characters: the tagged form (a character outside digits, capitals and the blank puts
// its own code in its field). Any other length: the last four characters packed, blanks
// filling in front ("VOR" -> 0x20564F52, "VOR " -> 0x564F5220, "" -> 0x20202020).
std::uint32_t IdentTextToCode(std::string_view text);

// Four characters (bytes below 32 or from 128 shown as blanks) or, for a tagged code, five.
std::string IdentCodeToText(std::uint32_t code);

// A tagged five-character code splits into the code of its first four characters and its
// fifth character as the class letter. Other codes are answered unchanged with a blank class
// letter.
std::uint32_t SplitIdentCode(std::uint32_t code, char* classLetter);

} // namespace zorvane
