// Any bytes read as a file: the reader answers a document or an XMLHelpException, a read
// document nests no deeper than the reader allows, and what the writer makes of it reads back as
// the same document.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "XMLImpl.h"
#include "xml/XMLDocManager.h"

namespace {

using XMLHelp::XMLDocument;
using XMLHelp::XMLNode;

int ElementDepth(const XMLNode& node)
{
    int deepest = 0;
    for (const auto& child : node.GetChildNodes())
        deepest = std::max(deepest, ElementDepth(*child));
    return deepest + (node.GetNodeType() == XMLHelp::ElementNode ? 1 : 0);
}

// Bytes as a file handed to the reader: a buffer one byte longer, ending in a zero byte.
XMLHelp::FileBytes FileOf(std::string_view text)
{
    XMLHelp::FileBytes bytes{XMLHelp::LargeBuffer(text.size() + 1), text.size()};
    if (!text.empty())
        std::memcpy(bytes.data.Data(), text.data(), text.size());
    bytes.data.Data()[text.size()] = '\0';
    return bytes;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n'; // as the parser has them
}

bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return IsBlank(c); });
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string WithoutCarriageReturns(std::string_view text)
{
    std::string kept(text);
    kept.erase(std::remove(kept.begin(), kept.end(), '\r'), kept.end());
    return kept;
}

bool IsXmlTarget(std::string_view name)
{
    return name.size() == 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l';
}

// What the writer cannot give back as it was read. Written as they stand, on purpose: a quote or
// an ampersand in the declaration's version; a processing instruction whose target is "xml",
// which then reads as a declaration; a comment or CDATA that holds its end marker once its
// carriage returns are dropped ("-\r->"). And two texts side by side (the parser drops markup
// such as <!x> between them without a node), which read back as one.
bool WritesBackAsRead(const XMLNode& node)
{
    switch (node.GetNodeType()) {
    case XMLHelp::ProcessingInstructionNode:
        return !IsXmlTarget(node.GetNodeName());
    case XMLHelp::CommentNode:
        return WithoutCarriageReturns(node.GetNodeValue()).find("-->") == std::string::npos;
    case XMLHelp::CDATANode:
        return WithoutCarriageReturns(node.GetNodeValue()).find("]]>") == std::string::npos;
    default:
        break;
    }
    const auto& children = node.GetChildNodes();
    const auto isText = [](const auto& child) { return child->GetNodeType() == XMLHelp::TextNode; };
    for (std::size_t i = 1; i < children.size(); ++i)
        if (isText(children[i - 1]) && isText(children[i]))
            return false;
    return std::all_of(children.begin(), children.end(), [](const auto& child) { return WritesBackAsRead(*child); });
}

bool WritesBackAsRead(const XMLDocument& document)
{
    return document.GetVersion().find_first_of("\"&") == std::string_view::npos &&
           WritesBackAsRead(static_cast<const XMLNode&>(document));
}

// Appends a text with its length first, so that no two different trees dump alike.
void DumpText(std::string& dump, std::string_view text)
{
    dump += std::to_string(text.size());
    dump += ':';
    dump += text;
}

// The node as far as a write and a read must keep it. On purpose the writer drops the carriage
// returns of comments and CDATA and writes line feeds as the file's CR LF line breaks where it
// writes a text as it stands (a processing instruction's data, the declaration); with pretty
// output a text beside other nodes stands on an indented line of its own, whose blanks the
// parser reads as part of the text. A text of blanks alone reads as no text.
void Dump(std::string& dump, const XMLNode& node, bool textAlone)
{
    const int type = node.GetNodeType();
    dump += std::to_string(type);
    switch (type) {
    case XMLHelp::TextNode:
        DumpText(dump, textAlone ? node.GetNodeValue() : Trimmed(node.GetNodeValue()));
        break;
    case XMLHelp::CDATANode:
    case XMLHelp::CommentNode:
        DumpText(dump, WithoutCarriageReturns(node.GetNodeValue()));
        break;
    case XMLHelp::ProcessingInstructionNode:
        DumpText(dump, node.GetNodeName());
        DumpText(dump, WithoutCarriageReturns(node.GetNodeValue()));
        break;
    case XMLHelp::ElementNode:
        DumpText(dump, node.GetNodeName());
        for (const XMLHelp::XMLAttribute& attribute : *node.GetAttributes()) {
            DumpText(dump, attribute.name.View());
            DumpText(dump, attribute.value.View());
        }
        break;
    default:
        break;
    }
    const auto& children = node.GetChildNodes();
    const bool onlyText = children.size() == 1 && children.front()->GetNodeType() == XMLHelp::TextNode;
    dump += '(';
    for (const auto& child : children)
        if (child->GetNodeType() != XMLHelp::TextNode || !IsBlank(child->GetNodeValue()))
            Dump(dump, *child, onlyText);
    dump += ')';
}

// An empty version is not written and reads back as a new document's.
std::string Dump(const XMLDocument& document)
{
    const XMLDocument fresh;
    const std::string_view version = document.GetVersion();
    std::string dump;
    DumpText(dump, WithoutCarriageReturns(version.empty() ? fresh.GetVersion() : version));
    DumpText(dump, document.GetEncoding());
    dump += document.IsStandalone() ? 'S' : 'N';
    Dump(dump, document, false);
    return dump;
}

[[noreturn]] void Fail(const std::string& what, const std::string& written)
{
    std::fprintf(stderr, "%s\nwritten:\n%s\n", what.c_str(), written.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    XMLHelp::XMLDocManager manager;
    try {
        XMLHelp::XMLImpl().ParseDocument(manager, FileOf(std::string_view(reinterpret_cast<const char*>(data), size)),
                                         "fuzz.xml");
    } catch (const XMLHelp::XMLHelpException&) {
        return 0;
    }
    const XMLDocument& document = *manager.GetDocument();
    // The nesting check let this through: the parser must not have gone deeper.
    if (ElementDepth(document) > 256)
        std::abort();
    XMLHelp::XMLOutput output;
    XMLHelp::XMLImpl::WriteDocument(output, document, true);
    if (!WritesBackAsRead(document))
        return 0;

    XMLHelp::XMLDocManager again;
    try {
        XMLHelp::XMLImpl().ParseDocument(again, FileOf(output.Text()), "written.xml");
    } catch (const XMLHelp::XMLHelpException& fault) {
        Fail("the reader refuses what the writer made of a document it read: " + fault.GetMessageText(), output.Text());
    }
    const std::string read = Dump(document);
    const std::string readAgain = Dump(*again.GetDocument());
    if (readAgain != read)
        Fail("the written document reads back otherwise:\n" + read + "\nand again:\n" + readAgain, output.Text());
    return 0;
}
