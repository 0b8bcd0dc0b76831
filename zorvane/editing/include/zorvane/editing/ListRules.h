#pragma once
// Names and placement of the areas and charts that the add and edit list dialogs manage.
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::editing {

// The default name, or "<default> 2", "<default> 3", ... when a name in use already has it.
std::string UniqueDefaultName(std::string_view defaultName, const std::vector<std::string>& namesInUse);

// What is wrong with a name given to an item among its siblings (skipping the item's own
// index, or -1 for a new item): the message to show, or the empty text when it may be used.
// Names are compared exactly, as the catalogue file reader does: two areas of one name are
// merged on reading, and a second chart of one name in an area is dropped.
enum class ItemKind { Area, Chart };
std::string NameProblem(ItemKind kind, std::string_view name, const std::vector<std::string>& siblingNames,
                        int ownIndex);

// Where an add dialog places the item it made at the end of a list of `countBefore` items.
enum class Placement { Front, Before, After, End };
struct PlacementMove {
    int target = -1; // the index to move to; -1: leave it at the end
    int index = 0;   // the item's index afterwards
};
PlacementMove PlaceNewItem(Placement placement, int selected, int countBefore);

} // namespace zorvane::editing
