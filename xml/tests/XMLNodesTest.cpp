/*
 * Checks the XMLHelp node classes one behaviour at a time, mostly through table-driven gtest
 * cases. It covers each kind's type code, name and value, and which setters each kind honours. It
 * also covers how an element's text and attributes are read and set, how children link to their
 * parent and next sibling element, and how a document keeps its single root last. Further cases
 * check which misuses raise an XMLHelpException with which message, and that a deep clone copies a
 * subtree apart from its source. FaultOf turns a raised exception into its message text, and Dump
 * flattens a subtree into one string so two trees compare with one equality.
 */
#include "xml/XMLNodes.h"
#include "xml/XMLHelpException.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace XMLHelp;

// Runs what and answers the fault's message text; fails the test when nothing is raised.
std::string FaultOf(const std::function<void()>& what)
{
    // Only XMLHelpException is caught; any other exception escapes and gtest reports the test as
    // erroring, so an exception of the wrong type never passes as the expected one.
    try {
        what();
    } catch (const XMLHelpException& fault) {
        return fault.GetMessageText();
    }
    // Reached only when what() returned normally; the empty answer then also fails the caller's
    // message comparison, so such a case shows both failures.
    ADD_FAILURE() << "no XMLHelpException";
    return {};
}

TEST(XMLNodes, WhitespaceOnlyText)
{
    // The empty string counts as whitespace-only, since no character in it is non-blank; carriage
    // return, vertical tab and form feed count as blanks, while one letter anywhere, even padded
    // as " x ", makes the text not whitespace-only.
    struct Case { const char* value; bool whitespaceOnly; } cases[] = {
        {" \t\n", true}, {"", true}, {"\r\v\f", true}, {"x", false}, {" x ", false},
    };
    for (const auto& c : cases) {
        XMLText text(c.value);
        EXPECT_EQ(text.IsWhitespaceOnly(), c.whitespaceOnly) << '"' << c.value << '"';
        // A node built with other text is given each value, so the whitespace answer is checked
        // after SetNodeValue as well as after construction; an answer fixed only in the
        // constructor would fail here.
        XMLText changed("word");
        changed.SetNodeValue(c.value);
        EXPECT_EQ(changed.IsWhitespaceOnly(), c.whitespaceOnly) << '"' << c.value << '"';
    }
}

TEST(XMLNodes, NamesAndTypes)
{
    // Each case owns its node through a unique_ptr, so one array holds every node kind through the
    // XMLNode base.
    struct Case { std::unique_ptr<XMLNode> node; int type; const char* name; const char* value; };
    // Text, CDATA and comment nodes answer fixed names starting with '#', a processing instruction
    // answers its target as name and its data as value, and a document built without a root name
    // answers an empty name.
    Case cases[] = {
        {std::make_unique<XMLElement>("Chart"), ElementNode, "Chart", ""},
        {std::make_unique<XMLText>("t"), TextNode, "#text", "t"},
        {std::make_unique<XMLCDATA>("c"), CDATANode, "#cdata-section", "c"},
        {std::make_unique<XMLProcessingInstruction>("target", "data"), ProcessingInstructionNode, "target", "data"},
        {std::make_unique<XMLComment>("note"), CommentNode, "#comment", "note"},
        {std::make_unique<XMLDocument>("Gazetta"), DocumentNode, "Gazetta", ""},
        {std::make_unique<XMLDocument>(), DocumentNode, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.node->GetNodeType(), c.type) << c.name;
        EXPECT_EQ(c.node->GetNodeName(), c.name);
        EXPECT_EQ(c.node->GetNodeValue(), c.value) << c.name;
        // Only elements answer an attribute list; every other kind, the document included, answers
        // null.
        EXPECT_EQ(c.node->GetAttributes() != nullptr, c.type == ElementNode) << c.name;
    }
}

