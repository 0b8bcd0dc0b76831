#pragma once
// The document object model of the XML layer: elements with attributes, text, CDATA sections,
// comments, processing instructions and the document with its single root element.
//
// A node owns its children; AppendChild takes ownership. Element children are also chained
// (first/last child element, previous/next sibling element) so that callers can walk the
// elements of a node without skipping text and comments.
//
// Texts are answered as std::string_view (zero-terminated). A view of a name or value stays
// valid until that text of the node is changed or the node is destroyed; a view of an attribute
// only until any attribute of the element is set (the list keeps short texts inline and moves
// them when it grows or inserts).
//
// Nodes that the reader builds live in their document's memory and borrow their texts from the
// file's bytes, which the document keeps; nodes made by callers own what they hold. Both kinds
// behave alike.
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "xml/NodeText.h"

namespace XMLHelp {

class XMLNode;
class XMLElement;
class XMLImpl;

// Node types, as the layer numbers them.
enum XMLNodeType : int {
    ElementNode = 0,
    TextNode = 1,
    CDATANode = 2,
    ProcessingInstructionNode = 3,
    CommentNode = 4,
    DocumentNode = 5,
};

// Frees a node the way it was made (on the heap, or in a read document's memory).
struct NodeDeleter {
    void operator()(XMLNode* node) const noexcept;
};
using NodePtr = std::unique_ptr<XMLNode, NodeDeleter>;

struct XMLAttribute {
    NodeText name;
    NodeText value;
};
// Attributes of an element, ordered by name (byte order), as the writer prints them.
using AttributeList = std::pmr::vector<XMLAttribute>;

class XMLNode {
public:
    using ChildList = std::pmr::vector<NodePtr>;

    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;
    virtual ~XMLNode();

    // A copy without a parent; with deep, every child is copied too. A document refuses.
    virtual std::unique_ptr<XMLNode> CloneNode(bool deep) const = 0;
    // The element's attributes; none for every other kind of node.
    virtual const AttributeList* GetAttributes() const { return nullptr; }
    // Elements rename, processing instructions change their target; others ignore it.
    virtual void SetNodeName(std::string_view /*name*/) {}
    // Text, CDATA, comments and processing instructions change their value; others ignore it.
    virtual void SetNodeValue(std::string_view /*value*/) {}

    std::string_view GetNodeName() const { return m_strName; }
    std::string_view GetNodeValue() const { return m_strValue; }
    int GetNodeType() const { return m_nType; }
    XMLNode* GetParentNode() const { return m_pParent; }
    const ChildList& GetChildNodes() const { return m_children; }

    // The first element child (in child-list order) named exactly name; with an empty name the
    // first element child; null when there is none.
    XMLElement* GetChildElement(std::string_view name) const;
    // The next element in the parent's chain of element children; null at its end.
    XMLElement* GetNextSiblingElement() const;

    // The value of the first text child that is not whitespace only; empty when there is none.
    // CDATA sections do not count.
    std::string_view GetText() const;
    // Replaces the value of that text child, or appends a new text child when there is none.
    XMLNode* SetText(std::string_view value);

    // Takes ownership of child and answers it. In a document, the child goes before the root
    // element, so that the root stays the document's last child.
    template <class Node>
    Node* AppendChild(std::unique_ptr<Node> child)
    {
        static_assert(std::is_base_of_v<XMLNode, Node>);
        return static_cast<Node*>(AppendOwnedChild(NodePtr(child.release())));
    }

protected:
    // A node that the reader places in its document's memory.
    struct InDocumentMemory {
        std::pmr::memory_resource* memory;
    };

    XMLNode(int type, NodeText name, NodeText value, std::pmr::memory_resource* memory);
    // Appends deep copies of this node's children to copy.
    void CloneChildrenInto(XMLNode& copy) const;
    // Destroys the children, in list order.
    void DestroyChildren() noexcept;
    XMLNode* AppendOwnedChild(NodePtr child);

    NodeText m_strName;
    NodeText m_strValue;

private:
    friend struct NodeDeleter;
    friend class XMLImpl; // the reader builds nodes in a document's memory

    int m_nType;
    bool m_bInDocumentMemory;
    XMLNode* m_pParent = nullptr;
    ChildList m_children;
    XMLNode* m_pFirstChildElement = nullptr;
    XMLNode* m_pLastChildElement = nullptr;
    XMLNode* m_pPrevSiblingElement = nullptr;
    XMLNode* m_pNextSiblingElement = nullptr;
};

class XMLElement final : public XMLNode {
public:
    explicit XMLElement(std::string_view name);

