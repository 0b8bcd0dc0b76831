/*
 * Drives XMLDocManager through real files in a folder made fresh for each test. Round trips must
 * give back the stored bytes exactly, and files laid out by other writers are rewritten in the
 * manager's own layout. Every parse, limit and state fault must raise an XMLHelpException whose
 * exact message is checked. The fixture's Rewrite and OpenFault each use a fresh manager per call,
 * so no document carries over between cases. XMLStoreTest adds StoreFault and folder listings to
 * show that a failed store keeps the old file, leaves no temporary file behind, and that a store
 * keeps modes, hard links and symbolic links.
 */
#include "xml/XMLDocManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <cstdio>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "FileAccess.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/OtherUser.h"
#include "platform/testing/OversizedFiles.h"
#include "platform/testing/ReaderLocks.h"
#include "platform/testing/TempFolder.h"

namespace {

using namespace XMLHelp;
using platform::testing::CanRunAsOtherUser;
using platform::testing::InChild;
using platform::testing::kOtherGroup;
using platform::testing::kOtherUser;
using platform::testing::ReadBytes;
using platform::testing::WriteBytes;

// Each stored document starts with this declaration and CRLF; tests whose expected output lacks a
// declaration put this in front of it.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// A catalogue as the writer lays it out, with every kind of node the layer keeps.
const char* const kCatalogue =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!--catalogue-->\r\n"
    "<?app mode=\"x\"?>\r\n"
    "<Gazetta Version=\"5\">\r\n"
    "    <Area>\r\n"
    "        <Name>VFR &amp; IFR &apos;\xE9&apos;</Name>\r\n"
    "        <Chart File=\"charts\\a.pdf\" FileDateTime=\"1900:1:1:0:0:0:0\" GeoReferenceMethod=\"TwoPoint\" "
    "Name=\"Alpha &quot;1&quot; &lt;&gt;\">\r\n"
    "            <MapRotationAngledegrees>0.10000000000000001</MapRotationAngledegrees>\r\n"
    "            <GeoPoint GeoPointType=\"GeoPoint\" Latitude=\"-33.5\" Longitude=\"151.25\" X=\"10\" Y=\"20\"/>\r\n"
    "            <!-- note < & -->\r\n"
    "            <Notes>\r\n"
    "                <![CDATA[a < b & c]]>\r\n"
    "            </Notes>\r\n"
    "            <Lines>one\r\ntwo</Lines>\r\n"
    "        </Chart>\r\n"
    "    </Area>\r\n"
    "    <Area/>\r\n"
    "</Gazetta>\r\n";

// m_folder is declared before m_file, so it is built first; m_file's initializer calls
// m_folder.File and would read an unbuilt path in the other order.
class XMLDocManagerTest : public ::testing::Test {
protected:
    // Reads file and writes it back to out, pretty.
    void Rewrite(const std::string& file, const std::string& out)
    {
        // A local manager holds no document yet, so OpenDocument cannot fail for an already open
        // one.
        XMLDocManager manager;
        manager.OpenDocument(file.c_str());
        manager.StoreDocument(out.c_str(), true);
    }

    // Writes bytes to a file and answers the message of the fault that opening it raises.
    std::string OpenFault(const std::string& bytes)
    {
        // Only XMLHelpException is caught; any other exception leaves the test. A successful open
        // returns "no fault", which cases expecting success compare against.
        WriteBytes(m_file, bytes);
        try {
            XMLDocManager manager;
            manager.OpenDocument(m_file.c_str());
        } catch (const XMLHelpException& fault) {
            return fault.GetMessageText();
        }
        return "no fault";
    }

