// The PDF image type as the editor uses it: through the built plug-in and the PDF layer beside it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "ErrorLegend.h"
#include "PdfFixtures.h"
#include "PluginHarness.h"
#include "platform/Module.h"
#include "platform/Prompt.h"
#include "platform/pdf/PdfLayer.h"
#include "platform/testing/NotRegularFiles.h"

using namespace leafcast_tests;
namespace fx = pdf_fixtures;
namespace pdf = platform::pdf;

namespace {

// Every canvas starts magenta, so a pixel that a draw never touches stands out. Grey is what the
// tests expect at the target's corners when the error legend replaces the page.
constexpr std::uint32_t kMagenta = 0xFFFF00FF;
constexpr std::uint32_t kGrey = 0xFFC8C8C8;

// The fixture files are written once per process into a temporary folder and are shared by every
// test through TestFiles.
struct Files {
    std::string folder, letter, a4, cropped, turned, tiff, png, damaged, missing;
    Files()
    {
        folder = fx::TemporaryFolder();
        // This path holds spaces, '#' and '%', so every test that loads the letter passes such a
        // path through Load.
        letter = folder + "/letter #1 100%.pdf";
        a4 = folder + "/a4.pdf";
        cropped = folder + "/cropped.pdf";
        turned = folder + "/turned.pdf";
        tiff = folder + "/scan.tif";
        png = folder + "/scan.png";
        damaged = folder + "/damaged.pdf";
        missing = folder + "/missing.pdf";
        fx::WriteQuadrantPdf(letter, 612, 792);
        fx::WriteQuadrantPdf(a4, 595, 842);
        // The arguments are the media box, the crop box and a rotation. Here the crop box lies 72
        // points in from each side of a letter page.
        fx::WriteBoxedPdf(cropped, {0, 0, 612, 792}, {72, 72, 540, 720}, 0);
        fx::WriteBoxedPdf(turned, {0, 0, 612, 792}, {0, 0, 612, 792}, 90);
        // These start like a TIFF and a PNG and are padded with zeros: real files, but not PDFs.
        fx::WriteBytes(tiff, std::string("II*\0\x08\0\0\0", 8) + std::string(100, '\0'));
        fx::WriteBytes(png, std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0'));
        fx::WriteBytes(damaged, "%PDF-1.5\n1 0 obj << /Type /Catalog /Pages 9 0 R >> endobj\ntrailer garbage\n");
    }
};

const Files& TestFiles()
{
    // The files are in a function-local static, so they are written on first use only.
    static const Files files;
    return files;
}

ImageTypePtr NewImageType()
{
    return ImageTypePtr(BuiltPlugin().createImageType());
}

ImageTypePtr Loaded(const std::string& path)
{
    ImageTypePtr type = NewImageType();
    // A failed load is only a non-fatal expectation, so the object is returned either way.
    EXPECT_TRUE(type->Load(path.c_str())) << path;
    return type;
}

class LeafcastTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Each injected fault of the PDF layer is cleared after every test, so a fault left over
        // in one test cannot reach the next.
        for (int op = 0; op < static_cast<int>(pdf::Operation::Count); ++op)
            VeltracoPdfFunctions()->InjectFault(static_cast<pdf::Operation>(op), pdf::kOk, 0);
    }
    // This collects the prompts the plug-in raises, so tests can check that nothing, or exactly
    // what, reached the user.
    platform::ScriptedPromptSink prompts;
};

