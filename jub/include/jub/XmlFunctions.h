#pragma once
// The component's XML functions: a document that loads a file and builds nodes, node and node
// list handles, typed reads and writes of attributes and child elements, and a writer of its own.
//
// Reads leave the caller's value as it was when the attribute or element is absent (or, for
// numbers, not convertible). Texts are 8-bit as the rest of the component (UTF-8 from the file).
#include <cstddef>
#include <ctime>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dom.h"

struct XmlColour {
    unsigned char red = 0, green = 0, blue = 0;
};

struct XmlRect {
    long left = 0, top = 0, right = 0, bottom = 0;
};

struct XmlFont {
    long height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    unsigned char italic = 0, underline = 0, strikeOut = 0, charSet = 0;
    unsigned char outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    char faceName[32] = {};
};

// A text kept in a CDATA section of a child element.
struct XmlCData {
    std::string text;
};

class CXmlNode {
public:
    CXmlNode() = default;
    explicit CXmlNode(platform::dom::Node node) : m_node(std::move(node)) {}
    CXmlNode(const CXmlNode& other) = default;
    CXmlNode& operator=(const CXmlNode& other) = default;
    virtual ~CXmlNode() = default;

    void Assign(const platform::dom::Node& node) { m_node = node; }
    void Release() { m_node = platform::dom::Node(); }
    bool operator==(const CXmlNode& other) const { return m_node == other.m_node; }
    bool IsNull() const { return !m_node; }
    const platform::dom::Node& Dom() const { return m_node; }
    platform::dom::Node& Dom() { return m_node; }

    bool GetNodeName(std::string& name) const;
    // The attribute's text; false (value unchanged) when it is absent.
    bool GetAttribute(const std::string& name, std::string& value) const;
    bool SetAttribute(const std::string& name, const std::string& value);

    // Typed reads: true when the value was read.
    bool ReadAttribute(const std::string& name, std::string& value) const;
    bool ReadAttribute(const std::string& name, int& value) const;
    bool ReadAttribute(const std::string& name, long& value) const;
    bool ReadAttribute(const std::string& name, unsigned char& value) const;
    bool ReadAttribute(const std::string& name, bool& value) const;
    bool ReadAttribute(const std::string& name, double& value) const;
    bool ReadAttribute(const std::string& name, XmlColour& value) const;
    bool ReadAttribute(const std::string& name, XmlRect& value) const;

    bool WriteAttribute(const std::string& name, const std::string& value);
    bool WriteAttribute(const std::string& name, const char* value) { return WriteAttribute(name, std::string(value)); }
    bool WriteAttribute(const std::string& name, int value);
    bool WriteAttribute(const std::string& name, long value);
    bool WriteAttribute(const std::string& name, unsigned char value);
    bool WriteAttribute(const std::string& name, bool value);
    bool WriteAttribute(const std::string& name, double value);
    bool WriteAttribute(const std::string& name, const XmlColour& value);
    bool WriteAttribute(const std::string& name, const XmlRect& value);

private:
    platform::dom::Node m_node;
};

class CXmlNodeList {
public:
    explicit CXmlNodeList(const CXmlNode& node);                         // its child nodes
    CXmlNodeList(const CXmlNode& node, const std::string& pattern);      // nodes the pattern selects
    explicit CXmlNodeList(std::vector<platform::dom::Node> nodes) : m_nodes(std::move(nodes)) {}

    void Release() { m_nodes.clear(); m_next = 0; }
    long GetLength() const { return static_cast<long>(m_nodes.size()); }
    // Null when there is no such item.
    std::unique_ptr<CXmlNode> GetItem(long index) const;
    std::unique_ptr<CXmlNode> NextNode();
    void Reset() { m_next = 0; }

private:
    std::vector<platform::dom::Node> m_nodes;
    std::size_t m_next = 0;
};

// A read or write request: an attribute of an element, or a child element of a parent, and
// the caller's value.
template <typename T>
struct CXmlAttribute {
    CXmlNode* node;
    std::string name;
    T* value;
};

template <typename T>
struct CXmlElement {
    CXmlNode* parent;
    std::string name;
    T* value;
};

class CXmlDocument {
public:
    explicit CXmlDocument(std::string path);
    virtual ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // Loads the file named at construction; false for an empty path, a missing file or text
    // that is not well-formed XML.
    bool Load();

