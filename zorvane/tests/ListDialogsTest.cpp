// The area and chart list dialogs on the real catalogue: default names made unique, names
// refused, "Before" with no selection, deleting the only area; pictures of each dialog.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "PageTestDocument.h"
#include "lists/ListDialogs.h"
#include "platform/testing/TestPaths.h"
#include "platform/ui/testing/QtTestApp.h"

namespace {

using namespace zorvane;
using namespace zorvane::listdialog;
using testsupport::PageTestDocument;

class ListDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before any dialog is created in these tests, since each one builds Qt widgets.
        testsupport::QtApp();
        ASSERT_TRUE(doc.catalogue);
    }
    // Starts at 0, so a count call that writes nothing reads as no areas.
    int Areas() const
    {
        int count = 0;
        doc.catalogue->GetAreaCount(&count);
        return count;
    }
    // Saves a picture only when a screenshot folder is configured; otherwise it does nothing and
    // cannot fail the test.
    static void Picture(platform::ui::Dialog& dialog, const std::string& name)
    {
        if (const auto dir = platform::testing::ScreenshotDir()) {
            EXPECT_TRUE(dialog.SaveImage((*dir / name).string()));
        }
    }
    PageTestDocument doc;
};

TEST_F(ListDialogs, AddAreaNamesAndPlacement)
{
    // "NEW AREA" is taken, so the dialog must offer the next free default, "NEW AREA 2".
    for (const char* name : {"North", "NEW AREA", "South"}) {
        const int area = doc.catalogue->AddArea();
        doc.catalogue->SetAreaName(area, name);
    }
    CiddAddArea dialog(doc);
    // The cast picks the Window overload of Create for a dialog with no parent.
    ASSERT_TRUE(dialog.Create(static_cast<platform::ui::Window*>(nullptr)));
    EXPECT_EQ(dialog.GetItemText(IDC_AREA_NAME), "NEW AREA 2");
    Picture(dialog, "zorvane-add-area.png");

    // A name in use or an empty one is refused and nothing is made.
    for (const char* refused : {"North", ""}) {
        dialog.SetItemText(IDC_AREA_NAME, refused);
        dialog.SendCommand(platform::ui::kIdOk);
        // Each refused OK must leave the three areas as they were.
        EXPECT_EQ(Areas(), 3) << refused;
    }
    // "Before" with no entry selected: the new area stays last, and the dialog says so.
    dialog.SetItemText(IDC_AREA_NAME, "West");
    // -1 clears the list selection, so "Before" has no entry to go before.
    dialog.SetCurSel(IDC_AREA_LIST, -1);
    dialog.CheckRadioButton(IDC_FRONT, IDC_END, IDC_BEFORE);
    dialog.SendCommand(platform::ui::kIdOk);
    ASSERT_EQ(Areas(), 4);
    // With four areas, index 3 is the last place, where the new area went.
    EXPECT_EQ(dialog.m_nNewIndex, 3);
    EXPECT_STREQ(doc.catalogue->GetAreaName(3), "West");
    // A new area comes with one chart of the default name.
    EXPECT_STREQ(doc.catalogue->GetChartName(3, 0), "NEW CHART");
}

