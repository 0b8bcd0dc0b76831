/*
 * Implements the node tree. Each node owns its children in a vector and also links its element
 * children into a doubly linked chain, which is updated whenever an element is appended or
 * destroyed. A node made on the heap resource is owned by callers; a node made on any other
 * resource lives in a read document, and NodeDeleter only runs its destructor. Elements keep their
 * attributes sorted by name, so lookup is a binary search: PutAttribute inserts in place, while
 * OrderAttributes sorts the attributes the reader appended in file order. The document keeps its
 * root element as its last child and destroys its children before its storage goes.
 */
#include "xml/XMLNodes.h"

#include <algorithm>
#include <charconv>

#include "DocumentStorage.h"
#include "xml/XMLHelpException.h"

namespace XMLHelp {

namespace {

bool AllWhitespace(std::string_view value)
{
    // The empty value also counts as whitespace only, since all_of holds over no characters.
    return std::all_of(value.begin(), value.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    });
}

std::pmr::memory_resource* HeapMemory()
{
    // The identity of this resource is what tells caller-made nodes from nodes read into a
    // document.
    return std::pmr::new_delete_resource();
}

} // namespace

void NodeDeleter::operator()(XMLNode* node) const noexcept
{
    // The memory itself belongs to the document's monotonic resource, so only the destructor runs
    // here.
    if (node->m_bInDocumentMemory)
        node->~XMLNode(); // the document releases the memory as a whole
    else
        delete node;
}

// ---- XMLNode ------------------------------------------------------------------------------

XMLNode::XMLNode(int type, NodeText name, NodeText value, std::pmr::memory_resource* memory)
    : m_strName(std::move(name))
    , m_strValue(std::move(value))
    , m_nType(type)
    , m_bInDocumentMemory(memory != HeapMemory())
    , m_children(memory)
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
        // For example, when the only element child goes, its previous and next are both null, so
        // the parent's first and last element both become null.
        if (m_pParent->m_pFirstChildElement == this)
            m_pParent->m_pFirstChildElement = m_pNextSiblingElement;
        if (m_pParent->m_pLastChildElement == this)
            m_pParent->m_pLastChildElement = m_pPrevSiblingElement;
    }
    // The children go after this node has left its parent's chain; each element child unlinks
    // itself from this node's chain as it is destroyed.
    DestroyChildren();
}

void XMLNode::DestroyChildren() noexcept
{
    // The children are reset in list order while the list still holds them all; clear then drops
    // the emptied slots.
    for (auto& child : m_children)
        child.reset();
    m_children.clear();
}

XMLNode* XMLNode::AppendOwnedChild(NodePtr child)
{
    // A null child raises before the list or the chain is touched.
    if (!child)
        throw XMLHelpException("XMLNode::AppendChild() called with no child to append.");

    // Make room first, so that a failed allocation changes nothing.
    auto position = m_children.end();
    // In a document the new child goes before the first element child, the root; everywhere else
    // it goes at the end.
    if (m_nType == DocumentNode)
        position = std::find_if(m_children.begin(), m_children.end(),
                                [](const NodePtr& node) { return node->m_nType == ElementNode; });
    // The chain links below are set only after the insert has succeeded.
    XMLNode* node = m_children.insert(position, std::move(child))->get();

    if (node->m_nType == ElementNode) {
        // An element always joins the end of the chain, whatever its place in the list.
        if (m_pFirstChildElement) {
            m_pLastChildElement->m_pNextSiblingElement = node;
            node->m_pPrevSiblingElement = m_pLastChildElement;
        } else {
            m_pFirstChildElement = node;
        }
        m_pLastChildElement = node;
    }
    // Every kind of child gets its parent set, not only elements.
    node->m_pParent = this;
    return node;
}

void XMLNode::CloneChildrenInto(XMLNode& copy) const
{
    // Reserving once keeps the copy's list from growing step by step; each child is cloned deep,
    // whatever depth was asked for.
    copy.m_children.reserve(m_children.size());
    for (const auto& child : m_children)
        copy.AppendChild(child->CloneNode(true));
}

