// Charts whose georeference is embedded in a GeoTIFF image, through the interface: the
// conversions, when the image is opened and closed, and the list of open images per catalogue.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>

#include "GazettaLibrary.h"
#include "GeoTiffFixtures.h"
#include "platform/testing/TempFolder.h"

namespace {

using namespace gazetta::geotiff::testing;
namespace Method = GazettaV2::GeoReferenceMethod;

class GeoTiffChartTest : public ::testing::Test {
protected:
    static constexpr int kCharts = 7;

    void SetUp() override
    {
        ASSERT_NE(gazetta_test::GazettaModule(), nullptr) << platform::LastModuleError();
        std::filesystem::create_directories(folder.Path() + "/sub");
        std::string charts;
        for (int i = 0; i < kCharts; ++i) {
            WriteGeoTiff(folder.File("sub/map" + std::to_string(i) + ".tif"), kUtm32);
            // Stored as written on Windows; opened with '/'.
            charts += "<Chart Name=\"c" + std::to_string(i) + "\" File=\"sub\\map" + std::to_string(i)
                + ".tif\" GeoReferenceMethod=\"EmbededGeoReferenceData\"/>";
        }
        WriteGeoTiff(folder.File("geographic.tif"), kGeographic);
        WriteGeoTiff(folder.File("plain.tif"), kPlainTiff);
        LambertKeys absurd = kUserLambert;
        absurd.falseEasting = absurd.falseNorthing = 1e300;
        WriteLambertGeoTiff(folder.File("absurd.tif"), absurd);
        charts += "<Chart Name=\"geographic\" File=\"geographic.tif\" GeoReferenceMethod=\"EmbededGeoReferenceData\"/>"
                  "<Chart Name=\"plain\" File=\"plain.tif\" GeoReferenceMethod=\"EmbededGeoReferenceData\"/>"
                  "<Chart Name=\"missing\" File=\"none.tif\" GeoReferenceMethod=\"EmbededGeoReferenceData\"/>"
                  "<Chart Name=\"absurd\" File=\"absurd.tif\" GeoReferenceMethod=\"EmbededGeoReferenceData\"/>";
        platform::testing::WriteBytes(catalogue(), "<Gazetta Version=\"4\"><Area><Name>A</Name>" + charts + "</Area></Gazetta>");
        cat = gazetta_test::NewCatalogue();
        ASSERT_TRUE(cat->LoadFile(catalogue().c_str()));
    }

    std::string catalogue() const { return folder.File("catalogue.xml"); }

    // Indices of the chart images that this process holds open.
    std::set<int> OpenCharts() const
    {
        std::set<int> open;
        DIR* fds = opendir("/proc/self/fd");
        while (dirent* entry = readdir(fds)) {
            char target[PATH_MAX];
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
            if (length <= 0)
                continue;
            const std::string path(target, length);
            const std::string prefix = folder.Path() + "/sub/map";
            if (path.rfind(prefix, 0) == 0)
                open.insert(std::stoi(path.substr(prefix.size())));
        }
        closedir(fds);
        return open;
    }

    bool ToLatLon(IGazetta& catalogue, int chart, double x = 3.0, double y = 5.0)
    {
        return catalogue.PixelToLatLon(0, chart, &x, &y);
    }

    platform::testing::TempFolder folder;
    gazetta_test::CatalogueV2 cat;
};

TEST_F(GeoTiffChartTest, ConvertsAsLibgeotiffDoes)
{
    EXPECT_TRUE(cat->IsGeoReferenced(0, 0, 0));
    CLibgeotiffReference reference(folder.File("sub/map0.tif"));
    ASSERT_TRUE(reference.IsOpen());
    double x = 3.5, y = 7.25, refX = 3.5, refY = 7.25;
    ASSERT_TRUE(cat->PixelToLatLon(0, 0, &x, &y));
    ASSERT_TRUE(reference.PixelToLatLon(&refX, &refY));
    EXPECT_NEAR(x, refX, 1e-9);
    EXPECT_NEAR(y, refY, 1e-9);
    double latitude = y, longitude = x;
    ASSERT_TRUE(cat->LatLonToPixel(0, 0, &latitude, &longitude));
    EXPECT_NEAR(longitude, 3.5, 1e-6);
    EXPECT_NEAR(latitude, 7.25, 1e-6);

    double a = 91.0, b = 8.0;
    EXPECT_FALSE(cat->LatLonToPixel(0, 0, &a, &b)); // the range test comes first
    EXPECT_EQ(a, 91.0);
}

TEST_F(GeoTiffChartTest, ImagesThatCannotConvert)
{
    // Geographic, plain TIFF, missing file, and a false origin of 1e300 m, whose PROJ text
    // libgeotiff could not hold: the process went down with it.
    for (int chart : {kCharts, kCharts + 1, kCharts + 2, kCharts + 3}) {
        double a = 50.0, b = 8.0;
        EXPECT_FALSE(cat->LatLonToPixel(0, chart, &a, &b)) << chart;
        double x = 1.0, y = 1.0;
        EXPECT_FALSE(cat->PixelToLatLon(0, chart, &x, &y)) << chart;
    }
}

// Counts the opens of one file from the moment it is made. Identical events in a row merge
// into one, so closes are watched too.
class OpenCounter {
public:
    explicit OpenCounter(const std::string& path) : m_fd(inotify_init1(IN_NONBLOCK))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_CLOSE); // closes keep opens apart
    }
    ~OpenCounter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    // Opens since the last call.
    int Opens()
    {
        int opens = 0;
        char buffer[4096];
        for (ssize_t length; (length = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (const char* at = buffer; at < buffer + length;) {
                inotify_event event; // copied out: the buffer holds bytes, not events
                std::memcpy(&event, at, sizeof event);
                opens += (event.mask & IN_OPEN) != 0;
                at += sizeof event + event.len;
            }
        }
        return opens;
    }

private:
    int m_fd;
};

