// Whether the project changed: every value a save writes is part of the project's content (the
// hidden undo copy is not), and what a showing scope does counts only after a change.
#include "zorvane/editing/ProjectChanges.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestCatalogue.h"
#include "gazetta/IGazetta.h"

namespace zorvane::editing {
namespace {

using GazettaV2::IGazettaV2;
namespace Type = GazettaV2::GeoPointType;

// Areas "North" (charts "Alpha" with two points, "Beta", "Gamma") and "South" ("Delta").
zorvane::testing::TestCatalogue SmallProject()
{
    // An empty catalogue is returned as it is; every test checks it against nullptr before using
    // it.
    zorvane::testing::TestCatalogue catalogue = zorvane::testing::NewTestCatalogue();
    if (!catalogue)
        return catalogue;
    for (const auto& [area, charts] : {std::pair{"North", std::vector<const char*>{"Alpha", "Beta", "Gamma"}},
                                       std::pair{"South", std::vector<const char*>{"Delta"}}}) {
        const int a = catalogue->AddArea();
        catalogue->SetAreaName(a, area);
        for (const char* name : charts) {
            const int c = catalogue->AddChart(a);
            catalogue->SetChartName(a, c, name);
            // Each chart gets a file name such as "charts\Alpha.pdf", so an edit to the file name
            // changes something already set.
            catalogue->SetChartFileName(a, c, (std::string("charts\\") + name + ".pdf").c_str());
        }
    }
    // Only Alpha, area 0 chart 0, gets a method and two points; the point edits below work on its
    // point 1.
    catalogue->SetGeoReferenceMethod(0, 0, GazettaV2::GeoReferenceMethod::TwoPoint);
    catalogue->AddGeoPoint(0, 0, Type::GeoPoint, 0, 0, 31, -99);
    catalogue->AddGeoPoint(0, 0, Type::GeoPoint, 400, 300, 30, -98);
    return catalogue;
}

TEST(ProjectContent, EveryValueASaveWritesIsPartOfIt)
{
    // Alpha is area 0, chart 0; its point 1 lies at (400, 300), 30 N 98 W.
    const struct Edit {
        const char* name;
        std::function<void(IGazettaV2&)> apply;
    } edits[] = {
        {"area name", [](IGazettaV2& c) { c.SetAreaName(0, "East"); }},
        {"area order", [](IGazettaV2& c) { c.MoveArea(1, 0); }},
        {"area added", [](IGazettaV2& c) { c.AddArea(); }},
        {"area deleted", [](IGazettaV2& c) { c.DeleteArea(1); }},
        {"chart name", [](IGazettaV2& c) { c.SetChartName(0, 0, "Omega"); }},
        {"chart order", [](IGazettaV2& c) { c.MoveChart(0, 2, 0); }},
        {"chart added", [](IGazettaV2& c) { c.AddChart(1); }},
        {"chart deleted", [](IGazettaV2& c) { c.DeleteChart(0, 2); }},
        {"chart file", [](IGazettaV2& c) { c.SetChartFileName(0, 0, "charts\\other.pdf"); }},
        {"chart file time", [](IGazettaV2& c) { c.SetFileDateTime(0, 0, 2025, 1, 2, 3, 4, 5, 6); }},
        {"method", [](IGazettaV2& c) { c.SetGeoReferenceMethod(0, 0, GazettaV2::GeoReferenceMethod::ReferenceLine); }},
        {"rotation", [](IGazettaV2& c) { c.SetMapRotation(0, 0, 12.5); }},
        {"distance in metres", [](IGazettaV2& c) { c.SetReferenceDistanceMeters(0, 0, 1852); }},
        {"distance in pixels", [](IGazettaV2& c) { c.SetReferenceDistancePixels(0, 0, 40); }},
        {"distance unit", [](IGazettaV2& c) { c.SetReferenceDistanceUnits(0, 0, 3); }},
        {"point x", [](IGazettaV2& c) { c.SetGeoPointX(0, 0, 1, 401); }},
        {"point y", [](IGazettaV2& c) { c.SetGeoPointY(0, 0, 1, 301); }},
        {"point latitude", [](IGazettaV2& c) { c.SetGeoPointLatitude(0, 0, 1, 30.000000001); }},
        {"point longitude", [](IGazettaV2& c) { c.SetGeoPointLongitude(0, 0, 1, -98.000000001); }},
        {"point type", [](IGazettaV2& c) { c.SetGeoPoint(0, 0, 1, Type::NavAidLocation, 400, 300, 30, -98); }},
        {"ident", [](IGazettaV2& c) { c.SetGeoPointIdent(0, 0, 1, 3, "TST"); }},
        {"empty ident", [](IGazettaV2& c) { c.SetGeoPointIdent(0, 0, 1, 0, ""); }},
        {"point added", [](IGazettaV2& c) { c.AddGeoPoint(0, 1, Type::MapBoundary, 0, 0, 0, 0); }},
        {"point deleted", [](IGazettaV2& c) { c.DeleteGeoPoint(0, 0, 1); }},
    };
    // Each edit runs on a fresh project, so no edit can depend on another. Changes as small as
    // 30.000000001 against 30 must still show, so the content has to keep every digit of a value.
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        const zorvane::testing::TestCatalogue catalogue = SmallProject();
        ASSERT_NE(catalogue, nullptr);
        // The second field, -1, names no undo area to leave out.
        const std::string before = ProjectContent({catalogue.get(), -1});
        edit.apply(*catalogue);
        EXPECT_NE(ProjectContent({catalogue.get(), -1}), before);
    }
}

TEST(ProjectContent, TheUndoCopyIsNoPartOfIt)
{
    const zorvane::testing::TestCatalogue catalogue = SmallProject();
    ASSERT_NE(catalogue, nullptr);
    const std::string before = ProjectContent({catalogue.get(), -1});
    int undoArea = -1, undoChart = -1;
    // CopyChart reports where it put the copy through the two pointers; that area is then given as
    // the one to leave out.
    ASSERT_TRUE(catalogue->CopyChart(0, 0, &undoArea, &undoChart));
    EXPECT_EQ(ProjectContent({catalogue.get(), undoArea}), before);
}

// What a showing scope does becomes the saved state only when nothing was changed before the
// outermost scope; a change made before stays a change, and so does what the scope adds to it.
TEST(ProjectChanges, ShowingCountsOnlyAfterAChange)
{
    const struct Case {
        const char* name;
        bool changedBefore;
        bool nested;
        bool changedAfter;
    } cases[] = {
        {"unchanged, then shown", false, false, false},
        {"unchanged, then shown in nested scopes", false, true, false},
        {"changed, then shown", true, false, true},
        {"changed, then shown in nested scopes", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const zorvane::testing::TestCatalogue catalogue = SmallProject();
        ASSERT_NE(catalogue, nullptr);
        // The callback builds the project view again each time ProjectChanges asks for it.
        ProjectChanges changes([&] { return ProjectInCatalogue{catalogue.get(), -1}; });
        // The project's present content becomes the saved state that Changed compares against.
        changes.TakeAsSaved();
        if (c.changedBefore)
            catalogue->SetChartName(0, 1, "Beta 2");
        {
            // The scope lasts until the closing brace; the file time set inside it stands for what
            // showing a chart writes.
            const auto outer = changes.ShowingChart();
            catalogue->SetFileDateTime(0, 0, 2025, 1, 2, 3, 4, 5, 6);
            if (c.nested) {
                // This inner scope ends before the outer one; only the outer scope's end decides
                // whether what was shown is taken as saved.
                const auto inner = changes.ShowingChart();
                catalogue->AddGeoPoint(0, 0, Type::MapBoundary, 0, 0, 0.1, -0.1);
            }
        }
        // Traced: with no rename before, the file time and the added point are taken as saved, so
        // the result is false; with "Beta 2" set before, the result is true.
        EXPECT_EQ(changes.Changed(), c.changedAfter);
    }
}

} // namespace
} // namespace zorvane::editing