XMLElement* XMLNode::GetChildElement(std::string_view name) const
{
    // The search follows list order; an empty name matches the first element of any name.
    for (const auto& child : m_children)
        if (child->m_nType == ElementNode && (name.empty() || child->GetNodeName() == name))
            return static_cast<XMLElement*>(child.get());
    return nullptr;
}

XMLElement* XMLNode::GetNextSiblingElement() const
{
    // The cast holds because only element nodes are ever linked into the chain.
    return static_cast<XMLElement*>(m_pNextSiblingElement);
}

std::string_view XMLNode::GetText() const
{
    // CDATA sections have a type of their own, so they never match here.
    for (const auto& child : m_children)
        if (child->m_nType == TextNode && !static_cast<const XMLText&>(*child).IsWhitespaceOnly())
            return child->GetNodeValue();
    // A string literal, so even the empty answer is zero-terminated.
    return std::string_view(""); // zero-terminated like every other answer
}

XMLNode* XMLNode::SetText(std::string_view value)
{
    for (const auto& child : m_children) {
        // This is the same search as GetText, so SetText changes exactly the text GetText answers;
        // an element holding only "\n  " gets a new text child after it.
        if (child->m_nType == TextNode && !static_cast<const XMLText&>(*child).IsWhitespaceOnly()) {
            child->SetNodeValue(value);
            return child.get();
        }
    }
    // The new text is a heap node appended at the end, and for a document it goes before the root.
    return AppendChild(std::make_unique<XMLText>(value));
}

// ---- XMLElement ---------------------------------------------------------------------------

XMLElement::XMLElement(std::string_view name)
    : XMLNode(ElementNode, NodeText(name), {}, HeapMemory())
    , m_attributes(HeapMemory())
{
}

// The attribute list draws on the same document memory as the node.
XMLElement::XMLElement(InDocumentMemory place, NodeText name)
    : XMLNode(ElementNode, std::move(name), {}, place.memory)
    , m_attributes(place.memory)
{
}

std::unique_ptr<XMLNode> XMLElement::CloneNode(bool deep) const
{
    // The copy is built with the public constructor, so it lives on the heap even when the source
    // was read into a document.
    auto copy = std::make_unique<XMLElement>(GetNodeName());
    copy->m_attributes.reserve(m_attributes.size());
    for (const auto& attribute : m_attributes)
        copy->m_attributes.push_back({NodeText(attribute.name), NodeText(attribute.value)});
    if (deep)
        CloneChildrenInto(*copy);
    return copy;
}

void XMLElement::SetNodeName(std::string_view name)
{
    m_strName.Assign(name);
}

std::string_view XMLElement::GetAttribute(std::string_view name) const
{
    // The binary search depends on the list staying sorted by name.
    auto found = std::lower_bound(m_attributes.begin(), m_attributes.end(), name,
                                  [](const XMLAttribute& attribute, std::string_view key) {
                                      return attribute.name.View() < key;
                                  });
    // An absent attribute and an empty value give the same answer.
    return found != m_attributes.end() && found->name.View() == name ? found->value.View() : std::string_view("");
}

void XMLElement::PutAttribute(NodeText&& name, NodeText&& value)
{
    // Files list attributes mostly in name order: look from the end.
    const std::string_view key = name;
    // Example: with names a, c and e, putting d steps back past e and stops at c; c differs from
    // d, so d is inserted before e. Putting c stops at c and only its value changes.
    auto position = m_attributes.end();
    while (position != m_attributes.begin() && key < std::prev(position)->name.View())
        --position;
    // Only the value is replaced; the stored name stays.
    if (position != m_attributes.begin() && std::prev(position)->name.View() == key)
        std::prev(position)->value = std::move(value);
    else if (position == m_attributes.end())
        m_attributes.push_back(XMLAttribute{std::move(name), std::move(value)});
    else
        m_attributes.insert(position, XMLAttribute{std::move(name), std::move(value)});
}