TEST(XMLNodes, SetNameAndValueOnlyWhereTheKindHasThem)
{
    XMLElement element("a");
    element.SetNodeName("b");
    // An element keeps a new name but drops the value, so its value stays empty.
    element.SetNodeValue("ignored");
    EXPECT_EQ(element.GetNodeName(), "b");
    EXPECT_EQ(element.GetNodeValue(), "");

    XMLProcessingInstruction pi("t", "d");
    // A processing instruction takes both a new target and new data.
    pi.SetNodeName("t2");
    pi.SetNodeValue("d2");
    EXPECT_EQ(pi.GetNodeName(), "t2");
    EXPECT_EQ(pi.GetNodeValue(), "d2");

    XMLComment comment("c");
    // A comment's name stays "#comment"; only its value changes.
    comment.SetNodeName("ignored");
    comment.SetNodeValue("c2");
    EXPECT_EQ(comment.GetNodeName(), "#comment");
    EXPECT_EQ(comment.GetNodeValue(), "c2");
}

TEST(XMLNodes, GetTextSkipsWhitespaceAndCData)
{
    XMLElement element("e");
    // GetText passes over whitespace-only text and CDATA children, so with only those present it
    // answers empty.
    element.AppendChild(std::make_unique<XMLText>(" \r\n "));
    element.AppendChild(std::make_unique<XMLCDATA>("data"));
    EXPECT_EQ(element.GetText(), "");
    // STREQ on data() checks that the empty answer is zero-terminated, not just of size zero.
    EXPECT_STREQ(element.GetText().data(), "");
    // The first non-blank text child is answered, even when it comes after a CDATA sibling.
    element.AppendChild(std::make_unique<XMLText>("value"));
    EXPECT_EQ(element.GetText(), "value");
}

TEST(XMLNodes, SetTextAppendsOnceThenReplaces)
{
    XMLElement element("e");
    // With no text child, SetText appends one; the second call finds that child and changes its
    // value, so both calls answer the same node and only one child exists.
    XMLNode* first = element.SetText("one");
    XMLNode* second = element.SetText("two");
    EXPECT_EQ(first, second);
    ASSERT_EQ(element.GetChildNodes().size(), 1u);
    EXPECT_EQ(element.GetText(), "two");

    // A whitespace-only text child does not count: a new child is appended.
    XMLElement spaced("e");
    spaced.AppendChild(std::make_unique<XMLText>("  "));
    // The blank child is not taken as the text to replace, so "x" is appended after it, leaving
    // two children; GetText skips the blank one and answers "x".
    spaced.SetText("x");
    EXPECT_EQ(spaced.GetChildNodes().size(), 2u);
    EXPECT_EQ(spaced.GetText(), "x");
}

TEST(XMLNodes, Attributes)
{
    XMLElement element("e");
    element.SetAttribute("Name", "first");
    // Setting an existing name replaces its value in place, so Name counts once among the four
    // attributes.
    element.SetAttribute("Name", std::string("second"));
    // Integer values are stored as their decimal text, sign included.
    element.SetAttribute("X", -12);
    element.SetAttribute("Y", 0);
    // A null C string stores an empty value but still adds the attribute, which is why the list
    // holds four: Name, X, Y and Null.
    element.SetAttribute("Null", static_cast<const char*>(nullptr));
    EXPECT_EQ(element.GetAttribute("Name"), "second");
    EXPECT_EQ(element.GetAttribute("X"), "-12");
    EXPECT_EQ(element.GetAttribute("Y"), "0");
    EXPECT_EQ(element.GetAttribute("Null"), "");
    EXPECT_EQ(element.GetAttribute("Missing"), "");
    EXPECT_STREQ(element.GetAttribute("Missing").data(), ""); // answers are zero-terminated
    EXPECT_STREQ(element.GetAttribute("X").data(), "-12");
    EXPECT_EQ(element.GetAttribute("name"), ""); // names are case-sensitive
    EXPECT_EQ(element.GetAttributes()->size(), 4u);
}