TEST_F(LeafcastTest, ImageSizesAre200PixelsPerInchOfTheShownPage)
{
    const Files& f = TestFiles();
    struct Case {
        std::string path;
        int width, height;
    };
    // The sizes are 200 pixels per 72-point inch. 612 points give 612 / 72 * 200 = 1700, and A4's
    // 595 give 1652.8, which is cut to 1652. The turned page swaps width and height.
    const Case cases[] = {
        {f.letter, 1700, 2200},
        {f.a4, 1652, 2338},
        {f.cropped, 1300, 1800}, // the crop box, 468 x 648 points
        {f.turned, 2200, 1700},
    };
    for (const Case& c : cases) {
        ImageTypePtr type = Loaded(c.path);
        EXPECT_EQ(type->GetWidth(), c.width) << c.path;
        EXPECT_EQ(type->GetHeight(), c.height) << c.path;
    }
    ImageTypePtr fresh = NewImageType();
    // With nothing loaded, the sizes are zero.
    EXPECT_EQ(fresh->GetWidth(), 0);
    EXPECT_EQ(fresh->GetHeight(), 0);
    EXPECT_FALSE(fresh->HasGeoReference());
    EXPECT_STREQ(fresh->GetFileFilter(), "Pdf Files (*.pdf)|*.pdf");
    EXPECT_TRUE(prompts.messages.empty());
}

// Colour expected at image pixel (x, y) of a quadrant page, or 0 near an edge where a pixel may
// blend two colours.
std::uint32_t QuadrantColour(double x, double y, int width, int height, double margin)
{
    // The page's quadrants are red and green on top, blue and yellow below.
    const double midX = width / 2.0, midY = height / 2.0;
    for (double edge : {0.0, midX, static_cast<double>(width)})
        if (std::fabs(x - edge) < margin)
            return 0;
    for (double edge : {0.0, midY, static_cast<double>(height)})
        if (std::fabs(y - edge) < margin)
            return 0;
    // This runs only after the edge bands are checked, so a point just beyond the image still
    // counts as an edge.
    if (x < 0 || y < 0 || x > width || y > height)
        return kMagenta; // outside the image: a new bitmap leaves the target as it was
    if (y < midY)
        return x < midX ? fx::kRed : fx::kGreen;
    return x < midX ? fx::kBlue : fx::kYellow;
}