void XMLElement::OrderAttributes()
{
    auto before = [](const XMLAttribute& a, const XMLAttribute& b) { return a.name.View() < b.name.View(); };
    // Equal neighbours also count as out of order, so a duplicate name makes the list take the
    // sort and the merging below.
    const auto notBefore = [&](const XMLAttribute& a, const XMLAttribute& b) { return !before(a, b); };
    // Files list attributes in name order: nothing to do then.
    if (std::adjacent_find(m_attributes.begin(), m_attributes.end(), notBefore) == m_attributes.end())
        return;
    // The stable sort keeps file order within one name, so the last entry of each run is the
    // file's last.
    std::stable_sort(m_attributes.begin(), m_attributes.end(), before);
    // Of each run of one name, in file order, the last stays.
    auto kept = m_attributes.begin();
    // Example: after sorting, a, b(1st), b(2nd), c compacts to a, b(2nd), c, and the leftover tail
    // is erased.
    for (auto run = m_attributes.begin(); run != m_attributes.end();) {
        auto last = run;
        while (std::next(last) != m_attributes.end() && std::next(last)->name.View() == run->name.View())
            ++last;
        // Moving an entry onto itself is skipped.
        if (kept != last)
            *kept = std::move(*last);
        ++kept;
        run = std::next(last);
    }
    m_attributes.erase(kept, m_attributes.end());
}

void XMLElement::SetAttribute(std::string_view name, std::string_view value)
{
    PutAttribute(NodeText(name), NodeText(value));
}

void XMLElement::SetAttribute(std::string_view name, const std::string& value)
{
    SetAttribute(name, std::string_view(value));
}

void XMLElement::SetAttribute(std::string_view name, const char* value)
{
    // A null pointer is stored as the empty value.
    SetAttribute(name, std::string_view(value ? value : ""));
}

