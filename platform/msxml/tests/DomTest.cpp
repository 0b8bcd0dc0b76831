/*
 * Tests for platform::dom's Document and Node. They check that loading reads only regular files
 * within the size limit, leaves external entities unread and refuses nested entity expansion. They
 * also check that parsed names, values and attributes come back as written, that building a tree
 * refuses invalid inserts, and that a Node handle stays readable after its Document is reloaded
 * and destroyed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/Dom.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/OversizedFiles.h"

namespace {

using platform::dom::Document;
using platform::dom::Node;
using platform::dom::NodeType;

// Returns the name so the call can be passed straight to LoadFile.
std::string WriteFile(const std::string& name, const std::string& bytes)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller loads it.
    std::ofstream(name, std::ios::binary) << bytes;
    return name;
}

TEST(Dom, ExternalEntitiesAreNotRead)
{
    // A FIFO: opening it would block the test, so a pass shows it was never opened.
    ::unlink("dom-secret.txt");
    // Opening a FIFO for reading blocks until a writer appears.
    ASSERT_EQ(::mkfifo("dom-secret.txt", 0600), 0);
    Document doc;
    ASSERT_TRUE(doc.LoadFile(WriteFile("dom-xxe.xml",
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"dom-secret.txt\">]><r a=\"1\">&x;</r>")));
    Node root = doc.AsNode().SelectSingle("r");
    // Empty text shows that &x; was not replaced with anything read from the file.
    EXPECT_EQ(root.Text(), "");
    ::unlink("dom-secret.txt");
}

TEST(Dom, LoadFileRefusesAnythingButARegularFileAtOnce)
{
    Document doc;
    EXPECT_FALSE(doc.LoadFile("dom-missing.xml"));
    EXPECT_FALSE(doc.LoadFile("."));
    platform::testing::ForEachNotRegularFile("dom-page.xml", [&](const char* what) {
        // The label of each case goes into the failure message.
        EXPECT_FALSE(doc.LoadFile("dom-page.xml")) << what;
    });
}

TEST(Dom, LoadFileRefusesAFileOverItsLimit)
{
    Document doc;
    const auto loads = [&] { return doc.LoadFile("dom-big.xml"); };
    // The test passes only when the helper answers an empty string.
    EXPECT_EQ(platform::testing::SizeLimitFaults("dom-big.xml", platform::dom::kXmlFileLimit, loads, "<r>", "</r>", ' '), "");
}

TEST(Dom, EntityLoopsAreRefused)
{
    std::string text = "<!DOCTYPE r [<!ENTITY a0 \"xxxxxxxxxx\">";
    // Each entity a1 to a9 is ten references to the one before it. a0 is 10 characters, so a9
    // would expand to 10^10 characters.
    for (int i = 1; i < 10; ++i)
        text += "<!ENTITY a" + std::to_string(i) + " \"" +
                [&] { std::string s; for (int k = 0; k < 10; ++k) s += "&a" + std::to_string(i - 1) + ";"; return s; }() + "\">";
    // a9 is referenced in both an attribute and the content, so both expansion paths are reached.
    text += "]><r v=\"&a9;\">&a9;</r>";
    Document doc;
    EXPECT_FALSE(doc.LoadFile(WriteFile("dom-laughs.xml", text)));
}

TEST(Dom, NamesValuesAndAttributes)
{
    Document doc;
    ASSERT_TRUE(doc.LoadFile(WriteFile("dom-basic.xml",
        "<r a=\"\" b=\"x &amp; y\"><!--c--><e/>t<![CDATA[<d>]]></r>")));
    Node root = doc.AsNode().SelectSingle("r");
    ASSERT_TRUE(root);
    // An empty attribute answers an empty string, not nullopt.
    EXPECT_EQ(root.Attribute("a"), std::optional<std::string>(""));
    EXPECT_EQ(root.Attribute("b"), std::optional<std::string>("x & y"));
    // Attribute lookup is case-sensitive.
    EXPECT_EQ(root.Attribute("B"), std::nullopt);
    auto children = root.Children();
    // The comment, element, text and CDATA section stay four separate children; "t" and the CDATA
    // are not merged.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0].Name(), "#comment");
    EXPECT_EQ(children[1].Name(), "e");
    EXPECT_EQ(children[1].Value(), std::nullopt);
    EXPECT_EQ(children[2].Name(), "#text");
    EXPECT_EQ(children[3].Name(), "#cdata-section");
    EXPECT_EQ(children[3].Value(), std::optional<std::string>("<d>"));
    // Text joins the text and CDATA children and leaves out the comment.
    EXPECT_EQ(root.Text(), "t<d>");
}

TEST(Dom, BuildingRefusesCyclesForeignNodesAndASecondRoot)
{
    Document doc;
    Node a = doc.CreateNode(NodeType::Element, "a");
    Node b = doc.CreateNode(NodeType::Element, "b");
    // A name that starts with a digit gives a node that tests false.
    EXPECT_FALSE(doc.CreateNode(NodeType::Element, "1bad"));
    EXPECT_TRUE(a.InsertBefore(b));
    EXPECT_FALSE(b.InsertBefore(a)); // a is b's parent
    EXPECT_FALSE(a.InsertBefore(a));
    Document other;
    // A node made by another Document is refused.
    EXPECT_FALSE(a.InsertBefore(other.CreateNode(NodeType::Element, "c")));
    EXPECT_TRUE(doc.AsNode().InsertBefore(a));
    // The document already holds a as its root.
    EXPECT_FALSE(doc.AsNode().InsertBefore(doc.CreateNode(NodeType::Element, "second")));

    // Adjacent text nodes stay two nodes, each handle valid.
    Node t1 = doc.CreateNode(NodeType::Text, "one");
    Node t2 = doc.CreateNode(NodeType::Text, "two");
    EXPECT_TRUE(b.InsertBefore(t1));
    // The second argument is the reference child, so t2 goes before t1, giving "twoone".
    EXPECT_TRUE(b.InsertBefore(t2, t1));
    EXPECT_EQ(b.Children().size(), 2u);
    EXPECT_EQ(b.Text(), "twoone");
    EXPECT_FALSE(b.SetAttribute("no space", "v"));
    // Markup characters in a value are stored and read back unescaped.
    EXPECT_TRUE(b.SetAttribute("k", "<&>"));
    EXPECT_EQ(b.Attribute("k"), std::optional<std::string>("<&>"));

    // The result is not checked; this builds on a node that belongs to no tree.
    doc.CreateNode(NodeType::Element, "loose").InsertBefore(doc.CreateNode(NodeType::Text, "child"));
}

TEST(Dom, NodesOutliveTheirDocumentObject)
{
    Node kept;
    {
        Document doc;
        ASSERT_TRUE(doc.LoadFile(WriteFile("dom-keep.xml", "<r><e x=\"1\"/></r>")));
        kept = doc.AsNode().SelectSingle("r/e");
        // Reloading the same Document replaces its content while kept still points into the
        // earlier tree.
        ASSERT_TRUE(doc.LoadFile(WriteFile("dom-other.xml", "<s/>")));
    }
    EXPECT_EQ(kept.Attribute("x"), std::optional<std::string>("1"));
}

} // namespace
