// The reader half of XMLImpl: rapidxml parses the file, the parsed nodes become XMLHelp nodes.
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "FileAccess.h"
#include "XMLImpl.h"
#include "xml/XMLDocManager.h"
#include "xml/XMLHelpException.h"

namespace XMLHelp {

namespace {

using ParsedNode = rapidxml::xml_node<char>;

// The parser and the conversion recurse once per level of element nesting, so a hostile file
// could exhaust the stack. Catalogues nest 4 levels; this leaves ample room for any real file.
constexpr int kMaxNesting = 256;

// Skips past the first occurrence of end; to the terminating zero when there is none.
const char* SkipPast(const char* text, const char* end)
{
    const char* found = std::strstr(text, end);
    return found ? found + std::strlen(end) : text + std::strlen(text);
}

// Skips to the first end character outside quoted values (the parser's attribute syntax);
// answers its position, or that of the terminating zero.
const char* SkipQuoted(const char* text, char end)
{
    for (; *text && *text != end; ++text) {
        if (*text == '"' || *text == '\'') {
            const char* close = std::strchr(text + 1, *text);
            if (!close)
                return text + std::strlen(text);
            text = close;
        }
    }
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// True when elements nest deeper than limit. Tokenises as the parser does (comments, CDATA,
// DOCTYPE with its brackets, the declaration's quoted values, processing instructions, tags
// with quoted attribute values), so wherever the parser gets to, the depth counted here up to
// that point is never below the parser's.
bool NestsDeeperThan(const char* text, int limit)
{
    int depth = 0;
    while ((text = std::strchr(text, '<')) != nullptr) {
        ++text;
        if (std::strncmp(text, "!--", 3) == 0) {
            text = SkipPast(text + 3, "-->");
        } else if (std::strncmp(text, "![CDATA[", 8) == 0) {
            text = SkipPast(text + 8, "]]>");
        } else if (std::strncmp(text, "!DOCTYPE", 8) == 0 && IsBlank(text[8])) {
            int brackets = 0;
            for (text += 8; *text && (*text != '>' || brackets > 0); ++text) {
                if (*text == '[')
                    ++brackets;
                else if (*text == ']' && brackets > 0)
                    --brackets;
            }
        } else if (*text == '!') {
            text = SkipPast(text, ">");
        } else if (*text == '?') {
            const bool declaration = (text[1] == 'x' || text[1] == 'X') && (text[2] == 'm' || text[2] == 'M') &&
                                     (text[3] == 'l' || text[3] == 'L') && IsBlank(text[4]);
            if (declaration) {
                while (*(text = SkipQuoted(text + 1, '?')) && text[1] != '>') {
                }
            }
            text = SkipPast(text, "?>");
        } else if (*text == '/') {
            --depth;
            text = SkipPast(text, ">");
        } else {
            if (++depth > limit)
                return true;
            text = SkipQuoted(text, '>');
            if (*text == '>' && text[-1] == '/')
                --depth;
        }
    }
    return false;
}

std::string NameOf(const rapidxml::xml_base<char>& node)
{
    return std::string(node.name(), node.name_size());
}

std::string ValueOf(const rapidxml::xml_base<char>& node)
{
    return std::string(node.value(), node.value_size());
}

std::unique_ptr<XMLNode> ConvertNode(const ParsedNode& source)
{
    std::unique_ptr<XMLNode> node;
    switch (source.type()) {
    case rapidxml::node_element: {
        auto element = std::make_unique<XMLElement>(NameOf(source));
        // In file order, so that of two attributes with the same name the later one stays.
        for (auto* attribute = source.first_attribute(); attribute; attribute = attribute->next_attribute())
            element->SetAttribute(NameOf(*attribute), ValueOf(*attribute));
        node = std::move(element);
        break;
    }
    case rapidxml::node_data:
        node = std::make_unique<XMLText>(ValueOf(source));
        break;
    case rapidxml::node_cdata:
        node = std::make_unique<XMLCDATA>(ValueOf(source));
        break;
    case rapidxml::node_comment:
        node = std::make_unique<XMLComment>(ValueOf(source));
        break;
    case rapidxml::node_pi:
        node = std::make_unique<XMLProcessingInstruction>(NameOf(source), ValueOf(source));
        break;
    case rapidxml::node_doctype:
        throw XMLHelpException("Unsupported Node Type found in input file: doctype node");
    default:
        throw XMLHelpException("Unsupported Node Type found in input file: unknown node type");
    }

    std::size_t count = 0;
    for (auto* child = source.first_node(); child; child = child->next_sibling())
        ++count;
    if (count == 0)
        return node;
    XMLImpl::ReserveChildren(*node, count);
    for (auto* child = source.first_node(); child; child = child->next_sibling())
        node->AppendChild(ConvertNode(*child));
    return node;
}

void ReadDeclaration(const ParsedNode& declaration, XMLDocument& document)
{
    if (auto* version = declaration.first_attribute("version"))
        document.SetVersion(ValueOf(*version));
    document.SetEncoding("UTF-8"); // the declared encoding is not used: text stays bytes
    if (auto* standalone = declaration.first_attribute("standalone"))
        document.SetStandalone(ValueOf(*standalone) == "yes");
}

[[noreturn]] void RaiseUnexpected(const char* kind, const char* filename)
{
    throw XMLHelpException(std::string("Unexpected node type '") + kind +
                               "' encountered in void XMLImpl::OpenDocument().  Processing aborted.",
                           filename);
}

} // namespace

void XMLImpl::OpenDocument(XMLDocManager& manager, const char* filename) const
{
    FileBytes bytes;
    switch (ReadWholeFile(filename, bytes)) {
    case ReadResult::Ok:
        break;
    case ReadResult::CannotOpen:
        throw XMLHelpException("cannot open file", filename);
    case ReadResult::CannotRead:
        throw XMLHelpException("cannot read file", filename);
    }
    ParseDocument(manager, bytes.data.get(), filename);
}

void XMLImpl::ParseDocument(XMLDocManager& manager, char* buffer, const char* filename) const
{
    if (NestsDeeperThan(buffer, kMaxNesting))
        throw XMLHelpException("Error Parsing file - elements nested too deeply", filename);
    try {
        // Large: keep its built-in pool off the stack.
        auto parsed = std::make_unique<rapidxml::xml_document<char>>();
        try {
            parsed->parse<rapidxml::parse_full>(buffer);
        } catch (const rapidxml::parse_error& error) {
            throw XMLHelpException(std::string("Error Parsing file - ") + error.what(), filename);
        }

        manager.CreateDocument(nullptr);
        XMLDocument& document = *manager.GetDocument();
        bool rootSeen = false;
        for (auto* node = parsed->first_node(); node; node = node->next_sibling()) {
            switch (node->type()) {
            case rapidxml::node_element:
                if (rootSeen)
                    throw XMLHelpException("two root nodes found in document", filename);
                rootSeen = true;
                document.SetDocumentElement(ConvertNode(*node));
                break;
            case rapidxml::node_declaration:
                ReadDeclaration(*node, document);
                break;
            case rapidxml::node_comment:
            case rapidxml::node_pi:
                document.AppendChild(ConvertNode(*node));
                break;
            case rapidxml::node_cdata:
                RaiseUnexpected("CDATA node", filename);
            case rapidxml::node_doctype:
                RaiseUnexpected("doctype node", filename);
            default:
                break; // the parser gives no other node at the top level
            }
        }
    } catch (const std::exception& error) {
        throw XMLHelpException(error.what());
    }
}

} // namespace XMLHelp