    platform::testing::TempFolder m_folder;
    std::string m_file = m_folder.File("catalogue.xml");
};

TEST_F(XMLDocManagerTest, StoresANewDocument)
{
    XMLDocManager manager;
    // A document holding just an empty root stores as the declaration and a self-closed root, each
    // line ended by CRLF.
    manager.CreateDocument("Root");
    manager.StoreDocument(m_file.c_str(), true);
    EXPECT_EQ(ReadBytes(m_file), std::string(kDeclaration) + "<Root/>\r\n");
}

TEST_F(XMLDocManagerTest, RoundTripIsByteIdentical)
{
    // kCatalogue is already in the writer's layout, so reading and storing it must give it back
    // byte for byte, entities and CRLFs included.
    WriteBytes(m_file, kCatalogue);
    const std::string copy = m_folder.File("copy.xml");
    Rewrite(m_file, copy);
    EXPECT_EQ(ReadBytes(copy), kCatalogue);

    XMLDocManager manager;
    manager.OpenDocument(copy.c_str());
    const XMLDocument& document = *manager.GetDocument();
    ASSERT_NE(document.GetDocumentElement(), nullptr);
    const XMLElement* area = document.GetDocumentElement()->GetChildElement("Area");
    ASSERT_NE(area, nullptr);
    // Reading decodes the entities: &amp; gives & and &apos; gives '; the high byte passes through
    // as it stands.
    EXPECT_EQ(area->GetChildElement("Name")->GetText(), "VFR & IFR '\xE9'");
    const XMLElement* chart = area->GetChildElement("Chart");
    EXPECT_EQ(chart->GetAttribute("Name"), "Alpha \"1\" <>");
    EXPECT_EQ(chart->GetAttribute("File"), "charts\\a.pdf");
    // The CRLF inside Lines stays in the element's text.
    EXPECT_EQ(chart->GetChildElement("Lines")->GetText(), "one\r\ntwo");
    // The second, empty Area is the next element after the first.
    EXPECT_EQ(area->GetNextSiblingElement()->GetNodeName(), "Area");
}

TEST_F(XMLDocManagerTest, ReadDocumentsCanBeChangedAndOutliveTheirManager)
{
    WriteBytes(m_file, kCatalogue);
    // Both owners live outside the block so that the released document and the clone can outlive
    // the manager.
    std::unique_ptr<XMLDocument> document;
    std::unique_ptr<XMLNode> chartCopy;
    {
        XMLDocManager manager;
        manager.OpenDocument(m_file.c_str());
        XMLElement* area = manager.GetDocument()->GetDocumentElement()->GetChildElement("Area");
        XMLElement* chart = area->GetChildElement("Chart");
        // The deep clone is taken before any change, so it holds the file's original values
        // checked after the document is gone.
        chartCopy = chart->CloneNode(true);
        // A value longer than the 13 bytes that fit inside a NodeText replaces one that came from
        // the file.
        chart->SetAttribute("Name", "Renamed with a long enough name");
        // The integer overload stores its value as the text "1".
        chart->SetAttribute("A", 1);
        area->GetChildElement("Name")->SetText("New & name");
        area->AppendChild(std::make_unique<XMLElement>("Added"))->SetAttribute("X", -3);
        // ReleaseDocument hands over ownership, so the manager's end at the closing brace must
        // leave the document alive.
        document = manager.ReleaseDocument();
    }
    // The released document keeps the file's bytes.
    XMLElement* area = document->GetDocumentElement()->GetChildElement("Area");
    EXPECT_EQ(area->GetChildElement("Name")->GetText(), "New & name");
    const XMLElement* chart = area->GetChildElement("Chart");
    EXPECT_EQ(chart->GetAttribute("A"), "1");
    // File was never changed, so it checks text that came straight from the file rather than from
    // a setter.
    EXPECT_EQ(chart->GetAttribute("File"), "charts\\a.pdf");
    EXPECT_EQ(chart->GetAttribute("Name"), "Renamed with a long enough name");
    EXPECT_EQ(area->GetChildElement("Added")->GetAttribute("X"), "-3");
    // AppendChild placed Added after Chart, as Area's last element.
    EXPECT_EQ(chart->GetNextSiblingElement()->GetNodeName(), "Added");

    // A copy owns its texts: it outlives the document it was taken from.
    document.reset();
    // CloneNode gives an XMLNode, so the cast reaches GetAttribute.
    EXPECT_EQ(static_cast<XMLElement&>(*chartCopy).GetAttribute("Name"), "Alpha \"1\" <>");
    EXPECT_EQ(chartCopy->GetChildElement("GeoPoint")->GetAttribute("Latitude"), "-33.5");
    EXPECT_EQ(chartCopy->GetChildElement("Lines")->GetText(), "one\r\ntwo");
}

TEST_F(XMLDocManagerTest, LargeDocumentRoundTrip)
{
    // Larger than the writer's block, so that it reaches the file in several writes, and large
    // enough that the reader gives back the parser's memory while it converts.
    XMLDocManager manager;
    manager.CreateDocument("Gazetta");
    XMLElement* root = manager.GetDocument()->GetDocumentElement();
    // A top-level comment beside the root makes the round trip cover document-level nodes as well
    // as elements.
    manager.GetDocument()->AppendChild(std::make_unique<XMLComment>("before the root"));
    // 50,000 points, each with two attributes and a text, make a file of several megabytes.
    for (int i = 0; i < 50000; ++i) {
        auto* point = root->AppendChild(std::make_unique<XMLElement>("GeoPoint"));
        point->SetAttribute("X", i);
        point->SetAttribute("Latitude", "-33.946111111111108");
        // A newline and an ampersand in every text mean each point needs escaping when written.
        point->AppendChild(std::make_unique<XMLText>("line\nbreak & more"));
    }
    manager.StoreDocument(m_file.c_str(), true);
    const std::string written = ReadBytes(m_file);
    // 3u << 20 is 3 × 1,048,576 = 3,145,728 bytes.
    EXPECT_GT(written.size(), 3u << 20);
    const std::string copy = m_folder.File("copy.xml");
    Rewrite(m_file, copy);
    // Reading the large file and storing it again must give the same bytes, so the conversion of a
    // big parse is lossless.
    EXPECT_EQ(ReadBytes(copy), written);
}

TEST_F(XMLDocManagerTest, ReadsWhatOtherWritersProduce)
{
    // Each case holds bytes as another writer might lay them out and what the store writes back
    // after reading them.
    struct Case { const char* what; const char* file; const char* written; } cases[] = {
        {"attributes in name order, the later duplicate wins",
         "<r b='2' a=\"1\" b='3'/>", "<r a=\"1\" b=\"3\"/>\r\n"},
        {"references translated",
         "<r>&#65;&#x42;&lt;</r>", "<r>AB&lt;</r>\r\n"},
        {"no declaration, compact layout",
         "<r><a/><b>x</b></r>", "<r>\r\n    <a/>\r\n    <b>x</b>\r\n</r>\r\n"},
        {"comment after the root",
         "<r/><!--c-->", "<!--c-->\r\n<r/>\r\n"},
        {"standalone no is kept",
         "<?xml version=\"1.0\" standalone=\"no\"?><r/>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n<r/>\r\n"},
        {"standalone yes is not written, the encoding stays UTF-8",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?><r/>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r/>\r\n"},
        {"another version is kept",
         "<?xml version=\"1.1\"?><r/>", "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\r\n<r/>\r\n"},
    };
    const std::string out = m_folder.File("out.xml");
    for (const auto& c : cases) {
        WriteBytes(m_file, c.file);
        Rewrite(m_file, out);
        const std::string written = c.written;
        // Expected output that begins with "<?xml" carries its own declaration; all other cases
        // get kDeclaration in front.
        const bool declared = written.starts_with("<?xml");
        // For example, "<r/><!--c-->" must come back as kDeclaration + "<!--c-->\r\n<r/>\r\n", so
        // a comment after the root is written before it.
        EXPECT_EQ(ReadBytes(out), declared ? written : kDeclaration + written) << c.what;
    }
}

TEST_F(XMLDocManagerTest, ManyAttributesInReverseOrderAreSortedAndTheLaterDuplicateWins)
{
    // A catalogue point with 40,000 attributes, names in falling order; every third name comes
    // again at the end with another value.
    constexpr int kCount = 40000;
    // Names are zero-padded to five digits, e.g. name(7) is "a00007", so sorted name order equals
    // numeric order and index i holds name(i).
    auto name = [](int i) {
        char text[16];
        std::snprintf(text, sizeof text, "a%05d", i);
        return std::string(text);
    };
    std::string file = "<Gazetta Version=\"5\"><Area><Name>A</Name><Chart Name=\"c\" File=\"c.pdf\"><GeoPoint";
    auto append = [&](int i, const char* value) {
        file.append(" ").append(name(i)).append("=\"").append(value).append(std::to_string(i)).append("\"");
    };
    // The first pass writes all 40,000 names from a39999 down to a00000.
    for (int i = kCount - 1; i >= 0; --i)
        append(i, "first ");
    // The second pass repeats 39999, 39996, … down to 0, that is 13,334 names, each with a "later"
    // value.
    for (int i = kCount - 1; i >= 0; i -= 3)
        append(i, "later ");
    file += "/></Chart></Area></Gazetta>";
    WriteBytes(m_file, file);

    XMLDocManager manager;
    manager.OpenDocument(m_file.c_str());
    const XMLElement* point =
        manager.GetDocument()->GetDocumentElement()->GetChildElement("Area")->GetChildElement("Chart")->GetChildElement(
            "GeoPoint");
    ASSERT_NE(point, nullptr);
    const AttributeList& attributes = *point->GetAttributes();
    // Repeated names replace the earlier value rather than adding entries, so exactly 40,000
    // remain.
    ASSERT_EQ(attributes.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(attributes[i].name.View(), name(i));
        // later matches the second pass: i = 39999 gives 0 and is later, i = 39998 gives 1 and is
        // first, i = 0 gives 39999, a multiple of 3, and is later.
        const bool later = (kCount - 1 - i) % 3 == 0;
        // ASSERT stops at the first wrong entry, so a bad order does not print 40,000 failures.
        ASSERT_EQ(attributes[i].value.View(), std::string(later ? "later " : "first ").append(std::to_string(i))) << i;
    }
}

TEST_F(XMLDocManagerTest, BadInputRaises)
{
    // Most messages end with " in file: " and the path.
    const std::string inFile = " in file: " + m_file;
    // The last two cases, nodes nested inside an element, give a message without the file suffix,
    // unlike the same node types at the top level.
    struct Case { const char* what; const char* bytes; std::string message; } cases[] = {
        {"not XML", "hello", "Error: Error Parsing file - expected <" + inFile},
        {"cut off", "<a><b x=\"1\">te", "Error: Error Parsing file - unexpected end of data" + inFile},
        {"cut off in a value", "<a><b x=\"", "Error: Error Parsing file - expected ' or \"" + inFile},
        {"cut off after <", "<", "Error: Error Parsing file - expected element name" + inFile},
        {"cut off after <!", "<a><!", "Error: Error Parsing file - unexpected end of data" + inFile},
        {"wrong closing tag", "<a></b>", "Error: Error Parsing file - invalid closing tag name" + inFile},
        {"two roots", "<a/><b/>", "Error: two root nodes found in document" + inFile},
        {"doctype",
         "<!DOCTYPE a><a/>",
         "Error: Unexpected node type 'doctype node' encountered in void XMLImpl::OpenDocument().  "
         "Processing aborted." + inFile},
        {"CDATA at the top",
         "<![CDATA[x]]><a/>",
         "Error: Unexpected node type 'CDATA node' encountered in void XMLImpl::OpenDocument().  "
         "Processing aborted." + inFile},
        {"doctype inside", "<a><!DOCTYPE a></a>", "Error: Unsupported Node Type found in input file: doctype node"},
        {"declaration inside", "<a><?xml version=\"1.0\"?></a>",
         "Error: Unsupported Node Type found in input file: unknown node type"},
    };
    // OpenFault rewrites m_file for each case, so earlier cases leave nothing behind.
    for (const auto& c : cases)
        EXPECT_EQ(OpenFault(c.bytes), c.message) << c.what;
}

// The parser stops at a zero byte: a file that holds one, or anything after its root element
// but comments, processing instructions and blanks, is malformed however good its start is.
TEST_F(XMLDocManagerTest, OnlyCommentsInstructionsAndBlanksMayFollowTheRoot)
{
    using namespace std::string_literals;
    // Every case with a zero byte gets this message, whatever follows the zero byte.
    const std::string zeroByte = "Error: Error Parsing file - zero byte in the file in file: " + m_file;
    const std::string catalogue = kCatalogue;
    // The cases cover a zero byte at the start, inside an element, inside a value and at the end,
    // then each kind of non-blank node or text placed after a complete catalogue.
    struct Case { const char* what; std::string bytes; std::string message; } refused[] = {
        {"a zero byte first", "\0"s + catalogue, zeroByte},
        {"a zero byte inside an element", "<Gazetta>\0</Gazetta>"s, zeroByte},
        {"a zero byte in a value", "<Gazetta Version=\"5\0\"/>"s, zeroByte},
        {"a zero byte last", catalogue + "\0"s, zeroByte},
        {"one save, zero bytes, the tail of another", catalogue + "\0\0\0"s + "    </Area>\r\n</Gazetta>\r\n", zeroByte},
        {"a second root after a zero byte", catalogue + "\0<Gazetta/>"s, zeroByte},
        {"a second root", catalogue + "<Gazetta/>", "Error: two root nodes found in document in file: " + m_file},
        {"text", catalogue + "x", "Error: Error Parsing file - expected < in file: " + m_file},
        {"a closing tag", catalogue + "    </Area>\r\n", "Error: Error Parsing file - expected element name in file: " + m_file},
        {"a declaration", catalogue + kDeclaration,
         "Error: Unexpected node type 'declaration node' encountered in void XMLImpl::OpenDocument().  "
         "Processing aborted. in file: " + m_file},
        {"CDATA", catalogue + "<![CDATA[x]]>",
         "Error: Unexpected node type 'CDATA node' encountered in void XMLImpl::OpenDocument().  "
         "Processing aborted. in file: " + m_file},
        {"a DOCTYPE", catalogue + "<!DOCTYPE Gazetta>", "Error: Unexpected node type 'doctype node' encountered in "
         "void XMLImpl::OpenDocument().  Processing aborted. in file: " + m_file},
    };
    // Each refused tail must give its exact message.
    for (const auto& c : refused)
        EXPECT_EQ(OpenFault(c.bytes), c.message) << c.what;

    // Markup that the parser skips without a node, and declarations it takes for instructions.
    const std::string markup = "Error: Error Parsing file - markup after the root element in file: " + m_file;
    // After the root, an instruction named "xml" in any mix of letter case is reported as a
    // declaration.
    const std::string declaration = "Error: Unexpected node type 'declaration node' encountered in void "
                                    "XMLImpl::OpenDocument().  Processing aborted. in file: " + m_file;
    // The entries refer to the two messages above, which outlive the array.
    const struct { const char* tail; const std::string& message; } skipped[] = {
        {"<!x>", markup},
        {"<!ELEMENT Gazetta ANY>", markup},
        {"<!ENTITY x \"y\">", markup},
        {"<!DOCTYPE>", markup},
        {"<!-x>", markup},
        {"<!--a--><![x]>\r\n", markup},
        {"<?xml?>", declaration},
        {"<?XML?>\r\n", declaration},
        {"<?XmL version=\"1.0\"?>", declaration},
    };
    // The catalogue is written again with each tail in turn.
    for (const auto& c : skipped)
        EXPECT_EQ(OpenFault(catalogue + c.tail), c.message) << c.tail;

    // These tails hold only blanks, comments and instructions. That includes a comment holding
    // "<!x>", and targets such as xml-stylesheet and xmlx, which merely start with "xml".
    for (const char* tail : {" \r\n\t", "<!-- saved -->\r\n", "<?app mode=\"y\"?>", "<!--a--> <?b?>\n<!--c-->",
                             "<!-- <!x> -->", "<?xml-stylesheet href=\"a.css\"?>", "<?xmlx?>"}) {
        WriteBytes(m_file, catalogue + tail);
        XMLDocManager manager;
        ASSERT_NO_THROW(manager.OpenDocument(m_file.c_str())) << tail;
        ASSERT_NE(manager.GetDocument()->GetDocumentElement(), nullptr) << tail;
        // The root keeps exactly its two Area children, so nothing from the tail joins it and
        // blanks between elements make no text node.
        EXPECT_EQ(manager.GetDocument()->GetDocumentElement()->GetChildNodes().size(), 2u) << tail;
    }
}

// A character reference that the parser would translate to a zero byte (no digits, the number 0,
// or a number that wraps around in its integer) or to a character beyond the Unicode range makes
// the file malformed, wherever references are translated: in text and in attribute values.
TEST_F(XMLDocManagerTest, CharacterReferencesToAZeroByteOrBeyondUnicodeAreRefused)
{
    // Each reference below must be refused with one of these three messages.
    const std::string inFile = " in file: " + m_file;
    const std::string zero = "Error: Error Parsing file - character reference to a zero byte" + inFile;
    const std::string empty = "Error: Error Parsing file - character reference without a number" + inFile;
    const std::string beyond = "Error: Error Parsing file - character reference beyond the Unicode range" + inFile;
    // &#4294967296; is 2^32, and &#1114112; and &#x110000; are both 0x110000, one past the last
    // Unicode code point 0x10FFFF.
    const struct { const char* reference; const std::string& message; } references[] = {
        {"&#0;", zero},
        {"&#x0;", zero},
        {"&#000;", zero},
        {"&#;", empty},
        {"&#x;", empty},
        // Numbers that the parser wraps around: 2^64 and 2^65 to 0, 2^64 + 65 to 'A'.
        {"&#18446744073709551616;", beyond},
        {"&#x10000000000000000;", beyond},
        {"&#36893488147419103232;", beyond},
        {"&#18446744073709551681;", beyond},
        {"&#x10000000000000041;", beyond},
        {"&#4294967296;", beyond},
        {"&#1114112;", beyond},
        {"&#x110000;", beyond},
    };
    // Each reference is tried in eight places: in text alone, between other text, after an entity,
    // after a comment and CDATA, and in attribute values in either quote style, including the
    // declaration's encoding.
    for (const auto& c : references) {
        const std::string reference = c.reference;
        for (const std::string& bytes : {
                 "<Gazetta><Area><Name>" + reference + "</Name></Area></Gazetta>",
                 "<Gazetta><Name>A " + reference + " B&amp;</Name></Gazetta>",
                 "<Gazetta><Name>&&amp;" + reference + "</Name></Gazetta>",
                 "<Gazetta><Name><!-- c --><![CDATA[x]]>" + reference + "</Name></Gazetta>",
                 "<Gazetta Version=\"" + reference + "\"/>",
                 "<Gazetta><Point X='1' Ident='" + reference + "'/></Gazetta>",
                 "<Gazetta><Chart File=\"c.pdf\" Name=\"a&#65;" + reference + "\"/></Gazetta>",
                 "<?xml version=\"1.0\" encoding=\"" + reference + "\"?><Gazetta/>",
             })
            EXPECT_EQ(OpenFault(bytes), c.message) << bytes;
    }
    // Malformed references that the parser refuses itself keep its message.
    EXPECT_EQ(OpenFault("<a>&#0</a>"), "Error: Error Parsing file - expected ;" + inFile);
    // Without its ';' the reference fails in the parser's own check before the zero-byte check is
    // reached.
    EXPECT_EQ(OpenFault("<a b=\"&#x\"/>"), "Error: Error Parsing file - expected ;" + inFile);
    // An upper-case X does not start hex digits here, so the parser finds X where it expects ';'.
    EXPECT_EQ(OpenFault("<a>&#X41;</a>"), "Error: Error Parsing file - expected ;" + inFile);

    // Where the parser translates no references, such text is kept as it stands.
    const std::string plain = "&#0;&#;&#x;&#18446744073709551616;";
    // The document gets an instruction and a comment before the root, and CDATA and an instruction
    // inside it.
    WriteBytes(m_file, "<?pi " + plain + "?><!--" + plain + "--><G" + plain + " a" + plain + "=\"1\"><![CDATA[" +
                           plain + "]]><?pi " + plain + "?></G" + plain + ">");
    XMLDocManager manager;
    ASSERT_NO_THROW(manager.OpenDocument(m_file.c_str()));
    const XMLDocument& document = *manager.GetDocument();
    // Index 0 is the leading instruction and index 1 the comment, both with plain unchanged.
    EXPECT_EQ(document.GetChildNodes().at(0)->GetNodeValue(), plain);
    EXPECT_EQ(document.GetChildNodes().at(1)->GetNodeValue(), plain);
    const XMLElement& root = *document.GetDocumentElement();
    EXPECT_EQ(root.GetNodeName(), "G" + plain);
    // The attribute's name kept the raw reference text, so the lookup uses it too.
    EXPECT_EQ(root.GetAttribute("a" + plain), "1");
    // Inside the root are the CDATA section and the instruction; neither translated plain.
    ASSERT_EQ(root.GetChildNodes().size(), 2u);
    EXPECT_EQ(root.GetChildNodes()[0]->GetNodeType(), CDATANode);
    EXPECT_EQ(root.GetChildNodes()[0]->GetNodeValue(), plain);
    EXPECT_EQ(root.GetChildNodes()[1]->GetNodeValue(), plain);
}

// The parser ends a processing instruction's target with a zero byte in place: a target that
// runs straight into the data would lose the data's first character.
TEST_F(XMLDocManagerTest, AProcessingInstructionKeepsTheDataThatFollowsItsTargetDirectly)
{
    // Each case gives the target and data the instruction must read as, with nothing lost between
    // them.
    const struct { const char* bytes; const char* target; const char* data; } kept[] = {
        {"<?a/b?><G/>", "a", "/b"},
        {"<?a>b?><G/>", "a", ">b"},
        {"<?a?b?><G/>", "a", "?b"},
        {"<?pi/?><G/>", "pi", "/"},
        {"<?a b?><G/>", "a", "b"},
        {"<?a\t\r\n b/>?><G/>", "a", "b/>"},
        {"<?a?><G/>", "a", ""},
        {"<?a ?><G/>", "a", ""},
        {"<?xml?><G/>", "xml", ""},
    };
    for (const auto& c : kept) {
        WriteBytes(m_file, c.bytes);
        XMLDocManager manager;
        ASSERT_NO_THROW(manager.OpenDocument(m_file.c_str())) << c.bytes;
        const XMLNode& instruction = *manager.GetDocument()->GetChildNodes().at(0);
        EXPECT_EQ(instruction.GetNodeName(), c.target) << c.bytes;
        EXPECT_EQ(instruction.GetNodeValue(), c.data) << c.bytes;
    }
}

// Every other reference reads as the bytes it stood for before: the character it names in
// UTF-8, or the entity's character.
TEST_F(XMLDocManagerTest, CharacterReferencesReadAsTheCharactersTheyName)
{
    // &#x10FFFF; is the highest code point and needs four UTF-8 bytes. &amp;#0; and &#38;#0;
    // decode only once, so they give the text "&#0;" rather than a zero byte. An unknown entity,
    // or '&' followed by a blank, stays as written.
    const struct { const char* reference; std::string bytes; } references[] = {
        {"&#13;", "\r"},
        {"&#10;", "\n"},
        {"&#9;", "\t"},
        {"&#1;", "\x01"},
        {"&#65;", "A"},
        {"&#00065;", "A"},
        {"&#x41;", "A"},
        {"&#x0041;", "A"},
        {"&#xE9;", "\xC3\xA9"},
        {"&#xe9;", "\xC3\xA9"},
        {"&#8364;", "\xE2\x82\xAC"},
        {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
        {"&#1114111;", "\xF4\x8F\xBF\xBF"},
        {"&amp;", "&"},
        {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"&amp;#0;", "&#0;"},
        {"&#38;#0;", "&#0;"},
        {"&unknown;", "&unknown;"},
        {"& #0;", "& #0;"},
    };
    for (const auto& c : references) {
        const std::string reference = c.reference;
        // Each reference sits in a double-quoted value, a single-quoted value and between x and y
        // in text, so decoding must agree in all three.
        WriteBytes(m_file, "<G a=\"" + reference + "\" b='" + reference + "'>x" + reference + "y</G>");
        XMLDocManager manager;
        ASSERT_NO_THROW(manager.OpenDocument(m_file.c_str())) << reference;
        const XMLElement& root = *manager.GetDocument()->GetDocumentElement();
        EXPECT_EQ(root.GetAttribute("a"), c.bytes) << reference;
        EXPECT_EQ(root.GetAttribute("b"), c.bytes) << reference;
        EXPECT_EQ(root.GetText(), "x" + c.bytes + "y") << reference;
    }
}

TEST_F(XMLDocManagerTest, FilesThatCannotBeRead)
{
    // Each failure must name the file in both the message and GetFile, and leave the manager
    // without a document.
    const auto cannotOpen = [](const std::string& file, const std::string& what) {
        XMLDocManager manager;
        try {
            manager.OpenDocument(file.c_str());
            ADD_FAILURE() << what;
        } catch (const XMLHelpException& fault) {
            EXPECT_EQ(fault.GetMessageText(), "Error: cannot open file in file: " + file) << what;
            EXPECT_EQ(fault.GetFile(), file) << what;
        }
        EXPECT_EQ(manager.GetDocument(), nullptr) << what;
    };
    cannotOpen(m_folder.File("missing.xml"), "a missing file");
    // A folder fails with the same message as a missing file.
    cannotOpen(m_folder.Path(), "the folder");
    const std::string entry = m_folder.File("entry.xml");
    // For each kind of entry the helper sets up at entry, opening must fail the same way.
    platform::testing::ForEachNotRegularFile(entry, [&](const char* what) { cannotOpen(entry, what); });
}

// A catalogue over the limit is a file that cannot be opened, told from its size alone.
TEST_F(XMLDocManagerTest, AFileOverTheLimitCannotBeOpened)
{
    std::string fault;
    // reads records the message of a fault and returns false; it returns true only when the open
    // gave a document with a root element.
    const auto reads = [&] {
        XMLDocManager manager;
        try {
            manager.OpenDocument(m_file.c_str());
        } catch (const XMLHelpException& raised) {
            fault = raised.GetMessageText();
            return false;
        }
        return manager.GetDocument() && manager.GetDocument()->GetDocumentElement();
    };
    // An empty string from SizeLimitFaults means it found no disagreement between reads and
    // kCatalogueFileLimit.
    EXPECT_EQ(platform::testing::SizeLimitFaults(m_file, kCatalogueFileLimit, reads, "<Gazetta Version=\"5\"/>", {}, ' '), "");
    // fault holds the message of the latest refused open, which must be the plain cannot-open
    // message rather than a parse error.
    EXPECT_EQ(fault, "Error: cannot open file in file: " + m_file);
}

TEST_F(XMLDocManagerTest, FileWithoutElementsGivesDocumentWithoutRoot)
{
    // An empty file, blanks alone, a declaration alone or a comment alone open without fault.
    for (const char* bytes : {"", " \r\n\t", "<?xml version=\"1.0\"?>", "<!-- only -->"}) {
        WriteBytes(m_file, bytes);
        XMLDocManager manager;
        manager.OpenDocument(m_file.c_str());
        ASSERT_NE(manager.GetDocument(), nullptr) << bytes;
        EXPECT_EQ(manager.GetDocument()->GetDocumentElement(), nullptr) << bytes;
    }
}

TEST_F(XMLDocManagerTest, ManagerStateFaults)
{
    WriteBytes(m_file, "<Root/>");
    XMLDocManager manager;
    // Storing before any document is open raises; the message for this is checked in "store
    // nothing".
    EXPECT_THROW(manager.StoreDocument(m_file.c_str(), true), XMLHelpException);
    manager.OpenDocument(m_file.c_str());
    XMLDocument* held = manager.GetDocument();

    // Each action must raise its exact message while the held document stays open.
    struct Case { const char* what; std::function<void()> action; std::string message; } cases[] = {
        {"open twice", [&] { manager.OpenDocument(m_file.c_str()); },
         "Error: XMLDocManager::OpenDocument() called with another document already open. Use ReleaseDocument() first."},
        {"create while open", [&] { manager.CreateDocument("Other"); },
         "Error: XMLDocManager::CreateDocument() called with another document already open. Use ReleaseDocument() first."},
        {"open no file", [&] { manager.OpenDocument(nullptr); },
         "Error: XMLDocManager::OpenDocument() called with no filename"},
        {"store no file", [&] { manager.StoreDocument(nullptr, true); },
         "Error: XMLDocManager::StoreDocument() called with no filename."},
        {"store nothing", [&] { XMLDocManager().StoreDocument(m_file.c_str(), true); },
         "Error: cannot store empty document in file: " + m_file},
    };
    for (const auto& c : cases) {
        try {
            c.action();
            ADD_FAILURE() << c.what;
        } catch (const XMLHelpException& fault) {
            EXPECT_EQ(fault.GetMessageText(), c.message) << c.what;
        }
    }
    // None of the failed calls replaced or dropped the open document.
    EXPECT_EQ(manager.GetDocument(), held);
    EXPECT_EQ(held->GetDocumentElement()->GetNodeName(), "Root");

    std::unique_ptr<XMLDocument> released = manager.ReleaseDocument();
    EXPECT_EQ(released.get(), held);
    // After the release the manager takes a new document; a null root name gives a document with
    // no root element.
    manager.CreateDocument(nullptr);
    EXPECT_EQ(manager.GetDocument()->GetDocumentElement(), nullptr);
}

// Nested(2) is "<a><a></a></a>"; depth is the number of open elements at the innermost point.
std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

TEST_F(XMLDocManagerTest, DeepNestingIsRefusedBeforeParsing)
{
    // Every refused case gives this message, however deep the nesting.
    const std::string tooDeep = "Error: Error Parsing file - elements nested too deeply in file: " + m_file;
    std::string siblings = "<r>";
    // 300 siblings, each only two levels deep; the '/>' and '>' inside the quoted values must not
    // count as tag ends.
    for (int i = 0; i < 300; ++i)
        siblings += "<a x='/>' y=\"a>b\"/><b></b>";
    siblings += "</r>";
    // 256 levels is the most accepted. The later cases hide closing tags inside comments, CDATA, a
    // DOCTYPE, a declaration, an instruction and attribute values, and put quotes in names. Hidden
    // closing tags must not lower the count, and quotes in names must not start a value. The last
    // case nests 255 levels inside one more element, 256 in all, and passes.
    struct Case { const char* what; std::string bytes; std::string message; } cases[] = {
        {"deepest allowed", Nested(256), "no fault"},
        {"one level more", Nested(257), tooDeep},
        {"very deep", Nested(100000), tooDeep},
        {"many siblings", siblings, "no fault"},
        // Closing tags that the parser does not see as such must not hide the depth.
        {"in a comment", "<!--" + std::string(300, ' ') + "</a></a></a>-->" + Nested(257), tooDeep},
        {"in CDATA", "<x><![CDATA[</a></a></a>]]>" + Nested(257) + "</x>", tooDeep},
        {"in a DOCTYPE", "<!DOCTYPE a [<!ENTITY e \"></a></a>\">]>" + Nested(257), tooDeep},
        {"in the declaration", "<?xml version=\"?></a></a>\"?>" + Nested(257), tooDeep},
        {"in a PI", "<?pi </a></a>?>" + Nested(257), tooDeep},
        {"in attribute values", "<x y='</a></a>'>" + Nested(257) + "</x>", tooDeep},
        {"in attribute values after blanks", "<x y = \"</a></a>\">" + Nested(257) + "</x>", tooDeep},
        // Names may hold quotes: they open no value, so the tags after them still count.
        {"quote in an element name", "<x'>" + Nested(257) + "</x'>", tooDeep},
        {"'=' and a quote in an element name", "<x=\">" + Nested(257) + "</x=\">", tooDeep},
        {"quote in an attribute name", "<x y'=\"1\">" + Nested(257) + "<z a='1'/></x>", tooDeep},
        {"quote in a declaration attribute name",
         "<?xml version=\"1.0\" a'=\"1\"?>" + Nested(257) + "<!-- ' -->", tooDeep},
        {"quotes in names, not too deep", "<?xml version=\"1.0\" a'=\"1\"?><x' y\"='1'>" + Nested(255) + "</x'>",
         "no fault"},
    };
    // Each case is written to m_file and opened afresh.
    for (const auto& c : cases)
        EXPECT_EQ(OpenFault(c.bytes), c.message) << c.what;
}

class XMLStoreTest : public XMLDocManagerTest {
protected:
    // Stores a small document to file and answers the fault's message text.
    std::string StoreFault(const std::string& file, bool printable = true)
    {
        try {
            XMLDocManager manager;
            manager.CreateDocument("Root");
            // An XMLDocument appended under the root is a node the writer cannot print, so the
            // store fails after part of the document has been written.
            if (!printable) // a node that the writer refuses, half-way through the document
                manager.GetDocument()->GetDocumentElement()->AppendChild(std::make_unique<XMLDocument>());
            manager.StoreDocument(file.c_str(), true);
        } catch (const XMLHelpException& fault) {
            return fault.GetMessageText();
        }
        return "no fault";
    }

    // The names in a folder (the test folder by default), to see that no temporary file is left behind.
    std::vector<std::string> Names() const { return Names(m_folder.Path()); }
    // Sorted, so the lists compare equal whatever order the folder yields its entries in.
    static std::vector<std::string> Names(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static mode_t ModeOf(const std::string& file)
    {
        // If stat fails, info stays zeroed and the mode reads as 0.
        struct stat info {};
        ::stat(file.c_str(), &info);
        // 07777 keeps the permission bits with setuid, setgid and sticky, dropping the file-type
        // bits.
        return info.st_mode & 07777;
    }

    // Bytes unlike anything StoreFault writes, so finding them unchanged shows the file was not
    // replaced.
    const std::string m_old = "<?xml version=\"1.0\"?><Old/>";
};

TEST_F(XMLStoreTest, FileThatCannotBeOpenedIsReported)
{
    const std::string inMissingFolder = m_folder.File("missing/catalogue.xml");
    // A missing parent folder is not created; the store fails as for a file that cannot be opened.
    EXPECT_EQ(StoreFault(inMissingFolder), "Error: cannot open file in file: " + inMissingFolder);
    const std::string folder = m_folder.Path();
    // A store onto a folder's path fails the same way.
    EXPECT_EQ(StoreFault(folder), "Error: cannot open file in file: " + folder);
    // Neither failure left a file or a temporary file in the folder.
    EXPECT_TRUE(Names().empty());
}

TEST_F(XMLStoreTest, ReadOnlyFileIsReportedAndKept)
{
    // Root may write anything: the store runs as another user then, in a folder and on a file of
    // that user's, so that only the file's mode stands in the way.
    const bool otherUser = ::geteuid() == 0;
    if (otherUser && !CanRunAsOtherUser())
        GTEST_SKIP() << "running as root, but cannot switch to user " << kOtherUser;
    const std::string folder = m_folder.File("theirs");
    std::filesystem::create_directory(folder);
    const std::string file = folder + "/catalogue.xml";
    const std::string created = folder + "/new.xml";
    WriteBytes(file, m_old);
    ::chmod(file.c_str(), 0444);
    if (otherUser) {
        // The folder and file are handed to the other user, so a refusal can come only from the
        // file's 0444 mode.
        ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherGroup), 0);
        ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
    }

    // Returns whether the message matched and prints it otherwise, so InChild has a result and the
    // mismatch can be seen.
    const auto stores = [this](const std::string& path, const std::string& expected) {
        const std::string message = StoreFault(path);
        if (message != expected)
            std::fprintf(stderr, "%s: %s\n", path.c_str(), message.c_str());
        return message == expected;
    };
    // The new file succeeds, so the folder is writable and the refusal that follows comes from the
    // file itself.
    EXPECT_TRUE(InChild(otherUser, [&] { return stores(created, "no fault"); })) << "the folder takes new files";
    EXPECT_TRUE(InChild(otherUser, [&] { return stores(file, "Error: cannot open file in file: " + file); }));
    // The read-only file keeps its old bytes, and the folder holds just the two files, with no
    // temporary left.
    EXPECT_EQ(ReadBytes(file), m_old);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"catalogue.xml", "new.xml"}));
}

