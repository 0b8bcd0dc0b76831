/*
 * Checks the string helpers. Trim strips only the given characters from both ends. EqualsNoCase
 * and EndsWithNoCase fold only ASCII letters and compare full lengths, embedded NUL included. XML
 * escaping covers &, < and > in both modes, but quotes and apostrophes only for attributes, and
 * leaves CR and LF alone.
 */
#include "platform/Strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Strings, TrimRemovesOnlyTheNamedBlanksAtTheEnds)
{
    // In the third row the blanks lack "\n", and both ends are "\n", so nothing is trimmed.
    struct Case { const char* text; const char* blanks; const char* trimmed; } cases[] = {
        {"  a b  ", " ", "a b"}, {"\t\r\n x \n", " \t\r\n", "x"}, {"\n x \n", " \t", "\n x \n"},
        {"", " ", ""}, {"   ", " ", ""}, {"x", " ", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::Trim(c.text, c.blanks), c.trimmed) << '"' << c.text << '"';
}

TEST(Strings, ComparesWithoutCase)
{
    EXPECT_TRUE(platform::EqualsNoCase("Software", "SOFTWARE"));
    EXPECT_TRUE(platform::EqualsNoCase("", ""));
    EXPECT_FALSE(platform::EqualsNoCase("abc", "abcd"));
    // "[" and "{" differ by the same bit as upper and lower case letters, so folding that bit
    // alone would call these equal.
    EXPECT_FALSE(platform::EqualsNoCase("a[c", "a{c")); // only letters fold
    EXPECT_FALSE(platform::EqualsNoCase(std::string("a\0b", 3), "a"));
    EXPECT_TRUE(platform::EndsWithNoCase("Chart.WYN", ".wyn"));
    EXPECT_TRUE(platform::EndsWithNoCase(".so", ".SO"));
    EXPECT_FALSE(platform::EndsWithNoCase("so", ".so"));
    // ".dll" in the middle of the name is not a suffix.
    EXPECT_FALSE(platform::EndsWithNoCase("a.dll.x", ".dll"));
}

TEST(Strings, XmlEscapingOfTextAndOfAttributes)
{
    const std::string markup = "a&b<c>d\"e'f\r\n";
    std::string text, attribute;
    platform::AppendXmlEscaped(text, markup, platform::XmlEscapes::Text);
    platform::AppendXmlEscaped(attribute, markup, platform::XmlEscapes::Attribute);
    EXPECT_EQ(text, "a&amp;b&lt;c&gt;d\"e'f\r\n");
    EXPECT_EQ(attribute, "a&amp;b&lt;c&gt;d&quot;e&apos;f\r\n");
    // XmlEntity gives "" for a character that needs no entity in that mode.
    EXPECT_EQ(platform::XmlEntity('x', platform::XmlEscapes::Attribute), "");
    EXPECT_EQ(platform::XmlEntity('"', platform::XmlEscapes::Text), "");
}

} // namespace
