#pragma once
// A PDF document read through poppler's own classes from a descriptor that is already open, so
// that what is read is the file the layer checked. It gives the page boxes and rotation, which
// the glib binding does not, and the document that the image meter walks.
#include <memory>
#include <optional>

#include "platform/FileDescriptor.h"
#include "platform/pdf/PdfLayer.h"

class GooFile;
class PDFDoc;

namespace platform::pdf {

struct PageGeometry {
    Rect media;
    Rect crop; // as the file has it
    int rotation = 0; // 0, 90, 180 or 270
};

class CoreDocument {
public:
    // Takes the descriptor over; null when the document does not open with the empty password
    // (damaged or encrypted).
    static std::unique_ptr<CoreDocument> Open(FileDescriptor fd);
    ~CoreDocument();
    CoreDocument(const CoreDocument&) = delete;
    CoreDocument& operator=(const CoreDocument&) = delete;

    int Pages() const;
    // Page by number from 1; nothing when poppler has no such page.
    std::optional<PageGeometry> Geometry(int number) const;
    PDFDoc& Pdf() const { return *m_document; }

private:
    CoreDocument(std::unique_ptr<GooFile> file, std::unique_ptr<PDFDoc> document);

    std::unique_ptr<GooFile> m_file; // declared first: the document reads it until it goes
    std::unique_ptr<PDFDoc> m_document;
};

} // namespace platform::pdf