TEST_F(LeafcastTest, DrawnRegionsShowThePageWhereTheMappingPutsIt)
{
    const Files& f = TestFiles();
    struct Case {
        const char* what;
        std::string path;
        int originX, originY;
        double scale;
        int left, right, above, below;
    };
    // In each case, origin is the image point shown at device (left, above), and the target is
    // (left + right) x (above + below) pixels.
    const Case cases[] = {
        {"whole letter page at a quarter", f.letter, 0, 0, 0.25, 0, 500, 0, 600},
        {"centre at one to one", f.letter, 850, 1100, 1.0, 200, 200, 150, 150},
        {"centre at two to one", f.letter, 850, 1100, 2.0, 300, 300, 200, 200},
        {"overhangs left and top", f.letter, 20, 30, 1.0, 100, 100, 120, 80},
        {"overhangs right and bottom at a quarter", f.letter, 1650, 2150, 0.25, 100, 100, 100, 100},
        {"overhangs every side", f.a4, 826, 1169, 0.1, 200, 200, 200, 200},
        {"odd scale", f.a4, 700, 1300, 0.7371, 123, 321, 77, 199},
        {"cropped page", f.cropped, 650, 900, 0.5, 400, 400, 500, 500},
        {"turned page", f.turned, 1100, 850, 0.3, 400, 400, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageTypePtr type = Loaded(c.path);
        Canvas canvas(c.left + c.right, c.above + c.below, kMagenta);
        EXPECT_TRUE(type->Draw(canvas.dc(), c.originX, c.originY, c.scale, c.left, c.right, c.above, c.below));
        const double margin = 2.0 / c.scale + 1.0; // two device pixels and one image pixel
        int checked = 0;
        // Every seventh pixel is sampled, each at its centre.
        for (int y = 0; y < c.above + c.below; y += 7) {
            for (int x = 0; x < c.left + c.right; x += 7) {
                // For the centre at one to one, device x 200 maps to image 850 + (200.5 - 200) / 1
                // = 850.5.
                const double imageX = c.originX + (x + 0.5 - c.left) / c.scale;
                const double imageY = c.originY + (y + 0.5 - c.above) / c.scale;
                const std::uint32_t expected =
                    QuadrantColour(imageX, imageY, type->GetWidth(), type->GetHeight(), margin);
                if (expected == 0)
                    continue;
                ++checked;
                ASSERT_EQ(canvas.At(x, y), expected) << "device (" << x << "," << y << ")";
            }
        }
        // Requiring this many checked samples stops a case from passing by having all its samples
        // skipped at edges.
        EXPECT_GT(checked, 100);
    }
}

TEST_F(LeafcastTest, BitmapIsReusedWhileTheTargetSizeStays)
{
    ImageTypePtr type = Loaded(TestFiles().letter);
    // A region whose left half lies outside the page: a new bitmap leaves it transparent, a
    // reused one is white there.
    auto overhang = [&](int width) {
        Canvas canvas(width, 100, kMagenta);
        // With origin x 0 at scale 1 and width / 2 on each side, the page's left edge sits at the
        // target's centre. Image y 100 lies in the red quadrant.
        EXPECT_TRUE(type->Draw(canvas.dc(), 0, 100, 1.0, width / 2, width / 2, 50, 50));
        EXPECT_EQ(canvas.At(width - 5, 50), fx::kRed);
        return canvas.At(5, 50);
    };
    // Each size is drawn twice. The first draw at a new size makes a new bitmap and shows magenta;
    // the second reuses that bitmap and shows white.
    EXPECT_EQ(overhang(200), kMagenta);
    EXPECT_EQ(overhang(200), fx::kWhite);
    EXPECT_EQ(overhang(300), kMagenta);
    EXPECT_EQ(overhang(300), fx::kWhite);
    ASSERT_TRUE(type->Load(TestFiles().a4.c_str())); // a new file drops the bitmap
    EXPECT_EQ(overhang(300), kMagenta);
}

// The page kept from earlier draws (after scrolls, zoom changes and loads of other files) gives
// the same pixels as a first draw by a fresh object.
TEST_F(LeafcastTest, RedrawsFromTheKeptPageMatchAFirstDraw)
{
    const Files& f = TestFiles();
    struct Step {
        std::string load; // empty: no Load before this draw
        int originX, originY;
        double scale;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps; // the last one is compared
    };
    const Case cases[] = {
        {"scrolled by 20 pixels and back", {{f.letter, 850, 1100, 1.0}, {"", 870, 1100, 1.0}, {"", 850, 1100, 1.0}}},
        {"scrolled far down then near the edge",
         {{f.letter, 850, 1100, 1.0}, {"", 850, 1500, 1.0}, {"", 830, 1490, 1.0}, {"", 1690, 2190, 1.0}}},
        {"scrolled at an odd zoom", {{f.a4, 700, 900, 1.189207115002721}, {"", 703, 911, 1.189207115002721},
                                     {"", 650, 880, 1.189207115002721}}},
        {"zoomed out after a draw", {{f.letter, 850, 1100, 1.0}, {"", 850, 1100, 0.5}}},
        {"zoomed in after scrolling", {{f.letter, 850, 1100, 0.5}, {"", 900, 1100, 0.5}, {"", 900, 1100, 2.0}}},
        {"another file at the same place", {{f.letter, 850, 1100, 1.0}, {"", 860, 1100, 1.0}, {f.turned, 860, 1100, 1.0}}},
        {"a cropped file after a scroll", {{f.letter, 400, 500, 0.75}, {"", 420, 500, 0.75}, {f.cropped, 420, 500, 0.75}}},
    };
    // Every step draws a view of the same 550 x 350 size, so the object keeps one bitmap size
    // across all its steps.
    const int left = 300, right = 250, above = 200, below = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Draws into a fresh target and answers its pixels.
        auto draw = [&](IImageType& type, const Step& step) {
            Canvas canvas(left + right, above + below, kMagenta);
            EXPECT_TRUE(type.Draw(canvas.dc(), step.originX, step.originY, step.scale, left, right, above, below));
            return canvas.Pixels();
        };
        ImageTypePtr kept = NewImageType();
        std::string file;
        std::vector<std::uint32_t> fromKept;
        // Only the pixels of the last step survive the loop.
        for (const Step& step : c.steps) {
            if (!step.load.empty()) {
                file = step.load;
                ASSERT_TRUE(kept->Load(file.c_str()));
            }
            fromKept = draw(*kept, step);
        }
        // Drawn twice, so that the fresh bitmap is white behind the page as the kept one is.
        ImageTypePtr fresh = Loaded(file);
        draw(*fresh, c.steps.back());
        EXPECT_EQ(fromKept, draw(*fresh, c.steps.back()));
    }
}

