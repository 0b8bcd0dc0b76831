/*
 * Each Node pairs a raw libxml2 node pointer with a shared DocumentData, which owns the xmlDoc and
 * every node made by CreateNode, so any handle keeps the whole tree alive. Read methods walk
 * libxml2's child, attribute and content fields and copy text out through Take, which releases
 * libxml2's buffers. InsertBefore checks document, parent, ancestry and root element, then relinks
 * by hand. LoadFile replaces the shared data only after a successful parse, so older handles keep
 * their old document.
 */
#include "platform/Dom.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <optional>

#include "platform/Files.h"

namespace platform::dom {

// Freed when the last Document or Node holding it lets go, which frees the xmlDoc and all loose
// created nodes together.
struct DocumentData {
    explicit DocumentData(xmlDocPtr d) : doc(d) {}
    ~DocumentData()
    {
        // Nodes created and never put into the tree belong to no one else. They are all found
        // first: freeing one frees the nodes below it.
        std::vector<xmlNodePtr> loose;
        // A created node whose parent is set is freed with its ancestor, whether that is in the
        // tree or another loose node.
        for (xmlNodePtr node : created)
            if (node->parent == nullptr)
                loose.push_back(node);
        for (xmlNodePtr node : loose)
            xmlFreeNode(node);
        // The document goes last, after the nodes that were never linked into it.
        xmlFreeDoc(doc);
    }
    // A copy would free the same document and nodes twice.
    DocumentData(const DocumentData&) = delete;
    DocumentData& operator=(const DocumentData&) = delete;