    std::unique_ptr<XMLNode> CloneNode(bool deep) const override;
    const AttributeList* GetAttributes() const override { return &m_attributes; }
    void SetNodeName(std::string_view name) override;

    // The value; empty when the element has no such attribute.
    std::string_view GetAttribute(std::string_view name) const;
    // Inserts the attribute or replaces its value.
    void SetAttribute(std::string_view name, std::string_view value);
    void SetAttribute(std::string_view name, const std::string& value);
    void SetAttribute(std::string_view name, const char* value); // null is the empty text
    void SetAttribute(std::string_view name, int value);         // decimal, '-' when negative
    // Any other value type (double, size_t, bool...) would silently convert to int or text:
    // callers format such values themselves.
    template <class Value>
    void SetAttribute(std::string_view name, Value value) = delete;

private:
    friend class XMLImpl;
    XMLElement(InDocumentMemory place, NodeText name);
    void PutAttribute(NodeText&& name, NodeText&& value);
    // Sorts attributes appended in file order by name; of two with the same name the later stays.
    void OrderAttributes();

    AttributeList m_attributes;
};

class XMLText final : public XMLNode {
public:
    explicit XMLText(std::string_view value);

    std::unique_ptr<XMLNode> CloneNode(bool deep) const override;
    void SetNodeValue(std::string_view value) override;
    // True when every character is a space, tab, line feed, vertical tab, form feed or carriage
    // return, and for the empty value.
    bool IsWhitespaceOnly() const { return m_bWhitespaceOnly; }

private:
    friend class XMLImpl;
    XMLText(InDocumentMemory place, NodeText value);

    bool m_bWhitespaceOnly;
};

class XMLCDATA final : public XMLNode {
public:
    explicit XMLCDATA(std::string_view value);

    std::unique_ptr<XMLNode> CloneNode(bool deep) const override;
    void SetNodeValue(std::string_view value) override;

private:
    friend class XMLImpl;
    XMLCDATA(InDocumentMemory place, NodeText value);
};

class XMLComment final : public XMLNode {
public:
    explicit XMLComment(std::string_view value);

    std::unique_ptr<XMLNode> CloneNode(bool deep) const override;
    void SetNodeValue(std::string_view value) override;

private:
    friend class XMLImpl;
    XMLComment(InDocumentMemory place, NodeText value);
};

class XMLProcessingInstruction final : public XMLNode {
public:
    XMLProcessingInstruction(std::string_view target, std::string_view data);

    std::unique_ptr<XMLNode> CloneNode(bool deep) const override;
    void SetNodeName(std::string_view target) override;
    void SetNodeValue(std::string_view data) override;

private:
    friend class XMLImpl;
    XMLProcessingInstruction(InDocumentMemory place, NodeText target, NodeText data);
};

class XMLDocument final : public XMLNode {
public:
    // With a root name the document starts with a root element of that name; null gives none.
    explicit XMLDocument(const char* rootName = nullptr);
    ~XMLDocument() override;

    // Raises: a whole document is never cloned.
    std::unique_ptr<XMLNode> CloneNode(bool deep) const override;

    XMLElement* GetDocumentElement() const { return m_pDocumentElement; }
    // Sets the root element, once; raises for a second root, no node or a non-element.
    XMLElement* SetDocumentElement(std::unique_ptr<XMLNode> node);

    std::string_view GetVersion() const { return m_strVersion; }
    void SetVersion(std::string_view version) { m_strVersion = version; }
    std::string_view GetEncoding() const { return m_strEncoding; }
    // Only UTF-8 (in any case) is accepted; the encoding stays "UTF-8".
    void SetEncoding(std::string_view encoding);
    bool IsStandalone() const { return m_bStandalone; }
    void SetStandalone(bool standalone) { m_bStandalone = standalone; }

private:
    friend class XMLImpl;
    struct Storage; // the file's bytes and the memory of the nodes read from it

    XMLElement* SetRoot(NodePtr node);

    XMLElement* m_pDocumentElement = nullptr;
    std::string m_strVersion = "1.0";
    std::string m_strEncoding = "UTF-8";
    bool m_bStandalone = true;
    std::unique_ptr<Storage> m_storage; // read documents only
};

} // namespace XMLHelp