TEST_F(XMLStoreTest, FailedWriteKeepsTheOldFile)
{
    WriteBytes(m_file, m_old);
    // The unprintable node makes the whole store fail; the old bytes and a folder holding only
    // that file show nothing was replaced or left behind.
    EXPECT_EQ(StoreFault(m_file, false), "Error: unsupported node type in XMLImpl::PrintNode()");
    EXPECT_EQ(ReadBytes(m_file), m_old);
    EXPECT_EQ(Names(), std::vector<std::string>{"catalogue.xml"});

    // A disk that fills up: the file size limit makes the write itself fail.
    XMLDocManager manager;
    manager.CreateDocument("Root");
    // 100,000 bytes of text cannot fit under the 4096-byte limit, so writing fails partway.
    manager.GetDocument()->GetDocumentElement()->SetText(std::string(100000, 'x'));
    std::string message = "no fault";
    try {
        // The limit lives only inside the try block, so the reads that follow are not limited.
        const platform::testing::FileSizeLimit limit(4096);
        manager.StoreDocument(m_file.c_str(), true);
    } catch (const XMLHelpException& fault) {
        message = fault.GetMessageText();
    }
    EXPECT_EQ(message, "Error: cannot write file in file: " + m_file);
    EXPECT_EQ(ReadBytes(m_file), m_old);
    EXPECT_EQ(Names(), std::vector<std::string>{"catalogue.xml"});
}

