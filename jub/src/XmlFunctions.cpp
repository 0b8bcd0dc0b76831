/*
 * Wraps a DOM tree with typed reads and writes of attributes and child elements, and saves the
 * tree as indented XML text. CXmlNode turns numbers, flags, colours and rectangles into attribute
 * texts and back through the parsing and formatting helpers in the unnamed namespace. CXmlDocument
 * owns the DOM document and its file path, creates and attaches nodes, and builds its
 * element-level reads and writes on FindChildElement and AppendElement. Most readers return false
 * and leave their target unchanged when a node, attribute or parse is missing, so callers can
 * pre-fill defaults. A caller loads with Load, edits through the node wrappers, then saves with
 * WriteXmlFile, which serialises the tree itself.
 */
#include "jub/XmlFunctions.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Strings.h"

using platform::dom::Node;
using platform::dom::NodeType;

namespace {

// Characters trimmed from both ends of a numeric text before it must parse as a whole number.
constexpr std::string_view kBlanks = " \t\r\n";

// A whole text read as a 32-bit integer: surrounding blanks allowed, a fraction rounded half to
// even; false for anything else or a value out of range.
bool ReadInt32(const std::string& text, long& value)
{
    double d = 0;
    if (!platform::WholeDouble(platform::Trim(text, kBlanks), d))
        return false;
    // For example "2.5" gives 2, "3.5" gives 4 and "-2.5" gives -2.
    d = std::nearbyint(d);
    // The range is checked after rounding, so 2147483647.4 rounds to 2147483647 and is accepted,
    // while 2147483647.6 rounds past it and is refused.
    if (d < -2147483648.0 || d > 2147483647.0)
        return false;
    value = static_cast<long>(d);
    return true;
}

// Only the exact texts "True" and "1" are true; "true", "yes" or " 1" all read as false, and
// nothing fails.
bool ReadBool(const std::string& text) { return text == "True" || text == "1"; }

// Value of one hexadecimal digit in either case, e.g. 'c' and 'C' both give 12.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0; // any other character counts as 0
}

// "#RRGGBB": characters 1 to 6 are the digits; shorter texts are refused.
bool ReadColour(const std::string& text, XmlColour& colour)
{
    if (text.size() < 7)
        return false;
    // Each byte is two digits, high first: "#1A2B3C" gives red 26, green 43 and blue 60, and
    // anything after character 6 is ignored.
    auto byte = [&](int at) { return static_cast<unsigned char>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1])); };
    colour = {byte(1), byte(3), byte(5)};
    return true;
}

std::string ColourText(const XmlColour& c)
{
    // Eight bytes hold '#', six hex digits and the terminator; each channel is an unsigned char,
    // so %02X prints exactly two digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
    return text;
}

std::string Printed(const char* format, double value)
{
    // The first call only measures the printed length; the second writes into a string of that
    // size, with one extra byte allowed for snprintf's terminator.
    int size = std::snprintf(nullptr, 0, format, value);
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, format, value);
    return text;
}

bool ReadRect(const CXmlNode& node, const std::string& name, XmlRect& rect)
{
    long x = 0, y = 0, w = 0, h = 0;
    if (!node.ReadAttribute(name + "_X", x) || !node.ReadAttribute(name + "_Y", y) ||
        !node.ReadAttribute(name + "_W", w) || !node.ReadAttribute(name + "_H", h))
        return false;
    // The attributes give an origin and a size but the rect stores edges, so X=10 and W=5 give
    // left 10 and right 15; any missing or unparsable attribute refuses the whole rect and leaves
    // it unchanged.
    rect = {x, y, x + w, y + h};
    return true;
}

bool WriteRect(CXmlNode& node, const std::string& name, const XmlRect& rect)
{
    // Each write comes before "&& ok", so all four attributes are attempted even after one fails;
    // width and height are recomputed from the edges, the inverse of ReadRect.
    bool ok = node.WriteAttribute(name + "_X", rect.left);
    ok = node.WriteAttribute(name + "_Y", rect.top) && ok;
    ok = node.WriteAttribute(name + "_W", rect.right - rect.left) && ok;
    return node.WriteAttribute(name + "_H", rect.bottom - rect.top) && ok;
}

