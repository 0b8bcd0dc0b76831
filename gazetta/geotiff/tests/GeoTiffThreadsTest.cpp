// Several threads, each with its own image, convert at the same time. Every open, conversion
// and close is serialised by the one named mutex; a conversion that did not get it in time
// answers false and is simply tried again.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "GeoTiffFixtures.h"
#include "geotiff/GeoTiffImage.h"
#include "platform/testing/TempFolder.h"

namespace gazetta::geotiff::testing {
namespace {

constexpr int kThreads = 4;
constexpr int kSwitches = 6; // each thread changes files this often
constexpr int kRounds = 20;  // conversions between changes
constexpr int kTries = 2000;

bool Retry(const std::function<bool()>& conversion)
{
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (conversion())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

struct Chart {
    std::string path;
    double latitude, longitude; // a position on it
    double x = 0.0, y = 0.0;     // its pixel, found by one thread alone
};

TEST(GeoTiffThreadsTest, ImagesOfSeveralThreadsConvertTheSame)
{
    platform::testing::TempFolder folder;
    std::vector<Chart> charts = {{folder.File(kUtm32.name), 50.0, 9.0}, {folder.File(kLambert93.name), 48.5, 2.5}};
    WriteGeoTiff(charts[0].path, kUtm32);
    WriteGeoTiff(charts[1].path, kLambert93);
    for (Chart& chart : charts) {
        CGeoTiffImage image;
        chart.y = chart.latitude;
        chart.x = chart.longitude;
        ASSERT_TRUE(image.LatLonToPixel(chart.path, &chart.y, &chart.x));
    }

    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            CGeoTiffImage image;
            for (int round = 0; round < kSwitches * kRounds; ++round) {
                const Chart& chart = charts[static_cast<size_t>(round / kRounds + t) % charts.size()];
                double y = 0.0, x = 0.0;
                bool converted = Retry([&] {
                    y = chart.latitude;
                    x = chart.longitude;
                    return image.LatLonToPixel(chart.path, &y, &x);
                });
                if (!converted || x != chart.x || y != chart.y)
                    ++mismatches[t];
                converted = Retry([&] {
                    x = chart.x;
                    y = chart.y;
                    return image.PixelToLatLon(chart.path, &x, &y);
                });
                if (!converted || std::abs(x - chart.longitude) > 1e-9 || std::abs(y - chart.latitude) > 1e-9)
                    ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

} // namespace
} // namespace gazetta::geotiff::testing
