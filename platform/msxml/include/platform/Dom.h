#pragma once
// A small XML document object model over libxml2, with the DOM's names and rules: node names
// such as "#text" and "#cdata-section", node values, element text, attributes that are absent
// or present, child lists and XPath selection.
//
// Loading is safe for outside files: no network, no external entities, no DTD loading, entity
// loops refused, whitespace kept. Nodes keep their document alive, so a node handle stays valid
// after the Document object that made it is gone or has loaded another file.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::dom {

// DOM node type numbers.
enum class NodeType {
    Element = 1,
    Attribute = 2,
    Text = 3,
    CData = 4,
    EntityReference = 5,
    ProcessingInstruction = 7,
    Comment = 8,
    Document = 9,
    Other = 0,
};

struct DocumentData;

class Node {
public:
    Node() = default;

    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const Node& other) const { return m_node == other.m_node; }

    NodeType Type() const;
    // "#text", "#cdata-section", "#comment", "#document", or the element's qualified name.
    std::string Name() const;
    // Content of text, CDATA, comment and processing-instruction nodes; none for others.
    std::optional<std::string> Value() const;
    // The text of the node and everything below it.
    std::string Text() const;

    std::vector<Node> Children() const;
    Node FirstChild() const;

    // Attributes of an element, by qualified name; none when absent.
    std::optional<std::string> Attribute(const std::string& name) const;
    std::vector<std::pair<std::string, std::string>> Attributes() const;
    // False for a node that is not an element or a name that is not a valid XML name.
    bool SetAttribute(const std::string& name, const std::string& value);

    // Inserts child before reference, or as the last child when reference is empty. False when
    // the child belongs to another document or is this node or one of its ancestors, or when a
    // document would get a second root element.
    bool InsertBefore(const Node& child) { return InsertBefore(child, Node()); }
    bool InsertBefore(const Node& child, const Node& reference);

    // XPath selection with this node as the context; an invalid expression selects nothing.
    Node SelectSingle(const std::string& xpath) const;
    std::vector<Node> Select(const std::string& xpath) const;

private:
    friend class Document;
    Node(std::shared_ptr<DocumentData> doc, void* node) : m_doc(std::move(doc)), m_node(node) {}

    std::shared_ptr<DocumentData> m_doc;
    void* m_node = nullptr; // xmlNode (or xmlDoc for the document node)
};

// The largest XML file read: panel page files hold a few kilobytes.
inline constexpr std::size_t kXmlFileLimit = 16 * 1024 * 1024;

class Document {
public:
    Document(); // an empty document
    ~Document();

    // Reads a file; false when it cannot be read, is over kXmlFileLimit or is not well-formed
    // XML (nothing is printed). On success the document holds the file's content.
    bool LoadFile(const std::string& path);

    Node AsNode() const;
    // An element (name must be a valid XML name), text or CDATA node, not yet in the tree.
    Node CreateNode(NodeType type, const std::string& nameOrValue);

private:
    std::shared_ptr<DocumentData> m_data;
};

} // namespace platform::dom