// Attribute values: a ".wyn" file name is stored as ".xml"; markup characters are escaped.
void AppendEscaped(std::string& out, std::string value)
{
    // The suffix test ignores case, so "Plan.WYN" is written as "Plan.xml"; this touches only the
    // saved text, since value is a local copy.
    if (platform::EndsWithNoCase(value, ".wyn"))
        value.replace(value.size() - 4, 4, ".xml");
    platform::AppendXmlEscaped(out, value, platform::XmlEscapes::Attribute);
}

void AppendIndent(std::string& out, int depth)
{
    // Every indented line starts with CR LF and three spaces per level, e.g. depth 2 gives six
    // spaces.
    out += "\r\n";
    out.append(static_cast<std::size_t>(depth) * 3, ' ');
}

// One node and what is below it. textWritten tells a closing tag whether the last thing
// written was text, in which case the tag follows it on the same line.
void WriteXmlNode(std::string& out, const Node& node, int depth, bool& textWritten)
{
    // Reset first so that, after a parent's child loop, the flag reflects only the last child: a
    // trailing text child keeps the closing tag on its line, while a trailing CDATA, comment or
    // element puts it on a new indented line.
    textWritten = false;
    std::string name = node.Name();
    // Text and CDATA nodes are recognised by their DOM names, compared case-insensitively, and are
    // written without indentation so no whitespace is added to their content.
    if (platform::EqualsNoCase(name, "#text")) {
        platform::AppendXmlEscaped(out, node.Value().value_or(""), platform::XmlEscapes::Text);
        textWritten = true;
        return;
    }
    if (platform::EqualsNoCase(name, "#cdata-section")) {
        std::string value = node.Value().value_or("");
        std::size_t end;
        // Each "]]>" is cut after its "]]", so "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>",
        // which reads back as the same text.
        while ((end = value.find("]]>")) != std::string::npos) { // split so the section cannot end early
            out += "<![CDATA[" + value.substr(0, end + 2) + "]]>";
            value.erase(0, end + 2);
        }
        out += "<![CDATA[" + value + "]]>";
        return;
    }
    if (node.Type() == NodeType::Comment || node.Type() == NodeType::ProcessingInstruction) {
        AppendIndent(out, depth);
        // Comment and processing-instruction values are written unescaped; a processing
        // instruction's target is its node name.
        out += node.Type() == NodeType::Comment ? "<!--" + node.Value().value_or("") + "-->"
                                                : "<?" + name + " " + node.Value().value_or("") + "?>";
    } else {
        AppendIndent(out, depth);
        out += "<" + name;
        for (const auto& [attribute, value] : node.Attributes()) {
            out += " " + attribute + "=\"";
            AppendEscaped(out, value);
            out += "\"";
        }
        auto children = node.Children();
        // An element with no children is self-closed; otherwise its children are written one level
        // deeper.
        if (children.empty()) {
            out += "/>";
        } else {
            out += ">";
            for (const Node& child : children)
                WriteXmlNode(out, child, depth + 1, textWritten);
            if (!textWritten)
                AppendIndent(out, depth);
            out += "</" + name + ">";
        }
    }
    // Only top-level nodes get a trailing line break.
    if (depth == 0)
        out += "\r\n";
}

// Three-letter month names for the save stamp, indexed by tm_mon.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

// ---- CXmlNode ----

bool CXmlNode::GetNodeName(std::string& name) const
{
    // A null node has no name; the output is left unchanged.
    if (!m_node)
        return false;
    name = m_node.Name();
    return true;
}

bool CXmlNode::GetAttribute(const std::string& name, std::string& value) const
{
    // A missing attribute returns false and leaves value unchanged; a present attribute with empty
    // text still returns true.
    auto found = m_node.Attribute(name);
    if (!found)
        return false;
    value = *found;
    return true;
}

bool CXmlNode::SetAttribute(const std::string& name, const std::string& value) { return m_node.SetAttribute(name, value); }

bool CXmlNode::ReadAttribute(const std::string& name, std::string& value) const { return GetAttribute(name, value); }

bool CXmlNode::ReadAttribute(const std::string& name, long& value) const
{
    std::string text;
    // Fails both for a missing attribute and for text that isn't a whole number in the 32-bit
    // range.
    return GetAttribute(name, text) && ReadInt32(text, value);
}

bool CXmlNode::ReadAttribute(const std::string& name, int& value) const
{
    long n = 0;
    if (!ReadAttribute(name, n))
        return false;
    // ReadInt32 has already limited the value to the 32-bit range.
    value = static_cast<int>(n);
    return true;
}

