// Own test program: the registration happens once per process, so this process must not have
// opened any TIFF through libgeotiff (whose own extender would register the GeoTIFF tags too).
#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>

#include "GeoTiffFixtures.h"
#include "MutexHolder.h"
#include "geotiff/GeoTiffImage.h"
#include "platform/testing/TempFolder.h"

namespace gazetta::geotiff::testing {
namespace {

int g_nRecordedCalls = 0;
TIFFExtendProc g_pfnBeforeTest = nullptr;

void RecordingExtender(TIFF* tiff)
{
    ++g_nRecordedCalls;
    if (g_pfnBeforeTest != nullptr)
        g_pfnBeforeTest(tiff);
}

void WritePlainTiff(const std::string& path)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    unsigned char row[4] = {0, 1, 2, 3};
    TIFFWriteScanline(tiff, row, 0, 0);
    TIFFClose(tiff);
}

struct ExpectedTag {
    ttag_t tag;
    const char* name;
    TIFFDataType type;
    bool countPassed;
};

const ExpectedTag kExpectedTags[] = {
    {33550, "GeoPixelScale", TIFF_DOUBLE, true},   {34264, "GeoTransformationMatrix", TIFF_DOUBLE, true},
    {33922, "GeoTiePoints", TIFF_DOUBLE, true},    {34735, "GeoKeyDirectory", TIFF_SHORT, true},
    {34736, "GeoDoubleParams", TIFF_DOUBLE, true}, {34737, "GeoASCIIParams", TIFF_ASCII, false},
    {42112, "GDAL_METADATA", TIFF_ASCII, false},   {42113, "GDAL_NODATA", TIFF_ASCII, false},
};

// Opens the file and answers how many extender calls that made; checks the tags on the way.
int OpenAndCheckTags(const std::string& path, bool registered)
{
    const int before = g_nRecordedCalls;
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    EXPECT_NE(tiff, nullptr);
    if (tiff == nullptr)
        return 0;
    for (const ExpectedTag& expected : kExpectedTags) {
        SCOPED_TRACE(expected.name);
        const TIFFField* field = TIFFFindField(tiff, expected.tag, TIFF_ANY);
        if (!registered) {
            EXPECT_EQ(field, nullptr);
            continue;
        }
        if (field == nullptr) {
            ADD_FAILURE() << "tag not registered";
            continue;
        }
        EXPECT_STREQ(TIFFFieldName(field), expected.name);
        EXPECT_EQ(TIFFFieldDataType(field), expected.type);
        EXPECT_EQ(TIFFFieldPassCount(field) != 0, expected.countPassed);
        EXPECT_EQ(TIFFFieldReadCount(field), TIFF_VARIABLE);
        EXPECT_EQ(TIFFFieldWriteCount(field), TIFF_VARIABLE);
    }
    TIFFClose(tiff);
    return g_nRecordedCalls - before;
}

TEST(TiffTagExtenderTest, RegistersOnceAndChainsToThePreviousExtender)
{
    platform::testing::TempFolder folder;
    const std::string path = folder.File("plain.tif");
    WritePlainTiff(path);
    g_pfnBeforeTest = TIFFSetTagExtender(RecordingExtender);

    // "TIFFlib_mutex" busy at the first try: the call waits for it, then leaves the
    // registration to a later call.
    {
        CMutexHolderProcess holder;
        ASSERT_TRUE(holder.Start("TIFFlib_mutex", 200));
        InstallTiffTagExtender();
    }
    const int callsPerOpen = OpenAndCheckTags(path, false);
    EXPECT_GT(callsPerOpen, 0);

    // Registered now, and the extender that was there before is still called.
    InstallTiffTagExtender();
    EXPECT_EQ(OpenAndCheckTags(path, true), callsPerOpen);

    // Further calls register nothing more (a second registration would chain to itself).
    InstallTiffTagExtender();
    InstallTiffTagExtender();
    EXPECT_EQ(OpenAndCheckTags(path, true), callsPerOpen);
}

} // namespace
} // namespace gazetta::geotiff::testing