TEST_F(ListDialogs, AddChartThenCancelLeavesTheAreaAsItWas)
{
    ASSERT_TRUE(doc.LoadSample());
    ASSERT_TRUE(doc.Select("Lake Circuit"));
    const int area = doc.area, chart = doc.chart;
    int before = 0;
    doc.catalogue->GetChartCount(area, &before);
    CiddAddChart dialog(doc);
    ASSERT_TRUE(dialog.Create(static_cast<platform::ui::Window*>(nullptr)));
    Picture(dialog, "zorvane-add-chart.png");
    // The name is already in use in this area, so OK is refused and the dialog stays open, as
    // HasWindow checks.
    dialog.SetItemText(IDC_CHART_NAME, "Hill Country"); // a chart of that name is in the area
    dialog.SendCommand(platform::ui::kIdOk);
    EXPECT_TRUE(dialog.HasWindow());
    // Cancel after the refused OK must undo nothing and change no selection.
    dialog.SendCommand(platform::ui::kIdCancel);
    int after = 0;
    doc.catalogue->GetChartCount(area, &after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(doc.area, area);
    EXPECT_EQ(doc.chart, chart);
}

TEST_F(ListDialogs, TopAndBottomScrollTheList)
{
    constexpr int kAreas = 30; // more than the list shows at once
    for (int i = 0; i < kAreas; ++i)
        doc.catalogue->SetAreaName(doc.catalogue->AddArea(), ("Area " + std::to_string(i)).c_str());
    doc.area = 0;
    CiddEditAreaList areas(doc);
    ASSERT_TRUE(areas.Create(static_cast<platform::ui::Window*>(nullptr)));
    areas.ShowWindow(true);
    QCoreApplication::processEvents();
    // Rows that fit in the list: for example, a 200-pixel client height over 20-pixel rows gives
    // 10, so after Bottom the top index is 30 - 10 = 20.
    const int rows = areas.GetItemClientRect(IDC_AREA_LIST).height() / areas.GetItemHeight(IDC_AREA_LIST);
    ASSERT_GT(rows, 0);
    ASSERT_LT(rows, kAreas);

    // Bottom moves the selected area, area 0, to the end and scrolls it into view.
    areas.SendCommand(IDC_BOTTOM);
    EXPECT_STREQ(doc.catalogue->GetAreaName(kAreas - 1), "Area 0");
    EXPECT_EQ(areas.GetCurSel(IDC_AREA_LIST), kAreas - 1);
    EXPECT_EQ(areas.GetTopIndex(IDC_AREA_LIST), kAreas - rows);

    // Top moves it back to the front and scrolls the list up.
    areas.SendCommand(IDC_TOP);
    EXPECT_STREQ(doc.catalogue->GetAreaName(0), "Area 0");
    EXPECT_EQ(areas.GetTopIndex(IDC_AREA_LIST), 0);
}

TEST_F(ListDialogs, EditListsRenameMoveAndDelete)
{
    ASSERT_TRUE(doc.LoadSample());
    ASSERT_TRUE(doc.Select("Lake Circuit"));
    {
        CiddEditChartList charts(doc);
        ASSERT_TRUE(charts.Create(static_cast<platform::ui::Window*>(nullptr)));
        Picture(charts, "zorvane-edit-chart-list.png");
        charts.SetItemText(IDC_CHART_NAME, "Hill Country");
        // Renaming to a name in use is refused; "Lake Circuit" stays at index 1.
        charts.SendCommand(IDC_RENAME);
        EXPECT_STREQ(doc.catalogue->GetChartName(doc.area, 1), "Lake Circuit"); // refused
        // Top moves the chart to index 0, and the document's current chart follows it.
        charts.SendCommand(IDC_TOP);
        EXPECT_STREQ(doc.catalogue->GetChartName(doc.area, 0), "Lake Circuit");
        EXPECT_EQ(doc.chart, 0);
    }
    // Deleting every area: the last one leaves no current chart.
    CiddEditAreaList areas(doc);
    ASSERT_TRUE(areas.Create(static_cast<platform::ui::Window*>(nullptr)));
    Picture(areas, "zorvane-edit-area-list.png");
    // The ASSERT ends the test if a delete removes nothing, which would otherwise loop forever.
    while (Areas() > 0) {
        const int count = Areas();
        areas.SendCommand(IDC_DELETE);
        ASSERT_EQ(Areas(), count - 1);
    }
    // With no areas left, the list is empty, the name field is cleared and no area or chart is
    // current.
    EXPECT_EQ(areas.GetCount(IDC_AREA_LIST), 0);
    EXPECT_EQ(areas.GetItemText(IDC_AREA_NAME), "");
    EXPECT_EQ(areas.Current(), -1);
    EXPECT_EQ(doc.chart, -1);
}

} // namespace