// A file written in place (it has a second link) that a reader holds past the saver's wait, as
// anyone who can read it can: it is not written, and the message says it is in use.
TEST_F(XMLStoreTest, AFileHeldByAReaderIsNotSavedInPlaceAndTheMessageSaysItIsInUse)
{
    WriteBytes(m_file, m_old);
    // A second hard link gives the file a link count of 2.
    ASSERT_EQ(::link(m_file.c_str(), m_folder.File("second-link.xml").c_str()), 0);
    // The record lock is held while the lambda runs, so the store inside meets a reader.
    platform::testing::WhileHeldByReader(m_file, platform::testing::ReaderLock::OpenFileRecordLock, [&] {
        EXPECT_EQ(StoreFault(m_file), "Error: cannot write file (it is in use) in file: " + m_file);
    });
    EXPECT_EQ(ReadBytes(m_file), m_old);
    // Once the lock is gone, the same store succeeds.
    EXPECT_EQ(StoreFault(m_file), "no fault") << "saved once the reader is gone";
}

TEST_F(XMLStoreTest, ReplacedFileKeepsItsPermissionsAndLinks)
{
    WriteBytes(m_file, m_old);
    ::chmod(m_file.c_str(), 0640);
    // The old file is replaced, yet it keeps the 0640 mode set on it before.
    EXPECT_EQ(StoreFault(m_file), "no fault");
    EXPECT_EQ(ModeOf(m_file), 0640u);
    EXPECT_EQ(ReadBytes(m_file), std::string(kDeclaration) + "<Root/>\r\n");

    // A new file gets what the umask leaves of read-write for all.
    const mode_t savedMask = ::umask(027);
    const std::string created = m_folder.File("new.xml");
    EXPECT_EQ(StoreFault(created), "no fault");
    ::umask(savedMask);
    EXPECT_EQ(ModeOf(created), 0640u);

    // Saving through a symbolic link updates the file it points to and keeps the link.
    const std::string link = m_folder.File("link.xml");
    // link points at created, which is then filled with the old bytes.
    std::filesystem::create_symlink(created, link);
    WriteBytes(created, m_old);
    EXPECT_EQ(StoreFault(link), "no fault");
    // The link is still a link, and the new bytes landed in the file it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(created), std::string(kDeclaration) + "<Root/>\r\n");
    // Only the two files and the link remain, so no temporary file was left beside them.
    EXPECT_EQ(Names(), (std::vector<std::string>{"catalogue.xml", "link.xml", "new.xml"}));
}

} // namespace
