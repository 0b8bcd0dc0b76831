/*
 * Builds the PDF files the layer tests and benchmarks read, either through cairo's PDF surface or
 * by assembling the PDF text by hand. The hand-written files go through Colour, Fill and BoxText
 * for content operators, Stream for stream objects and AssemblePdf for the object numbering,
 * cross-reference table and trailer. In those files, an object's number is its position in the
 * vector plus one, so each reference such as "2 0 R" depends on that order. TemporaryFolder
 * records every folder it makes in one static list, and all of them are deleted when the program
 * exits.
 */
#include "PdfFixtures.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

namespace pdf_fixtures {
namespace {

// Sets cairo's source from the red, green and blue bytes and ignores the alpha byte; kRed
// (0xFFFF0000) becomes (1, 0, 0).
void SetColour(cairo_t* cr, std::uint32_t argb)
{
    cairo_set_source_rgb(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0);
}

// Gives the fill-colour operator for the content stream; %g keeps whole values short, so kYellow
// writes "1 1 0 rg".
std::string Colour(std::uint32_t argb)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g %g %g rg\n", ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                  (argb & 0xFF) / 255.0);
    return text;
}

// Appends a rectangle in PDF user space, where y grows upward, and fills it at once.
std::string Fill(double x, double y, double w, double h)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f %.4f re f\n", x, y, w, h);
    return text;
}

std::string BoxText(Box b)
{
    char text[128];
    std::snprintf(text, sizeof text, "[%.4f %.4f %.4f %.4f]", b.x1, b.y1, b.x2, b.y2);
    return text;
}

// A stream object: its dictionary entries and its bytes.
std::string Stream(const std::string& entries, const std::string& bytes)
{
    // /Length is the byte count of the data alone, so it excludes the newlines that follow
    // "stream" and precede "endstream".
    return "<< " + entries + " /Length " + std::to_string(bytes.size()) + " >>\nstream\n" + bytes + "\nendstream";
}

// A whole file of the given objects, numbered from 1; the first is the catalogue.
std::string AssemblePdf(const std::vector<std::string>& objects)
{
    // Each offset is taken before its "N 0 obj" line is appended, so it points at the object's
    // first byte, as the cross-reference table needs.
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (const std::string& body : objects) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The table counts one more entry than there are objects because entry 0 is the free head of
    // the list. With four objects it writes "0 5".
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[32];
        // Every entry is exactly 20 bytes (10 digits, space, 5 digits, space, flag, space,
        // newline), which the cross-reference format requires.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    // startxref gives the byte offset of the "xref" keyword, which was recorded before the table
    // was written.
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Used only as a static inside TemporaryFolder, so its destructor runs at program exit. Removal
// errors are swallowed, because a destructor must not throw.
struct Folders {
    std::vector<std::filesystem::path> made;
    ~Folders()
    {
        std::error_code ignored;
        for (const auto& folder : made)
            std::filesystem::remove_all(folder, ignored);
    }
};

} // namespace

