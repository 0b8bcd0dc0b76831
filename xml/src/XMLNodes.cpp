#include "xml/XMLNodes.h"

#include <algorithm>

#include "xml/XMLHelpException.h"

namespace XMLHelp {

namespace {

const std::string g_empty;

bool AllWhitespace(std::string_view value)
{
    return std::all_of(value.begin(), value.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    });
}

} // namespace

// ---- XMLNode ------------------------------------------------------------------------------

XMLNode::XMLNode(int type, std::string name, std::string value)
    : m_strName(std::move(name))
    , m_strValue(std::move(value))
    , m_nType(type)
{
}

XMLNode::~XMLNode()
{
    // Leave the parent's element chain intact. Only a parent destroys its children, so in
    // practice this keeps the chain valid while the parent tears its list down.
    if (m_pParent && m_nType == ElementNode) {
        if (m_pPrevSiblingElement)
            m_pPrevSiblingElement->m_pNextSiblingElement = m_pNextSiblingElement;
        if (m_pNextSiblingElement)
            m_pNextSiblingElement->m_pPrevSiblingElement = m_pPrevSiblingElement;
        if (m_pParent->m_pFirstChildElement == this)
            m_pParent->m_pFirstChildElement = m_pNextSiblingElement;
        if (m_pParent->m_pLastChildElement == this)
            m_pParent->m_pLastChildElement = m_pPrevSiblingElement;
    }
    for (auto& child : m_children) // in list order
        child.reset();
}

XMLNode* XMLNode::AppendOwnedChild(std::unique_ptr<XMLNode> child)
{
    if (!child)
        throw XMLHelpException("XMLNode::AppendChild() called with no child to append.");

    // Make room first, so that a failed allocation changes nothing.
    auto position = m_children.end();
    if (m_nType == DocumentNode)
        position = std::find_if(m_children.begin(), m_children.end(),
                                [](const auto& node) { return node->m_nType == ElementNode; });
    XMLNode* node = m_children.insert(position, std::move(child))->get();

    if (node->m_nType == ElementNode) {
        if (m_pFirstChildElement) {
            m_pLastChildElement->m_pNextSiblingElement = node;
            node->m_pPrevSiblingElement = m_pLastChildElement;
        } else {
            m_pFirstChildElement = node;
        }
        m_pLastChildElement = node;
    }
    node->m_pParent = this;
    return node;
}

void XMLNode::CloneChildrenInto(XMLNode& copy) const
{
    copy.m_children.reserve(m_children.size());
    for (const auto& child : m_children)
        copy.AppendOwnedChild(child->CloneNode(true));
}

XMLElement* XMLNode::GetChildElement(std::string_view name) const
{
    for (const auto& child : m_children)
        if (child->m_nType == ElementNode && (name.empty() || child->m_strName == name))
            return static_cast<XMLElement*>(child.get());
    return nullptr;
}

XMLElement* XMLNode::GetNextSiblingElement() const
{
    return static_cast<XMLElement*>(m_pNextSiblingElement);
}

const std::string& XMLNode::GetText() const
{
    for (const auto& child : m_children)
        if (child->m_nType == TextNode && !static_cast<const XMLText&>(*child).IsWhitespaceOnly())
            return child->m_strValue;
    return g_empty;
}

XMLNode* XMLNode::SetText(std::string value)
{
    for (const auto& child : m_children) {
        if (child->m_nType == TextNode && !static_cast<const XMLText&>(*child).IsWhitespaceOnly()) {
            child->SetNodeValue(std::move(value));
            return child.get();
        }
    }
    return AppendChild(std::make_unique<XMLText>(std::move(value)));
}

// ---- XMLElement ---------------------------------------------------------------------------

XMLElement::XMLElement(std::string name)
    : XMLNode(ElementNode, std::move(name), {})
{
}

std::unique_ptr<XMLNode> XMLElement::CloneNode(bool deep) const
{
    auto copy = std::make_unique<XMLElement>(m_strName);
    copy->m_attributes = m_attributes;
    if (deep)
        CloneChildrenInto(*copy);
    return copy;
}

void XMLElement::SetNodeName(std::string name)
{
    m_strName = std::move(name);
}

const std::string& XMLElement::GetAttribute(std::string_view name) const
{
    auto found = m_attributes.find(name);
    return found == m_attributes.end() ? g_empty : found->second;
}

