#pragma once
// The PDF layer: opens PDF files and draws their pages with poppler and cairo.
//
// It is a shared library of its own (libVeltracoPdf.so) that a plug-in loads at run time from its
// own folder; every entry point is reached through the one table that the export
// VeltracoPdfFunctions answers. Calls answer an error code, 0 for success; Message(code) gives its
// text. Nothing but Initialise and Message works before Initialise or after the matching
// Terminate: each Initialise must be paired with one Terminate, so that several users can share
// the layer in one process.
#include <cstdint>

#include "platform/Export.h"

namespace platform::pdf {

enum ErrorCode : int {
    kOk = 0,
    kNotInitialised = 1,
    kInvalidArgument = 2,
    kFileNotFound = 3,
    kNotPdf = 4,
    kDamaged = 5,
    kEncrypted = 6,
    kNoSuchPage = 7,
    kDrawFailed = 8,
    kOutOfMemory = 9,
    kInjectedFault = 10,
    kTooLarge = 11, // the page's images declare more pixels than one draw may decode
};

// What one draw may decode from a page's images, in pixels (2^27, 512 MB as 32-bit pixels): far
// more than a scanned chart holds, and a few seconds' work at most.
inline constexpr double kMaxImagePixels = 134217728.0;

// A rectangle in PDF points (1/72 inch), x to the right and y upward, as PDF files store boxes.
struct Rect {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double Width() const { return x2 - x1; }
    double Height() const { return y2 - y1; }
};

enum class Box { Media, Crop };

// How pages are drawn. A plain value: it holds no state of the layer and may outlive it.
// The page area is always painted white before the page is drawn.
struct DrawSettings {
    bool printMode = false; // draw as for printing (annotations meant for print only)
};

// A drawing target: premultiplied 32-bit ARGB pixels (cairo's ARGB32), rows top to bottom.
struct Surface {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    double dpiX = 96; // turns the points of a destination rectangle into pixels
    double dpiY = 96;
};

struct Document; // an open file; owns its pages
struct Page;

// Operations whose next calls the fault hook can make fail.
enum class Operation { Initialise, Terminate, OpenDocument, GetPage, PageInfo, SetCropBox, DrawInRect, Count };

struct Functions {
    int (*Initialise)();
    int (*Terminate)();
    // Text of an error code; never null.
    const char* (*Message)(int code);

    // Opens a PDF file by its path (absolute or relative to the current directory) with the
    // empty password. Only files that carry the PDF signature are opened.
    int (*OpenDocument)(const char* path, Document** document);
    void (*CloseDocument)(Document* document); // null is allowed
    // Page by number from 1; the page belongs to the document.
    int (*GetPage)(Document* document, int number, Page** page);

    // Width and height of a box, with the page's rotation applied (a page turned by 90 or 270
    // degrees swaps them).
    int (*PageSize)(Page* page, Box box, double* width, double* height);
    // The box as stored (unrotated PDF space).
    int (*GetBox)(Page* page, Box box, Rect* rect);
    // Clockwise rotation for display: 0, 90, 180 or 270.
    int (*GetRotation)(Page* page, int* degrees);
    // Narrows what DrawInRect draws; read back by GetBox(Crop). Parts outside the page's crop
    // box as the file has it stay empty.
    int (*SetCropBox)(Page* page, const Rect* rect);

    // Draws the page's crop box, rotated for display, so that it fills destination (points of
    // the surface: pixels x 72 / dpi, y downward), clipped to that rectangle. A page whose images
    // declare more than kMaxImagePixels is refused with kTooLarge, before anything is drawn.
    int (*DrawInRect)(const DrawSettings* settings, Page* page, const Surface* surface, const Rect* destination);

    // Test hook: the next `times` calls of the operation answer code instead of working
    // (times 0 clears it).
    void (*InjectFault)(Operation operation, int code, int times);
};

// Name of the layer's library file and of its one export.
inline constexpr char kLibraryFileName[] = "libVeltracoPdf.so";
inline constexpr char kFunctionsExport[] = "VeltracoPdfFunctions";
using FunctionsFn = const Functions* (*)();

// A rectangle given in display space (points, origin at the top-left corner of the box as
// shown, y downward) turned into PDF space for a box shown with the given rotation.
inline Rect DisplayToPdf(const Rect& box, int rotation, const Rect& shown)
{
    switch (rotation) {
    case 90:
        return {box.x1 + shown.y1, box.y1 + shown.x1, box.x1 + shown.y2, box.y1 + shown.x2};
    case 180:
        return {box.x2 - shown.x2, box.y1 + shown.y1, box.x2 - shown.x1, box.y1 + shown.y2};
    case 270:
        return {box.x2 - shown.y2, box.y2 - shown.x2, box.x2 - shown.y1, box.y2 - shown.x1};
    default:
        return {box.x1 + shown.x1, box.y2 - shown.y2, box.x1 + shown.x2, box.y2 - shown.y1};
    }
}

// The inverse of DisplayToPdf.
inline Rect PdfToDisplay(const Rect& box, int rotation, const Rect& pdf)
{
    switch (rotation) {
    case 90:
        return {pdf.y1 - box.y1, pdf.x1 - box.x1, pdf.y2 - box.y1, pdf.x2 - box.x1};
    case 180:
        return {box.x2 - pdf.x2, pdf.y1 - box.y1, box.x2 - pdf.x1, pdf.y2 - box.y1};
    case 270:
        return {box.y2 - pdf.y2, box.x2 - pdf.x2, box.y2 - pdf.y1, box.x2 - pdf.x1};
    default:
        return {pdf.x1 - box.x1, box.y2 - pdf.y2, pdf.x2 - box.x1, box.y2 - pdf.y1};
    }
}

} // namespace platform::pdf

extern "C" PLATFORM_EXPORT const platform::pdf::Functions* VeltracoPdfFunctions();