    // Without a context the document itself is the context.
    std::unique_ptr<CXmlNode> SelectSingleNode(const CXmlNode* context, const std::string& pattern);
    bool SelectSingleNode(const CXmlNode* context, const std::string& pattern, CXmlNode& found);
    std::unique_ptr<CXmlNode> CreateNode(platform::dom::NodeType type, const std::string& name);
    bool CreateNode(platform::dom::NodeType type, const std::string& name, CXmlNode& created);
    std::unique_ptr<CXmlNode> AppendElement(CXmlNode& parent, const std::string& name);
    bool AppendElement(CXmlNode& parent, const std::string& name, CXmlNode& created);
    std::unique_ptr<CXmlNode> AppendTextElement(CXmlNode& parent, const std::string& name, const std::string& text);
    bool AppendCData(CXmlNode& parent, const std::string& text);
    // False when the node has no first child; the value is copied when the child has one.
    bool GetFirstChildValue(const CXmlNode& node, std::string& value);
    bool AppendToDocument(CXmlNode& node);

    // Chained typed reads and writes.
    template <typename T>
    CXmlDocument& ReadAttribute(const CXmlAttribute<T>& request)
    {
        if (request.node && request.value)
            request.node->ReadAttribute(request.name, *request.value);
        return *this;
    }
    template <typename T>
    CXmlDocument& WriteAttribute(const CXmlAttribute<T>& request)
    {
        if (request.node && request.value)
            request.node->WriteAttribute(request.name, *request.value);
        return *this;
    }
    template <typename T>
    CXmlDocument& ReadElement(const CXmlElement<T>& request)
    {
        if (request.parent && request.value)
            ReadElementValue(*request.parent, request.name, *request.value);
        return *this;
    }
    template <typename T>
    CXmlDocument& WriteElement(const CXmlElement<T>& request)
    {
        if (request.parent && request.value)
            WriteElementValue(*request.parent, request.name, *request.value);
        return *this;
    }

    // Writes the document to the file named at construction, stamped with the current time.
    bool WriteXmlFile();
    bool WriteXmlFile(std::time_t now);

private:
    bool ReadElementValue(CXmlNode& parent, const std::string& name, double& value);
    bool ReadElementValue(CXmlNode& parent, const std::string& name, bool& value);
    bool ReadElementValue(CXmlNode& parent, const std::string& name, int& value);
    bool ReadElementValue(CXmlNode& parent, const std::string& name, long& value);
    bool ReadElementValue(CXmlNode& parent, const std::string& name, std::string& value);
    bool ReadElementValue(CXmlNode& parent, const std::string& name, XmlColour& value);
    bool ReadElementValue(CXmlNode& parent, const std::string& name, XmlRect& value);
    bool ReadElementValue(CXmlNode& parent, const std::string& name, XmlFont& value);
    bool ReadElementValue(CXmlNode& parent, const std::string& name, XmlCData& value);
    bool ReadElementValue(CXmlNode& parent, const std::string& name, std::list<std::string>& values);
    bool ReadElementValue(CXmlNode& parent, const std::string& name, std::vector<std::string>& values);

    bool WriteElementValue(CXmlNode& parent, const std::string& name, double value);
    bool WriteElementValue(CXmlNode& parent, const std::string& name, bool value);
    bool WriteElementValue(CXmlNode& parent, const std::string& name, int value);
    bool WriteElementValue(CXmlNode& parent, const std::string& name, long value);
    bool WriteElementValue(CXmlNode& parent, const std::string& name, const std::string& value);
    bool WriteElementValue(CXmlNode& parent, const std::string& name, const XmlColour& value);
    bool WriteElementValue(CXmlNode& parent, const std::string& name, const XmlRect& value);
    bool WriteElementValue(CXmlNode& parent, const std::string& name, const XmlFont& value);
    bool WriteElementValue(CXmlNode& parent, const std::string& name, const XmlCData& value);
    bool WriteElementValue(CXmlNode& parent, const std::string& name, const std::list<std::string>& values);
    bool WriteElementValue(CXmlNode& parent, const std::string& name, const std::vector<std::string>& values);

    // The first child element with the name, as a node (empty when there is none).
    CXmlNode FindChildElement(CXmlNode& parent, const std::string& name);

    std::string m_bstrPath;
    std::unique_ptr<platform::dom::Document> m_pDoc;
};