bool CXmlNode::ReadAttribute(const std::string& name, unsigned char& value) const
{
    long n = 0;
    if (!ReadAttribute(name, n))
        return false;
    // Only the low eight bits are kept, so 300 reads as 44 and -1 as 255.
    value = static_cast<unsigned char>(n & 0xFF);
    return true;
}

bool CXmlNode::ReadAttribute(const std::string& name, bool& value) const
{
    std::string text;
    if (!GetAttribute(name, text))
        return false;
    // A present attribute always succeeds; any text other than "True" or "1" gives false.
    value = ReadBool(text);
    return true;
}

bool CXmlNode::ReadAttribute(const std::string& name, double& value) const
{
    std::string text;
    if (!GetAttribute(name, text))
        return false;
    // Succeeds whenever the attribute exists; the number comes from the start of the text, unlike
    // the whole-text parse used for element values.
    value = platform::LeadingDouble(text);
    return true;
}

bool CXmlNode::ReadAttribute(const std::string& name, XmlColour& value) const
{
    std::string text;
    return GetAttribute(name, text) && ReadColour(text, value);
}

bool CXmlNode::ReadAttribute(const std::string& name, XmlRect& value) const { return ReadRect(*this, name, value); }

bool CXmlNode::WriteAttribute(const std::string& name, const std::string& value) { return SetAttribute(name, value); }
bool CXmlNode::WriteAttribute(const std::string& name, int value) { return SetAttribute(name, std::to_string(value)); }
bool CXmlNode::WriteAttribute(const std::string& name, long value) { return SetAttribute(name, std::to_string(value)); }
bool CXmlNode::WriteAttribute(const std::string& name, unsigned char value)
{
    // Written as a decimal number, e.g. 200 gives "200", not a character.
    return SetAttribute(name, std::to_string(value));
}
// Written as "True" or "False", which ReadBool reads back since "True" is one of its two true
// texts.
bool CXmlNode::WriteAttribute(const std::string& name, bool value) { return SetAttribute(name, value ? "True" : "False"); }
// %.8g keeps eight significant digits, so 3.14159265358 is stored as "3.1415927".
bool CXmlNode::WriteAttribute(const std::string& name, double value) { return SetAttribute(name, Printed("%.8g", value)); }
bool CXmlNode::WriteAttribute(const std::string& name, const XmlColour& value) { return SetAttribute(name, ColourText(value)); }
bool CXmlNode::WriteAttribute(const std::string& name, const XmlRect& value) { return WriteRect(*this, name, value); }

// ---- CXmlNodeList ----

CXmlNodeList::CXmlNodeList(const CXmlNode& node) : m_nodes(node.Dom().Children()) {}
// The matching nodes are gathered once here; GetItem addresses them by index and NextNode walks
// them with its own cursor m_next, and the two don't affect each other.
CXmlNodeList::CXmlNodeList(const CXmlNode& node, const std::string& pattern) : m_nodes(node.Dom().Select(pattern)) {}

std::unique_ptr<CXmlNode> CXmlNodeList::GetItem(long index) const
{
    // Out-of-range indexes, negatives included, give null.
    if (index < 0 || index >= GetLength())
        return nullptr;
    return std::make_unique<CXmlNode>(m_nodes[static_cast<std::size_t>(index)]);
}

std::unique_ptr<CXmlNode> CXmlNodeList::NextNode()
{
    if (m_next >= m_nodes.size())
        return nullptr;
    // Each call advances the cursor once; after the last node every call returns null.
    return std::make_unique<CXmlNode>(m_nodes[m_next++]);
}

// ---- CXmlDocument ----

CXmlDocument::CXmlDocument(std::string path)
    : m_bstrPath(std::move(path)), m_pDoc(std::make_unique<platform::dom::Document>())
{
}

CXmlDocument::~CXmlDocument() = default;

bool CXmlDocument::Load()
{
    // An empty path refuses loading without touching the document.
    if (!m_pDoc || m_bstrPath.empty())
        return false;
    return m_pDoc->LoadFile(m_bstrPath);
}

bool CXmlDocument::SelectSingleNode(const CXmlNode* context, const std::string& pattern, CXmlNode& found)
{
    if (!m_pDoc)
        return false;
    // With no context the search starts at the document node, so patterns resolve from the root.
    Node node = (context ? context->Dom() : m_pDoc->AsNode()).SelectSingle(pattern);
    if (!node)
        return false;
    found.Assign(node);
    return true;
}

