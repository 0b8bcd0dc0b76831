#pragma once
// A generated catalogue of 20,000 charts in 200 areas, each chart with two reference points
// and four MapBoundary corners, reached through the library loaded as callers load it.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "gazetta/IGazetta.h"
#include "platform/Module.h"
#include "private_folder.h"

namespace gazetta_bench {

struct Destroy {
    void operator()(IGazetta* object) const { delete object; }
};
using Catalogue = std::unique_ptr<GazettaV2::IGazettaV2, Destroy>;

// A private folder of this process's own (private_folder.h), removed when the process that made
// it ends.
inline const std::string& PrivateFolder()
{
    struct Folder {
        std::string path = bench_support::MakePrivateFolder("gazetta-bench").string();
        pid_t owner = ::getpid();
        ~Folder()
        {
            std::error_code ignored;
            if (::getpid() == owner)
                std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

inline Catalogue NewCatalogue()
{
    static platform::ModuleHandle module = platform::LoadModule("Gazetta.dll");
    auto create = platform::FindExportAs<CreateGazettaV2Function>(module, "CreateGazettaV2");
    return Catalogue(create ? create() : nullptr);
}

constexpr int kAreas = 200;
constexpr int kChartsPerArea = 100;

// Area a spans latitudes -50 + a/2 ..., its charts 1.5 by 1.5 degrees side by side in longitude,
// overlapping their neighbours a little.
inline void Fill(GazettaV2::IGazettaV2& cat)
{
    using namespace GazettaV2;
    for (int a = 0; a < kAreas; ++a) {
        const int area = cat.AddArea();
        cat.SetAreaName(area, ("Area " + std::to_string(a)).c_str());
        for (int c = 0; c < kChartsPerArea; ++c) {
            const int chart = cat.AddChart(area);
            const std::string name = "Chart " + std::to_string(a) + "-" + std::to_string(c);
            cat.SetChartName(area, chart, name.c_str());
            cat.SetChartFileName(area, chart, ("vfr\\" + name + ".pdf").c_str());
            cat.SetFileDateTime(area, chart, 2021, 3, 14, 15, 9, 26, 535);
            cat.SetGeoReferenceMethod(area, chart, GeoReferenceMethod::TwoPoint);
            cat.SetReferenceDistanceMeters(area, chart, 1852.0);
            cat.SetMapRotation(area, chart, 0.25 * (c % 8));
            const double north = -50.0 + a * 0.5 + 1.5;
            const double west = -170.0 + c * 3.3;
            cat.AddGeoPoint(area, chart, GeoPointType::GeoPoint, 100, 100, north - 0.1, west + 0.1);
            cat.AddGeoPoint(area, chart, GeoPointType::NavAidLocation, 1900, 1900, north - 1.4, west + 1.4);
            cat.SetGeoPointIdent(area, chart, 1, 0, "ABC");
            for (auto [x, y] : {std::pair{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}})
                cat.AddGeoPoint(area, chart, GeoPointType::MapBoundary, x, y, 0.0, 0.0);
        }
    }
}

} // namespace gazetta_bench
