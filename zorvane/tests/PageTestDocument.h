#pragma once
// A document for the page and list dialog tests: the real catalogue library holding a copy of
// the sample project, a radio database built in memory, and no view.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gazetta/IGazetta.h"
#include "pages/PageDocument.h"
#include "platform/Module.h"
#include "zorvane/geo/RadioDatabase.h"

namespace testsupport {

struct DestroyCatalogue {
    void operator()(GazettaV2::IGazettaV2* catalogue) const { delete catalogue; }
};
using CataloguePtr = std::unique_ptr<GazettaV2::IGazettaV2, DestroyCatalogue>;

inline CataloguePtr MakeCatalogue()
{
    static platform::ModuleHandle library = platform::LoadModule("Gazetta.dll");
    if (!library)
        return nullptr;
    const auto create = platform::FindExportAs<CreateGazettaV2Function>(library, "CreateGazettaV2");
    return CataloguePtr(create ? create() : nullptr);
}

class PageTestDocument : public zorvane::IPageDocument {
public:
    CataloguePtr catalogue = MakeCatalogue();
    zorvane::CWynRadioDB radio;
    int area = -1, chart = -1, selected = -1, undoArea = -1;
    int viewUpdates = 0;
    int boundaryRecalcs = 0;
    std::vector<std::string> events;

    bool LoadSample()
    {
        return catalogue && catalogue->LoadFile(ZORVANE_SAMPLE_PROJECT "/Gazetta.xml");
    }

    GazettaV2::IGazettaV2* Catalogue() override { return catalogue.get(); }
    int CurrentArea() const override { return area; }
    int CurrentChart() const override { return chart; }
    int SelectedPoint() const override { return selected; }
    void SetSelectedPoint(int point) override { selected = point; }
    bool IsBoundaryPoint(int point) const override { return PointType(point) == GazettaV2::GeoPointType::MapBoundary; }
    void PointDeleted(int point) override
    {
        events.push_back("deleted " + std::to_string(point));
        if (selected == point)
            selected = -1;
        else if (selected > point)
            --selected;
    }
    // The map-boundary corners from their pixels, stored only when the conversion succeeds.
    void RecalcBoundaryPoints(int a, int c) override
    {
        ++boundaryRecalcs;
        int count = 0;
        catalogue->GetGeoPointCount(a, c, &count);
        for (int i = 0; i < count; ++i) {
            int type = 0, x = 0, y = 0;
            double lat = 0, lon = 0;
            if (!catalogue->GetGeoPoint(a, c, i, &type, &x, &y, &lat, &lon) ||
                type != GazettaV2::GeoPointType::MapBoundary)
                continue;
            double px = x, py = y;
            if (catalogue->PixelToLatLon(a, c, &px, &py)) {
                catalogue->SetGeoPointLatitude(a, c, i, py);
                catalogue->SetGeoPointLongitude(a, c, i, px);
            }
        }
    }
    void UpdateAllViews() override { ++viewUpdates; }
    zorvane::CWynRadioDB& RadioDatabase() override { return radio; }
    bool SelectChart(int a, int c) override
    {
        events.push_back("select " + std::to_string(a) + " " + std::to_string(c));
        area = a;
        chart = c;
        selected = -1;
        return true;
    }
    void DropUndoCopy() override { events.push_back("drop undo"); }
    int UndoArea() const override { return undoArea; }

    // The current chart found by its name.
    bool Select(const char* chartName)
    {
        return catalogue->GetChartByName(chartName, &area, &chart);
    }
    int PointType(int point) const
    {
        int type = -1, x = 0, y = 0;
        double lat = 0, lon = 0;
        catalogue->GetGeoPoint(area, chart, point, &type, &x, &y, &lat, &lon);
        return type;
    }
    int CountOfType(int wanted) const
    {
        int count = 0, n = 0;
        catalogue->GetGeoPointCount(area, chart, &count);
        for (int i = 0; i < count; ++i)
            n += PointType(i) == wanted;
        return n;
    }
    double Rotation() const
    {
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
};

} // namespace testsupport
