/*
 * Checks the XML document wrapper end to end: which files load, how attributes and typed values
 * are read, the exact bytes the writer produces, that written files read back, and that failed
 * saves leave the target path as it was. Test files are written into the working directory by
 * WriteFile, which returns the name so it can be used inline, and compared byte for byte with
 * ReadFile.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "jub/XmlFunctions.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/TempFolder.h"

namespace {

using platform::dom::NodeType;

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
    return name;
}

std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    // The extra parentheses keep this from parsing as a function declaration.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(XmlLoad, AnswersWhetherTheFileIsWellFormedXml)
{
    std::filesystem::create_directories("xml-folder");
    struct Case { std::string path; bool loads; };
    // Load fails for an empty path, a missing file, a directory, an empty file, mismatched tags,
    // two roots and a byte that is not valid UTF-8 in an undeclared encoding.
    const Case cases[] = {
        {"", false},
        {"xml-missing.xml", false},
        {"xml-folder", false},
        {WriteFile("xml-empty.xml", ""), false},
        {WriteFile("xml-bad.xml", "<JubPage><JubWidget></JubPage>"), false},
        {WriteFile("xml-two-roots.xml", "<a/><b/>"), false},
        {WriteFile("xml-bad-utf8.xml", "<a t=\"\xE9\"/>"), false},
        {WriteFile("xml-good.xml", "<?xml version=\"1.0\"?>\n<JubPage Title=\"T\"/>\n"), true},
    };
    for (const auto& c : cases) {
        CXmlDocument doc(c.path);
        EXPECT_EQ(doc.Load(), c.loads) << c.path;
    }
    // The helper puts each kind of non-regular entry at the path in turn and calls the lambda with
    // its description; none of them may load.
    platform::testing::ForEachNotRegularFile("xml-entry.xml", [](const char* what) {
        CXmlDocument doc("xml-entry.xml");
        EXPECT_FALSE(doc.Load()) << what;
    });
}

TEST(XmlLoad, TextArrivesAsUtf8WhateverTheFileEncoding)
{
    struct Case { std::string name; std::string bytes; };
    // The same attribute text in three encodings must read as the same UTF-8 bytes; the UTF-16
    // file starts with a little-endian byte order mark and needs its explicit length of 28 for the
    // embedded NULs.
    const Case cases[] = {
        {"xml-utf8.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r t=\"caf\xC3\xA9\"/>"},
        {"xml-latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r t=\"caf\xE9\"/>"},
        {"xml-utf16.xml", std::string("\xFF\xFE<\0r\0 \0t\0=\0\"\0c\0a\0f\0\xE9\0\"\0/\0>\0", 28)},
    };
    for (const auto& c : cases) {
        CXmlDocument doc(WriteFile(c.name, c.bytes));
        ASSERT_TRUE(doc.Load()) << c.name;
        auto root = doc.SelectSingleNode(nullptr, "r");
        ASSERT_TRUE(root) << c.name;
        std::string t;
        EXPECT_TRUE(root->ReadAttribute("t", t));
        EXPECT_EQ(t, "caf\xC3\xA9") << c.name;
    }
}

TEST(XmlNodes, AbsentAndEmptyAttributesDiffer)
{
    CXmlDocument doc(WriteFile("xml-attr.xml", "<JubPage Title=\"\" Other=\"x\"><JubWidget/></JubPage>"));
    ASSERT_TRUE(doc.Load());
    auto root = doc.SelectSingleNode(nullptr, "JubPage");
    ASSERT_TRUE(root);
    // Selection by name is exact, so a partial name finds nothing.
    EXPECT_EQ(doc.SelectSingleNode(nullptr, "Page"), nullptr);

    std::string text = "kept";
    // A missing attribute answers false and leaves the output string untouched.
    EXPECT_FALSE(root->GetAttribute("Missing", text));
    EXPECT_FALSE(root->ReadAttribute("title", text)); // names match exactly
    EXPECT_EQ(text, "kept");
    // An empty attribute is present: it answers true and sets the output to the empty string.
    EXPECT_TRUE(root->ReadAttribute("Title", text));
    EXPECT_EQ(text, "");

    std::string name;
    EXPECT_TRUE(root->GetNodeName(name));
    EXPECT_EQ(name, "JubPage");
    CXmlNodeList children(*root);
    ASSERT_EQ(children.GetLength(), 1);
    EXPECT_TRUE(children.GetItem(0));
    // Indexes outside 0..length-1, negative included, give no node.
    EXPECT_FALSE(children.GetItem(1));
    EXPECT_FALSE(children.GetItem(-1));
}

TEST(XmlNodes, TypedAttributeReads)
{
    CXmlDocument doc(WriteFile("xml-typed.xml",
        "<r b1=\"1\" b2=\"true\" b3=\"True\" c1=\"#FF8000\" c2=\"#FF80\" c3=\"#zz10ab\" "
        "i1=\" 7 \" i2=\"12.5\" i3=\"13.5\" i4=\"abc\" i5=\"3000000000\" y1=\"300\" d1=\"2.5abc\" "
        "R_X=\"1\" R_Y=\"2\" R_W=\"10\" R_H=\"20\" S_X=\"1\" S_Y=\"2\" S_W=\"3\"/>"));
    ASSERT_TRUE(doc.Load());
    auto r = doc.SelectSingleNode(nullptr, "r");
    ASSERT_TRUE(r);

    bool b1 = false, b2 = true, b3 = false;
    // The document's ReadAttribute returns the document itself, so reads can be chained.
    doc.ReadAttribute(CXmlAttribute<bool>{r.get(), "b1", &b1})
        .ReadAttribute(CXmlAttribute<bool>{r.get(), "b2", &b2})
        .ReadAttribute(CXmlAttribute<bool>{r.get(), "b3", &b3});
    EXPECT_TRUE(b1);
    // b2 ends false though it started true: "true" in lower case reads as false, while "1" and
    // "True" read as true.
    EXPECT_FALSE(b2);
    EXPECT_TRUE(b3);

    XmlColour c1, c2{1, 2, 3}, c3;
    EXPECT_TRUE(r->ReadAttribute("c1", c1));
    EXPECT_EQ((std::vector<int>{c1.red, c1.green, c1.blue}), (std::vector<int>{255, 128, 0}));
    // A colour with too few digits fails and leaves the target's fields as they were.
    EXPECT_FALSE(r->ReadAttribute("c2", c2));
    EXPECT_EQ(c2.red, 1);
    EXPECT_TRUE(r->ReadAttribute("c3", c3));
    // Each two-digit pair is hex: FF 80 00 gives 255 128 0, and in #zz10ab the unreadable pair
    // gives 0 while 10 and ab give 16 and 171.
    EXPECT_EQ((std::vector<int>{c3.red, c3.green, c3.blue}), (std::vector<int>{0, 16, 171}));

    struct IntCase { const char* name; bool read; int value; };
    // Spaces around a number are accepted; 12.5 and 13.5 round to 12 and 14, the even neighbour;
    // text, a value past int's range and a missing name all fail and leave -1.
    const IntCase ints[] = {{"i1", true, 7}, {"i2", true, 12}, {"i3", true, 14},
                            {"i4", false, -1}, {"i5", false, -1}, {"none", false, -1}};
    for (const auto& c : ints) {
        int v = -1;
        EXPECT_EQ(r->ReadAttribute(c.name, v), c.read) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    unsigned char y = 0;
    EXPECT_TRUE(r->ReadAttribute("y1", y));
    // 300 does not fit an unsigned char and wraps to 300 - 256 = 44.
    EXPECT_EQ(y, 44);
    double d = 0;
    EXPECT_TRUE(r->ReadAttribute("d1", d));
    // Trailing text after a number is ignored for doubles: 2.5abc reads as 2.5.
    EXPECT_EQ(d, 2.5);

    XmlRect rect, partial{9, 9, 9, 9};
    EXPECT_TRUE(r->ReadAttribute("R", rect));
    // A rectangle is read from the name's _X, _Y, _W and _H attributes, with right = X + W and
    // bottom = Y + H: 1 + 10 = 11, 2 + 20 = 22.
    EXPECT_EQ((std::vector<long>{rect.left, rect.top, rect.right, rect.bottom}), (std::vector<long>{1, 2, 11, 22}));
    EXPECT_FALSE(r->ReadAttribute("S", partial)); // "S_H" is missing
    // A partly present rectangle changes none of the fields.
    EXPECT_EQ(partial.left, 9);
}

// A document with every kind of typed element, as the writer's fixture.
void BuildSample(CXmlDocument& doc)
{
    auto root = doc.CreateNode(NodeType::Element, "Settings");
    ASSERT_TRUE(root);
    ASSERT_TRUE(doc.AppendToDocument(*root));
    // Quote, ampersand, angle brackets and apostrophe all need escaping in the written attribute.
    root->WriteAttribute("Name", "a\"b&<>'");
    root->WriteAttribute("File", "charts\\chart.WYN");
    root->WriteAttribute("Scale", 0.125);

    double d = 1.5;
    bool b = true;
    int i = -42;
    std::string s = "x < y & z";
    XmlColour c{255, 128, 0};
    XmlRect rect{1, 2, 11, 22};
    XmlFont font;
    font.height = -12;
    font.weight = 700;
    font.italic = 1;
    std::strcpy(font.faceName, "Courier");
    // The "]]>" inside the text cannot stand in one CDATA section, so the writer has to split it.
    XmlCData code{"if (a < b) ]]> end"};
    std::list<std::string> list{"one", "two"};
    std::vector<std::string> vector{"first", "second"};
    doc.WriteElement(CXmlElement<double>{root.get(), "Ratio", &d})
        .WriteElement(CXmlElement<bool>{root.get(), "Enabled", &b})
        .WriteElement(CXmlElement<int>{root.get(), "Offset", &i})
        .WriteElement(CXmlElement<std::string>{root.get(), "Note", &s})
        .WriteElement(CXmlElement<XmlColour>{root.get(), "Colour", &c})
        .WriteElement(CXmlElement<XmlRect>{root.get(), "Area", &rect})
        .WriteElement(CXmlElement<XmlFont>{root.get(), "Font", &font})
        .WriteElement(CXmlElement<XmlCData>{root.get(), "Script", &code})
        .WriteElement(CXmlElement<std::list<std::string>>{root.get(), "Line", &list})
        .WriteElement(CXmlElement<std::vector<std::string>>{root.get(), "Names", &vector});
}

TEST(XmlWriter, WritesByteForByte)
{
    CXmlDocument doc("xml-written.xml");
    BuildSample(doc);
    // A fixed time makes the "Last modified" comment in the file predictable.
    ASSERT_TRUE(doc.WriteXmlFile(86400 * 365 + 3723)); // 1971-01-01 01:02:03 GMT

    // After the header, lines end in CR LF and children are indented three spaces per level.
    // Doubles carry six decimals and booleans are True. The file attribute's extension becomes
    // .xml, and a rectangle is written back as width and height (11 - 1 = 10). A list repeats its
    // element, while a vector nests Item elements.
    const std::string expected =
        "<?xml version=\"1.0\"?>\n"
        "<!-- Veltraco International XML File -->\n"
        "<!-- Last modified - Date: 1971-Jan-01  Time: 01:02:03 (GMT) -->"
        "\r\n<Settings Name=\"a&quot;b&amp;&lt;&gt;&apos;\" File=\"charts\\chart.xml\" Scale=\"0.125\">"
        "\r\n   <Ratio>1.500000</Ratio>"
        "\r\n   <Enabled>True</Enabled>"
        "\r\n   <Offset>-42</Offset>"
        "\r\n   <Note>x &lt; y &amp; z</Note>"
        "\r\n   <Colour>#FF8000</Colour>"
        "\r\n   <Area Area_X=\"1\" Area_Y=\"2\" Area_W=\"10\" Area_H=\"20\"/>"
        "\r\n   <Font Height=\"-12\" Width=\"0\" Escapement=\"0\" Orientation=\"0\" Weight=\"700\" Italic=\"1\" "
        "Underline=\"0\" Strikeout=\"0\" CharSet=\"0\" OutPrecision=\"0\" ClipPrecision=\"0\" Quality=\"0\" "
        "PitchAndFamily=\"0\" FaceName=\"Courier\"/>"
        "\r\n   <Script><![CDATA[if (a < b) ]]]]><![CDATA[> end]]>\r\n   </Script>"
        "\r\n   <Line>one</Line>"
        "\r\n   <Line>two</Line>"
        "\r\n   <Names>"
        "\r\n      <Item>first</Item>"
        "\r\n      <Item>second</Item></Names></Settings>" // text last written: closing tags follow it
        "\r\n";
    EXPECT_EQ(ReadFile("xml-written.xml"), expected);
}

TEST(XmlWriter, WhatIsWrittenReadsBack)
{
    {
        CXmlDocument doc("xml-roundtrip.xml");
        BuildSample(doc);
        // The writer goes out of scope before the same path is loaded again.
        ASSERT_TRUE(doc.WriteXmlFile());
    }
    CXmlDocument doc("xml-roundtrip.xml");
    ASSERT_TRUE(doc.Load());
    auto root = doc.SelectSingleNode(nullptr, "Settings");
    ASSERT_TRUE(root);
    double d = 0;
    bool b = false;
    int i = 0;
    std::string s, name;
    XmlColour c;
    XmlRect rect;
    XmlFont font;
    XmlCData code;
    std::list<std::string> list;
    std::vector<std::string> vector;
    doc.ReadElement(CXmlElement<double>{root.get(), "Ratio", &d})
        .ReadElement(CXmlElement<bool>{root.get(), "Enabled", &b})
        .ReadElement(CXmlElement<int>{root.get(), "Offset", &i})
        .ReadElement(CXmlElement<std::string>{root.get(), "Note", &s})
        .ReadElement(CXmlElement<XmlColour>{root.get(), "Colour", &c})
        .ReadElement(CXmlElement<XmlRect>{root.get(), "Area", &rect})
        .ReadElement(CXmlElement<XmlFont>{root.get(), "Font", &font})
        .ReadElement(CXmlElement<XmlCData>{root.get(), "Script", &code})
        .ReadElement(CXmlElement<std::list<std::string>>{root.get(), "Line", &list})
        .ReadElement(CXmlElement<std::vector<std::string>>{root.get(), "Names", &vector})
        .ReadAttribute(CXmlAttribute<std::string>{root.get(), "Name", &name});
    EXPECT_EQ(d, 1.5);
    EXPECT_TRUE(b);
    EXPECT_EQ(i, -42);
    EXPECT_EQ(s, "x < y & z");
    EXPECT_EQ(c.green, 128);
    EXPECT_EQ(rect.bottom, 22);
    EXPECT_EQ(font.weight, 700);
    EXPECT_STREQ(font.faceName, "Courier");
    EXPECT_EQ(code.text, "if (a < b) ]]> end"); // split in two sections, read as one text
    EXPECT_EQ(list, (std::list<std::string>{"one", "two"}));
    EXPECT_EQ(vector, (std::vector<std::string>{"first", "second"}));
    // The escaped attribute reads back with its quote, ampersand, brackets and apostrophe.
    EXPECT_EQ(name, "a\"b&<>'");

    int untouched = 5;
    // A missing element leaves the value as it was.
    doc.ReadElement(CXmlElement<int>{root.get(), "Missing", &untouched});
    EXPECT_EQ(untouched, 5);
}

// A save that cannot be made answers false and leaves what was there: a path that names no file
// that can be written, or a write that fails half-way (a disk that fills up).
TEST(XmlWriter, FailedSavesLeaveWhatWasThere)
{
    platform::testing::TempFolder folder;
    const auto save = [](const std::string& path) {
        CXmlDocument doc(path);
        BuildSample(doc);
        return doc.WriteXmlFile();
    };
    // Saving into a folder that does not exist fails without creating the folder.
    EXPECT_FALSE(save(folder.File("missing/settings.xml")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));

    const std::string path = folder.File("settings.xml");
    platform::testing::ForEachNotRegularFile(path, [&](const char* what) {
        const auto type = std::filesystem::symlink_status(path).type();
        EXPECT_FALSE(save(path)) << what;
        // Each non-regular entry keeps its type, and a directory keeps no leftover file inside it.
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), type) << what;
        if (type == std::filesystem::file_type::directory) {
            EXPECT_TRUE(std::filesystem::is_empty(path)) << what;
        }
    });

    const std::string old = "<?xml version=\"1.0\"?>\n<Settings Name=\"old\"/>\n";
    WriteFile(path, old);
    {
        // The size limit holds for this block only, so the save fails part-way through writing.
        const platform::testing::FileSizeLimit limit(old.size() + 100); // less than the sample
        EXPECT_FALSE(save(path));
    }
    EXPECT_EQ(ReadFile(path), old);
    const std::filesystem::directory_iterator entries(folder.Path());
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 1) << "no temporary left behind";
}

TEST(XmlWriter, LongFaceNamesAreCutAndTerminated)
{
    CXmlDocument doc(WriteFile("xml-font.xml", "<r><Font FaceName=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\"/></r>"));
    ASSERT_TRUE(doc.Load());
    auto root = doc.SelectSingleNode(nullptr, "r");
    XmlFont font;
    doc.ReadElement(CXmlElement<XmlFont>{root.get(), "Font", &font});
    // The 36-character name keeps its first 31 characters and ends with a terminator.
    EXPECT_STREQ(font.faceName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
}

} // namespace
