// The reader half of XMLImpl: rapidxml parses the file, the parsed nodes become XMLHelp nodes.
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
