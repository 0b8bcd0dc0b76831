// The writer half of XMLImpl. The output is the file's bytes as a Windows text-mode file holds
// them: every line feed, also inside values and names, is stored as CR LF.
#include <exception>
#include <string>
#include <string_view>

#include "FileAccess.h"
#include "XMLImpl.h"
#include "xml/XMLHelpException.h"

namespace XMLHelp {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

void AppendTextMode(std::string& output, std::string_view text)
{
    for (std::size_t lineFeed; (lineFeed = text.find('\n')) != std::string_view::npos;) {
        output.append(text.substr(0, lineFeed));
        output.append(kLineBreak);
        text.remove_prefix(lineFeed + 1);
    }
    output.append(text);
}

// Escapes text into output; with textMode, line feeds become CR LF on the way.
void AppendEscaped(std::string& output, std::string_view text, bool raw, bool textMode)
{
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view replacement;
        switch (text[i]) {
        case '\r':
            break; // dropped: a line feed alone marks a line break in a value
        case '\n':
            if (!textMode)
                continue;
            replacement = kLineBreak;
            break;
        case '&':
            if (raw)
                continue;
            replacement = "&amp;";
            break;
        case '<':
            if (raw)
                continue;
            replacement = "&lt;";
            break;
        case '>':
            if (raw)
                continue;
            replacement = "&gt;";
            break;
        case '"':
            if (raw)
                continue;
            replacement = "&quot;";
            break;
        case '\'':
            if (raw)
                continue;
            replacement = "&apos;";
            break;
        default:
            continue;
        }
        output.append(text.substr(plainFrom, i - plainFrom));
        output.append(replacement);
        plainFrom = i + 1;
    }
    output.append(text.substr(plainFrom));
}

void AppendIndent(std::string& output, bool pretty, int depth)
{
    if (pretty && depth > 0)
        output.append(static_cast<std::size_t>(depth) * 4, ' ');
}

void AppendElement(std::string& output, const XMLNode& element, bool pretty, int depth)
{
    const std::string& name = element.GetNodeName();
    output += '<';
    AppendTextMode(output, name);
    for (const auto& [attributeName, value] : *element.GetAttributes()) {
        output += ' ';
        AppendTextMode(output, attributeName);
        output += "=\"";
        AppendEscaped(output, value, false, true);
        output += '"';
    }

    const auto& children = element.GetChildNodes();
    if (children.empty()) {
        output += "/>";
        return;
    }
    output += '>';
    if (children.size() == 1 && children.front()->GetNodeType() == TextNode) {
        // A text-only element stays on one line.
        AppendEscaped(output, children.front()->GetNodeValue(), false, true);
    } else {
        if (pretty)
            output.append(kLineBreak);
        for (const auto& child : children)
            XMLImpl::PrintNode(output, *child, pretty, depth + 1);
        AppendIndent(output, pretty, depth);
    }
    output += "</";
    AppendTextMode(output, name);
    output += '>';
}

} // namespace

std::string XMLImpl::EscapeXmlText(std::string_view text, bool raw)
{
    std::string escaped;
    escaped.reserve(text.size());
    AppendEscaped(escaped, text, raw, false);
    return escaped;
}

void XMLImpl::PrintNode(std::string& output, const XMLNode& node, bool pretty, int depth)
{
    const int type = node.GetNodeType();
    if (type == DocumentNode || type < ElementNode || type > CommentNode)
        throw XMLHelpException("unsupported node type in XMLImpl::PrintNode()");

    AppendIndent(output, pretty, depth);
    switch (type) {
    case ElementNode:
        AppendElement(output, node, pretty, depth);
        break;
    case TextNode:
        AppendEscaped(output, node.GetNodeValue(), false, true);
        break;
    case CDATANode:
        output += "<![CDATA[";
        AppendEscaped(output, node.GetNodeValue(), true, true);
        output += "]]>";
        break;
    case ProcessingInstructionNode:
        output += "<?";
        AppendTextMode(output, node.GetNodeName());
        output += ' ';
        AppendTextMode(output, node.GetNodeValue());
        output += "?>";
        break;
    case CommentNode:
        output += "<!--";
        AppendEscaped(output, node.GetNodeValue(), true, true);
        output += "-->";
        break;
    }
    if (pretty)
        output.append(kLineBreak);
}

void XMLImpl::WriteDocument(std::string& output, const XMLDocument& document, bool pretty)
{
    const std::string& version = document.GetVersion();
    const std::string& encoding = document.GetEncoding();
    if (!version.empty() || !encoding.empty()) {
        output += "<?xml ";
        bool written = false;
        if (!version.empty()) {
            output += "version=\"";
            AppendTextMode(output, version);
            output += '"';
            written = true;
        }
        if (!encoding.empty()) {
            if (written)
                output += ' ';
            output += "encoding=\"";
            AppendTextMode(output, encoding);
            output += '"';
            written = true;
        }
        if (!document.IsStandalone()) {
            if (written)
                output += ' ';
            output += "standalone=\"no\"";
        }
        output += "?>";
        output.append(kLineBreak);
    }
    for (const auto& child : document.GetChildNodes())
        PrintNode(output, *child, pretty, 0);
}

void XMLImpl::StoreDocument(const XMLDocument& document, const char* filename, bool pretty) const
{
    ReplacementFile file(filename);
    if (!file.Open())
        throw XMLHelpException("cannot open file", filename);
    try {
        std::string output;
        output.reserve(64 * 1024);
        WriteDocument(output, document, pretty);
        if (!file.Write(output) || !file.Commit())
            throw XMLHelpException("cannot write file", filename);
    } catch (const std::exception& error) {
        throw XMLHelpException(error.what(), filename);
    }
}

} // namespace XMLHelp