TEST(XMLNodes, ChildElementsAndSiblingChain)
{
    XMLElement parent("p");
    // A text and a comment come before the first element, so the element lookups must skip
    // non-element children.
    parent.AppendChild(std::make_unique<XMLText>("text"));
    parent.AppendChild(std::make_unique<XMLComment>("comment"));
    auto* a = parent.AppendChild(std::make_unique<XMLElement>("A"));
    parent.AppendChild(std::make_unique<XMLText>("between"));
    auto* b = parent.AppendChild(std::make_unique<XMLElement>("B"));
    auto* a2 = parent.AppendChild(std::make_unique<XMLElement>("A"));

    // An empty name matches the first element child, whatever its name.
    EXPECT_EQ(parent.GetChildElement(""), a);
    EXPECT_EQ(parent.GetChildElement("B"), b);
    // With two children named A, the first in child order is answered.
    EXPECT_EQ(parent.GetChildElement("A"), a);
    // Element names are matched case-sensitively, so "a" finds nothing.
    EXPECT_EQ(parent.GetChildElement("a"), nullptr);
    EXPECT_EQ(parent.GetChildElement("C"), nullptr);
    // The text "between" is skipped to reach B, and the last element answers null.
    EXPECT_EQ(a->GetNextSiblingElement(), b);
    EXPECT_EQ(b->GetNextSiblingElement(), a2);
    EXPECT_EQ(a2->GetNextSiblingElement(), nullptr);
    EXPECT_EQ(a->GetParentNode(), &parent);
    // All six children are kept, text and comment included; only the element lookups pass over
    // them.
    EXPECT_EQ(parent.GetChildNodes().size(), 6u);
}

TEST(XMLNodes, DocumentKeepsItsRootLast)
{
    // A document constructed with a name creates its root element at once.
    XMLDocument document("Root");
    XMLElement* root = document.GetDocumentElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetNodeName(), "Root");
    // Nodes appended after the root are placed before it, so the root stays last: comment,
    // instruction, then root.
    document.AppendChild(std::make_unique<XMLComment>("first"));
    document.AppendChild(std::make_unique<XMLProcessingInstruction>("pi", "x"));

    const auto& children = document.GetChildNodes();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->GetNodeValue(), "first");
    EXPECT_EQ(children[1]->GetNodeName(), "pi");
    EXPECT_EQ(children[2].get(), root);
    EXPECT_EQ(document.GetChildElement(""), root);
}

