/*
 * Runs the audit of one chart. AuditChart reads the chart's georeference method and calls the
 * checks that method needs, in a fixed order. Each check reads the catalogue and appends its
 * findings through a Findings helper, which stamps every entry with the chart's indices and its
 * current area and chart names. The file check compares the catalogue's stored write time with the
 * file system's, the two-point check judges the first two reference points, the circle check
 * judges the reference point, perimeter points and stored scale, and the embedded check asks the
 * caller's probe. The checks share only the entries vector, so their call order fixes only the
 * order of findings.
 */
#include "zorvane/audit/AuditChecks.h"

#include <cerrno>
#include <cmath>

#include <sys/stat.h>

#include "gazetta/IGazetta.h"
#include "platform/Paths.h"
#include "zorvane/geo/ChartGeoPoints.h"
#include "zorvane/geo/Units.h"

namespace zorvane::audit {

namespace {

namespace Method = GazettaV2::GeoReferenceMethod;
namespace PointType = GazettaV2::GeoPointType;

// Shared by the two-point and circle checks. The circle check adds it twice, each time with
// different advice.
constexpr const char* kNotGeoreferenced = "Chart is not georeferenced.";
// The same advice goes with both the far-apart finding and the too-close finding.
constexpr const char* kPointDistanceAdvice = "Generally the farther apart the reference points\r\n"
                                             "the better.  Check the lat/lon of these points and\r\n"
                                             "make sure they are correct.";
// Used by the circle check for too few perimeter points, and by the embedded check when the probe
// says the image has no georeference.
constexpr const char* kMissingGeorefData = "Missing georeference data";
// One problem text for both scale findings (meters and pixels). They differ only in their advice.
constexpr const char* kMissingScaleData = "Missing scale data";

// Two reference points further apart than this in both latitude and longitude (degrees) are
// suspicious; closer than the small limits in pixels and degrees, they are too close to use.
constexpr double kFarApartDegrees = 25;
constexpr int kClosePixels = 9;
constexpr double kCloseDegrees = 0.0083;
// A plausible reference circle, in pixels; a reference distance of at least one nautical mile
// and ten pixels.
constexpr double kMinCircleRadius = 25;
// The radius limits are inclusive: radii 25 and 10000 pass, while 24 and 10001 are reported.
constexpr double kMaxCircleRadius = 10000;
// Both scale tests use a strict less-than, so exactly 1852 m and exactly 10 pixels pass.
constexpr double kMinReferenceMeters = 1852;
constexpr double kMinReferencePixels = 10;

// A null name from the catalogue becomes an empty string, so an entry can always be built.
std::string Text(const char* text)
{
    return text ? text : "";
}

// Holds references to the catalogue and the entries vector, so it must not outlive either. It is
// built per check and is used only for appending.
class Findings {
public:
    Findings(GazettaV2::IGazettaV2& catalogue, ChartRef chart, std::vector<CAuditEntry>& entries)
        : m_catalogue(catalogue), m_chart(chart), m_entries(entries)
    {
    }