// A conversion tries to open the image once, also when that open fails (here: a TIFF
// without GeoTIFF keys).
TEST_F(GeoTiffChartTest, OneOpenAttemptPerConversion)
{
    OpenCounter counter(folder.File("plain.tif"));
    ASSERT_EQ(counter.Opens(), 0);
    const int plain = kCharts + 1;
    double x = 1.0, y = 1.0;
    EXPECT_FALSE(cat->PixelToLatLon(0, plain, &x, &y));
    EXPECT_EQ(counter.Opens(), 1);
    double latitude = 50.0, longitude = 8.0;
    EXPECT_FALSE(cat->LatLonToPixel(0, plain, &latitude, &longitude));
    EXPECT_EQ(counter.Opens(), 1);
}

TEST_F(GeoTiffChartTest, OpenedOnceAndClosedByAnotherMethod)
{
    EXPECT_TRUE(OpenCharts().empty()); // loading opens nothing
    ASSERT_TRUE(ToLatLon(*cat, 0));
    ASSERT_TRUE(ToLatLon(*cat, 0));
    EXPECT_EQ(OpenCharts(), (std::set<int>{0}));
    cat->SetGeoReferenceMethod(0, 0, Method::TwoPoint);
    EXPECT_FALSE(ToLatLon(*cat, 0));
    EXPECT_TRUE(OpenCharts().empty());
}

TEST_F(GeoTiffChartTest, AtMostFiveStayOpenLeastRecentlyUsedGoesFirst)
{
    for (int chart : {0, 1, 2, 3, 4})
        ASSERT_TRUE(ToLatLon(*cat, chart));
    EXPECT_EQ(OpenCharts(), (std::set<int>{0, 1, 2, 3, 4}));
    ASSERT_TRUE(ToLatLon(*cat, 0)); // chart 0 is the newest again
    ASSERT_TRUE(ToLatLon(*cat, 5)); // the sixth closes the least recently used: chart 1
    EXPECT_EQ(OpenCharts(), (std::set<int>{0, 2, 3, 4, 5}));
    ASSERT_TRUE(ToLatLon(*cat, 6));
    EXPECT_EQ(OpenCharts(), (std::set<int>{0, 3, 4, 5, 6}));
    cat.reset(); // destroying the catalogue closes every image
    EXPECT_TRUE(OpenCharts().empty());
}

TEST_F(GeoTiffChartTest, FirstGenerationEvictsOnlyWhenAskedForAFileName)
{
    auto first = gazetta_test::NewFirstGeneration();
    ASSERT_TRUE(first->LoadFile(catalogue().c_str()));
    cat.reset();
    for (int chart = 0; chart < kCharts; ++chart)
        ASSERT_TRUE(ToLatLon(*first, chart));
    EXPECT_EQ(OpenCharts().size(), 7u);
    EXPECT_STREQ(first->GetChartFileName(0, 0, false), "sub\\map0.tif");
    EXPECT_EQ(OpenCharts(), (std::set<int>{0, 2, 3, 4, 5, 6}));
    EXPECT_EQ(std::string(first->GetChartFileName(0, 3, true)), folder.Path() + "/sub/map3.tif");
    EXPECT_EQ(OpenCharts(), (std::set<int>{0, 3, 4, 5, 6}));
}

TEST_F(GeoTiffChartTest, ACopiedChartOpensItsOwnImage)
{
    ASSERT_TRUE(ToLatLon(*cat, 0));
    int dstArea = 0, dstChart = 1;
    ASSERT_TRUE(cat->CopyChart(0, 0, &dstArea, &dstChart));
    ASSERT_TRUE(ToLatLon(*cat, 1)); // now names map0.tif: the old image is closed, map0 opened
    std::set<int> open = OpenCharts();
    EXPECT_EQ(open.count(1), 0u);
    cat->DeleteChart(0, 0);
    cat->DeleteChart(0, 0);
    EXPECT_TRUE(OpenCharts().empty());
}

} // namespace