TEST(XMLNodes, Faults)
{
    // Each case builds a throwaway node inside a lambda so that FaultOf sees the throw; messages
    // are compared in full, including the double spaces after some periods.
    struct Case { const char* what; std::function<void()> action; const char* message; } cases[] = {
        {"second root",
         [] { XMLDocument("Root").SetDocumentElement(std::make_unique<XMLElement>("Other")); },
         "Error: XMLDocument::SetDocumentElement() called twice. A document can only have one root node."},
        {"no root",
         [] { XMLDocument().SetDocumentElement(nullptr); },
         "Error: XMLDocument::SetDocumentElement() called with null pointer.  A document must have a valid root node."},
        {"comment as root",
         [] { XMLDocument().SetDocumentElement(std::make_unique<XMLComment>("c")); },
         "Error: XMLDocument::SetDocumentElement() called with non-element node.  A document root must be an element node."},
        {"no child",
         [] { XMLElement("e").AppendChild(std::unique_ptr<XMLNode>()); },
         "Error: XMLNode::AppendChild() called with no child to append."},
        {"clone document",
         [] { XMLDocument("Root").CloneNode(true); },
         "Error: XMLDocument::CloneNode() Cloning entire document is not allowed."},
        {"encoding",
         [] { XMLDocument().SetEncoding("ISO-8859-1"); },
         "Error: XMLDocument::SetEncoding() The only valid encoding is UTF-8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FaultOf(c.action), c.message) << c.what;
}

TEST(XMLNodes, FailedOperationsChangeNothing)
{
    // A refused root must leave the document without root and without children, so the failing
    // call adds nothing.
    XMLDocument document;
    EXPECT_THROW(document.SetDocumentElement(std::make_unique<XMLComment>("c")), XMLHelpException);
    EXPECT_EQ(document.GetDocumentElement(), nullptr);
    EXPECT_TRUE(document.GetChildNodes().empty());

    // A lower-case "utf-8" is accepted and read back as "UTF-8"; the refused "UTF-16" afterwards
    // leaves that value in place.
    document.SetEncoding("utf-8");
    EXPECT_THROW(document.SetEncoding("UTF-16"), XMLHelpException);
    EXPECT_EQ(document.GetEncoding(), "UTF-8");
}

// The whole subtree as text, to compare two subtrees.
std::string Dump(const XMLNode& node)
{
    // Type code, name and value come first, then each attribute as " name=value", then the
    // children inside braces. Two trees therefore dump alike only where kinds, names, values,
    // attributes and child order all match. Example: a childless element Chart with Name=Alpha
    // dumps as its type number followed by "Chart= Name=Alpha{}".
    std::string text = std::to_string(node.GetNodeType()) + std::string(node.GetNodeName()) + "=" +
                       std::string(node.GetNodeValue());
    // Only elements answer an attribute list, so other kinds add no attribute text.
    if (const AttributeList* attributes = node.GetAttributes())
        for (const auto& [name, value] : *attributes)
            text += " " + std::string(name) + "=" + std::string(value);
    text += "{";
    for (const auto& child : node.GetChildNodes())
        text += Dump(*child);
    return text + "}";
}

TEST(XMLNodes, DeepAndShallowClone)
{
    XMLElement parent("Area");
    // The element to clone sits under a parent, so the test can check that the copy's parent is
    // null rather than the original's.
    auto* original = parent.AppendChild(std::make_unique<XMLElement>("Chart"));
    original->SetAttribute("Name", "Alpha");
    original->SetAttribute("File", "a.pdf");
    // The subtree mixes an attribute, a comment, CDATA, a processing instruction and a sibling
    // element with text, so the deep copy is checked for each node kind.
    auto* point = original->AppendChild(std::make_unique<XMLElement>("GeoPoint"));
    point->SetAttribute("X", 3);
    point->AppendChild(std::make_unique<XMLComment>("c"));
    point->AppendChild(std::make_unique<XMLCDATA>("d"));
    point->AppendChild(std::make_unique<XMLProcessingInstruction>("t", "v"));
    original->AppendChild(std::make_unique<XMLElement>("Second"))->SetText("text");

    // A deep clone copies every descendant, so its dump equals the original's, yet the copy itself
    // has no parent.
    std::unique_ptr<XMLNode> deep = original->CloneNode(true);
    EXPECT_EQ(Dump(*deep), Dump(*original));
    EXPECT_EQ(deep->GetParentNode(), nullptr);
    XMLElement* copiedPoint = deep->GetChildElement("GeoPoint");
    ASSERT_NE(copiedPoint, nullptr);
    EXPECT_NE(copiedPoint, point);
    // The copies link among themselves: the copied point's parent is the copied root, and its next
    // sibling element is the copied Second, not a node of the original.
    EXPECT_EQ(copiedPoint->GetParentNode(), deep.get());
    EXPECT_EQ(copiedPoint->GetNextSiblingElement(), deep->GetChildElement("Second"));

    // The copy is independent of the original.
    copiedPoint->SetAttribute("X", 4);
    EXPECT_EQ(point->GetAttribute("X"), "3");

    // A shallow clone keeps the element's name and attributes but none of its children.
    std::unique_ptr<XMLNode> shallow = original->CloneNode(false);
    EXPECT_TRUE(shallow->GetChildNodes().empty());
    EXPECT_EQ(static_cast<XMLElement&>(*shallow).GetAttribute("Name"), "Alpha");
}

TEST(XMLNodes, ExceptionText)
{
    // With a file, the message text is "Error: ", then the message, then " in file: " and the
    // path; without one it is "Error: " and the message alone.
    EXPECT_EQ(XMLHelpException("cannot open file", "C:\\x.xml").GetMessageText(),
              "Error: cannot open file in file: C:\\x.xml");
    EXPECT_EQ(XMLHelpException("fault").GetMessageText(), "Error: fault");
    XMLHelpException fault("m", "f");
    EXPECT_EQ(fault.GetMessage(), "m");
    EXPECT_EQ(fault.GetFile(), "f");
    // No line number was given, so GetLine answers zero.
    EXPECT_EQ(fault.GetLine(), 0);
}

} // namespace
