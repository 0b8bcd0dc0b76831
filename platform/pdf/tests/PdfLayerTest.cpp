/*
 * Exercises the PDF layer through the function table returned by VeltracoPdfFunctions. The tests
 * cover initialisation counting, error messages, opening and refusing files, page boxes and
 * rotation, drawing into pixel surfaces, image-size limits and injected faults. PdfLayerTest
 * initialises the layer before each test and records every document that OpenPage opens. At
 * teardown it closes those documents, resets the injected fault for each operation, then
 * terminates, so that every Initialise is paired with a Terminate. Input files are written by
 * pdf_fixtures into temporary folders made by the test.
 */
#include "platform/pdf/PdfLayer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "PdfFixtures.h"
#include "platform/testing/NotRegularFiles.h"

using namespace platform::pdf;
namespace fx = pdf_fixtures;

namespace {

// Every call in these tests goes through this table.
const Functions& Pdf()
{
    return *VeltracoPdfFunctions();
}

// Initialises the layer for one test and closes what the test opened.
class PdfLayerTest : public ::testing::Test {
protected:
    // ASSERT here skips the test body when the layer cannot start.
    void SetUp() override { ASSERT_EQ(Pdf().Initialise(), kOk); }
    void TearDown() override
    {
        // Documents are closed before Terminate. Each recorded document came from a successful
        // open.
        for (Document* document : m_documents)
            Pdf().CloseDocument(document);
        // Every operation in the enum, up to Count, is given kOk with a count of zero, so a fault
        // set inside a test is reset here rather than by the test.
        for (int op = 0; op < static_cast<int>(Operation::Count); ++op)
            Pdf().InjectFault(static_cast<Operation>(op), kOk, 0);
        EXPECT_EQ(Pdf().Terminate(), kOk);
    }

    // Uses EXPECT rather than ASSERT so it can return nullptr to its caller, which then asserts on
    // the page. Page numbers start at 1.
    Page* OpenPage(const std::string& path)
    {
        Document* document = nullptr;
        EXPECT_EQ(Pdf().OpenDocument(path.c_str(), &document), kOk) << path;
        if (!document)
            return nullptr;
        m_documents.push_back(document);
        Page* page = nullptr;
        EXPECT_EQ(Pdf().GetPage(document, 1, &page), kOk);
        return page;
    }