// Which redraws render again: with the layer's next draw set to fail, a redraw that copies from
// the kept page succeeds, one that must render shows the legend.
TEST_F(LeafcastTest, OnlyANewScaleANewFileOrAViewBeyondTheKeptPageRendersAgain)
{
    const Files& f = TestFiles();
    struct Case {
        const char* what;
        double scale;
        int originX;
        std::string load; // loaded before the redraw when not empty
        bool renders;
    };
    // The first draw renders 700..1000 in x, and the scroll to 860 keeps a view more on each side
    // of 710..1010, that is 410..1310. That window holds 750..1050 for origin 900, but not
    // 1250..1550 for origin 1400.
    const Case cases[] = {
        {"the same view again", 1.0, 850, "", false},
        {"scrolled within the kept page", 1.0, 900, "", false},
        {"another scale", 0.5, 850, "", true},
        {"the same file loaded again", 1.0, 850, f.letter, true},
        {"scrolled beyond the kept page", 1.0, 1400, "", true},
    };
    const pdf::Functions* layer = VeltracoPdfFunctions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageTypePtr type = Loaded(f.letter);
        Canvas first(300, 200, kMagenta);
        ASSERT_TRUE(type->Draw(first.dc(), 850, 1100, 1.0, 150, 150, 100, 100));
        Canvas scrolled(300, 200, kMagenta); // the first scroll keeps a view more on every side
        ASSERT_TRUE(type->Draw(scrolled.dc(), 860, 1100, 1.0, 150, 150, 100, 100));
        if (!c.load.empty()) {
            ASSERT_TRUE(type->Load(c.load.c_str()));
        }
        // Only the next DrawInRect fails, so a redraw that renders meets the fault, while one that
        // copies never calls it.
        layer->InjectFault(pdf::Operation::DrawInRect, pdf::kDrawFailed, 1);
        Canvas redrawn(300, 200, kMagenta);
        EXPECT_EQ(type->Draw(redrawn.dc(), c.originX, 1100, c.scale, 150, 150, 100, 100), !c.renders);
        // A grey corner shows that the legend took the page's place.
        EXPECT_EQ(redrawn.At(5, 5) == kGrey, c.renders);
        // The fault is cleared inside the loop so that the next case's own first draws can render.
        layer->InjectFault(pdf::Operation::DrawInRect, pdf::kOk, 0);
    }
}

