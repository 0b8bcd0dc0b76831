#pragma once
// Reader and writer of the document manager. Holds no state.
#include <cstddef>
#include <string>
#include <string_view>

#include "xml/XMLNodes.h"

namespace XMLHelp {

class XMLDocManager;

class XMLImpl {
public:
    // Reads the file and builds its document in the manager, which must hold none.
    void OpenDocument(XMLDocManager& manager, const char* filename) const;
    // The same from a zero-terminated buffer holding the whole file; the parser changes the
    // buffer in place. filename only names the file in faults.
    void ParseDocument(XMLDocManager& manager, char* buffer, const char* filename) const;

    // Writes the document to the file, replacing it only once everything was written.
    void StoreDocument(const XMLDocument& document, const char* filename, bool pretty) const;

    // The bytes of the file: declaration, then every child of the document.
    static void WriteDocument(std::string& output, const XMLDocument& document, bool pretty);
    // Appends one node (and its subtree) as the file holds it: every line feed, also inside
    // values, becomes CR LF; with pretty each node is indented by 4 blanks per depth level and
    // ends its line.
    static void PrintNode(std::string& output, const XMLNode& node, bool pretty, int depth);
    // Entities for & < > " ' (not in raw mode); carriage returns dropped.
    static std::string EscapeXmlText(std::string_view text, bool raw);

    // Lets the reader size a child list before filling it.
    static void ReserveChildren(XMLNode& node, std::size_t count) { node.m_children.reserve(count); }
};

} // namespace XMLHelp
