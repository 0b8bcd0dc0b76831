#pragma once
// Holds at most one XML document and moves it between memory and a file.
//
// Use one manager per load or save:
//   XMLDocManager manager;
//   manager.OpenDocument(path);                  // or CreateDocument("Root")
//   XMLElement* root = manager.GetDocument()->GetDocumentElement();
//   manager.StoreDocument(path, true);
// Every fault raises XMLHelpException.
#include <memory>

#include "xml/XMLHelpException.h"
#include "xml/XMLNodes.h"

namespace XMLHelp {

class XMLImpl;

class XMLDocManager {
public:
    XMLDocManager();
    ~XMLDocManager();
    XMLDocManager(const XMLDocManager&) = delete;
    XMLDocManager& operator=(const XMLDocManager&) = delete;

    // A new document, with a root element of that name when rootName is not null.
    void CreateDocument(const char* rootName);
    // Reads the file into a new document. Text is taken byte for byte; the declared encoding
    // is not used. A file without elements gives a document without a root element.
    void OpenDocument(const char* filename);
    // Writes the document as XML text, lines ended by CR LF, indented by 4 blanks when pretty.
    // The file is replaced only once the whole document is written; on failure it is untouched.
    void StoreDocument(const char* filename, bool pretty);

    // The open document, still owned by the manager; null when none.
    XMLDocument* GetDocument() const { return m_pDocument.get(); }
    // Gives up the open document, so that another can be created or opened.
    std::unique_ptr<XMLDocument> ReleaseDocument() { return std::move(m_pDocument); }

private:
    std::unique_ptr<XMLDocument> m_pDocument;
    std::unique_ptr<XMLImpl> m_pImpl;
};

} // namespace XMLHelp