TEST_F(LeafcastTest, DrawsThatCannotShowAnythingAnswerFalseAndLeaveTheTarget)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        int originX, originY;
        double scale;
        int left, right, above, below;
    };
    // The last three scales are valid doubles, but narrowed to float they become zero, a denormal
    // and infinity. Origin -300 puts the view at image x -400..-200, and origin y 2500 puts it at
    // 2450..2550, past the 2200 rows.
    const Case cases[] = {
        {"no width", 100, 100, 1.0, 0, 0, 10, 10},
        {"no height", 100, 100, 1.0, 10, 10, 0, 0},
        {"negative width", 100, 100, 1.0, -20, 10, 10, 10},
        {"wholly left of the image", -300, 100, 1.0, 100, 100, 50, 50},
        {"wholly below the image", 100, 2500, 1.0, 100, 100, 50, 50},
        {"zero scale", 100, 100, 0.0, 50, 50, 50, 50},
        {"negative scale", 100, 100, -1.0, 50, 50, 50, 50},
        {"not a number", 100, 100, kNaN, 50, 50, 50, 50},
        {"infinite scale", 100, 100, kInf, 50, 50, 50, 50},
        {"zero as a float", 100, 100, 1e-50, 50, 50, 50, 50},
        {"tiny float", 100, 100, 1e-40, 50, 50, 50, 50},
        {"huge as a float", 100, 100, 1e300, 50, 50, 50, 50},
    };
    ImageTypePtr type = Loaded(TestFiles().letter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(100, 100, kMagenta);
        EXPECT_FALSE(type->Draw(canvas.dc(), c.originX, c.originY, c.scale, c.left, c.right, c.above, c.below));
        EXPECT_TRUE(canvas.AllAre(kMagenta));
    }
    // A null device context is refused as well.
    EXPECT_FALSE(type->Draw(nullptr, 100, 100, 1.0, 50, 50, 50, 50));
}

TEST_F(LeafcastTest, DrawUnscaledIsAnUnscaledDrawFromTheGivenCorner)
{
    ImageTypePtr first = Loaded(TestFiles().letter);
    ImageTypePtr second = Loaded(TestFiles().letter);
    const int x = 100, y = 50, cx = 300, cy = 400; // image [-100, 300] x [-50, 300]
    // The target is x + cx = 400 wide and cy - y = 350 tall. The plain draw at scale 1 puts image
    // (-x, -y) at the target's top-left corner.
    Canvas unscaled(x + cx, cy - y, kMagenta), plain(x + cx, cy - y, kMagenta);
    EXPECT_TRUE(first->DrawUnscaled(unscaled.dc(), x, y, cx, cy));
    EXPECT_TRUE(second->Draw(plain.dc(), -x, -y, 1.0, 0, x + cx, 0, cy - y));
    EXPECT_EQ(unscaled.Pixels(), plain.Pixels());
}

// An injected failure of the PDF layer while drawing: the legend is drawn and shown, the draw
// answers false, the layer restarts with the file reopened, and the next draw renders again.
TEST_F(LeafcastTest, LayerFailureShowsTheLegendThenTheNextDrawRenders)
{
    // A failure at each of these three points of a render must end the same way.
    for (pdf::Operation failing : {pdf::Operation::DrawInRect, pdf::Operation::SetCropBox, pdf::Operation::GetPage}) {
        SCOPED_TRACE(static_cast<int>(failing));
        ImageTypePtr type = Loaded(TestFiles().letter);
        VeltracoPdfFunctions()->InjectFault(failing, pdf::kDrawFailed, 1);
        Canvas canvas(600, 400, kMagenta);
        EXPECT_FALSE(type->Draw(canvas.dc(), 850, 1100, 1.0, 300, 300, 200, 200));
        EXPECT_EQ(canvas.At(5, 5), kGrey);
        EXPECT_EQ(canvas.At(595, 395), kGrey);
        // Pixels are read as red in bits 16..23, green in 8..15 and blue in 0..7, as kMagenta's
        // layout shows. Strongly blue pixels must lie in the band y 48..71 to the right of x 18,
        // and none above y 45.
        int blueNear = 0, blueAbove = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 300; ++x) {
                const std::uint32_t p = canvas.At(x, y);
                const bool blue = (p & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80;
                if (blue && y >= 48 && y < 72 && x >= 18)
                    ++blueNear;
                if (blue && y < 45)
                    ++blueAbove;
            }
        }
        EXPECT_GT(blueNear, 30);
        EXPECT_EQ(blueAbove, 0);
        // The failure shows only in the legend, never as a prompt.
        EXPECT_TRUE(prompts.messages.empty());

        Canvas again(600, 400, kMagenta);
        // After the restart, the same view renders. Device (100, 100) is image (650, 1000), in the
        // red quadrant, and device (500, 300) is image (1050, 1200), in the yellow one.
        EXPECT_TRUE(type->Draw(again.dc(), 850, 1100, 1.0, 300, 300, 200, 200));
        EXPECT_EQ(again.At(100, 100), fx::kRed);
        EXPECT_EQ(again.At(500, 300), fx::kYellow);
    }
}

