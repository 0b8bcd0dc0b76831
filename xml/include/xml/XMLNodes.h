#pragma once
// The document object model of the XML layer: elements with attributes, text, CDATA sections,
// comments, processing instructions and the document with its single root element.
//
// A node owns its children; AppendChild takes ownership. Element children are also chained
// (first/last child element, previous/next sibling element) so that callers can walk the
// elements of a node without skipping text and comments.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace XMLHelp {

class XMLElement;

// Node types, as the layer numbers them.
enum XMLNodeType : int {
    ElementNode = 0,
    TextNode = 1,
    CDATANode = 2,
    ProcessingInstructionNode = 3,
    CommentNode = 4,
    DocumentNode = 5,
};

// Attributes of an element, ordered by name (byte order), as the writer prints them.
using AttributeMap = std::map<std::string, std::string, std::less<>>;

class XMLNode {
public:
    using ChildList = std::vector<std::unique_ptr<XMLNode>>;

    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;
    virtual ~XMLNode();

    // A copy without a parent; with deep, every child is copied too. A document refuses.
    virtual std::unique_ptr<XMLNode> CloneNode(bool deep) const = 0;
    // The element's attributes; none for every other kind of node.
    virtual const AttributeMap* GetAttributes() const { return nullptr; }
    // Elements rename, processing instructions change their target; others ignore it.
    virtual void SetNodeName(std::string /*name*/) {}
    // Text, CDATA, comments and processing instructions change their value; others ignore it.
    virtual void SetNodeValue(std::string /*value*/) {}

    const std::string& GetNodeName() const { return m_strName; }
    const std::string& GetNodeValue() const { return m_strValue; }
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
    const std::string& GetText() const;
    // Replaces the value of that text child, or appends a new text child when there is none.
    XMLNode* SetText(std::string value);

    // Takes ownership of child and answers it. In a document, the child goes before the root
    // element, so that the root stays the document's last child.
    template <class Node>
    Node* AppendChild(std::unique_ptr<Node> child)
    {
        static_assert(std::is_base_of_v<XMLNode, Node>);
        return static_cast<Node*>(AppendOwnedChild(std::unique_ptr<XMLNode>(std::move(child))));
    }

protected:
    XMLNode(int type, std::string name, std::string value);
    // Appends deep copies of this node's children to copy.
    void CloneChildrenInto(XMLNode& copy) const;

    std::string m_strName;
    std::string m_strValue;

private:
    friend class XMLImpl; // the reader sizes child lists before filling them
    XMLNode* AppendOwnedChild(std::unique_ptr<XMLNode> child);

    int m_nType;
    XMLNode* m_pParent = nullptr;
    ChildList m_children;
    XMLNode* m_pFirstChildElement = nullptr;
    XMLNode* m_pLastChildElement = nullptr;
    XMLNode* m_pPrevSiblingElement = nullptr;
    XMLNode* m_pNextSiblingElement = nullptr;
};

class XMLElement final : public XMLNode {
public:
    explicit XMLElement(std::string name);

    std::unique_ptr<XMLNode> CloneNode(bool deep) const override;
    const AttributeMap* GetAttributes() const override { return &m_attributes; }
    void SetNodeName(std::string name) override;

    // The value; empty when the element has no such attribute.
    const std::string& GetAttribute(std::string_view name) const;
    // Inserts the attribute or replaces its value.
    void SetAttribute(std::string name, std::string value);
    void SetAttribute(std::string name, const char* value);
    void SetAttribute(std::string name, int value); // decimal, '-' when negative
    // Any other value type (double, size_t, bool...) would silently convert to int or text:
    // callers format such values themselves.
    template <class Value>
    void SetAttribute(std::string name, Value value) = delete;

private:
    AttributeMap m_attributes;
};

class XMLText final : public XMLNode {
public:
    explicit XMLText(std::string value);

    std::unique_ptr<XMLNode> CloneNode(bool deep) const override;
    void SetNodeValue(std::string value) override;
    // True when every character is a space, tab, line feed, vertical tab, form feed or carriage
    // return, and for the empty value.
    bool IsWhitespaceOnly() const { return m_bWhitespaceOnly; }

private:
    bool m_bWhitespaceOnly;
};

class XMLCDATA final : public XMLNode {
public:
    explicit XMLCDATA(std::string value);

    std::unique_ptr<XMLNode> CloneNode(bool deep) const override;
    void SetNodeValue(std::string value) override;
};

class XMLComment final : public XMLNode {
public:
    explicit XMLComment(std::string value);

    std::unique_ptr<XMLNode> CloneNode(bool deep) const override;
    void SetNodeValue(std::string value) override;
};

class XMLProcessingInstruction final : public XMLNode {
public:
    XMLProcessingInstruction(std::string target, std::string data);

    std::unique_ptr<XMLNode> CloneNode(bool deep) const override;
    void SetNodeName(std::string target) override;
    void SetNodeValue(std::string data) override;
};

class XMLDocument final : public XMLNode {
public:
    // With a root name the document starts with a root element of that name; null gives none.
    explicit XMLDocument(const char* rootName = nullptr);

    // Raises: a whole document is never cloned.
    std::unique_ptr<XMLNode> CloneNode(bool deep) const override;

    XMLElement* GetDocumentElement() const { return m_pDocumentElement; }
    // Sets the root element, once; raises for a second root, no node or a non-element.
    XMLElement* SetDocumentElement(std::unique_ptr<XMLNode> node);

    const std::string& GetVersion() const { return m_strVersion; }
    void SetVersion(std::string version) { m_strVersion = std::move(version); }
    const std::string& GetEncoding() const { return m_strEncoding; }
    // Only UTF-8 (in any case) is accepted; the encoding stays "UTF-8".
    void SetEncoding(std::string_view encoding);
    bool IsStandalone() const { return m_bStandalone; }
    void SetStandalone(bool standalone) { m_bStandalone = standalone; }

private:
    XMLElement* m_pDocumentElement = nullptr;
    std::string m_strVersion = "1.0";
    std::string m_strEncoding = "UTF-8";
    bool m_bStandalone = true;
};

} // namespace XMLHelp
