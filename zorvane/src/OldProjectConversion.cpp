// Conversion of projects of catalogue versions 1 and 2, whose charts kept their reference
// points in the chart files, through the outside "OrxGeoTiff.dll". The library of this system
// reports version 5 for every file, so the conversion does not run with it.
#include "ZorvaneDoc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/Module.h"
#include "platform/Prompt.h"

namespace zorvane {
namespace {

// What the editor calls of the conversion object (the DLL is outside the system; this order
// of operations is the one the editor expects).
class IOrxGeoTiff {
public:
    virtual ~IOrxGeoTiff() = default;
    // Reads an old chart file.
    virtual bool Load(const char* path) = 0;
    // The file's reference values by index (0, 1, 3, 4: first reference x, y, longitude,
    // latitude; 6, 7, 9, 10: the second).
    virtual double GetValue(int index) = 0;
    // The latitude and longitude of a pixel.
    virtual bool PixelToLatLon(double x, double y, double* latitude, double* longitude) = 0;
};
using CreateOrxGeoTiffFn = IOrxGeoTiff* (*)();

// A value truncated to a whole pixel, held within the int range.
int WholePixel(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(value, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

// Takes the two reference points of every chart from its old chart file into the catalogue.
void ConvertCharts(IOrxGeoTiff& converter, GazettaV2::IGazettaV2& gazetta, const std::string& projectDirectory)
{
    int areas = 0;
    gazetta.GetAreaCount(&areas);
    for (int area = 0; area < areas; ++area) {
        int charts = 0;
        gazetta.GetChartCount(area, &charts);
        for (int chart = 0; chart < charts; ++chart) {
            const std::string file = projectDirectory + gazetta.GetChartFileName(area, chart, true);
            converter.Load(file.c_str());
            gazetta.InsertGeoPoint(area, chart, 0);
            gazetta.SetGeoPointX(area, chart, 0, WholePixel(converter.GetValue(0)));
            gazetta.SetGeoPointY(area, chart, 0, WholePixel(converter.GetValue(1)));
            gazetta.SetGeoPointLatitude(area, chart, 0, converter.GetValue(4));
            gazetta.SetGeoPointLongitude(area, chart, 0, converter.GetValue(3));

            int x = WholePixel(converter.GetValue(6)), y = WholePixel(converter.GetValue(7));
            double latitude = converter.GetValue(10), longitude = converter.GetValue(9);
            if (latitude == 0 && longitude == 0) {
                x = y = 0;
                converter.PixelToLatLon(0, 0, &latitude, &longitude);
            }
            gazetta.InsertGeoPoint(area, chart, 1);
            gazetta.SetGeoPointX(area, chart, 1, x);
            gazetta.SetGeoPointY(area, chart, 1, y);
            gazetta.SetGeoPointLatitude(area, chart, 1, latitude);
            gazetta.SetGeoPointLongitude(area, chart, 1, longitude);
        }
    }
}

// Converts through the outside library; false when it or its conversion object is missing. The
// object goes before the library that made it.
bool ConvertThroughOldLibrary(GazettaV2::IGazettaV2& gazetta, const std::string& projectDirectory)
{
    const platform::LoadedModule library("OrxGeoTiff.dll");
    const auto create = library.Find<CreateOrxGeoTiffFn>("CreateOrxGeoTiff");
    const std::unique_ptr<IOrxGeoTiff> converter(create ? create() : nullptr);
    if (!converter)
        return false;
    ConvertCharts(*converter, gazetta, projectDirectory);
    return true;
}

} // namespace

void CZorvaneDoc::ConvertOldProject()
{
    if (!ConvertThroughOldLibrary(*m_pGazetta, m_strProjectDirectory)) {
        platform::ShowMessage("OrxGeoTiff.dll was not loaded into memory.  Project cannot be morphed.", {},
                              platform::PromptButtons::Ok, platform::PromptIcon::Warning);
        return;
    }
    platform::ShowMessage("The project file is downrevd.  Be sure to save project to convert to new format.", {},
                          platform::PromptButtons::Ok, platform::PromptIcon::Information);
}

} // namespace zorvane
