/*
 * Stands in for the document behind the georeference pages, over a real test catalogue and an
 * in-memory radio database, recording what the pages ask of it instead of driving a view. Area,
 * chart, selected point and corner points are plain fields that tests set directly or through
 * Select, and the pages read them back. View updates and boundary recalculations are counted,
 * while deletions, chart selections and undo drops go into an events log. Boundary recalculation
 * converts map-boundary pixels to positions through the catalogue and writes them back. Most
 * helpers dereference the catalogue, so it must exist and normally LoadSample must succeed first.
 */
#pragma once
// A document for the page and list dialog tests: the real catalogue library holding a copy of
// the sample project, a radio database built in memory, and no view.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestCatalogue.h"
#include "gazetta/IGazetta.h"
#include "pages/PageDocument.h"
#include "zorvane/geo/ChartGeoPoints.h"
#include "zorvane/geo/RadioDatabase.h"

namespace testsupport {

class PageTestDocument : public zorvane::IPageDocument {
public:
    zorvane::testing::TestCatalogue catalogue = zorvane::testing::NewTestCatalogue();
    zorvane::CWynRadioDB radio;
    // -1 means none; every index starts unset.
    int area = -1, chart = -1, selected = -1, undoArea = -1;
    // Indexed directly by the BoundaryCorner value, so only the four values 0 to 3 fit.
    int corners[4] = {-1, -1, -1, -1}; // map-boundary points by BoundaryCorner
    int viewUpdates = 0;
    int boundaryRecalcs = 0;
    std::vector<std::string> events;

    bool LoadSample()
    {
        // Fails if the catalogue could not be made or the sample file does not load.
        return catalogue && catalogue->LoadFile(ZORVANE_SAMPLE_PROJECT "/Gazetta.xml");
    }

    GazettaV2::IGazettaV2* Catalogue() override { return catalogue.get(); }
    int CurrentArea() const override { return area; }
    int CurrentChart() const override { return chart; }
    int SelectedPoint() const override { return selected; }
    void SetSelectedPoint(int point) override { selected = point; }
    int BoundaryPoint(zorvane::BoundaryCorner corner) const override { return corners[corner]; }
    bool IsBoundaryPoint(int point) const override { return PointType(point) == GazettaV2::GeoPointType::MapBoundary; }
    // Keeps the selection pointing at the same point after a deletion. Deleting the selected point
    // clears it; deleting a lower point shifts it down, so with 5 selected, deleting 2 leaves 4.
    // Deleting a higher point leaves it as is.
    void PointDeleted(int point) override
    {
        events.push_back("deleted " + std::to_string(point));
        if (selected == point)
            selected = -1;
        else if (selected > point)
            --selected;
    }
    void RecalcBoundaryPoints(int a, int c) override
    {
        // Counted once per call, however many points change. Points other than map-boundary ones
        // are passed on and ignored by RecalcCorner.
        ++boundaryRecalcs;
        for (const zorvane::ChartGeoPoint& point : zorvane::ReadChartGeoPoints(*catalogue, a, c))
            RecalcCorner(a, c, point);
    }
    void RecalcBoundaryPoint(int a, int c, int point) override
    {
        // A point that cannot be read is skipped without error.
        if (const std::optional<zorvane::ChartGeoPoint> read = zorvane::ReadChartGeoPoint(*catalogue, a, c, point))
            RecalcCorner(a, c, *read);
    }
    void UpdateAllViews() override { ++viewUpdates; }
    zorvane::CWynRadioDB& RadioDatabase() override { return radio; }
    bool SelectChart(int a, int c) override
    {
        events.push_back("select " + std::to_string(a) + " " + std::to_string(c));
        area = a;
        chart = c;
        // Selecting any chart clears the selected point and always reports success.
        selected = -1;
        return true;
    }
    void DropUndoCopy() override { events.push_back("drop undo"); }
    int UndoArea() const override { return undoArea; }

    // The current chart found by its name.
    bool Select(const char* chartName)
    {
        // GetChartByName writes the found indexes straight into area and chart.
        return catalogue->GetChartByName(chartName, &area, &chart);
    }
    int PointType(int point) const
    {
        const std::optional<zorvane::ChartGeoPoint> read = zorvane::ReadChartGeoPoint(*catalogue, area, chart, point);
        // -1 for an unreadable point, so IsBoundaryPoint is false for it.
        return read ? read->type : -1;
    }
    int CountOfType(int wanted) const
    {
        const zorvane::ChartGeoPoints points = zorvane::ReadChartGeoPoints(*catalogue, area, chart);
        return static_cast<int>(std::count_if(points.begin(), points.end(),
                                              [&](const zorvane::ChartGeoPoint& p) { return p.type == wanted; }));
    }
    double Rotation() const
    {
        // These getters return 0, 0 and -1 when the catalogue leaves the output untouched.
        double r = 0;
        catalogue->GetMapRotation(area, chart, &r);
        return r;
    }
    double Meters() const
    {
        double m = 0;
        catalogue->GetReferenceDistanceMeters(area, chart, &m);
        return m;
    }
    int Units() const
    {
        int u = -1;
        catalogue->GetReferenceDistanceUnits(area, chart, &u);
        return u;
    }

private:
    // A map-boundary point's position from its pixels, stored only when the conversion succeeds.
    void RecalcCorner(int a, int c, const zorvane::ChartGeoPoint& point)
    {
        if (point.type != GazettaV2::GeoPointType::MapBoundary)
            return;
        // PixelToLatLon converts in place, leaving longitude in px and latitude in py, which is
        // why py is stored as the latitude.
        double px = point.x, py = point.y;
        if (catalogue->PixelToLatLon(a, c, &px, &py)) {
            catalogue->SetGeoPointLatitude(a, c, point.index, py);
            catalogue->SetGeoPointLongitude(a, c, point.index, px);
        }
    }
};

} // namespace testsupport
