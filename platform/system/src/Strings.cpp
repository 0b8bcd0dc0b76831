/*
 * Byte-wise text helpers: trimming a set of blank characters from both ends, comparing without
 * regard to letter case, and XML escaping. XmlEntity picks the replacement for one character, and
 * AppendXmlEscaped uses it to append text with each such character replaced.
 */
#include "platform/Strings.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool SameLetter(char x, char y)
{
    // The unsigned char cast keeps bytes above 0x7F from reaching std::tolower as negative values.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
}

} // namespace

std::string_view Trim(std::string_view text, std::string_view blanks)
{
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // Trim("  ab ", " ") finds first 2 and last 3, so the length is 3 - 2 + 1 = 2, giving "ab".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads b for as many characters as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), SameLetter);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    // The size check comes first so that the subtraction cannot wrap around.
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string_view XmlEntity(char c, XmlEscapes which)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return which == XmlEscapes::Attribute ? "&quot;" : std::string_view();
    case '\'': return which == XmlEscapes::Attribute ? "&apos;" : std::string_view();
    default: return {};
    }
}

void AppendXmlEscaped(std::string& out, std::string_view text, XmlEscapes which)
{
    for (char c : text) {
        const std::string_view entity = XmlEntity(c, which);
        // An empty entity means the character needs no escaping and is copied as it is.
        if (entity.empty())
            out += c;
        else
            out += entity;
    }
}

} // namespace platform