void XMLElement::SetAttribute(std::string_view name, int value)
{
    // 16 bytes are enough for any 32-bit int, which needs at most eleven characters with its '-'.
    char digits[16];
    // to_chars writes no terminator; the length comes from the end pointer it returns.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    SetAttribute(name, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// ---- Character data -----------------------------------------------------------------------

XMLText::XMLText(std::string_view value)
    : XMLNode(TextNode, NodeText::Borrow("#text"), NodeText(value), HeapMemory())
    , m_bWhitespaceOnly(AllWhitespace(value))
{
}

// The flag is worked out from the stored member, because the parameter has already been moved
// from.
XMLText::XMLText(InDocumentMemory place, NodeText value)
    : XMLNode(TextNode, NodeText::Borrow("#text"), std::move(value), place.memory)
    , m_bWhitespaceOnly(AllWhitespace(m_strValue))
{
}

std::unique_ptr<XMLNode> XMLText::CloneNode(bool deep) const
{
    auto copy = std::make_unique<XMLText>(GetNodeValue());
    if (deep)
        CloneChildrenInto(*copy);
    return copy;
}

void XMLText::SetNodeValue(std::string_view value)
{
    m_strValue.Assign(value);
    // The flag is recomputed with the value, so GetText and SetText judge the new text.
    m_bWhitespaceOnly = AllWhitespace(value);
}

XMLCDATA::XMLCDATA(std::string_view value)
    : XMLNode(CDATANode, NodeText::Borrow("#cdata-section"), NodeText(value), HeapMemory())
{
}

XMLCDATA::XMLCDATA(InDocumentMemory place, NodeText value)
    : XMLNode(CDATANode, NodeText::Borrow("#cdata-section"), std::move(value), place.memory)
{
}

std::unique_ptr<XMLNode> XMLCDATA::CloneNode(bool deep) const
{
    auto copy = std::make_unique<XMLCDATA>(GetNodeValue());
    if (deep)
        CloneChildrenInto(*copy);
    return copy;
}

void XMLCDATA::SetNodeValue(std::string_view value)
{
    m_strValue.Assign(value);
}

XMLComment::XMLComment(std::string_view value)
    : XMLNode(CommentNode, NodeText::Borrow("#comment"), NodeText(value), HeapMemory())
{
}

XMLComment::XMLComment(InDocumentMemory place, NodeText value)
    : XMLNode(CommentNode, NodeText::Borrow("#comment"), std::move(value), place.memory)
{
}

std::unique_ptr<XMLNode> XMLComment::CloneNode(bool deep) const
{
    auto copy = std::make_unique<XMLComment>(GetNodeValue());
    if (deep)
        CloneChildrenInto(*copy);
    return copy;
}

void XMLComment::SetNodeValue(std::string_view value)
{
    m_strValue.Assign(value);
}

XMLProcessingInstruction::XMLProcessingInstruction(std::string_view target, std::string_view data)
    : XMLNode(ProcessingInstructionNode, NodeText(target), NodeText(data), HeapMemory())
{
}

XMLProcessingInstruction::XMLProcessingInstruction(InDocumentMemory place, NodeText target, NodeText data)
    : XMLNode(ProcessingInstructionNode, std::move(target), std::move(data), place.memory)
{
}

std::unique_ptr<XMLNode> XMLProcessingInstruction::CloneNode(bool deep) const
{
    auto copy = std::make_unique<XMLProcessingInstruction>(GetNodeName(), GetNodeValue());
    if (deep)
        CloneChildrenInto(*copy);
    return copy;
}

void XMLProcessingInstruction::SetNodeName(std::string_view target)
{
    m_strName.Assign(target);
}

void XMLProcessingInstruction::SetNodeValue(std::string_view data)
{
    m_strValue.Assign(data);
}

// ---- XMLDocument --------------------------------------------------------------------------

XMLDocument::XMLDocument(const char* rootName)
    : XMLNode(DocumentNode, NodeText(rootName ? rootName : ""), {}, HeapMemory())
{
    // The root goes through the same checks as any later SetDocumentElement call.
    if (rootName)
        SetDocumentElement(std::make_unique<XMLElement>(rootName));
}

XMLDocument::~XMLDocument()
{
    DestroyChildren(); // while the storage that read nodes live in is still there
}

std::unique_ptr<XMLNode> XMLDocument::CloneNode(bool /*deep*/) const
{
    // Raises whatever deep is.
    throw XMLHelpException("XMLDocument::CloneNode() Cloning entire document is not allowed.");
}

XMLElement* XMLDocument::SetDocumentElement(std::unique_ptr<XMLNode> node)
{
    // The NodePtr's deleter frees the node according to the node's own memory flag.
    return SetRoot(NodePtr(node.release()));
}

XMLElement* XMLDocument::SetRoot(NodePtr node)
{
    // The second-root check comes first, so a document that already has a root reports "called
    // twice" even for a null node.
    if (m_pDocumentElement)
        throw XMLHelpException("XMLDocument::SetDocumentElement() called twice. "
                               "A document can only have one root node.");
    if (!node)
        throw XMLHelpException("XMLDocument::SetDocumentElement() called with null pointer.  "
                               "A document must have a valid root node.");
    if (node->GetNodeType() != ElementNode)
        throw XMLHelpException("XMLDocument::SetDocumentElement() called with non-element node.  "
                               "A document root must be an element node.");
    // Appending through AppendOwnedChild puts the root at the end of the list and into the element
    // chain.
    m_pDocumentElement = static_cast<XMLElement*>(AppendOwnedChild(std::move(node)));
    return m_pDocumentElement;
}

void XMLDocument::SetEncoding(std::string_view encoding)
{
    // Case is folded by hand, so "utf-8" becomes "UTF-8" and is accepted.
    std::string upper(encoding);
    for (char& c : upper) // ASCII only, whatever the locale
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    // Any other name raises; the stored encoding is not changed either way.
    if (upper != "UTF-8")
        throw XMLHelpException("XMLDocument::SetEncoding() The only valid encoding is UTF-8");
}

} // namespace XMLHelp