    xmlDocPtr doc;
    // Every node CreateNode returned, inserted or not; only those still without a parent at
    // destruction are freed here.
    std::vector<xmlNodePtr> created;
};

namespace {

// The pointer borrows the string's buffer and is valid only while the string lives unchanged.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// A null result from libxml2 gives an empty string.
std::string Take(xmlChar* text)
{
    std::string result = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return result;
}

xmlNodePtr N(void* p) { return static_cast<xmlNodePtr>(p); }

// Prefix "svg" and name "rect" give "svg:rect"; a null prefix gives "rect".
std::string QualifiedName(const xmlChar* prefix, const xmlChar* name)
{
    std::string result;
    if (prefix)
        result = std::string(reinterpret_cast<const char*>(prefix)) + ":";
    if (name)
        result += reinterpret_cast<const char*>(name);
    return result;
}

std::string NameOfAttribute(xmlAttrPtr a) { return QualifiedName(a->ns ? a->ns->prefix : nullptr, a->name); }

// An empty name is refused before libxml2 is asked; xmlValidateName returns 0 for a valid name.
bool IsValidName(const std::string& name) { return !name.empty() && xmlValidateName(X(name), 0) == 0; }

} // namespace

// An empty handle and libxml2 types without a DOM number, such as DTD nodes, report Other.
NodeType Node::Type() const
{
    if (!m_node)
        return NodeType::Other;
    switch (N(m_node)->type) {
    case XML_ELEMENT_NODE: return NodeType::Element;
    case XML_ATTRIBUTE_NODE: return NodeType::Attribute;
    case XML_TEXT_NODE: return NodeType::Text;
    case XML_CDATA_SECTION_NODE: return NodeType::CData;
    case XML_ENTITY_REF_NODE: return NodeType::EntityReference;
    case XML_PI_NODE: return NodeType::ProcessingInstruction;
    case XML_COMMENT_NODE: return NodeType::Comment;
    case XML_DOCUMENT_NODE: return NodeType::Document;
    default: return NodeType::Other;
    }
}

std::string Node::Name() const
{
    if (!m_node)
        return {};
    xmlNodePtr n = N(m_node);
    switch (n->type) {
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    case XML_DOCUMENT_NODE: return "#document";
    case XML_ELEMENT_NODE: return QualifiedName(n->ns ? n->ns->prefix : nullptr, n->name);
    // Processing instructions and other kinds report libxml2's own name field.
    default: return n->name ? reinterpret_cast<const char*>(n->name) : "";
    }
}

std::optional<std::string> Node::Value() const
{
    if (!m_node)
        return std::nullopt;
    switch (N(m_node)->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: return Take(xmlNodeGetContent(N(m_node)));
    default: return std::nullopt;
    }
}

std::string Node::Text() const
{
    if (!m_node)
        return {};
    // For the document node only the root element's content counts, so comments or instructions
    // outside it are left out; no root gives an empty string.
    if (N(m_node)->type == XML_DOCUMENT_NODE) {
        xmlNodePtr root = xmlDocGetRootElement(m_doc->doc);
        return root ? Take(xmlNodeGetContent(root)) : std::string();
    }
    return Take(xmlNodeGetContent(N(m_node)));
}

// The list is a snapshot; later insertions do not change it.
std::vector<Node> Node::Children() const
{
    std::vector<Node> result;
    if (m_node)
        for (xmlNodePtr c = N(m_node)->children; c; c = c->next)
            result.push_back(Node(m_doc, c));
    return result;
}

Node Node::FirstChild() const
{
    return m_node && N(m_node)->children ? Node(m_doc, N(m_node)->children) : Node();
}

std::optional<std::string> Node::Attribute(const std::string& name) const
{
    if (Type() != NodeType::Element)
        return std::nullopt;
    // The first attribute whose qualified name matches wins; its child text nodes are joined into
    // one string.
    for (xmlAttrPtr a = N(m_node)->properties; a; a = a->next)
        if (NameOfAttribute(a) == name)
            return Take(xmlNodeListGetString(m_doc->doc, a->children, 1));
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> Node::Attributes() const
{
    std::vector<std::pair<std::string, std::string>> result;
    if (Type() == NodeType::Element)
        for (xmlAttrPtr a = N(m_node)->properties; a; a = a->next)
            result.emplace_back(NameOfAttribute(a), Take(xmlNodeListGetString(m_doc->doc, a->children, 1)));
    return result;
}

bool Node::SetAttribute(const std::string& name, const std::string& value)
{
    if (Type() != NodeType::Element || !IsValidName(name))
        return false;
    // xmlSetProp replaces an attribute of that name or adds one; a null return means failure.
    return xmlSetProp(N(m_node), X(name), X(value)) != nullptr;
}

bool Node::InsertBefore(const Node& child, const Node& reference)
{
    // Handles from before a LoadFile hold the old DocumentData, so they cannot be mixed with nodes
    // of the new one.
    if (!m_node || !child.m_node || child.m_doc != m_doc || (reference.m_node && reference.m_doc != m_doc))
        return false;
    xmlNodePtr parent = N(m_node);
    xmlNodePtr node = N(child.m_node);
    xmlNodePtr before = N(reference.m_node);
    // The reference must be a direct child of this node.
    if (before && before->parent != parent)
        return false;
    // Inserting a node before itself leaves it where it is and counts as success.
    if (before == node)
        return true;
    // Walking up from this node finds the child if it is this node or an ancestor, which would
    // make a cycle.
    for (xmlNodePtr up = parent; up; up = up->parent)
        if (up == node)
            return false;
    // Moving the existing root element within the document is allowed; any other element is a
    // second root.
    if (parent->type == XML_DOCUMENT_NODE && node->type == XML_ELEMENT_NODE) {
        xmlNodePtr root = xmlDocGetRootElement(m_doc->doc);
        if (root && root != node)
            return false;
    }

    // Linked by hand: libxml2's own helpers merge adjacent text nodes and free the one added.
    xmlUnlinkNode(node);
    node->parent = parent;
    node->next = before;
    // With children A and B, inserting N before B sets N's prev to A, A's next to N and B's prev
    // to N.
    node->prev = before ? before->prev : parent->last;
    if (node->prev)
        node->prev->next = node;
    else
        parent->children = node;
    if (before)
        before->prev = node;
    else
        parent->last = node;
    return true;
}

std::vector<Node> Node::Select(const std::string& xpath) const
{
    std::vector<Node> result;
    if (!m_node)
        return result;
    xmlXPathContextPtr context = xmlXPathNewContext(m_doc->doc);
    if (!context)
        return result;
    // Relative expressions are evaluated from this node.
    context->node = N(m_node);
    xmlXPathObjectPtr found = xmlXPathEvalExpression(X(xpath), context);
    // A null result from an invalid expression, or a number, string or boolean result, selects
    // nothing.
    if (found && found->type == XPATH_NODESET && found->nodesetval)
        for (int i = 0; i < found->nodesetval->nodeNr; ++i)
            result.push_back(Node(m_doc, found->nodesetval->nodeTab[i]));
    xmlXPathFreeObject(found);
    xmlXPathFreeContext(context);
    return result;
}

Node Node::SelectSingle(const std::string& xpath) const
{
    // The whole set is evaluated and its first node taken.
    auto all = Select(xpath);
    return all.empty() ? Node() : all.front();
}

// A new empty document with version "1.0" and no root element.
Document::Document() : m_data(std::make_shared<DocumentData>(xmlNewDoc(X("1.0")))) {}
Document::~Document() = default;

bool Document::LoadFile(const std::string& path)
{
    if (path.empty())
        return false;
    // The file is read here so that its name is never taken for a URL.
    const std::optional<std::string> bytes = platform::ReadRegularFile(path, kXmlFileLimit);
    if (!bytes)
        return false;
    // No network access, and parse errors and warnings are not printed; whitespace-only text is
    // kept since no blank-stripping option is given.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // The size fits in an int because ReadRegularFile caps it at kXmlFileLimit.
    xmlDocPtr doc = xmlReadMemory(bytes->data(), static_cast<int>(bytes->size()), path.c_str(), nullptr, options);
    if (!doc)
        return false;
    // A failed load above leaves the current document untouched.
    m_data = std::make_shared<DocumentData>(doc);
    return true;
}

Node Document::AsNode() const { return Node(m_data, m_data->doc); }

Node Document::CreateNode(NodeType type, const std::string& nameOrValue)
{
    xmlNodePtr node = nullptr;
    switch (type) {
    case NodeType::Element:
        // An invalid element name yields an empty Node and nothing is recorded.
        if (IsValidName(nameOrValue))
            node = xmlNewDocNode(m_data->doc, nullptr, X(nameOrValue), nullptr);
        break;
    case NodeType::Text: node = xmlNewDocText(m_data->doc, X(nameOrValue)); break;
    case NodeType::CData:
        node = xmlNewCDataBlock(m_data->doc, X(nameOrValue), static_cast<int>(nameOrValue.size()));
        break;
    default: break;
    }
    if (!node)
        return Node();
    // Recorded so DocumentData can free it if it is never put into the tree.
    m_data->created.push_back(node);
    return Node(m_data, node);
}

} // namespace platform::dom
