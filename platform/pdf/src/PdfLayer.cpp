// The PDF layer over poppler: the glib binding opens and draws pages with cairo, poppler's own
// classes read the page boxes and rotation that the glib binding does not give.
#include "platform/pdf/PdfLayer.h"

#include "CoreDocument.h"
#include "ImageMeter.h"

#include <cairo.h>
#include <glib.h>
#include <poppler.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace platform::pdf {

struct Page {
    PopplerPage* page = nullptr;
    Rect media;
    Rect fileCrop; // the crop box as the file has it: where poppler draws
    Rect crop;     // what DrawInRect draws; starts as fileCrop
    int rotation = 0;
    int number = 0;
    Document* document = nullptr; // the document the page belongs to
    double imagePixels = -1; // what drawing the page decodes from its images; -1 until measured

    ~Page()
    {
        if (page)
            g_object_unref(page);
    }
};

struct Document {
    PopplerDocument* document = nullptr;
    std::unique_ptr<CoreDocument> core;
    std::unique_ptr<ImageMeter> meter; // walks core
    std::vector<std::unique_ptr<Page>> pages; // by number - 1, made when first asked for

    ~Document()
    {
        pages.clear();
        // poppler's own classes go while the glib document still keeps poppler's settings.
        meter.reset();
        core.reset();
        if (document)
            g_object_unref(document);
    }
};

