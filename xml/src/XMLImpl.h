#pragma once
// Reader and writer of the document manager. Holds no state.
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "FileAccess.h"
#include "xml/XMLNodes.h"

namespace platform {
class FileSaver;
}

namespace XMLHelp {

class XMLDocManager;

// Where the writer puts the file's bytes. Without a file it gathers them all in Text(); with
// one it hands each full block to the file, so that the memory written to stays small and warm.
class XMLOutput {
public:
    XMLOutput() = default;
    XMLOutput(platform::FileSaver& file, const char* filename);

    std::string& Text() { return m_text; }
    // Hands the gathered bytes to the file once a block is full.
    void FlushIfFull()
    {
        if (m_file && m_text.size() >= kBlock)
            Flush();
    }
    void Flush(); // raises "cannot write file"

private:
    static constexpr std::size_t kBlock = 256 * 1024;
    std::string m_text;
    platform::FileSaver* m_file = nullptr;
    const char* m_filename = nullptr;
};

class XMLImpl {
public:
    // Reads the file and builds its document in the manager, which must hold none.
    void OpenDocument(XMLDocManager& manager, const char* filename) const;
    // The same from the whole file, zero-terminated. The parser changes the bytes in place; the
    // document keeps them. filename only names the file in faults.
    void ParseDocument(XMLDocManager& manager, FileBytes bytes, const char* filename) const;

    // Writes the document to the file through a FileSaver: the file changes only once everything
    // was written.
    void StoreDocument(const XMLDocument& document, const char* filename, bool pretty) const;

    // The bytes of the file: declaration, then every child of the document.
    static void WriteDocument(XMLOutput& output, const XMLDocument& document, bool pretty);
    // Appends one node (and its subtree) as the file holds it: line breaks as CR LF, a value's
    // other carriage returns and line feeds as references; with pretty each node is indented by
    // 4 blanks per depth level and ends its line.
    static void PrintNode(XMLOutput& output, const XMLNode& node, bool pretty, int depth);
    // Entities for & < > " ', and for a carriage return or line feed that is not one CR LF line
    // break ("\n" here); in raw mode nothing is replaced and carriage returns are dropped.
    static std::string EscapeXmlText(std::string_view text, bool raw);

    // For the reader: a node in a read document's memory, whose texts are borrowed from the
    // document's bytes.
    template <class Node, class... Texts>
    static NodePtr MakeReadNode(std::pmr::memory_resource& memory, Texts&&... texts)
    {
        void* place = memory.allocate(sizeof(Node), alignof(Node));
        return NodePtr(new (place) Node(XMLNode::InDocumentMemory{&memory}, std::forward<Texts>(texts)...));
    }
    static XMLNode* Append(XMLNode& parent, NodePtr child) { return parent.AppendOwnedChild(std::move(child)); }
    static void ReserveChildren(XMLNode& node, std::size_t count) { node.m_children.reserve(count); }
    // Attributes as a file lists them: appended in file order, then put in order at once.
    static void ReserveAttributes(XMLElement& element, std::size_t count) { element.m_attributes.reserve(count); }
    static void AppendAttribute(XMLElement& element, NodeText&& name, NodeText&& value)
    {
        element.m_attributes.push_back(XMLAttribute{std::move(name), std::move(value)});
    }
    static void OrderAttributes(XMLElement& element) { element.OrderAttributes(); }
    static void AttachStorage(XMLDocument& document, FileBytes bytes);
    static std::pmr::memory_resource& ReadMemory(XMLDocument& document);
    static XMLElement* SetRoot(XMLDocument& document, NodePtr root) { return document.SetRoot(std::move(root)); }
};

} // namespace XMLHelp