void WriteQuadrantPdf(const std::string& path, double width, double height)
{
    // In cairo, y grows downward. Quadrant i therefore sits at column i % 2 and row i / 2: 0 is
    // top-left, 1 top-right, 2 bottom-left and 3 bottom-right, matching the header's colour order.
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
    cairo_t* cr = cairo_create(surface);
    const std::uint32_t colours[4] = {kRed, kGreen, kBlue, kYellow};
    for (int i = 0; i < 4; ++i) {
        SetColour(cr, colours[i]);
        cairo_rectangle(cr, (i % 2) * width / 2, (i / 2) * height / 2, width / 2, height / 2);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // Write errors may only surface once the surface is finished, so the status is read after
    // cairo_surface_finish and before the surface is destroyed.
    cairo_surface_finish(surface);
    bool failed = cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (failed)
        throw std::runtime_error("cannot write " + path);
}

void WriteBoxedPdf(const std::string& path, Box media, Box crop, int rotation)
{
    // Quadrants as shown: each displayed quadrant maps to one quadrant of the unrotated box.
    // Unrotated quadrant order: top-left, top-right, bottom-left, bottom-right.
    const std::uint32_t shown[4] = {kRed, kGreen, kBlue, kYellow};
    // Each table is filled so that the quadrants look right after the viewer turns the page. With
    // /Rotate 90, the displayed top-left (d = 0) is drawn in the unrotated bottom-left (q = 2). A
    // rotation other than 90, 180 or 270 keeps the identity order but is still written into
    // /Rotate.
    int unrotatedOf[4] = {0, 1, 2, 3}; // displayed quadrant -> unrotated quadrant
    if (rotation == 90)
        unrotatedOf[0] = 2, unrotatedOf[1] = 0, unrotatedOf[2] = 3, unrotatedOf[3] = 1;
    else if (rotation == 180)
        unrotatedOf[0] = 3, unrotatedOf[1] = 2, unrotatedOf[2] = 1, unrotatedOf[3] = 0;
    else if (rotation == 270)
        unrotatedOf[0] = 1, unrotatedOf[1] = 3, unrotatedOf[2] = 0, unrotatedOf[3] = 2;

    // The whole media box is painted black first, so anything drawn outside the crop box shows as
    // black.
    std::string content = Colour(kBlack) + Fill(media.x1, media.y1, media.x2 - media.x1, media.y2 - media.y1);
    const double w = (crop.x2 - crop.x1) / 2, h = (crop.y2 - crop.y1) / 2;
    for (int d = 0; d < 4; ++d) {
        int q = unrotatedOf[d];
        double x = crop.x1 + (q % 2) * w;
        // Because PDF y runs upward, row q / 2 is counted down from crop.y2. For crop {100, 50,
        // 500, 650}, w = 200 and h = 300, so q = 3 fills from (300, 50) and q = 0 fills from (100,
        // 350).
        double y = crop.y2 - (q / 2 + 1) * h;
        content += Colour(shown[d]) + Fill(x, y, w, h);
    }

    // The objects are numbered in order: 1 catalogue, 2 page tree, 3 page, 4 content stream.
    WriteBytes(path, AssemblePdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox " + BoxText(media) + " /CropBox " + BoxText(crop) + " /Rotate "
            + std::to_string(rotation) + " /Contents 4 0 R >>",
        Stream("", content),
    }));
}

void WriteImagePdf(const std::string& path, ImagePlacement placement, int width, int height)
{
    // Eight-bit grey; the data holds at most one kilobyte, however large the image claims to be.
    const long long size = std::min(static_cast<long long>(width) * height, 1024LL);
    const std::string data(static_cast<size_t>(size), '\x80');
    const std::string declared = " /Width " + std::to_string(width) + " /Height " + std::to_string(height)
        + " /BitsPerComponent 8 /ColorSpace /DeviceGray";
    const std::string image = Stream("/Type /XObject /Subtype /Image" + declared, data);
    // The image over the whole letter-size page.
    const std::string draw = "q 612 0 0 792 0 0 cm /Im1 Do Q\n";
    // Objects 4 and 5 are always the content stream and the page's resources. The placement
    // decides what object 6 is, and whether an object 7 exists.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources 5 0 R /Contents 4 0 R >>",
    };
    switch (placement) {
    case ImagePlacement::XObject:
        objects.push_back(Stream("", draw));
        objects.push_back("<< /XObject << /Im1 6 0 R >> >>");
        objects.push_back(image);
        break;
    case ImagePlacement::Inline:
        // For an inline image, the dictionary and data sit inside the content stream itself, so
        // the page's resources (object 5) are left as an empty dictionary.
        objects.push_back(Stream("", "q 612 0 0 792 0 0 cm BI /W " + std::to_string(width) + " /H "
                                         + std::to_string(height) + " /BPC 8 /CS /G ID " + data + "\nEI Q\n"));
        objects.push_back("<< >>");
        break;
    case ImagePlacement::InForm:
        objects.push_back(Stream("", "/Fm1 Do\n"));
        objects.push_back("<< /XObject << /Fm1 6 0 R >> >>");
        // The form XObject is object 6 and carries its own resources naming the image, which is
        // object 7. The page only invokes the form.
        objects.push_back(Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /XObject << /Im1 7 0 R >> >>",
                                 draw));
        objects.push_back(image);
        break;
    case ImagePlacement::InPattern:
        objects.push_back(Stream("", "/Pattern cs /P1 scn 0 0 612 792 re f\n"));
        objects.push_back("<< /Pattern << /P1 6 0 R >> >>");
        // A coloured tiling pattern (PaintType 1) whose single cell covers the page and draws the
        // image. The page then fills itself with the pattern.
        objects.push_back(Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 612 792] "
                                 "/XStep 612 /YStep 792 /Resources << /XObject << /Im1 7 0 R >> >>",
                                 draw));
        objects.push_back(image);
        break;
    }
    WriteBytes(path, AssemblePdf(objects));
}