std::unique_ptr<CXmlNode> CXmlDocument::SelectSingleNode(const CXmlNode* context, const std::string& pattern)
{
    // Like the other pointer overloads, this fills a fresh empty wrapper through the reference
    // overload and returns null if that fails.
    auto found = std::make_unique<CXmlNode>();
    return SelectSingleNode(context, pattern, *found) ? std::move(found) : nullptr;
}

bool CXmlDocument::CreateNode(NodeType type, const std::string& name, CXmlNode& created)
{
    if (!m_pDoc)
        return false;
    // For text and CDATA nodes the name argument carries the content, as AppendTextElement and
    // AppendCData use it.
    Node node = m_pDoc->CreateNode(type, name);
    if (!node)
        return false;
    created.Assign(node);
    return true;
}

std::unique_ptr<CXmlNode> CXmlDocument::CreateNode(NodeType type, const std::string& name)
{
    auto created = std::make_unique<CXmlNode>();
    return CreateNode(type, name, *created) ? std::move(created) : nullptr;
}

bool CXmlDocument::AppendElement(CXmlNode& parent, const std::string& name, CXmlNode& created)
{
    CXmlNode element;
    // The new element is attached to the parent through InsertBefore; if either step fails,
    // created is left as it was.
    if (!CreateNode(NodeType::Element, name, element) || !parent.Dom().InsertBefore(element.Dom()))
        return false;
    created = element;
    return true;
}

std::unique_ptr<CXmlNode> CXmlDocument::AppendElement(CXmlNode& parent, const std::string& name)
{
    auto created = std::make_unique<CXmlNode>();
    return AppendElement(parent, name, *created) ? std::move(created) : nullptr;
}

std::unique_ptr<CXmlNode> CXmlDocument::AppendTextElement(CXmlNode& parent, const std::string& name, const std::string& text)
{
    auto element = AppendElement(parent, name);
    if (!element)
        return nullptr;
    CXmlNode textNode;
    // Failing to create or attach the text node doesn't fail the call: the empty element is still
    // returned.
    if (CreateNode(NodeType::Text, text, textNode))
        element->Dom().InsertBefore(textNode.Dom());
    return element;
}

bool CXmlDocument::AppendCData(CXmlNode& parent, const std::string& text)
{
    CXmlNode section;
    return CreateNode(NodeType::CData, text, section) && parent.Dom().InsertBefore(section.Dom());
}

bool CXmlDocument::GetFirstChildValue(const CXmlNode& node, std::string& value)
{
    Node first = node.Dom().FirstChild();
    if (!first)
        return false;
    // True whenever a first child exists, even if it has no value, in which case value is left as
    // it was.
    if (auto v = first.Value())
        value = *v;
    return true;
}

bool CXmlDocument::AppendToDocument(CXmlNode& node)
{
    // Adds a node at document level, such as a root element or a top-level comment; saving writes
    // each of these at depth 0.
    return m_pDoc && m_pDoc->AsNode().InsertBefore(node.Dom());
}

CXmlNode CXmlDocument::FindChildElement(CXmlNode& parent, const std::string& name)
{
    // Only direct children are searched, names match case-sensitively and the first match wins; a
    // null wrapper means none.
    for (const Node& child : parent.Dom().Children())
        if (child.Type() == NodeType::Element && child.Name() == name)
            return CXmlNode(child);
    return CXmlNode();
}

// ---- element reads ----

bool CXmlDocument::ReadElementValue(CXmlNode& parent, const std::string& name, std::string& value)
{
    CXmlNode element = FindChildElement(parent, name);
    if (element.IsNull())
        return false;
    value = element.Dom().Text();
    return true;
}

bool CXmlDocument::ReadElementValue(CXmlNode& parent, const std::string& name, double& value)
{
    std::string text;
    double d = 0;
    // The whole trimmed text must be a number, so "2.500000" as the double writer produces it
    // reads back as 2.5, but "2.5kg" fails.
    if (!ReadElementValue(parent, name, text) || !platform::WholeDouble(platform::Trim(text, kBlanks), d))
        return false;
    value = d;
    return true;
}

bool CXmlDocument::ReadElementValue(CXmlNode& parent, const std::string& name, bool& value)
{
    std::string text;
    if (!ReadElementValue(parent, name, text))
        return false;
    value = ReadBool(text);
    return true;
}

bool CXmlDocument::ReadElementValue(CXmlNode& parent, const std::string& name, long& value)
{
    std::string text;
    // Shares ReadInt32 with the attribute reader, so element values round and range-check the same
    // way.
    return ReadElementValue(parent, name, text) && ReadInt32(text, value);
}

