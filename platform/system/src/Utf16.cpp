/*
 * Converts between UTF-8, UTF-16 and Windows-1252. IsValidUtf8 runs DecodeUtf8 over the whole
 * text, and the converters use that check to choose between paths. Valid text is decoded as UTF-8.
 * Other text is read as Windows-1252 bytes by ToUtf16, and returned or counted as it is by
 * ToWindows1252 and Windows1252Length. FromUtf16 and FromWindows1252 encode through AppendUtf8.
 */
#include "platform/Utf16.h"

#include <cstdint>

namespace platform {
namespace {

// Windows-1252 for 0x80..0x9F; the other bytes equal their Latin-1 code points.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes one UTF-8 sequence at text[i]; answers its length, 0 when it is not valid.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& code)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    char32_t minimum;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // The lead byte gives the length and the first bits of the code point. The minimum rejects
        // overlong forms: C0 80 decodes to 0, which is below 0x80.
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, so nothing past the end is read.
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

char16_t Windows1252ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : static_cast<char16_t>(byte);
}

char UnicodeToWindows1252(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (size_t i = 0; i < 32; ++i)
        if (kCp1252High[i] == code)
            return static_cast<char>(0x80 + i);
    return '?';
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // For example, U+00E9 is below 0x800 and gives 0xC0 | 0x03 = C3, then 0x80 | 0x29 = A9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

bool IsValidUtf8(std::string_view text)
{
    char32_t code = 0;
    for (size_t i = 0; i < text.size();) {
        size_t length = DecodeUtf8(text, i, code);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    // Text that is not valid UTF-8 becomes one UTF-16 unit per byte.
    if (!IsValidUtf8(text)) {
        for (char c : text)
            result += Windows1252ToUnicode(static_cast<unsigned char>(c));
        return result;
    }
    char32_t code = 0;
    for (size_t i = 0; i < text.size();) {
        // DecodeUtf8 cannot answer 0 here, because the whole text passed IsValidUtf8.
        i += DecodeUtf8(text, i, code);
        if (code < 0x10000) {
            result += static_cast<char16_t>(code);
        } else {
            // For example, U+1F600 minus 0x10000 is 0xF600. Its top ten bits, 0x3D, give D83D, and
            // its low ten bits, 0x200, give DE00.
            code -= 0x10000;
            result += static_cast<char16_t>(0xD800 + (code >> 10));
            result += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
    }
    return result;
}

std::string FromUtf16(std::u16string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A high surrogate joins the next unit only when that unit is a low surrogate. Any
        // unpaired surrogate becomes U+FFFD.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        AppendUtf8(result, code);
    }
    return result;
}

std::string ToWindows1252(std::string_view text)
{
    // Invalid UTF-8 is taken to be Windows-1252 already and is returned unchanged.
    if (!IsValidUtf8(text))
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    char32_t code = 0;
    for (size_t i = 0; i < text.size();) {
        i += DecodeUtf8(text, i, code);
        result += UnicodeToWindows1252(code);
    }
    return result;
}

size_t Windows1252Length(std::string_view text)
{
    if (!IsValidUtf8(text))
        return text.size();
    size_t count = 0;
    // Each code point of valid UTF-8 becomes exactly one byte in ToWindows1252, so this count
    // matches that result's length.
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80; // every byte but continuations
    return count;
}

std::string FromWindows1252(std::string_view bytes)
{
    std::string result;
    result.reserve(bytes.size());
    for (char c : bytes)
        AppendUtf8(result, Windows1252ToUnicode(static_cast<unsigned char>(c)));
    return result;
}

} // namespace platform
