/*
 * Reads a PDF through poppler's core classes from a descriptor that is already open, and answers
 * the page count and each page's media box, crop box and rotation. Open wraps the descriptor in a
 * GooFile, puts a FileStream over the whole file and builds a PDFDoc with empty passwords.
 * Geometry then reads the boxes from poppler's Page.
 */
#include "CoreDocument.h"

#include <GlobalParams.h>
#include <Object.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <goo/gfile.h>

#include <utility>

namespace platform::pdf {
namespace {

// Corners are copied as stored, with no reordering.
Rect FromPdfRectangle(const PDFRectangle* r)
{
    return {r->x1, r->y1, r->x2, r->y2};
}

int RotationOf(int degrees)
{
    // Any other value, such as -90 or 360, becomes 0.
    return degrees == 90 || degrees == 180 || degrees == 270 ? degrees : 0;
}

} // namespace

CoreDocument::CoreDocument(std::unique_ptr<GooFile> file, std::unique_ptr<PDFDoc> document)
    : m_file(std::move(file)), m_document(std::move(document))
{
}

// Members are destroyed in reverse order, so the PDFDoc goes before the GooFile it reads.
CoreDocument::~CoreDocument() = default;

std::unique_ptr<CoreDocument> CoreDocument::Open(FileDescriptor fd)
{
    // poppler's settings exist once the glib binding has opened a file; made here otherwise.
    if (!globalParams)
        globalParams = std::make_unique<GlobalParams>();
    // Release hands the descriptor to the GooFile.
    std::unique_ptr<GooFile> file = GooFile::open(fd.Release());
    if (!file)
        return nullptr;
    auto* stream = new FileStream(file.get(), 0, false, file->size(), Object(objNull));
    auto document = std::make_unique<PDFDoc>(stream, GooString(""), GooString("")); // owns the stream
    // A document that fails to open, damaged or needing a password, answers null.
    if (!document->isOk())
        return nullptr;
    return std::unique_ptr<CoreDocument>(new CoreDocument(std::move(file), std::move(document)));
}

int CoreDocument::Pages() const
{
    return m_document->getNumPages();
}

std::optional<PageGeometry> CoreDocument::Geometry(int number) const
{
    if (number < 1 || number > Pages())
        return std::nullopt;
    const ::Page* page = m_document->getPage(number);
    if (!page)
        return std::nullopt;
    return PageGeometry{FromPdfRectangle(page->getMediaBox()), FromPdfRectangle(page->getCropBox()),
                        RotationOf(page->getRotate())};
}

} // namespace platform::pdf