    std::vector<Document*> m_documents;
};

// A white-cleared ARGB surface of its own.
struct Canvas {
    // The pixels start at zero, not at white, so a pixel the layer never touched reads 0u. The
    // stride is w × 4 bytes and both resolutions take dpi.
    Canvas(int w, int h, double dpi = 72) : pixels(static_cast<size_t>(w) * h, 0)
    {
        surface = {reinterpret_cast<unsigned char*>(pixels.data()), w, h, w * 4, dpi, dpi};
    }
    // Pixels are stored row by row, so (x, y) is at y × width + x.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * surface.width + x]; }
    std::vector<std::uint32_t> pixels;
    Surface surface;
};

// Plain TEST, without the fixture, so it starts with the layer uninitialised. The layer counts
// initialisations: after two Initialise calls, one Terminate still leaves it usable, which is why
// the open reports kFileNotFound, and the second Terminate shuts it down.
TEST(PdfLayerLifecycle, CallsNeedInitialisationAndTerminateIsPaired)
{
    Document* document = nullptr;
    EXPECT_EQ(Pdf().OpenDocument("/nonexistent.pdf", &document), kNotInitialised);
    EXPECT_EQ(Pdf().Terminate(), kNotInitialised);
    ASSERT_EQ(Pdf().Initialise(), kOk);
    ASSERT_EQ(Pdf().Initialise(), kOk);
    EXPECT_EQ(Pdf().Terminate(), kOk);
    EXPECT_EQ(Pdf().OpenDocument("/nonexistent.pdf", &document), kFileNotFound);
    EXPECT_EQ(Pdf().Terminate(), kOk);
    EXPECT_EQ(Pdf().OpenDocument("/nonexistent.pdf", &document), kNotInitialised);
}

TEST(PdfLayerLifecycle, EveryCodeHasAMessage)
{
    // Relies on the codes from kOk to kInjectedFault being contiguous. Any code outside that range
    // gets the generic message.
    for (int code = kOk; code <= kInjectedFault; ++code)
        EXPECT_STRNE(Pdf().Message(code), "Unknown error.") << code;
    EXPECT_STREQ(Pdf().Message(12345), "Unknown error.");
}

TEST_F(PdfLayerTest, PageSizesFollowTheCropBoxAndRotation)
{
    const std::string folder = fx::TemporaryFolder();
    struct Case {
        const char* name;
        fx::Box media, crop;
        int rotation;
        double width, height;
    };
    // The crop box decides the size, and 90 or 270 swap width and height. "upside down" gives 305
    // − 10 = 295 by 440 − 20 = 420.
    const Case cases[] = {
        {"plain.pdf", {0, 0, 612, 792}, {0, 0, 612, 792}, 0, 612, 792},
        {"cropped.pdf", {0, 0, 612, 792}, {100, 50, 500, 650}, 0, 400, 600},
        {"turned.pdf", {0, 0, 612, 792}, {0, 0, 612, 792}, 90, 792, 612},
        {"upside down.pdf", {10, 20, 305, 440}, {10, 20, 305, 440}, 180, 295, 420},
        {"turned back.pdf", {0, 0, 595, 842}, {0, 0, 595, 842}, 270, 842, 595},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/" + c.name;
        fx::WriteBoxedPdf(path, c.media, c.crop, c.rotation);
        Page* page = OpenPage(path);
        ASSERT_NE(page, nullptr);
        double w = 0, h = 0;
        EXPECT_EQ(Pdf().PageSize(page, Box::Crop, &w, &h), kOk);
        EXPECT_DOUBLE_EQ(w, c.width) << c.name;
        EXPECT_DOUBLE_EQ(h, c.height) << c.name;
        Rect media, crop;
        int rotation = -1;
        EXPECT_EQ(Pdf().GetBox(page, Box::Media, &media), kOk);
        EXPECT_EQ(Pdf().GetBox(page, Box::Crop, &crop), kOk);
        EXPECT_EQ(Pdf().GetRotation(page, &rotation), kOk);
        EXPECT_DOUBLE_EQ(media.x2, c.media.x2) << c.name;
        EXPECT_DOUBLE_EQ(crop.x1, c.crop.x1) << c.name;
        EXPECT_DOUBLE_EQ(crop.y1, c.crop.y1) << c.name;
        EXPECT_EQ(rotation, c.rotation) << c.name;
    }
}

TEST_F(PdfLayerTest, OpensNamesWithSpecialCharactersAndRelativePaths)
{
    const std::string folder = fx::TemporaryFolder();
    // '#', '%', a literal "%20" and a non-ASCII letter must be taken as plain file-name
    // characters.
    for (const char* name : {"chart #1.pdf", "100% scale.pdf", "a%20b.pdf", "über.pdf"}) {
        const std::string path = folder + "/" + name;
        fx::WriteQuadrantPdf(path, 612, 792);
        EXPECT_NE(OpenPage(path), nullptr) << name;
    }
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // A relative name is resolved from the working directory, which is restored afterwards so
    // later tests are unaffected.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    EXPECT_NE(OpenPage("chart #1.pdf"), nullptr);
    ASSERT_EQ(chdir(previous), 0);
}

TEST_F(PdfLayerTest, RefusesWhatIsNotAReadablePdf)
{
    const std::string folder = fx::TemporaryFolder();
    struct Case {
        const char* name;
        std::string bytes;
        int code;
    };
    // Files whose bytes do not start with a PDF header, including an empty file, give kNotPdf. A
    // header without a readable structure gives kDamaged.
    const Case cases[] = {
        {"tiff.pdf", std::string("II*\0\x08\0\0\0", 8) + std::string(200, '\0'), kNotPdf},
        {"png.pdf", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, 'x'), kNotPdf},
        {"empty.pdf", "", kNotPdf},
        {"damaged.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog >> garbage garbage\n%%EOF\n", kDamaged},
        {"header only.pdf", "%PDF-1.7\n", kDamaged},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/" + c.name;
        fx::WriteBytes(path, c.bytes);
        // Seeded with a non-null value, so the check below proves that a failed open writes
        // nullptr.
        Document* document = reinterpret_cast<Document*>(1);
        EXPECT_EQ(Pdf().OpenDocument(path.c_str(), &document), c.code) << c.name;
        EXPECT_EQ(document, nullptr) << c.name;
    }
}

