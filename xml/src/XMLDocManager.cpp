/*
 * Checks the manager's arguments and state, then creates a document itself or hands opening and
 * storing to XMLImpl, which holds no state of its own.
 */
#include "xml/XMLDocManager.h"

#include "XMLImpl.h"

namespace XMLHelp {

namespace {

bool IsMissing(const char* filename)
{
    // A null pointer and an empty string both count as a missing filename.
    return !filename || !*filename;
}

} // namespace

XMLDocManager::XMLDocManager()
    : m_pImpl(std::make_unique<XMLImpl>())
{
}

XMLDocManager::~XMLDocManager() = default;

void XMLDocManager::CreateDocument(const char* rootName)
{
    // Only one document at a time: the caller must release the current one first.
    if (m_pDocument)
        throw XMLHelpException("XMLDocManager::CreateDocument() called with another document already open. "
                               "Use ReleaseDocument() first.");
    m_pDocument = std::make_unique<XMLDocument>(rootName);
}

void XMLDocManager::OpenDocument(const char* filename)
{
    // The filename is checked before the open document, so a missing name is reported even when a
    // document is already open.
    if (IsMissing(filename))
        throw XMLHelpException("XMLDocManager::OpenDocument() called with no filename");
    if (m_pDocument)
        throw XMLHelpException("XMLDocManager::OpenDocument() called with another document already open. "
                               "Use ReleaseDocument() first.");
    // XMLImpl builds the read document inside this manager.
    m_pImpl->OpenDocument(*this, filename);
}

void XMLDocManager::StoreDocument(const char* filename, bool pretty)
{
    if (IsMissing(filename))
        throw XMLHelpException("XMLDocManager::StoreDocument() called with no filename.");
    // This fault names the file, so its text reads "... in file: <name>".
    if (!m_pDocument)
        throw XMLHelpException("cannot store empty document", filename);
    m_pImpl->StoreDocument(*m_pDocument, filename, pretty);
}

} // namespace XMLHelp
