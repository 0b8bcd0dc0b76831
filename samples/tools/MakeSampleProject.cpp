// Makes the bundled sample project: chart images (PDF pages drawn with cairo, a GeoTIFF written
// with libtiff/libgeotiff) and the catalogue that ties them to positions, one chart for each
// georeference method. The catalogue is built through the library's own interface and holds
// what the editor computes when it shows a chart, so that opening and saving the project
// changes nothing: a two-point chart's rotation from its points (as the two-point page has it),
// and the MapBoundary corners on the image's last column and row (where the editor holds them)
// at the positions the library converts them to.
//
// Usage: MakeSampleProject <folder>
#include <cairo-pdf.h>
#include <cairo.h>
#include <geo_normalize.h>
#include <geotiff.h>
#include <geotiffio.h>
#include <tiffio.h>
#include <xtiffio.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gazetta/IGazetta.h"
#include "platform/Files.h"
#include "platform/Module.h"
#include "zorvane/editing/Rotation.h"

namespace fs = std::filesystem;
using GazettaV2::GeoPointType::MapBoundary;

namespace {

constexpr double kPointsPerPixel = 72.0 / 200.0; // the PDF plug-in shows pages at 200 dpi

// A letter-size chart page: a tinted background, a grid every 100 pixels and a title.
bool WriteChartPdf(const fs::path& path, const char* title, double red, double green, double blue)
{
    std::string pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &pdf, 612, 792);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.5);
    cairo_set_line_width(cr, 0.5);
    for (double x = 0; x <= 612; x += 100 * kPointsPerPixel) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 792);
    }
    for (double y = 0; y <= 792; y += 100 * kPointsPerPixel) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 612, y);
    }
    cairo_stroke(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 28);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
    cairo_move_to(cr, 40, 60);
    cairo_show_text(cr, title);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok && platform::SaveWholeFile(path.string(), pdf);
}

// A 400 x 400 grey GeoTIFF in UTM zone 14 north (WGS 84), 500 m pixels. libtiff seeks while it
// writes, so the image is made in an anonymous memory file and then saved whole.
bool WriteGeoTiff(const fs::path& path)
{
    const int size = 400;
    const platform::FileDescriptor memory(::memfd_create("geotiff", MFD_CLOEXEC));
    TIFF* tiff = memory ? XTIFFFdOpen(::dup(memory.Get()), path.c_str(), "w") : nullptr;
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, size);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, size);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, size);
    double tiePoints[6] = {0, 0, 0, 505000.0, 3431000.0, 0};
    double pixelScale[3] = {500.0, 500.0, 0};
    TIFFSetField(tiff, TIFFTAG_GEOTIEPOINTS, 6, tiePoints);
    TIFFSetField(tiff, TIFFTAG_GEOPIXELSCALE, 3, pixelScale);
    GTIF* gtif = GTIFNew(tiff);
    GTIFKeySet(gtif, GTModelTypeGeoKey, TYPE_SHORT, 1, ModelTypeProjected);
    GTIFKeySet(gtif, GTRasterTypeGeoKey, TYPE_SHORT, 1, RasterPixelIsArea);
    GTIFKeySet(gtif, ProjectedCSTypeGeoKey, TYPE_SHORT, 1, 32614);
    GTIFWriteKeys(gtif);
    GTIFFree(gtif);
    std::vector<unsigned char> pixels(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[y * size + x] = static_cast<unsigned char>((x / 50 + y / 50) % 2 ? 200 : 120);
    bool ok = TIFFWriteEncodedStrip(tiff, 0, pixels.data(), static_cast<tmsize_t>(pixels.size())) >= 0;
    XTIFFClose(tiff);
    if (!ok || ::lseek(memory.Get(), 0, SEEK_SET) != 0)
        return false;
    constexpr std::size_t kImageLimit = 64 * 1024 * 1024; // the sample image takes a few kilobytes
    const std::optional<std::string> image = platform::ReadToEnd(memory.Get(), kImageLimit);
    return image && platform::SaveWholeFile(path.string(), *image);
}

struct Point {
    int type;
    int x, y;
    double latitude, longitude;
};

struct ChartPlan {
    const char* name;
    const char* file; // stored name, relative to the project folder
    int method;
    std::vector<Point> points;
    double pixels = 0, meters = 0; // reference distance of the circle and scale-line methods
    int width, height;             // image size in pixels
};

// The rotation the two-point page stores for the chart's first two points.
void StoreTwoPointRotation(GazettaV2::IGazettaV2& catalogue, int area, int chart, const ChartPlan& plan)
{
    using namespace GazettaV2::GeoReferenceMethod;
    if (plan.method != TwoPoint || plan.points.size() < 2)
        return;
    const Point& a = plan.points[0];
    const Point& b = plan.points[1];
    const std::optional<double> rotation = zorvane::editing::RotationFromTwoPoints(
        {a.x, a.y, a.latitude, a.longitude}, {b.x, b.y, b.latitude, b.longitude});
    if (rotation)
        catalogue.SetMapRotation(area, chart, *rotation);
}