TEST_F(PdfLayerTest, OpensNothingButARegularFileAndNeverWaits)
{
    const std::string folder = fx::TemporaryFolder();
    const auto refused = [](const std::string& path, const std::string& what) {
        Document* document = reinterpret_cast<Document*>(1);
        EXPECT_EQ(Pdf().OpenDocument(path.c_str(), &document), kFileNotFound) << what;
        EXPECT_EQ(document, nullptr) << what;
    };
    refused(folder + "/missing.pdf", "a missing file");
    {
        // Held only for the scope of the /dev/zero open, since reading a device that never ends
        // could otherwise stall the test.
        platform::testing::ReadAlarm alarm("the device /dev/zero");
        refused("/dev/zero", "a device");
    }
    const std::string chart = folder + "/chart.pdf";
    // chart.pdf is never written as a regular file here. The helper puts each non-regular kind of
    // file at that path in turn, and every one must be refused as not found.
    platform::testing::ForEachNotRegularFile(chart, [&](const char* what) { refused(chart, what); });
}

// The descriptors that an open takes are closed again: with the document, or at once when the
// open fails.
TEST_F(PdfLayerTest, LeavesNoDescriptorOpen)
{
    const auto openDescriptors = [] {
        // Counts the entries in /proc/self/fd. The iterator's own descriptor is counted in both
        // measurements, so they stay comparable.
        const std::filesystem::directory_iterator entries("/proc/self/fd");
        return std::distance(begin(entries), end(entries));
    };
    const std::string folder = fx::TemporaryFolder();
    const std::string good = folder + "/good.pdf", damaged = folder + "/damaged.pdf";
    fx::WriteQuadrantPdf(good, 612, 792);
    fx::WriteBytes(damaged, "%PDF-1.4\n1 0 obj << /Type /Catalog >> garbage garbage\n%%EOF\n");
    // Covers both outcomes: the good file is opened, drawn and closed, while the damaged one fails
    // to open. CloseDocument is called even when document is null.
    const auto openAndClose = [&] {
        for (const std::string& path : {good, damaged}) {
            Document* document = nullptr;
            Pdf().OpenDocument(path.c_str(), &document);
            Page* page = nullptr;
            if (document && Pdf().GetPage(document, 1, &page) == kOk) {
                Canvas canvas(10, 10);
                const DrawSettings settings;
                const Rect whole{0, 0, 612, 792};
                EXPECT_EQ(Pdf().DrawInRect(&settings, page, &canvas.surface, &whole), kOk);
            }
            Pdf().CloseDocument(document);
        }
    };
    // The first round is not measured, so descriptors the library keeps from its first use are
    // already open before the count is taken.
    openAndClose(); // what poppler keeps open for itself from its first use on
    const auto before = openDescriptors();
    openAndClose();
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(PdfLayerTest, NoSecondPageOnAOnePageFile)
{
    const std::string path = fx::TemporaryFolder() + "/one.pdf";
    fx::WriteQuadrantPdf(path, 612, 792);
    Document* document = nullptr;
    ASSERT_EQ(Pdf().OpenDocument(path.c_str(), &document), kOk);
    m_documents.push_back(document);
    Page* page = nullptr;
    // Pages are numbered from 1, so both 0 and 2 are outside a one-page file.
    EXPECT_EQ(Pdf().GetPage(document, 2, &page), kNoSuchPage);
    EXPECT_EQ(Pdf().GetPage(document, 0, &page), kNoSuchPage);
}

// Draws the whole crop box of each page into a 100 x 100 pixel rectangle and reads the centre of
// each shown quadrant: rotation and crop box decide what is shown, never the media box (black).
TEST_F(PdfLayerTest, DrawsTheCropBoxAsShown)
{
    const std::string folder = fx::TemporaryFolder();
    struct Case {
        const char* name;
        fx::Box media, crop;
        int rotation;
    };
    const Case cases[] = {
        {"plain.pdf", {0, 0, 612, 792}, {0, 0, 612, 792}, 0},
        {"cropped.pdf", {0, 0, 612, 792}, {100, 50, 500, 650}, 0},
        {"turned.pdf", {0, 0, 612, 792}, {30, 40, 600, 700}, 90},
        {"upside down.pdf", {0, 0, 612, 792}, {0, 0, 612, 792}, 180},
        {"turned back.pdf", {0, 0, 595, 842}, {20, 20, 500, 800}, 270},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/" + c.name;
        fx::WriteBoxedPdf(path, c.media, c.crop, c.rotation);
        Page* page = OpenPage(path);
        ASSERT_NE(page, nullptr);
        Canvas canvas(120, 120, 144); // 144 dpi: 50 points are 100 pixels
        // At 144 dpi, the destination from 5 to 55 points covers pixels 10 to 110. The quadrant
        // centres are therefore at 35 and 85, pixels 11 and 108 sit just inside the crop edges,
        // and 9 and 111 lie just outside.
        const Rect destination{5, 5, 55, 55};
        DrawSettings settings;
        ASSERT_EQ(Pdf().DrawInRect(&settings, page, &canvas.surface, &destination), kOk) << c.name;
        EXPECT_EQ(canvas.At(35, 35), fx::kRed) << c.name;
        EXPECT_EQ(canvas.At(85, 35), fx::kGreen) << c.name;
        EXPECT_EQ(canvas.At(35, 85), fx::kBlue) << c.name;
        EXPECT_EQ(canvas.At(85, 85), fx::kYellow) << c.name;
        EXPECT_EQ(canvas.At(11, 11), fx::kRed) << c.name;
        EXPECT_EQ(canvas.At(108, 108), fx::kYellow) << c.name;
        EXPECT_EQ(canvas.At(9, 60), 0u) << c.name;   // outside the destination: untouched
        EXPECT_EQ(canvas.At(111, 60), 0u) << c.name;
    }
}

// A narrowed crop box (the lower-right part of the shown page) fills the destination.
TEST_F(PdfLayerTest, NarrowedCropBoxFillsTheDestination)
{
    const std::string folder = fx::TemporaryFolder();
    for (int rotation : {0, 90, 180, 270}) {
        const std::string path = folder + "/r" + std::to_string(rotation) + ".pdf";
        const fx::Box box{50, 60, 450, 660};
        fx::WriteBoxedPdf(path, {0, 0, 612, 792}, box, rotation);
        Page* page = OpenPage(path);
        ASSERT_NE(page, nullptr);
        double w = 0, h = 0;
        ASSERT_EQ(Pdf().PageSize(page, Box::Crop, &w, &h), kOk);
        // At rotation 90 or 270, PageSize answers 600 × 400 rather than 400 × 600, so the shown
        // region is taken in display terms. DisplayToPdf turns it back into file coordinates.
        const Rect file{box.x1, box.y1, box.x2, box.y2};
        // The shown region runs from a quarter across and down to the far corner.
        const Rect shown{w * 0.25, h * 0.25, w, h};
        const Rect narrowed = DisplayToPdf(file, rotation, shown);
        ASSERT_EQ(Pdf().SetCropBox(page, &narrowed), kOk);
        Rect read;
        ASSERT_EQ(Pdf().GetBox(page, Box::Crop, &read), kOk);
        EXPECT_DOUBLE_EQ(read.x1, narrowed.x1);

        Canvas canvas(90, 90, 72);
        const Rect destination{0, 0, 90, 90};
        DrawSettings settings;
        // printMode is on for 0 and 180 and off for 90 and 270, so each way of drawing sees both
        // kinds of rotation.
        settings.printMode = rotation % 180 == 0; // both ways of drawing show the page alike
        ASSERT_EQ(Pdf().DrawInRect(&settings, page, &canvas.surface, &destination), kOk);
        // The page's middle lies a third of the way into the region.
        EXPECT_EQ(canvas.At(10, 10), fx::kRed) << rotation;
        EXPECT_EQ(canvas.At(60, 10), fx::kGreen) << rotation;
        EXPECT_EQ(canvas.At(10, 60), fx::kBlue) << rotation;
        EXPECT_EQ(canvas.At(60, 60), fx::kYellow) << rotation;
    }
}

// A page whose images declare more pixels than a draw may decode is refused before anything is
// drawn, wherever the page draws the image from; small images draw, also when their data is short.
TEST_F(PdfLayerTest, RefusesPagesWhoseImagesDeclareTooManyPixels)
{
    const std::string folder = fx::TemporaryFolder();
    struct Case {
        const char* name;
        fx::ImagePlacement placement;
        int width, height;
        int expected;
    };
    // 16385 × 8192 is 134,225,920 pixels. The single row of 2147483647 pixels only fits in 64-bit
    // arithmetic once multiplied out. 800 × 600 declares 480,000 pixels but carries 1024 bytes.
    const Case cases[] = {
        {"huge", fx::ImagePlacement::XObject, 100000, 100000, kTooLarge},
        {"huge inline", fx::ImagePlacement::Inline, 100000, 100000, kTooLarge},
        {"huge in a form", fx::ImagePlacement::InForm, 100000, 100000, kTooLarge},
        {"huge in a pattern", fx::ImagePlacement::InPattern, 100000, 100000, kTooLarge},
        {"just over the limit", fx::ImagePlacement::XObject, 16385, 8192, kTooLarge},
        {"one row as long as can be", fx::ImagePlacement::XObject, 2147483647, 1, kTooLarge},
        {"small", fx::ImagePlacement::XObject, 40, 30, kOk},
        {"small with its data cut short", fx::ImagePlacement::InForm, 800, 600, kOk},
        {"small inline", fx::ImagePlacement::Inline, 20, 20, kOk},
        {"small in a pattern", fx::ImagePlacement::InPattern, 20, 20, kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name + ".pdf";
        fx::WriteImagePdf(path, c.placement, c.width, c.height);
        Page* page = OpenPage(path);
        ASSERT_NE(page, nullptr);
        double width = 0, height = 0;
        ASSERT_EQ(Pdf().PageSize(page, Box::Crop, &width, &height), kOk);
        EXPECT_EQ(width, 612);
        Canvas canvas(100, 100, 72);
        const Rect destination{0, 0, 100, 100};
        DrawSettings settings;
        settings.printMode = true;
        EXPECT_EQ(Pdf().DrawInRect(&settings, page, &canvas.surface, &destination), c.expected);
        if (c.expected == kOk) {
            const std::uint32_t drawn = canvas.At(50, 50);
            EXPECT_EQ(drawn >> 24, 0xFFu);
            // The grey is checked only when the declared pixels fit in 1024 bytes: 20 × 20 = 400
            // qualifies, while 40 × 30 = 1200 does not.
            if (static_cast<long long>(c.width) * c.height <= 1024) { // all its data is there: its grey
                EXPECT_NEAR(static_cast<int>(drawn & 0xFF), 0x80, 2);
            }
        } else {
            // A refused page must leave the canvas at its starting zero.
            EXPECT_EQ(canvas.At(50, 50), 0u); // nothing drawn
        }
    }
}

TEST_F(PdfLayerTest, RefusesEmptyDestinationsAndBadSurfaces)
{
    const std::string path = fx::TemporaryFolder() + "/plain.pdf";
    fx::WriteQuadrantPdf(path, 612, 792);
    Page* page = OpenPage(path);
    ASSERT_NE(page, nullptr);
    DrawSettings settings;
    Canvas canvas(10, 10);
    // Each of the three refusals has something zero: the destination's width, the surface's
    // horizontal dpi, and finally the page's crop box width after SetCropBox.
    const Rect empty{5, 5, 5, 8};
    EXPECT_EQ(Pdf().DrawInRect(&settings, page, &canvas.surface, &empty), kInvalidArgument);
    Surface noDpi = canvas.surface;
    noDpi.dpiX = 0;
    const Rect fine{0, 0, 5, 5};
    EXPECT_EQ(Pdf().DrawInRect(&settings, page, &noDpi, &fine), kInvalidArgument);
    const Rect flat{1, 1, 1, 2};
    ASSERT_EQ(Pdf().SetCropBox(page, &flat), kOk);
    EXPECT_EQ(Pdf().DrawInRect(&settings, page, &canvas.surface, &fine), kInvalidArgument);
}

TEST_F(PdfLayerTest, InjectedFaultsAnswerTheirCodeForTheGivenCalls)
{
    const std::string path = fx::TemporaryFolder() + "/plain.pdf";
    fx::WriteQuadrantPdf(path, 612, 792);
    Page* page = OpenPage(path);
    ASSERT_NE(page, nullptr);
    DrawSettings settings;
    Canvas canvas(10, 10);
    const Rect destination{0, 0, 5, 5};
    // With a count of 2, the next two draws answer kDrawFailed and the third draws normally.
    Pdf().InjectFault(Operation::DrawInRect, kDrawFailed, 2);
    EXPECT_EQ(Pdf().DrawInRect(&settings, page, &canvas.surface, &destination), kDrawFailed);
    EXPECT_EQ(Pdf().DrawInRect(&settings, page, &canvas.surface, &destination), kDrawFailed);
    EXPECT_EQ(Pdf().DrawInRect(&settings, page, &canvas.surface, &destination), kOk);

    // The fixture already initialised the layer, so this checks only the returned code. TearDown
    // then resets the fault.
    Pdf().InjectFault(Operation::Initialise, kInjectedFault, 1);
    EXPECT_EQ(Pdf().Initialise(), kInjectedFault);
    Document* document = nullptr;
    Pdf().InjectFault(Operation::OpenDocument, kOutOfMemory, 1);
    EXPECT_EQ(Pdf().OpenDocument(path.c_str(), &document), kOutOfMemory);
}

} // namespace