// A small file whose image claims 100000 x 100000 pixels loads, but every draw of it is refused at
// once with the legend in place of the page; the next file draws as usual.
TEST_F(LeafcastTest, PageWhoseImageClaimsTooManyPixelsShowsTheLegend)
{
    const std::string hostile = fx::TemporaryFolder() + "/huge image.pdf";
    fx::WriteImagePdf(hostile, fx::ImagePlacement::XObject, 100000, 100000);
    ImageTypePtr type = Loaded(hostile);
    // 1700 x 2200 is the size of a 612 x 792 point page, so the sizes follow the page's box and
    // not the image.
    EXPECT_EQ(type->GetWidth(), 1700);
    EXPECT_EQ(type->GetHeight(), 2200);
    // The draw is refused at a twentieth of the scale just as it is at one to one.
    for (double scale : {1.0, 0.05}) {
        Canvas canvas(400, 300, kMagenta);
        EXPECT_FALSE(type->Draw(canvas.dc(), 850, 1100, scale, 200, 200, 150, 150));
        EXPECT_EQ(canvas.At(5, 5), kGrey);
        EXPECT_EQ(canvas.At(395, 295), kGrey);
    }
    // This checks the legend's first line for the layer's message for kTooLarge.
    const auto lines = Orx::Qel::Leafcast::LegendLines(
        std::string("Leafcast.dll Draw error: ") + VeltracoPdfFunctions()->Message(pdf::kTooLarge), {}, {}, {}, {});
    EXPECT_EQ(lines[0], "Leafcast.dll Draw error: The page's images are too large to draw.");
    EXPECT_TRUE(prompts.messages.empty());

    ASSERT_TRUE(type->Load(TestFiles().letter.c_str()));
    Canvas canvas(400, 300, kMagenta);
    EXPECT_TRUE(type->Draw(canvas.dc(), 850, 1100, 1.0, 200, 200, 150, 150));
    EXPECT_EQ(canvas.At(100, 75), fx::kRed);
}

TEST_F(LeafcastTest, RestartWhoseInitialisationFailsReportsItAndLeavesNothingOpen)
{
    ImageTypePtr type = Loaded(TestFiles().letter);
    const pdf::Functions* layer = VeltracoPdfFunctions();
    layer->InjectFault(pdf::Operation::DrawInRect, pdf::kDrawFailed, 1);
    // The draw fails, and then the restart's initialise fails too, so both faults are reached in
    // one draw.
    layer->InjectFault(pdf::Operation::Initialise, pdf::kInjectedFault, 1);
    Canvas canvas(300, 200, kMagenta);
    EXPECT_FALSE(type->Draw(canvas.dc(), 850, 1100, 1.0, 150, 150, 100, 100));
    EXPECT_EQ(canvas.At(5, 5), kGrey); // the legend survives the restart
    // The failed initialise is the only thing that raises a prompt: the layer's message, no
    // caption and an OK button.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, layer->Message(pdf::kInjectedFault));
    EXPECT_EQ(prompts.messages[0].caption, "");
    EXPECT_EQ(prompts.messages[0].buttons, platform::PromptButtons::Ok);

    // The file could not be reopened: the bitmap (white again) is drawn, the answer is false.
    Canvas after(300, 200, kMagenta);
    EXPECT_FALSE(type->Draw(after.dc(), 850, 1100, 1.0, 150, 150, 100, 100));
    EXPECT_TRUE(after.AllAre(fx::kWhite));
    EXPECT_EQ(type->GetWidth(), 1700); // sizes stay as they were
    // Keep the layer's count of users balanced for the tests that follow.
    ASSERT_EQ(layer->Initialise(), pdf::kOk);
}