// Adds the chart, then its four MapBoundary corners at the positions its georeference gives.
bool AddChart(GazettaV2::IGazettaV2& catalogue, int area, const ChartPlan& plan)
{
    int chart = catalogue.AddChart(area);
    catalogue.SetChartName(area, chart, plan.name);
    catalogue.SetChartFileName(area, chart, plan.file);
    catalogue.SetFileDateTime(area, chart, 2026, 11, 2, 9, 0, 0, 0);
    catalogue.SetGeoReferenceMethod(area, chart, plan.method);
    for (const Point& p : plan.points)
        catalogue.AddGeoPoint(area, chart, p.type, p.x, p.y, p.latitude, p.longitude);
    if (plan.pixels > 0) {
        catalogue.SetReferenceDistancePixels(area, chart, plan.pixels);
        catalogue.SetReferenceDistanceMeters(area, chart, plan.meters);
        catalogue.SetReferenceDistanceUnits(area, chart, 0);
    }
    StoreTwoPointRotation(catalogue, area, chart, plan);
    const int right = plan.width - 1, bottom = plan.height - 1;
    const int corners[4][2] = {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}};
    for (const auto& corner : corners) {
        double x = corner[0], y = corner[1];
        if (!catalogue.PixelToLatLon(area, chart, &x, &y)) {
            std::fprintf(stderr, "cannot georeference %s\n", plan.name);
            return false;
        }
        catalogue.AddGeoPoint(area, chart, MapBoundary, corner[0], corner[1], y, x);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeSampleProject <folder>\n");
        return 2;
    }
    fs::path folder = fs::absolute(argv[1]);
    fs::create_directories(folder / "vfr");
    fs::create_directories(folder / "terrain");
    bool images = WriteChartPdf(folder / "vfr" / "hill-country.pdf", "Hill Country VFR", 0.95, 0.93, 0.80) &&
                  WriteChartPdf(folder / "vfr" / "lake-circuit.pdf", "Lake Circuit", 0.85, 0.93, 0.97) &&
                  WriteChartPdf(folder / "vfr" / "river-approach.pdf", "River Approach", 0.90, 0.97, 0.88) &&
                  WriteGeoTiff(folder / "terrain" / "plateau.tif");
    if (!images) {
        std::fprintf(stderr, "cannot write the chart images\n");
        return 1;
    }

    platform::ModuleHandle library = platform::LoadModule("Gazetta.dll");
    auto create = platform::FindExportAs<CreateGazettaV2Function>(library, "CreateGazettaV2");
    if (!create) {
        std::fprintf(stderr, "cannot load Gazetta.dll: %s\n", platform::LastModuleError().c_str());
        return 1;
    }
    GazettaV2::IGazettaV2* catalogue = create();
    catalogue->SetDataDirectory(folder.c_str());

    using namespace GazettaV2::GeoPointType;
    using namespace GazettaV2::GeoReferenceMethod;
    const int letterWidth = 1700, letterHeight = 2200;
    std::vector<std::pair<const char*, std::vector<ChartPlan>>> areas = {
        {"Visual Charts",
         {
             {"Hill Country", "vfr\\hill-country.pdf", TwoPoint,
              {{GeoPoint, 100, 100, 31.0, -99.0}, {GeoPoint, 1600, 2100, 29.0, -97.0}}, 0, 0, letterWidth,
              letterHeight},
             {"Lake Circuit", "vfr\\lake-circuit.pdf", ThreePointCirclePerimeter,
              {{GeoPoint, 850, 1100, 30.25, -97.75},
               {CirclePerimeter, 1250, 1100, 0, 0},
               {CirclePerimeter, 850, 700, 0, 0},
               {CirclePerimeter, 450, 1100, 0, 0}},
              400, 40000, letterWidth, letterHeight},
         }},
        {"Approach Charts",
         {
             {"River Approach", "vfr\\river-approach.pdf", ReferenceLine,
              {{GeoPoint, 850, 1100, 30.0, -98.0},
               {ScaleLineSegmentBegin, 100, 2000, 0, 0},
               {ScaleLineSegmentEnd, 1100, 2000, 0, 0}},
              1000, 150000, letterWidth, letterHeight},
         }},
        {"Terrain",
         {
             {"Plateau Relief", "terrain\\plateau.tif", EmbededGeoReferenceData, {}, 0, 0, 400, 400},
         }},
    };
    for (const auto& [areaName, charts] : areas) {
        int area = catalogue->AddArea();
        catalogue->SetAreaName(area, areaName);
        for (const ChartPlan& plan : charts)
            if (!AddChart(*catalogue, area, plan))
                return 1;
    }
    fs::path file = folder / "Gazetta.xml";
    if (!catalogue->SaveFile(file.c_str())) {
        std::fprintf(stderr, "cannot save %s\n", file.c_str());
        return 1;
    }
    delete catalogue;
    std::printf("wrote %s\n", file.c_str());
    return 0;
}
