#include "xml/XMLDocManager.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

#include "TempFolder.h"

namespace {

using namespace XMLHelp;
using xmltest::ReadBytes;
using xmltest::WriteBytes;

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

class XMLDocManagerTest : public ::testing::Test {
protected:
    // Reads file and writes it back to out, pretty.
    void Rewrite(const std::string& file, const std::string& out)
    {
        XMLDocManager manager;
        manager.OpenDocument(file.c_str());
        manager.StoreDocument(out.c_str(), true);
    }

    // Writes bytes to a file and answers the message of the fault that opening it raises.
    std::string OpenFault(const std::string& bytes)
    {
        WriteBytes(m_file, bytes);
        try {
            XMLDocManager manager;
            manager.OpenDocument(m_file.c_str());
        } catch (const XMLHelpException& fault) {
            return fault.GetMessageText();
        }
        return "no fault";
    }

    xmltest::TempFolder m_folder;
    std::string m_file = m_folder.File("catalogue.xml");
};

TEST_F(XMLDocManagerTest, StoresANewDocument)
{
    XMLDocManager manager;
    manager.CreateDocument("Root");
    manager.StoreDocument(m_file.c_str(), true);
    EXPECT_EQ(ReadBytes(m_file), std::string(kDeclaration) + "<Root/>\r\n");
}

TEST_F(XMLDocManagerTest, RoundTripIsByteIdentical)
{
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
    EXPECT_EQ(area->GetChildElement("Name")->GetText(), "VFR & IFR '\xE9'");
    const XMLElement* chart = area->GetChildElement("Chart");
    EXPECT_EQ(chart->GetAttribute("Name"), "Alpha \"1\" <>");
    EXPECT_EQ(chart->GetAttribute("File"), "charts\\a.pdf");
    EXPECT_EQ(chart->GetChildElement("Lines")->GetText(), "one\r\ntwo");
    EXPECT_EQ(area->GetNextSiblingElement()->GetNodeName(), "Area");
}

TEST_F(XMLDocManagerTest, ReadsWhatOtherWritersProduce)
{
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
        const bool declared = written.starts_with("<?xml");
        EXPECT_EQ(ReadBytes(out), declared ? written : kDeclaration + written) << c.what;
    }
}

TEST_F(XMLDocManagerTest, BadInputRaises)
{
    const std::string inFile = " in file: " + m_file;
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
    for (const auto& c : cases)
        EXPECT_EQ(OpenFault(c.bytes), c.message) << c.what;
}

TEST_F(XMLDocManagerTest, FilesThatCannotBeRead)
{
    struct Case { std::string file; } cases[] = {{m_folder.File("missing.xml")}, {m_folder.Path().string()}};
    for (const auto& c : cases) {
        XMLDocManager manager;
        try {
            manager.OpenDocument(c.file.c_str());
            ADD_FAILURE() << c.file;
        } catch (const XMLHelpException& fault) {
            EXPECT_EQ(fault.GetMessageText(), "Error: cannot open file in file: " + c.file);
            EXPECT_EQ(fault.GetFile(), c.file);
        }
        EXPECT_EQ(manager.GetDocument(), nullptr);
    }
}

TEST_F(XMLDocManagerTest, FileWithoutElementsGivesDocumentWithoutRoot)
{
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
    EXPECT_THROW(manager.StoreDocument(m_file.c_str(), true), XMLHelpException);
    manager.OpenDocument(m_file.c_str());
    XMLDocument* held = manager.GetDocument();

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
    EXPECT_EQ(manager.GetDocument(), held);
    EXPECT_EQ(held->GetDocumentElement()->GetNodeName(), "Root");

    std::unique_ptr<XMLDocument> released = manager.ReleaseDocument();
    EXPECT_EQ(released.get(), held);
    manager.CreateDocument(nullptr);
    EXPECT_EQ(manager.GetDocument()->GetDocumentElement(), nullptr);
}

} // namespace