void XMLElement::SetAttribute(std::string name, std::string value)
{
    // Files list attributes mostly in name order: the end is the likely place.
    m_attributes.insert_or_assign(m_attributes.end(), std::move(name), std::move(value));
}

void XMLElement::SetAttribute(std::string name, const char* value)
{
    SetAttribute(std::move(name), std::string(value ? value : ""));
}

void XMLElement::SetAttribute(std::string name, int value)
{
    SetAttribute(std::move(name), std::to_string(value));
}

// ---- Character data -----------------------------------------------------------------------

XMLText::XMLText(std::string value)
    : XMLNode(TextNode, "#text", std::move(value))
    , m_bWhitespaceOnly(AllWhitespace(m_strValue))
{
}

std::unique_ptr<XMLNode> XMLText::CloneNode(bool deep) const
{
    auto copy = std::make_unique<XMLText>(m_strValue);
    if (deep)
        CloneChildrenInto(*copy);
    return copy;
}

void XMLText::SetNodeValue(std::string value)
{
    m_strValue = std::move(value);
    m_bWhitespaceOnly = AllWhitespace(m_strValue);
}

XMLCDATA::XMLCDATA(std::string value)
    : XMLNode(CDATANode, "#cdata-section", std::move(value))
{
}

std::unique_ptr<XMLNode> XMLCDATA::CloneNode(bool deep) const
{
    auto copy = std::make_unique<XMLCDATA>(m_strValue);
    if (deep)
        CloneChildrenInto(*copy);
    return copy;
}

void XMLCDATA::SetNodeValue(std::string value)
{
    m_strValue = std::move(value);
}

XMLComment::XMLComment(std::string value)
    : XMLNode(CommentNode, "#comment", std::move(value))
{
}

std::unique_ptr<XMLNode> XMLComment::CloneNode(bool deep) const
{
    auto copy = std::make_unique<XMLComment>(m_strValue);
    if (deep)
        CloneChildrenInto(*copy);
    return copy;
}

void XMLComment::SetNodeValue(std::string value)
{
    m_strValue = std::move(value);
}

XMLProcessingInstruction::XMLProcessingInstruction(std::string target, std::string data)
    : XMLNode(ProcessingInstructionNode, std::move(target), std::move(data))
{
}

std::unique_ptr<XMLNode> XMLProcessingInstruction::CloneNode(bool deep) const
{
    auto copy = std::make_unique<XMLProcessingInstruction>(m_strName, m_strValue);
    if (deep)
        CloneChildrenInto(*copy);
    return copy;
}

void XMLProcessingInstruction::SetNodeName(std::string target)
{
    m_strName = std::move(target);
}

void XMLProcessingInstruction::SetNodeValue(std::string data)
{
    m_strValue = std::move(data);
}

// ---- XMLDocument --------------------------------------------------------------------------

XMLDocument::XMLDocument(const char* rootName)
    : XMLNode(DocumentNode, rootName ? rootName : "", {})
{
    if (rootName)
        SetDocumentElement(std::make_unique<XMLElement>(rootName));
}

std::unique_ptr<XMLNode> XMLDocument::CloneNode(bool /*deep*/) const
{
    throw XMLHelpException("XMLDocument::CloneNode() Cloning entire document is not allowed.");
}

XMLElement* XMLDocument::SetDocumentElement(std::unique_ptr<XMLNode> node)
{
    if (m_pDocumentElement)
        throw XMLHelpException("XMLDocument::SetDocumentElement() called twice. "
                               "A document can only have one root node.");
    if (!node)
        throw XMLHelpException("XMLDocument::SetDocumentElement() called with null pointer.  "
                               "A document must have a valid root node.");
    if (node->GetNodeType() != ElementNode)
        throw XMLHelpException("XMLDocument::SetDocumentElement() called with non-element node.  "
                               "A document root must be an element node.");
    m_pDocumentElement = static_cast<XMLElement*>(AppendChild(std::move(node)));
    return m_pDocumentElement;
}

void XMLDocument::SetEncoding(std::string_view encoding)
{
    std::string upper(encoding);
    for (char& c : upper) // ASCII only, whatever the locale
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (upper != "UTF-8")
        throw XMLHelpException("XMLDocument::SetEncoding() The only valid encoding is UTF-8");
}

} // namespace XMLHelp
