// The writer half of XMLImpl. The output is the file's bytes as a Windows text-mode file holds
// them: every line break is stored as CR LF. Values keep their own line ends: see EscapeAt.
#include <array>
#include <cerrno>
#include <exception>
#include <string>
#include <string_view>

#include "FileAccess.h"
#include "XMLImpl.h"
#include "platform/Files.h"
#include "platform/Strings.h"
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

// The characters that escaping may change: & < > " ' CR LF.
constexpr auto kSpecial = [] {
    std::array<bool, 256> special {};
    for (unsigned char c : std::string_view("&<>\"'\r\n"))
        special[c] = true;
    return special;
}();

// What the special character at text[at] becomes (a null replacement keeps it) and how many
// characters it stands for. The reader takes the file's line ends as they stand, so in a value
// only a CR LF pair may stay a line break; any other carriage return or line feed goes as a
// character reference, else it would read back as CR LF. Raw text (comments, CDATA) has no
// references: there carriage returns are dropped and every line feed is a line break.
struct Escape {
    std::string_view replacement;
    std::size_t length = 1;
};

Escape EscapeAt(std::string_view text, std::size_t at, bool raw, bool textMode)
{
    const std::string_view lineBreak = textMode ? kLineBreak : std::string_view("\n");
    switch (text[at]) {
    case '\r':
        if (raw)
            return {std::string_view("", 0)};
        if (text.substr(at + 1, 1) == "\n")
            return {lineBreak, 2};
        return {"&#13;"};
    case '\n':
        if (raw)
            return {textMode ? kLineBreak : std::string_view()};
        return {"&#10;"};
    default: // & < > " ': their entities, in names, values and text alike
        return {raw ? std::string_view() : platform::XmlEntity(text[at], platform::XmlEscapes::Attribute)};
    }
}

// Escapes text into output; with textMode, line breaks become CR LF on the way.
void AppendEscaped(std::string& output, std::string_view text, bool raw, bool textMode)
{
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!kSpecial[static_cast<unsigned char>(text[i])])
            continue;
        const Escape escape = EscapeAt(text, i, raw, textMode);
        if (escape.replacement.data() == nullptr)
            continue; // kept
        output.append(text.data() + plainFrom, i - plainFrom);
        output.append(escape.replacement);
        i += escape.length - 1;
        plainFrom = i + 1;
    }
    output.append(text.data() + plainFrom, text.size() - plainFrom);
}

void AppendIndent(std::string& output, bool pretty, int depth)
{
    if (pretty && depth > 0)
        output.append(static_cast<std::size_t>(depth) * 4, ' ');
}

void AppendElement(XMLOutput& sink, const XMLNode& element, bool pretty, int depth)
{
    std::string& output = sink.Text();
    const std::string_view name = element.GetNodeName();
    output += '<';
    AppendTextMode(output, name);
    for (const XMLAttribute& attribute : *element.GetAttributes()) {
        output += ' ';
        AppendTextMode(output, attribute.name);
        output += "=\"";
        AppendEscaped(output, attribute.value, false, true);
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
            XMLImpl::PrintNode(sink, *child, pretty, depth + 1);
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

XMLOutput::XMLOutput(platform::FileSaver& file, const char* filename)
    : m_file(&file)
    , m_filename(filename)
{
    m_text.reserve(kBlock + kBlock / 4);
}

void XMLOutput::Flush()
{
    if (!m_file)
        return;
    if (!m_file->Write(m_text))
        throw XMLHelpException("cannot write file", m_filename);
    m_text.clear();
}

void XMLImpl::PrintNode(XMLOutput& sink, const XMLNode& node, bool pretty, int depth)
{
    const int type = node.GetNodeType();
    if (type == DocumentNode || type < ElementNode || type > CommentNode)
        throw XMLHelpException("unsupported node type in XMLImpl::PrintNode()");

    std::string& output = sink.Text();
    AppendIndent(output, pretty, depth);
    switch (type) {
    case ElementNode:
        AppendElement(sink, node, pretty, depth);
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
    sink.FlushIfFull();
}

void XMLImpl::WriteDocument(XMLOutput& sink, const XMLDocument& document, bool pretty)
{
    std::string& output = sink.Text();
    const std::string_view version = document.GetVersion();
    const std::string_view encoding = document.GetEncoding();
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
        PrintNode(sink, *child, pretty, 0);
}

void XMLImpl::StoreDocument(const XMLDocument& document, const char* filename, bool pretty) const
{
    platform::FileSaver file(filename);
    if (!file.Open())
        throw XMLHelpException("cannot open file", filename);
    try {
        XMLOutput output(file, filename);
        WriteDocument(output, document, pretty);
        output.Flush();
        // A file written in place that readers held past the saver's wait: the user can try again.
        if (!file.Commit())
            throw XMLHelpException(errno == EBUSY ? "cannot write file (it is in use)" : "cannot write file", filename);
    } catch (const std::exception& error) {
        throw XMLHelpException(error.what(), filename);
    }
}

} // namespace XMLHelp