void WriteVectorChartPdf(const std::string& path)
{
    const double width = 612, height = 792;
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
    cairo_t* cr = cairo_create(surface);
    // A fixed seed gives the same drawing on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, width), y(0, height), unit(0, 1);

    // Land and water areas.
    for (int i = 0; i < 300; ++i) {
        cairo_set_source_rgb(cr, 0.6 + 0.4 * unit(random), 0.7 + 0.3 * unit(random), 0.5 + 0.5 * unit(random));
        double cx = x(random), cy = y(random);
        cairo_move_to(cr, cx, cy);
        for (int k = 0; k < 12; ++k)
            cairo_line_to(cr, cx + 60 * (unit(random) - 0.5), cy + 60 * (unit(random) - 0.5));
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // Contours, roads and airways.
    cairo_set_line_width(cr, 0.5);
    // 1500 random walks of 21 points, each step up to 5 points in either axis, stroked one at a
    // time.
    for (int i = 0; i < 1500; ++i) {
        cairo_set_source_rgb(cr, unit(random) * 0.5, unit(random) * 0.5, unit(random));
        double px = x(random), py = y(random);
        cairo_move_to(cr, px, py);
        for (int k = 0; k < 20; ++k) {
            px += 10 * (unit(random) - 0.5);
            py += 10 * (unit(random) - 0.5);
            cairo_line_to(cr, px, py);
        }
        cairo_stroke(cr);
    }
    // Latitude/longitude grid.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.25);
    // Lines every 12 points: 51 vertical (x from 0 to 600) and 66 horizontal (y from 0 to 780).
    // They are all stroked together by the single call after the loops.
    for (double gx = 0; gx < width; gx += 12) {
        cairo_move_to(cr, gx, 0);
        cairo_line_to(cr, gx, height);
    }
    for (double gy = 0; gy < height; gy += 12) {
        cairo_move_to(cr, 0, gy);
        cairo_line_to(cr, width, gy);
    }
    cairo_stroke(cr);
    // Labels.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 5);
    for (int i = 0; i < 600; ++i) {
        cairo_move_to(cr, x(random), y(random));
        char label[32];
        // i = 5 writes "VOR 005 105.5".
        std::snprintf(label, sizeof label, "VOR %03d 1%02d.%d", i, i % 100, i % 10);
        cairo_show_text(cr, label);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

void WriteRasterChartPdf(const std::string& path, int width, int height)
{
    // RGB24 keeps each pixel in a 32-bit word whose top byte cairo does not use. Rows are stride
    // bytes apart, which may be more than width × 4.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    std::mt19937 random(11);
    for (int row = 0; row < height; ++row) {
        auto* pixel = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(row) * stride);
        for (int column = 0; column < width; ++column) {
            // Smooth shading with a little noise, like a scanned chart.
            unsigned r = (column * 255 / width) ^ (random() & 7);
            unsigned g = (row * 255 / height) ^ (random() & 7);
            // Blue alternates in 40-pixel squares, like a checkerboard.
            unsigned b = ((column / 40 + row / 40) % 2) ? 200 : 90;
            pixel[column] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    // Required after writing the pixel data directly, before cairo reads the surface.
    cairo_surface_mark_dirty(image);

    const double pageWidth = 612, pageHeight = 792;
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), pageWidth, pageHeight);
    cairo_t* cr = cairo_create(surface);
    // Scaling maps one image pixel to 612 / width points, so the image covers the page exactly.
    cairo_scale(cr, pageWidth / width, pageHeight / height);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    // The image is released only after the PDF surface has been finished.
    cairo_surface_destroy(image);
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // An existing file is truncated. Empty bytes leave an empty file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state reflects both the open and the write, so either failure throws.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string TemporaryFolder()
{
    // Constructed on the first call and destroyed at exit, which deletes every folder this
    // function made.
    static Folders folders;
    std::string pattern = (std::filesystem::temp_directory_path() / "veltraco-pdf-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the string's writable buffer, and it
    // creates the folder with a unique name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    folders.made.emplace_back(pattern);
    return pattern;
}

} // namespace pdf_fixtures
