/*
 * Tests the list-editing rules: how a default name is made unique against the names already in a
 * list, when a typed name is refused, and where a newly added item is placed relative to the
 * selection.
 */
#include "zorvane/editing/ListRules.h"

#include <gtest/gtest.h>

namespace zorvane::editing {
namespace {

TEST(ListRules, UniqueDefaultNames)
{
    EXPECT_EQ(UniqueDefaultName("NEW AREA", {}), "NEW AREA");
    EXPECT_EQ(UniqueDefaultName("NEW AREA", {"A", "NEW AREA"}), "NEW AREA 2");
    // The taken names come out of order, yet the suffix still moves past the taken 2 to 3.
    EXPECT_EQ(UniqueDefaultName("NEW AREA", {"NEW AREA 2", "NEW AREA"}), "NEW AREA 3");
    EXPECT_EQ(UniqueDefaultName("NEW CHART", {"new chart"}), "NEW CHART"); // the file compares exactly
}

TEST(ListRules, NamesRefused)
{
    const std::vector<std::string> areas = {"North", "South"};
    // The last argument is the index of the item being renamed; -1 gives no own index, so every
    // existing name is a clash.
    EXPECT_EQ(NameProblem(ItemKind::Area, "East", areas, -1), "");
    EXPECT_EQ(NameProblem(ItemKind::Area, "North", areas, 0), ""); // its own name
    EXPECT_NE(NameProblem(ItemKind::Area, "North", areas, 1), "");
    EXPECT_NE(NameProblem(ItemKind::Area, "South", areas, -1), "");
    EXPECT_NE(NameProblem(ItemKind::Area, "", areas, -1), "");
    // A name of blanks only is refused like an empty one.
    EXPECT_NE(NameProblem(ItemKind::Chart, "  ", areas, -1), "");
    // The refusal names the kind of item, here a chart, even though the names checked are areas.
    EXPECT_NE(NameProblem(ItemKind::Chart, "North", areas, -1).find("chart"), std::string::npos);
}

TEST(ListRules, Placement)
{
    struct Case {
        Placement placement;
        int selected, countBefore;
        int target, index;
    };
    // Each row lists placement, selected index, count before, then the expected target and index;
    // a target of -1 (End, or Before with no selection) means the item stays where it was added.
    const Case cases[] = {
        {Placement::Front, 1, 3, 0, 0},   {Placement::Before, 1, 3, 1, 1}, {Placement::After, 1, 3, 2, 2},
        {Placement::End, 1, 3, -1, 3},    {Placement::After, -1, 0, 0, 0}, {Placement::After, 2, 3, 3, 3},
        // "Before" with no selection leaves the item at the end and says where it is.
        {Placement::Before, -1, 3, -1, 3}, {Placement::Before, -1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        const PlacementMove move = PlaceNewItem(c.placement, c.selected, c.countBefore);
        // The placement as a number and the selection show which row failed.
        EXPECT_EQ(move.target, c.target) << static_cast<int>(c.placement) << " " << c.selected;
        EXPECT_EQ(move.index, c.index) << static_cast<int>(c.placement) << " " << c.selected;
    }
}

} // namespace
} // namespace zorvane::editing
