/*
 * Tests the audit checks against a catalogue fixture with a temporary data folder. Each case adds
 * a fresh chart, sets its file, times, method, points or scale, runs AuditChart or a single check,
 * and compares the problem texts in order. The file tests set real modification times with
 * nanoseconds, and use a FIFO to show that the audit returns without waiting on it. The threshold
 * tests pin each limit on both sides.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "PdfFixtures.h"
#include "platform/Module.h"
#include "platform/testing/TempFolder.h"
#include "plugins/PluginExports.h"
#include "zorvane/audit/AuditChecks.h"

namespace zorvane::audit {
namespace {

namespace Method = GazettaV2::GeoReferenceMethod;
namespace PointType = GazettaV2::GeoPointType;

// Keeps only the problem texts, in order, so both duplicates and check order are compared.
std::vector<std::string> Problems(const std::vector<CAuditEntry>& entries)
{
    std::vector<std::string> problems;
    for (const CAuditEntry& e : entries)
        problems.push_back(e.problem);
    return problems;
}

// These are written out again rather than shared with the checks, so any change of wording fails
// here.
const std::string kNotFound = "The chart file could not be found.";
const std::string kChanged = "The chart file has changed since it was georeferenced.";
const std::string kNotGeoreferenced = "Chart is not georeferenced.";
const std::string kFarApart = "Georeference points are very far apart.";
const std::string kClose = "Georeference points are very close together.";
const std::string kMissingData = "Missing georeference data";
const std::string kBadData = "Potentially bad georeference data";
const std::string kMissingScale = "Missing scale data";

// The PDF image type of the built plug-in, which the editor's audit offers embedded charts to.
// The plug-in stays loaded to the end of the test program, as in the editor.
std::unique_ptr<IImageType> NewPdfImageType()
{
    // Static so the module is loaded once per test program and is never unloaded while image types
    // made from it exist.
    static const platform::ModuleHandle plugin = platform::LoadModule("Leafcast.dll");
    const auto create = platform::FindExportAs<plugins::CreateImageTypeFn>(plugin, plugins::kImageTypeFactory);
    // Null when the module or its factory export is not found. The caller asserts non-null and
    // prints the module error.
    return std::unique_ptr<IImageType>(create ? create() : nullptr);
}

class AuditChecksTest : public testing::CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // Relative chart file names resolve inside the temporary folder.
        m_catalogue->SetDataDirectory(m_folder.Path().c_str());
    }

    // A chart file in the data folder, last written at 2021-03-14 15:09:26 UTC plus nanoseconds.
    void WriteChartFile(ChartRef chart, const std::string& name, long nanoseconds)
    {
        platform::testing::WriteBytes(m_folder.File(name), "chart");
        SetChartFileTime(chart, name, nanoseconds);
    }

    // The chart names the file, last written at 2021-03-14 15:09:26 UTC plus nanoseconds.
    void SetChartFileTime(ChartRef chart, const std::string& name, long nanoseconds)
    {
        std::tm utc {};
        // std::tm counts years from 1900 and months from 0. timegm reads the fields as UTC.
        utc.tm_year = 121, utc.tm_mon = 2, utc.tm_mday = 14, utc.tm_hour = 15, utc.tm_min = 9, utc.tm_sec = 26;
        // utimensat takes the access time, then the modification time. Both are set to the same
        // instant.
        const timespec times[2] = {{::timegm(&utc), nanoseconds}, {::timegm(&utc), nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, m_folder.File(name).c_str(), times, 0), 0);
        m_catalogue->SetChartFileName(chart.area, chart.chart, name.c_str());
    }

    std::vector<CAuditEntry> Audit(ChartRef chart, EmbeddedGeorefProbe probe = {})
    {
        std::vector<CAuditEntry> entries;
        // Every chart audited through this helper must have a readable method.
        EXPECT_TRUE(AuditChart(*m_catalogue, chart, probe, entries));
        return entries;
    }

    platform::testing::TempFolder m_folder;
};

TEST_F(AuditChecksTest, ChecksFollowTheChartsMethod)
{
    // embedded is what the probe returns. Only the embedded method calls the probe.
    struct Case { int method; std::optional<bool> embedded; std::vector<std::string> problems; };
    const Case cases[] = {
        {Method::None, std::nullopt, {}},
        {Method::TwoPoint, std::nullopt, {kNotFound, kNotGeoreferenced}},
        {Method::ThreePointCirclePerimeter, std::nullopt,
         {kNotFound, kNotGeoreferenced, kNotGeoreferenced, kMissingData, kMissingScale, kMissingScale}},
        {Method::ReferenceLine, std::nullopt, {kNotFound}},
        {Method::EmbededGeoReferenceData, std::nullopt, {}}, // no image type opens the file
        {Method::EmbededGeoReferenceData, false, {kMissingData}},
        {Method::EmbededGeoReferenceData, true, {}},
        {7, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const ChartRef chart = AddChart(c.method);
        m_catalogue->SetChartFileName(chart.area, chart.chart, "absent.pdf");
        std::string probed;
        const auto probe = [&](const std::string& path) { probed = path; return c.embedded; };
        EXPECT_EQ(Problems(Audit(chart, probe)), c.problems) << "method " << c.method;
        if (c.method == Method::EmbededGeoReferenceData) {
            // The probe receives the full path in the data folder, not the stored name.
            EXPECT_EQ(probed, m_folder.File("absent.pdf"));
        }
    }
    std::vector<CAuditEntry> entries;
    // Area 99 does not exist, so the method cannot be read.
    EXPECT_FALSE(AuditChart(*m_catalogue, {99, 0}, {}, entries)); // no such chart: not audited
    EXPECT_TRUE(entries.empty());
}

TEST_F(AuditChecksTest, EntryCarriesNamesAndTheExactTexts)
{
    const ChartRef chart = AddChart(Method::ReferenceLine);
    m_catalogue->SetAreaName(chart.area, "Alps");
    m_catalogue->SetChartName(chart.area, chart.chart, "Geneva");
    m_catalogue->SetChartFileName(chart.area, chart.chart, "vfr\\geneva.pdf");
    const std::vector<CAuditEntry> entries = Audit(chart);
    // Reference line checks only the file, so the missing file is the one finding.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].area, chart.area);
    EXPECT_EQ(entries[0].chart, chart.chart);
    EXPECT_EQ(entries[0].areaName, "Alps");
    EXPECT_EQ(entries[0].chartName, "Geneva");
    // Message joins the problem and the advice with CR LF.
    EXPECT_EQ(entries[0].Message(),
              "The chart file could not be found.\r\nOpen the chart record and locate the PDF or TIFF file.");
}

TEST_F(AuditChecksTest, FileTimeIsComparedToTheMillisecond)
{
    struct Case { long fileNanoseconds; int storedMillisecond; bool changed; };
    // 535999999 ns truncates to 535 ms, not 536, so it equals a stored 535. A file at 536 ms
    // against a stored 535 is a change.
    const Case cases[] = {
        {535'999'999, 535, false}, // sub-millisecond digits are not a change
        {535'000'000, 535, false},
        {536'000'000, 535, true},
        {535'999'999, 534, true},
        {100'000'000, 999, false}, // stored later than the file
    };
    for (const Case& c : cases) {
        const ChartRef chart = AddChart(Method::ReferenceLine);
        WriteChartFile(chart, "chart.pdf", c.fileNanoseconds);
        m_catalogue->SetFileDateTime(chart.area, chart.chart, 2021, 3, 14, 15, 9, 26, c.storedMillisecond);
        const std::vector<std::string> expected = c.changed ? std::vector{kChanged} : std::vector<std::string>{};
        EXPECT_EQ(Problems(Audit(chart)), expected) << c.fileNanoseconds << " vs " << c.storedMillisecond;
    }
    // A minute later in the stored time's terms: a change at a coarser field.
    const ChartRef chart = AddChart(Method::ReferenceLine);
    WriteChartFile(chart, "chart.pdf", 0);
    // The stored 15:08:59.999 is earlier than the file's 15:09:26.000 in the minute field, despite
    // the larger millisecond.
    m_catalogue->SetFileDateTime(chart.area, chart.chart, 2021, 3, 14, 15, 8, 59, 999);
    EXPECT_EQ(Problems(Audit(chart)), std::vector{kChanged});
}

TEST_F(AuditChecksTest, MissingFileOrFolderIsNotFoundOtherFailuresAreSilent)
{
    // A plain file used as a folder part of a path gives ENOTDIR.
    platform::testing::WriteBytes(m_folder.File("plain.pdf"), "not a folder");
    ::mkdir(m_folder.File("folder").c_str(), 0755);
    struct Case { std::string name; bool reported; };
    const Case cases[] = {
        {"absent.pdf", true},
        {"no-folder\\absent.pdf", true},     // the folder does not exist
        {"plain.pdf\\absent.pdf", true},     // the "folder" is a file (ENOTDIR)
        {"", true},                          // no file name names the data folder itself
        {"folder", true},                    // a folder is no chart file
        {std::string(5000, 'x') + ".pdf", false}, // the name cannot be looked at
    };
    for (const Case& c : cases) {
        const ChartRef chart = AddChart(Method::ReferenceLine);
        m_catalogue->SetChartFileName(chart.area, chart.chart, c.name.c_str());
        const std::vector<std::string> expected = c.reported ? std::vector{kNotFound} : std::vector<std::string>{};
        EXPECT_EQ(Problems(Audit(chart)), expected) << c.name.substr(0, 40);
    }
}

TEST_F(AuditChecksTest, ChartFileThatIsAFifoIsAuditedAtOnce)
{
    // A real PDF image type, so the probe opens files the way the editor does.
    std::unique_ptr<IImageType> pdf = NewPdfImageType();
    ASSERT_NE(pdf, nullptr) << platform::LastModuleError();
    const EmbeddedGeorefProbe probe = [&pdf](const std::string& path) -> std::optional<bool> {
        if (!pdf->Load(path.c_str()))
            return std::nullopt;
        return pdf->HasGeoReference();
    };
    pdf_fixtures::WriteQuadrantPdf(m_folder.File("chart.pdf"), 612, 792);
    // A FIFO would block an opener until a writer appears.
    ASSERT_EQ(::mkfifo(m_folder.File("pipe.pdf").c_str(), 0600), 0);
    ::alarm(20); // an audit that waits for a writer to the FIFO ends the test program here
    struct Case { int method; const char* file; std::vector<std::string> problems; };
    const Case cases[] = {
        {Method::EmbededGeoReferenceData, "chart.pdf", {kMissingData}}, // opened: a PDF carries no georeference
        {Method::EmbededGeoReferenceData, "pipe.pdf", {}},            // no image type opens it
        {Method::ReferenceLine, "pipe.pdf", {}},                      // there, and unchanged
        {Method::TwoPoint, "pipe.pdf", {kNotGeoreferenced}},
    };
    for (const Case& c : cases) {
        const ChartRef chart = AddChart(c.method);
        SetChartFileTime(chart, c.file, 0);
        // Stored with millisecond 0 to match the file times set with zero nanoseconds.
        m_catalogue->SetFileDateTime(chart.area, chart.chart, 2021, 3, 14, 15, 9, 26, 0);
        EXPECT_EQ(Problems(Audit(chart, probe)), c.problems) << c.method << " " << c.file;
    }
    ::alarm(0);
}

TEST_F(AuditChecksTest, TwoPointThresholds)
{
    struct P { int type, x, y; double lat, lon; };
    struct Case { const char* what; std::vector<P> points; std::vector<std::string> problems; };
    // NavAidLocation counts as a reference point, as the cases below show.
    const int kRef = PointType::GeoPoint, kNav = PointType::NavAidLocation;
    const Case cases[] = {
        {"no points", {}, {kNotGeoreferenced}},
        {"one reference", {{kRef, 0, 0, 10, 10}, {PointType::MapBoundary, 50, 50, 11, 11}}, {kNotGeoreferenced}},
        {"30 by 10 degrees", {{kRef, 0, 0, 40, 10}, {kNav, 900, 900, 10, 0}}, {}},
        {"30 by 30 degrees", {{kRef, 0, 0, 40, 40}, {kNav, 900, 900, 10, 10}}, {kFarApart}},
        {"exactly 25 degrees", {{kRef, 0, 0, 35, 35}, {kRef, 900, 900, 10, 10}}, {}},
        {"5 pixels, same place", {{kRef, 100, 100, 45, 7}, {kRef, 105, 105, 45, 7}}, {kClose}},
        {"9 pixels, 0.0082 degrees", {{kRef, 100, 100, 0, 0}, {kRef, 91, 109, 0.0082, -0.0082}}, {kClose}},
        {"12 pixels, same place", {{kRef, 100, 100, 45, 7}, {kRef, 112, 100, 45, 7}}, {}},
        {"5 pixels, 0.0083 degrees", {{kRef, 100, 100, 0, 7}, {kRef, 105, 100, 0.0083, 7}}, {}},
        // Pixel positions anywhere in the int range: the distance is taken whole, not wrapped.
        {"X at both ends of the int range", {{kRef, INT_MIN, 0, 45, 7}, {kRef, INT_MAX, 0, 45, 7}}, {}},
        {"Y at both ends of the int range", {{kRef, 0, INT_MAX, 45, 7}, {kRef, 0, INT_MIN, 45, 7}}, {}},
        {"both at INT_MIN", {{kRef, INT_MIN, INT_MIN, 45, 7}, {kRef, INT_MIN, INT_MIN, 45, 7}}, {kClose}},
        {"9 pixels below INT_MAX", {{kRef, INT_MAX, INT_MAX, 45, 7}, {kRef, INT_MAX - 9, INT_MAX - 9, 45, 7}}, {kClose}},
        {"10 pixels above INT_MIN", {{kRef, INT_MIN + 10, 0, 45, 7}, {kRef, INT_MIN, 0, 45, 7}}, {}},
        {"first two in index order",
         {{kRef, 0, 0, 45, 7}, {PointType::CirclePerimeter, 1, 1, 80, 80}, {kRef, 900, 900, 44, 6}, {kRef, 1, 1, 45, 7}},
         {}},
    };
    for (const Case& c : cases) {
        const ChartRef chart = AddChart(Method::TwoPoint);
        for (const P& p : c.points)
            AddPoint(chart, p.type, p.x, p.y, p.lat, p.lon);
        std::vector<CAuditEntry> entries;
        CheckTwoPointGeoref(*m_catalogue, chart, entries);
        EXPECT_EQ(Problems(entries), c.problems) << c.what;
    }
}

TEST_F(AuditChecksTest, CircleThresholds)
{
    struct Case {
        const char* what;
        bool reference;
        std::vector<std::pair<int, int>> perimeter;
        double meters, pixels;
        std::vector<std::string> problems;
    };
    // Three points on a circle of radius r about (20000, 20000).
    const auto circle = [](int r) {
        return std::vector<std::pair<int, int>>{{20000 - r, 20000}, {20000, 20000 + r}, {20000 + r, 20000}};
    };
    const Case cases[] = {
        {"sound", true, circle(100), 1852, 10, {}},
        {"no reference point", false, circle(100), 1852, 10, {kNotGeoreferenced, kNotGeoreferenced}},
        {"two perimeter points", true, {{0, 0}, {5, 50}}, 1852, 10, {kMissingData}},
        {"radius 24", true, circle(24), 1852, 10, {kBadData}},
        {"radius 25", true, circle(25), 1852, 10, {}},
        {"radius 10000", true, circle(10000), 1852, 10, {}},
        {"radius 10001", true, circle(10001), 1852, 10, {kBadData}},
        {"points on a line", true, {{0, 0}, {10, 10}, {20, 20}}, 1852, 10, {kBadData}},
        {"1851.9 m", true, circle(100), 1851.9, 10, {kMissingScale}},
        {"9.99 pixels", true, circle(100), 1852, 9.99, {kMissingScale}},
        {"nothing", false, {}, 0, 0, {kNotGeoreferenced, kNotGeoreferenced, kMissingData, kMissingScale, kMissingScale}},
    };
    for (const Case& c : cases) {
        const ChartRef chart = AddChart(Method::ThreePointCirclePerimeter);
        // A NavAidLocation point serves as the reference point.
        if (c.reference)
            AddPoint(chart, PointType::NavAidLocation, 50, 50, 45, 7);
        for (auto [x, y] : c.perimeter)
            AddPoint(chart, PointType::CirclePerimeter, x, y, 0, 0);
        m_catalogue->SetReferenceDistanceMeters(chart.area, chart.chart, c.meters);
        m_catalogue->SetReferenceDistancePixels(chart.area, chart.chart, c.pixels);
        std::vector<CAuditEntry> entries;
        CheckCircleGeoref(*m_catalogue, chart, entries);
        EXPECT_EQ(Problems(entries), c.problems) << c.what;
        // Pins which advice comes first in the doubled not-georeferenced finding.
        if (!c.reference && !entries.empty()) {
            ASSERT_GE(entries.size(), 2u);
            EXPECT_EQ(entries[0].advice, "Review the geo-point location on the map and\r\nthe latitude/longitude.");
            EXPECT_EQ(entries[1].advice, "Add a georeference point to the map.");
        }
    }
}

} // namespace
} // namespace zorvane::audit