    void Add(std::string problem, std::string advice)
    {
        // The names are read from the catalogue at each Add, not once per chart.
        m_entries.push_back({m_chart.area, m_chart.chart, Text(m_catalogue.GetAreaName(m_chart.area)),
                             Text(m_catalogue.GetChartName(m_chart.area, m_chart.chart)), std::move(problem),
                             std::move(advice)});
    }

private:
    GazettaV2::IGazettaV2& m_catalogue;
    ChartRef m_chart;
    std::vector<CAuditEntry>& m_entries;
};

// Copies the points the predicate accepts and keeps their index order, so chosen[0] and chosen[1]
// are the first two such points in the catalogue.
ChartGeoPoints OfType(const ChartGeoPoints& points, bool (*wanted)(const ChartGeoPoint& point))
{
    ChartGeoPoints chosen;
    for (const ChartGeoPoint& p : points)
        if (wanted(p))
            chosen.push_back(p);
    return chosen;
}

// ChartGeoPoint decides which types count. In the tests, GeoPoint and NavAidLocation count, while
// CirclePerimeter and MapBoundary do not.
bool IsReferencePoint(const ChartGeoPoint& point)
{
    return point.IsReference();
}

bool IsPerimeterPoint(const ChartGeoPoint& point)
{
    return point.type == PointType::CirclePerimeter;
}

// The distance of two pixel positions, in double: the file may hold any int, and the distance of
// two ints need not fit in one.
double PixelsApart(int a, int b)
{
    // For example, INT_MIN and INT_MAX are 4294967295 apart. That overflows int but is exact in
    // double.
    return std::fabs(static_cast<double>(a) - b);
}

// The true argument asks for the full path. The tests show it joins the data folder and the stored
// name.
std::string FullFileName(GazettaV2::IGazettaV2& catalogue, ChartRef chart)
{
    return Text(catalogue.GetChartFileName(chart.area, chart.chart, true));
}

} // namespace

// Cases are tried in order: an empty name and a directory count as Missing; a readable write time
// counts as Found; ENOENT or ENOTDIR count as Missing. Any other failure keeps the default
// Unreadable state, which CheckChartFile reports nothing for.
ChartFileLook LookAtChartFile(const std::string& fullPath)
{
    ChartFileLook look;
    // Both stat and the time lookup may change errno. The caller's errno is put back before
    // returning.
    const int savedErrno = errno;
    struct stat info {};
    if (fullPath.empty()) {
        look.state = ChartFileLook::State::Missing;
    } else if (::stat(platform::ToFileSystemPath(fullPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        look.state = ChartFileLook::State::Missing; // a chart with no file name names its folder
    } else if (platform::GetFileLastWriteTime(fullPath, look.lastWrite)) {
        look.state = ChartFileLook::State::Found;
    } else if (errno == ENOENT || errno == ENOTDIR) {
        look.state = ChartFileLook::State::Missing; // also a folder that does not exist
    }
    errno = savedErrno;
    return look;
}

void CheckChartFile(GazettaV2::IGazettaV2& catalogue, ChartRef chart, std::vector<CAuditEntry>& entries)
{
    const ChartFileLook look = LookAtChartFile(FullFileName(catalogue, chart));
    Findings findings(catalogue, chart, entries);
    if (look.state == ChartFileLook::State::Missing) {
        findings.Add("The chart file could not be found.", "Open the chart record and locate the PDF or TIFF file.");
        return;
    }
    // An Unreadable file is neither missing nor comparable, so it gets no finding.
    if (look.state != ChartFileLook::State::Found)
        return;
    // Both times to the millisecond: the file system's finer digits are not a change.
    platform::FileTime stored;
    // A chart with no readable stored time is never reported as changed.
    if (!catalogue.GetFileDateTime(chart.area, chart.chart, &stored.year, &stored.month, &stored.day, &stored.hour,
                                   &stored.minute, &stored.second, &stored.millisecond))
        return;
    // Only a stored time strictly earlier than the file's write time is a change. A stored time
    // later than the file's write time is not reported.
    if (stored < look.lastWrite)
        findings.Add("The chart file has changed since it was georeferenced.",
                     "Open the chart record and review the georefrence points.  Update as needed.");
}

void CheckTwoPointGeoref(GazettaV2::IGazettaV2& catalogue, ChartRef chart, std::vector<CAuditEntry>& entries)
{
    // A chart whose points cannot be counted is not checked.
    const std::optional<ChartGeoPoints> points = TryReadChartGeoPoints(catalogue, chart.area, chart.chart);
    if (!points)
        return;
    const ChartGeoPoints refs = OfType(*points, IsReferencePoint);
    Findings findings(catalogue, chart, entries);
    // This covers both no reference point and exactly one.
    if (refs.size() < 2) {
        findings.Add(kNotGeoreferenced, "Georeference the chart using one of the supported methods.");
        return;
    }
    const ChartGeoPoint& p1 = refs[0];
    const ChartGeoPoint& p2 = refs[1];
    const double dLat = std::fabs(p1.latitude - p2.latitude);
    const double dLon = std::fabs(p1.longitude - p2.longitude);
    // Both axes must exceed 25 degrees, strictly. 30 by 10 degrees passes, and 25 by 25 passes.
    // Because of the else, a pair is never reported as both far apart and close.
    if (dLat > kFarApartDegrees && dLon > kFarApartDegrees)
        findings.Add("Georeference points are very far apart.", kPointDistanceAdvice);
    else if (PixelsApart(p1.x, p2.x) <= kClosePixels && PixelsApart(p1.y, p2.y) <= kClosePixels &&
             dLat < kCloseDegrees && dLon < kCloseDegrees)
        findings.Add("Georeference points are very close together.", kPointDistanceAdvice);
}

void CheckCircleGeoref(GazettaV2::IGazettaV2& catalogue, ChartRef chart, std::vector<CAuditEntry>& entries)
{
    // A chart whose points cannot be counted is not checked.
    const std::optional<ChartGeoPoints> points = TryReadChartGeoPoints(catalogue, chart.area, chart.chart);
    if (!points)
        return;
    Findings findings(catalogue, chart, entries);
    // A chart without any reference point gets the same problem twice, first with the review
    // advice and then with the add advice.
    if (OfType(*points, IsReferencePoint).empty()) {
        findings.Add(kNotGeoreferenced, "Review the geo-point location on the map and\r\nthe latitude/longitude.");
        findings.Add(kNotGeoreferenced, "Add a georeference point to the map.");
    }
    const ChartGeoPoints perimeter = OfType(*points, IsPerimeterPoint);
    // With fewer than three perimeter points no radius is computed. Only the first three points,
    // in index order, are used.
    if (perimeter.size() < 3) {
        findings.Add(kMissingGeorefData, "Add three circle perimeter points along the edge of a reference\r\n"
                                         "circle on the map or select a different georeference method.");
    } else {
        const double radius = CircleRadiusFromThreePoints(perimeter[0].x, perimeter[0].y, perimeter[1].x,
                                                          perimeter[1].y, perimeter[2].x, perimeter[2].y);
        // The tests show that three points on a line also land outside this range and are
        // reported.
        if (radius < kMinCircleRadius || radius > kMaxCircleRadius)
            findings.Add("Potentially bad georeference data", "Ensure that the three green circle perimeter points lie along\r\n"
                                                              "the perimeter of a reference circle on the map.");
    }
    double meters = 0;
    // A distance the catalogue cannot read gives no finding. The zero start value is compared only
    // after a successful read.
    if (catalogue.GetReferenceDistanceMeters(chart.area, chart.chart, &meters) && meters < kMinReferenceMeters)
        findings.Add(kMissingScaleData, "Enter a circle radius value.\r\nThe radius needs to be greater than 1 nautical mile.");
    double pixels = 0;
    if (catalogue.GetReferenceDistancePixels(chart.area, chart.chart, &pixels) && pixels < kMinReferencePixels)
        findings.Add(kMissingScaleData, "The chart editor needs to recalculate the circle radius.\r\n"
                                        "Adjust one of the points along the perimeter of the reference circle.");
}

void CheckEmbeddedGeoref(GazettaV2::IGazettaV2& catalogue, ChartRef chart, const EmbeddedGeorefProbe& probe,
                         std::vector<CAuditEntry>& entries)
{
    // An empty probe skips the check entirely.
    if (!probe)
        return;
    const std::optional<bool> hasGeoref = probe(FullFileName(catalogue, chart));
    // An empty optional (no image type opens the file) is silent. Only an explicit false is
    // reported.
    if (hasGeoref && !*hasGeoref)
        Findings(catalogue, chart, entries)
            .Add(kMissingGeorefData, "The chart file is missing georeference data.  Re-check the file\r\n"
                                     "or use a different georeference method.");
}

// The embedded method does not look at the file itself. Unknown methods add nothing and still
// return true. False comes only from an unreadable method, for example a chart index that does not
// exist.
bool AuditChart(GazettaV2::IGazettaV2& catalogue, ChartRef chart, const EmbeddedGeorefProbe& probe,
                std::vector<CAuditEntry>& entries)
{
    int method = 0;
    if (!catalogue.GetGeoReferenceMethod(chart.area, chart.chart, &method))
        return false;
    switch (method) {
    case Method::TwoPoint:
        CheckChartFile(catalogue, chart, entries);
        CheckTwoPointGeoref(catalogue, chart, entries);
        break;
    case Method::ThreePointCirclePerimeter:
        CheckChartFile(catalogue, chart, entries);
        CheckCircleGeoref(catalogue, chart, entries);
        break;
    case Method::ReferenceLine:
        CheckChartFile(catalogue, chart, entries);
        break;
    case Method::EmbededGeoReferenceData:
        CheckEmbeddedGeoref(catalogue, chart, probe, entries);
        break;
    default:
        break;
    }
    return true;
}

} // namespace zorvane::audit