bool CXmlDocument::ReadElementValue(CXmlNode& parent, const std::string& name, int& value)
{
    long n = 0;
    if (!ReadElementValue(parent, name, n))
        return false;
    value = static_cast<int>(n);
    return true;
}

bool CXmlDocument::ReadElementValue(CXmlNode& parent, const std::string& name, XmlColour& value)
{
    std::string text;
    return ReadElementValue(parent, name, text) && ReadColour(text, value);
}

bool CXmlDocument::ReadElementValue(CXmlNode& parent, const std::string& name, XmlRect& value)
{
    CXmlNode element = FindChildElement(parent, name);
    // The rect's attributes sit on the found element and carry its own name as prefix, e.g.
    // element Frame with Frame_X, Frame_Y, Frame_W and Frame_H, the layout the rect writer
    // produces.
    return !element.IsNull() && ReadRect(element, name, value);
}

bool CXmlDocument::ReadElementValue(CXmlNode& parent, const std::string& name, XmlFont& value)
{
    CXmlNode element = FindChildElement(parent, name);
    if (element.IsNull())
        return false;
    // Each attribute is optional: a missing or unparsable one leaves that field as it was, and the
    // call succeeds once the element exists.
    element.ReadAttribute("Height", value.height);
    element.ReadAttribute("Width", value.width);
    element.ReadAttribute("Escapement", value.escapement);
    element.ReadAttribute("Orientation", value.orientation);
    element.ReadAttribute("Weight", value.weight);
    element.ReadAttribute("Italic", value.italic);
    element.ReadAttribute("Underline", value.underline);
    element.ReadAttribute("Strikeout", value.strikeOut);
    element.ReadAttribute("CharSet", value.charSet);
    element.ReadAttribute("OutPrecision", value.outPrecision);
    element.ReadAttribute("ClipPrecision", value.clipPrecision);
    element.ReadAttribute("Quality", value.quality);
    element.ReadAttribute("PitchAndFamily", value.pitchAndFamily);
    std::string face;
    if (element.ReadAttribute("FaceName", face)) {
        // The face name is cut to leave room for the terminator, so a name as long as the array or
        // longer keeps only its first sizeof - 1 characters.
        std::size_t n = std::min(face.size(), sizeof value.faceName - 1);
        std::memcpy(value.faceName, face.data(), n);
        value.faceName[n] = '\0';
    }
    return true;
}

bool CXmlDocument::ReadElementValue(CXmlNode& parent, const std::string& name, XmlCData& value)
{
    CXmlNode element = FindChildElement(parent, name);
    // The CDATA content is taken as the value of the element's first child, whatever kind of node
    // that is.
    return !element.IsNull() && GetFirstChildValue(element, value.text);
}

bool CXmlDocument::ReadElementValue(CXmlNode& parent, const std::string& name, std::list<std::string>& values)
{
    // Collects every direct child with the name, appending to whatever values already holds; false
    // only when none match.
    bool any = false;
    for (const Node& child : parent.Dom().Children())
        if (child.Type() == NodeType::Element && child.Name() == name) {
            values.push_back(child.Text());
            any = true;
        }
    return any;
}

bool CXmlDocument::ReadElementValue(CXmlNode& parent, const std::string& name, std::vector<std::string>& values)
{
    // Here the named element is a container and each of its element children is one item, whatever
    // its name; values is appended to, not cleared.
    CXmlNode element = FindChildElement(parent, name);
    if (element.IsNull())
        return false;
    for (const Node& item : element.Dom().Children())
        if (item.Type() == NodeType::Element)
            values.push_back(item.Text());
    return true;
}

// ---- element writes ----

bool CXmlDocument::WriteElementValue(CXmlNode& parent, const std::string& name, const std::string& value)
{
    // Every element write appends a new child, so writing a name twice gives two elements and the
    // first-match readers see only the first.
    return AppendTextElement(parent, name, value) != nullptr;
}

bool CXmlDocument::WriteElementValue(CXmlNode& parent, const std::string& name, double value)
{
    // %f gives six decimals, e.g. 2.5 becomes "2.500000".
    return WriteElementValue(parent, name, Printed("%f", value));
}

bool CXmlDocument::WriteElementValue(CXmlNode& parent, const std::string& name, bool value)
{
    return WriteElementValue(parent, name, std::string(value ? "True" : "False"));
}