TEST_F(LeafcastTest, FilesThatAreNotReadablePdfsDoNotLoad)
{
    const Files& f = TestFiles();
    // Each object starts with the letter loaded. A refused load keeps the letter's sizes, yet the
    // next draw answers false.
    const auto notLoaded = [&](const std::string& path, const std::string& what) {
        ImageTypePtr type = Loaded(f.letter);
        EXPECT_FALSE(type->Load(path.c_str())) << what;
        EXPECT_EQ(type->GetWidth(), 1700) << what;
        EXPECT_EQ(type->GetHeight(), 2200) << what;
        Canvas canvas(100, 100, kMagenta);
        EXPECT_FALSE(type->Draw(canvas.dc(), 100, 100, 1.0, 50, 50, 50, 50)) << what;
    };
    for (const std::string& path : {f.tiff, f.png, f.damaged, f.missing})
        notLoaded(path, path);
    // What is not a regular file is refused at once, never waited on.
    const std::string entry = f.folder + "/entry.pdf";
    platform::testing::ForEachNotRegularFile(entry, [&](const char* what) { notLoaded(entry, what); });
    // A null path is refused.
    EXPECT_FALSE(NewImageType()->Load(nullptr));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LeafcastTest, MissingLayerBesideThePluginIsReportedWithItsPath)
{
    const std::string folder = fx::TemporaryFolder();
    const std::string copy = folder + "/libLeafcast.so";
    // A copy of the plug-in sits alone in an empty folder, so no PDF layer lies beside it.
    std::filesystem::copy_file(platform::ExecutableDirectory() + "/libLeafcast.so", copy);
    Plugin alone = LoadPlugin(copy);
    // A different handle shows that the copy was loaded as a second library.
    ASSERT_NE(alone.module, BuiltPlugin().module);
    ImageTypePtr type(alone.createImageType());
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The prompt's text is the path where the plug-in looked for the layer.
    EXPECT_EQ(prompts.messages[0].text, folder + "/libVeltracoPdf.so");
    EXPECT_EQ(prompts.messages[0].caption, "");
    EXPECT_FALSE(type->Load(TestFiles().letter.c_str()));
    EXPECT_EQ(type->GetWidth(), 0);
    Canvas canvas(100, 100, kMagenta);
    EXPECT_FALSE(type->Draw(canvas.dc(), 0, 0, 1.0, 50, 50, 50, 50));
    // Without the layer, nothing loads, and the target stays untouched.
    EXPECT_TRUE(canvas.AllAre(kMagenta));
}

TEST(LeafcastLegend, LinesNameTheErrorAndTheDrawValues)
{
    using Orx::Qel::Leafcast::LegendLines;
    // Rectangle values are cut toward zero, so -10.9 shows as -10 and 300.99 as 300. The scale is
    // printed at full precision, so 0.1 reads 0.10000000000000001 while 1.0 reads 1.
    const auto lines = LegendLines("Leafcast.dll Draw error: boom", {850, -1100, 0.1, 300, 301, 200, 201},
                                   {0, 0, 612, 792}, {-10.9, 20.5, 300.99, 400.2}, {0, 0, 450.75, 300});
    const std::vector<std::string> expected = {
        "Leafcast.dll Draw error: boom",
        "Input Args: Map Origin (850,-1100)",
        "            Scale 0.10000000000000001",
        "            L = 300 R = 301 A = 200 B = 201",
        "Page info: MediaBox = (0,0) (612,792)",
        "Source rectangle: (-10,20) (300,400)",
        "Dest rectangle: (0,0) (450,300)",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(LegendLines("", {0, 0, 1.0, 0, 0, 0, 0}, {}, {}, {})[2], "            Scale 1");
}

} // namespace
