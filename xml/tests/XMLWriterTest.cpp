/*
 * Checks the text XMLImpl writes for single nodes and whole documents. Print writes one node at a
 * given depth, and Write writes a document with its declaration first; each collects output into a
 * fresh XMLOutput and answers its text. Pretty output indents four spaces per depth and ends each
 * node with CR LF, while compact output adds neither.
 */
#include "XMLImpl.h"
#include "xml/XMLHelpException.h"

#include <gtest/gtest.h>

namespace {

using namespace XMLHelp;

std::string Print(const XMLNode& node, bool pretty = true, int depth = 0)
{
    XMLOutput output;
    XMLImpl::PrintNode(output, node, pretty, depth);
    return output.Text();
}

std::string Write(const XMLDocument& document, bool pretty = true)
{
    XMLOutput output;
    XMLImpl::WriteDocument(output, document, pretty);
    return output.Text();
}

TEST(XMLWriter, Escaping)
{
    // With raw set, markup characters pass unescaped and lone carriage returns are dropped, while
    // a CR LF still becomes one line feed.
    struct Case { const char* text; bool raw; const char* escaped; } cases[] = {
        {"plain text 1.5", false, "plain text 1.5"},
        {"x < y", false, "x &lt; y"},
        {"&<>\"'", false, "&amp;&lt;&gt;&quot;&apos;"},
        // A CR LF pair is one line break ("\n" before the file's text mode); any other carriage
        // return or line feed is a reference, since the reader keeps line ends as they stand.
        {"a\r\nb", false, "a\nb"},
        {"\r", false, "&#13;"},
        {"\n", false, "&#10;"},
        {"\r\r\n\n\r", false, "&#13;\n&#10;&#13;"},
        {"\n\r\n\r", false, "&#10;\n&#13;"},
        {"a<&\"'>\r\nb", true, "a<&\"'>\nb"},
        {"\ra\r\rb\n", true, "ab\n"},
        {"", false, ""},
        {"\xC3\xA9t\xE9", false, "\xC3\xA9t\xE9"}, // bytes pass as they are
    };
    // Trace of "\r\r\n\n\r": the first CR has no LF after it and becomes &#13;, the next CR LF
    // becomes "\n", the lone LF becomes &#10;, and the last CR becomes &#13;.
    for (const auto& c : cases)
        EXPECT_EQ(XMLImpl::EscapeXmlText(c.text, c.raw), c.escaped) << c.text;
}

TEST(XMLWriter, Elements)
{
    XMLElement empty("Root");
    // An element with no children and no attributes prints self-closed.
    EXPECT_EQ(Print(empty), "<Root/>\r\n");

    XMLElement attributes("Chart");
    attributes.SetAttribute("b", "2");
    attributes.SetAttribute("a", "1 & \"q\"");
    attributes.SetAttribute("B", "0");
    // Attributes print in byte order of their names, so upper case comes first, whatever order
    // they were set in.
    EXPECT_EQ(Print(attributes), "<Chart B=\"0\" a=\"1 &amp; &quot;q&quot;\" b=\"2\"/>\r\n");

    XMLElement textOnly("Name");
    textOnly.SetText("x < y");
    // Depth 2 indents eight spaces, and an element whose only child is text keeps that text
    // between its tags on one line.
    EXPECT_EQ(Print(textOnly, true, 2), "        <Name>x &lt; y</Name>\r\n");

    XMLElement mixed("Area");
    mixed.SetText("t");
    mixed.AppendChild(std::make_unique<XMLElement>("Chart"))->SetText("c");
    // Beside another child, the text gets its own line one level deeper, and the closing tag gets
    // its own indented line.
    EXPECT_EQ(Print(mixed, true, 1),
              "    <Area>\r\n"
              "        t\r\n"
              "        <Chart>c</Chart>\r\n"
              "    </Area>\r\n");
    EXPECT_EQ(Print(mixed, false, 1), "<Area>t<Chart>c</Chart></Area>");

    // A value's CR LF line breaks reach the file as they are; lone ones as references.
    XMLElement lines("Name");
    lines.SetAttribute("v", "1\r\n2\r");
    lines.SetText("a\nb\r\nc");
    EXPECT_EQ(Print(lines), "<Name v=\"1\r\n2&#13;\">a&#10;b\r\nc</Name>\r\n");
}

TEST(XMLWriter, OtherNodes)
{
    struct Case { std::unique_ptr<XMLNode> node; const char* pretty; const char* compact; };
    Case cases[] = {
        {std::make_unique<XMLText>("a & b"), "    a &amp; b\r\n", "a &amp; b"},
        {std::make_unique<XMLCDATA>("<x>&\r\n"), "    <![CDATA[<x>&\r\n]]>\r\n", "<![CDATA[<x>&\r\n]]>"},
        {std::make_unique<XMLProcessingInstruction>("app", "k=\"v\" & <"), "    <?app k=\"v\" & <?>\r\n",
         "<?app k=\"v\" & <?>"},
        {std::make_unique<XMLComment>(" a < b "), "    <!-- a < b -->\r\n", "<!-- a < b -->"},
    };
    for (const auto& c : cases) {
        // Text escapes '&', while CDATA, processing instruction and comment content go out as they
        // stand, CR LF included.
        EXPECT_EQ(Print(*c.node, true, 1), c.pretty);
        EXPECT_EQ(Print(*c.node, false, 1), c.compact);
    }
    try {
        // PrintNode refuses a document; WriteDocument is what writes one.
        Print(XMLDocument("Root"));
        FAIL() << "a document is not printed as a node";
    } catch (const XMLHelpException& fault) {
        EXPECT_EQ(fault.GetMessageText(), "Error: unsupported node type in XMLImpl::PrintNode()");
    }
}

TEST(XMLWriter, Declaration)
{
    XMLDocument document("Root");
    // The declaration ends with CR LF in both modes; only the root's trailing line end depends on
    // pretty output.
    EXPECT_EQ(Write(document), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Root/>\r\n");
    EXPECT_EQ(Write(document, false), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Root/>");

    // The standalone attribute appears once it is set, and false writes "no".
    document.SetStandalone(false);
    EXPECT_EQ(Write(document), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n<Root/>\r\n");
    // An empty version leaves the version attribute out of the declaration.
    document.SetVersion("");
    EXPECT_EQ(Write(document), "<?xml encoding=\"UTF-8\" standalone=\"no\"?>\r\n<Root/>\r\n");

    XMLDocument empty;
    // A document without a root writes only its declaration.
    EXPECT_EQ(Write(empty), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
}

TEST(XMLWriter, TopLevelCommentsPrecedeTheRoot)
{
    XMLDocument document("Gazetta");
    document.GetDocumentElement()->SetAttribute("Version", 5);
    // The comment is appended after the root exists, yet it is written first, since the document
    // keeps its root as the last child.
    document.AppendChild(std::make_unique<XMLComment>("after"));
    EXPECT_EQ(Write(document), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "<!--after-->\r\n"
                               "<Gazetta Version=\"5\"/>\r\n");
}

} // namespace