bool CXmlDocument::WriteElementValue(CXmlNode& parent, const std::string& name, int value)
{
    return WriteElementValue(parent, name, std::to_string(value));
}

bool CXmlDocument::WriteElementValue(CXmlNode& parent, const std::string& name, long value)
{
    // Formatted through int, matching the 32-bit range that ReadInt32 accepts back.
    return WriteElementValue(parent, name, std::to_string(static_cast<int>(value)));
}

bool CXmlDocument::WriteElementValue(CXmlNode& parent, const std::string& name, const XmlColour& value)
{
    return WriteElementValue(parent, name, ColourText(value));
}

bool CXmlDocument::WriteElementValue(CXmlNode& parent, const std::string& name, const XmlRect& value)
{
    auto element = AppendElement(parent, name);
    // The rect's attributes go on the new element, prefixed with the element's own name, the
    // layout the rect reader expects.
    return element && WriteRect(*element, name, value);
}

bool CXmlDocument::WriteElementValue(CXmlNode& parent, const std::string& name, const XmlFont& value)
{
    auto element = AppendElement(parent, name);
    if (!element)
        return false;
    element->WriteAttribute("Height", value.height);
    element->WriteAttribute("Width", value.width);
    element->WriteAttribute("Escapement", value.escapement);
    element->WriteAttribute("Orientation", value.orientation);
    element->WriteAttribute("Weight", value.weight);
    element->WriteAttribute("Italic", value.italic);
    element->WriteAttribute("Underline", value.underline);
    element->WriteAttribute("Strikeout", value.strikeOut);
    element->WriteAttribute("CharSet", value.charSet);
    element->WriteAttribute("OutPrecision", value.outPrecision);
    element->WriteAttribute("ClipPrecision", value.clipPrecision);
    element->WriteAttribute("Quality", value.quality);
    element->WriteAttribute("PitchAndFamily", value.pitchAndFamily);
    // strnlen stops at the array's end, so a face name without a terminator is still read within
    // bounds.
    element->WriteAttribute("FaceName", std::string(value.faceName, strnlen(value.faceName, sizeof value.faceName)));
    return true;
}

bool CXmlDocument::WriteElementValue(CXmlNode& parent, const std::string& name, const XmlCData& value)
{
    auto element = AppendElement(parent, name);
    return element && AppendCData(*element, value.text);
}

bool CXmlDocument::WriteElementValue(CXmlNode& parent, const std::string& name, const std::list<std::string>& values)
{
    bool ok = true;
    // Each value becomes its own sibling element with the same name, all attempted even after a
    // failure; the list reader collects them back in order.
    for (const std::string& value : values)
        ok = WriteElementValue(parent, name, value) && ok;
    return ok;
}

bool CXmlDocument::WriteElementValue(CXmlNode& parent, const std::string& name, const std::vector<std::string>& values)
{
    // Items are wrapped in one named element with an Item child per value, the layout the vector
    // reader takes apart.
    auto element = AppendElement(parent, name);
    if (!element)
        return false;
    bool ok = true;
    for (const std::string& value : values)
        ok = WriteElementValue(*element, "Item", value) && ok;
    return ok;
}

// ---- writer ----

bool CXmlDocument::WriteXmlFile() { return WriteXmlFile(std::time(nullptr)); }

bool CXmlDocument::WriteXmlFile(std::time_t now)
{
    if (!m_pDoc)
        return false;
    std::tm gmt{};
    // gmtime_r fills the caller's own struct, so concurrent saves don't share a static buffer.
    gmtime_r(&now, &gmt);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "<!-- Last modified - Date: %04d-%s-%02d  Time: %02d:%02d:%02d (GMT) -->",
                  gmt.tm_year + 1900, kMonths[gmt.tm_mon % 12], gmt.tm_mday, gmt.tm_hour, gmt.tm_min, gmt.tm_sec);

    // The declaration and fixed comment end in LF while the stamp has none; each top-level element
    // or comment then opens with its own CR LF.
    std::string out = "<?xml version=\"1.0\"?>\n<!-- Veltraco International XML File -->\n";
    out += stamp;
    bool textWritten = false;
    // The flag matters only inside elements; top-level nodes are written at depth 0 and each gets
    // a trailing CR LF.
    for (const Node& top : m_pDoc->AsNode().Children())
        WriteXmlNode(out, top, 0, textWritten);

    // A save that fails (no such folder, not a file, a full disk) leaves the file as it was.
    return platform::SaveWholeFile(m_bstrPath, out);
}