namespace {

int g_initialised = 0;

struct Fault {
    int code = kOk;
    int times = 0;
};
std::array<Fault, static_cast<size_t>(Operation::Count)> g_faults;

int TakeFault(Operation operation)
{
    Fault& fault = g_faults[static_cast<size_t>(operation)];
    if (fault.times <= 0)
        return kOk;
    --fault.times;
    return fault.code;
}

// The common entry check: an injected fault, then the initialisation.
int Enter(Operation operation)
{
    if (int code = TakeFault(operation))
        return code;
    return g_initialised > 0 ? kOk : kNotInitialised;
}

bool Finite(const Rect& r)
{
    return std::isfinite(r.x1) && std::isfinite(r.y1) && std::isfinite(r.x2) && std::isfinite(r.y2);
}

// A PDF file names itself in its first kilobyte.
int CheckSignature(const platform::FileDescriptor& fd)
{
    char head[1024];
    const ssize_t read = ::pread(fd.Get(), head, sizeof head, 0);
    const size_t length = read > 0 ? static_cast<size_t>(read) : 0;
    static constexpr char kSignature[] = "%PDF-";
    const size_t signatureLength = sizeof kSignature - 1;
    for (size_t i = 0; i + signatureLength <= length; ++i) {
        if (std::memcmp(head + i, kSignature, signatureLength) == 0)
            return kOk;
    }
    return kNotPdf;
}

int FromGError(GError* error)
{
    int code = kDamaged;
    if (error && error->domain == POPPLER_ERROR) {
        if (error->code == POPPLER_ERROR_ENCRYPTED)
            code = kEncrypted;
        else if (error->code == POPPLER_ERROR_OPEN_FILE)
            code = kFileNotFound;
    } else if (error && error->domain == G_FILE_ERROR) {
        code = kFileNotFound;
    }
    if (error)
        g_error_free(error);
    return code;
}

// Device positions that are whole numbers up to rounding noise become whole, so that a page
// edge on a pixel boundary is not smeared over two pixels.
double Snap(double value)
{
    double nearest = std::round(value);
    return std::fabs(value - nearest) < 1e-6 ? nearest : value;
}

int Initialise()
{
    if (int code = TakeFault(Operation::Initialise))
        return code;
    ++g_initialised;
    return kOk;
}

int Terminate()
{
    if (int code = TakeFault(Operation::Terminate))
        return code;
    if (g_initialised <= 0)
        return kNotInitialised;
    --g_initialised;
    return kOk;
}

const char* Message(int code)
{
    switch (code) {
    case kOk:
        return "No error.";
    case kNotInitialised:
        return "The PDF layer is not initialised.";
    case kInvalidArgument:
        return "An argument is not valid.";
    case kFileNotFound:
        return "The file cannot be opened.";
    case kNotPdf:
        return "The file is not a PDF document.";
    case kDamaged:
        return "The PDF document is damaged.";
    case kEncrypted:
        return "The PDF document is encrypted and needs a password.";
    case kNoSuchPage:
        return "The page does not exist.";
    case kDrawFailed:
        return "The page could not be drawn.";
    case kOutOfMemory:
        return "Not enough memory.";
    case kInjectedFault:
        return "A fault was injected for a test.";
    case kTooLarge:
        return "The page's images are too large to draw.";
    default:
        return "Unknown error.";
    }
}

int OpenDocument(const char* path, Document** document)
{
    if (int code = Enter(Operation::OpenDocument))
        return code;
    if (!path || !*path || !document)
        return kInvalidArgument;
    *document = nullptr;

    gchar* absolute = g_canonicalize_filename(path, nullptr);
    const std::string file = absolute;
    g_free(absolute);
    // The file is opened once, and only when it is a regular file: a FIFO or a device given as a
    // chart is refused at once, as a missing file is, never waited on. The glib binding and
    // poppler's own classes each read it through a descriptor of their own.
    platform::FileDescriptor fd = platform::OpenRegularFile(file);
    if (!fd)
        return kFileNotFound;
    if (int code = CheckSignature(fd))
        return code;
    platform::FileDescriptor forDrawing(::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
    if (!forDrawing)
        return kFileNotFound;

    GError* error = nullptr;
    // Takes the descriptor over, also when it fails.
    PopplerDocument* opened = poppler_document_new_from_fd(forDrawing.Release(), "", &error);
    if (!opened)
        return FromGError(error);

    auto result = std::unique_ptr<Document>(new (std::nothrow) Document);
    if (!result) {
        g_object_unref(opened);
        return kOutOfMemory;
    }
    result->document = opened;
    result->core = CoreDocument::Open(std::move(fd));
    if (!result->core)
        return kDamaged;
    result->meter = std::make_unique<ImageMeter>(result->core->Pdf());
    *document = result.release();
    return kOk;
}

void CloseDocument(Document* document)
{
    delete document;
}

int GetPage(Document* document, int number, Page** page)
{
    if (int code = Enter(Operation::GetPage))
        return code;
    if (!document || !page)
        return kInvalidArgument;
    *page = nullptr;
    int count = poppler_document_get_n_pages(document->document);
    if (number < 1 || number > count || number > document->core->Pages())
        return kNoSuchPage;
    if (document->pages.size() < static_cast<size_t>(count))
        document->pages.resize(static_cast<size_t>(count));
    std::unique_ptr<Page>& slot = document->pages[static_cast<size_t>(number - 1)];
    if (!slot) {
        const std::optional<PageGeometry> geometry = document->core->Geometry(number);
        PopplerPage* rendered = poppler_document_get_page(document->document, number - 1);
        if (!geometry || !rendered) {
            if (rendered)
                g_object_unref(rendered);
            return kNoSuchPage;
        }
        auto made = std::make_unique<Page>();
        made->page = rendered;
        made->media = geometry->media;
        made->fileCrop = geometry->crop;
        made->crop = made->fileCrop;
        made->rotation = geometry->rotation;
        made->number = number;
        made->document = document;
        slot = std::move(made);
    }
    *page = slot.get();
    return kOk;
}

int PageSize(Page* page, Box box, double* width, double* height)
{
    if (int code = Enter(Operation::PageInfo))
        return code;
    if (!page || !width || !height)
        return kInvalidArgument;
    const Rect& r = box == Box::Media ? page->media : page->crop;
    bool turned = page->rotation == 90 || page->rotation == 270;
    *width = turned ? r.Height() : r.Width();
    *height = turned ? r.Width() : r.Height();
    return kOk;
}

int GetBox(Page* page, Box box, Rect* rect)
{
    if (int code = Enter(Operation::PageInfo))
        return code;
    if (!page || !rect)
        return kInvalidArgument;
    *rect = box == Box::Media ? page->media : page->crop;
    return kOk;
}

int GetRotation(Page* page, int* degrees)
{
    if (int code = Enter(Operation::PageInfo))
        return code;
    if (!page || !degrees)
        return kInvalidArgument;
    *degrees = page->rotation;
    return kOk;
}

int SetCropBox(Page* page, const Rect* rect)
{
    if (int code = Enter(Operation::SetCropBox))
        return code;
    if (!page || !rect || !Finite(*rect))
        return kInvalidArgument;
    page->crop = *rect;
    return kOk;
}

// poppler decodes every pixel an image declares whenever it draws the image, whatever part of
// the page is asked for: a page that declares more is refused rather than left to run for minutes.
bool TooManyImagePixels(Page& page)
{
    if (page.imagePixels < 0)
        page.imagePixels = page.document->meter->DecodedPixels(page.number, kMaxImagePixels);
    return page.imagePixels > kMaxImagePixels;
}

bool Usable(const Surface& s)
{
    return s.pixels && s.width > 0 && s.height > 0 && s.bytesPerRow >= s.width * 4 && s.bytesPerRow % 4 == 0
        && s.dpiX > 0 && s.dpiY > 0 && std::isfinite(s.dpiX) && std::isfinite(s.dpiY);
}

int DrawInRect(const DrawSettings* settings, Page* page, const Surface* surface, const Rect* destination)
{
    if (int code = Enter(Operation::DrawInRect))
        return code;
    if (!settings || !page || !surface || !destination || !Usable(*surface) || !Finite(*destination))
        return kInvalidArgument;
    if (!(destination->Width() > 0 && destination->Height() > 0))
        return kInvalidArgument;
    const Rect shown = PdfToDisplay(page->fileCrop, page->rotation, page->crop);
    if (!(shown.Width() > 0 && shown.Height() > 0))
        return kInvalidArgument;
    if (TooManyImagePixels(*page))
        return kTooLarge;

    const double x1 = Snap(destination->x1 * surface->dpiX / 72.0);
    const double y1 = Snap(destination->y1 * surface->dpiY / 72.0);
    const double x2 = Snap(destination->x2 * surface->dpiX / 72.0);
    const double y2 = Snap(destination->y2 * surface->dpiY / 72.0);

    cairo_surface_t* target = cairo_image_surface_create_for_data(surface->pixels, CAIRO_FORMAT_ARGB32, surface->width,
                                                                  surface->height, surface->bytesPerRow);
    cairo_t* cr = cairo_create(target);
    cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_translate(cr, x1, y1);
    cairo_scale(cr, (x2 - x1) / shown.Width(), (y2 - y1) / shown.Height());
    cairo_translate(cr, -shown.x1, -shown.y1);
    if (settings->printMode)
        poppler_page_render_for_printing(page->page, cr);
    else
        poppler_page_render(page->page, cr);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    if (status == CAIRO_STATUS_NO_MEMORY)
        return kOutOfMemory;
    return status == CAIRO_STATUS_SUCCESS ? kOk : kDrawFailed;
}

void InjectFault(Operation operation, int code, int times)
{
    if (operation >= Operation::Count)
        return;
    g_faults[static_cast<size_t>(operation)] = {code, times > 0 ? times : 0};
}

const Functions kFunctions = {
    Initialise, Terminate,   Message,     OpenDocument, CloseDocument, GetPage,
    PageSize,   GetBox,      GetRotation, SetCropBox,   DrawInRect,    InjectFault,
};

} // namespace
} // namespace platform::pdf

const platform::pdf::Functions* VeltracoPdfFunctions()
{
    return &platform::pdf::kFunctions;
}
