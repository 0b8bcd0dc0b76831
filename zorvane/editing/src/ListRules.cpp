/*
 * Applies the list dialogs' rules for area and chart names and for where a new item is placed.
 * Every name check uses one exact-match search that can skip one index.
 */
#include "zorvane/editing/ListRules.h"

#include <algorithm>

namespace zorvane::editing {
namespace {

bool InUse(std::string_view name, const std::vector<std::string>& names, int skipIndex)
{
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        if (i != skipIndex && names[i] == name)
            return true;
    return false;
}

} // namespace

std::string UniqueDefaultName(std::string_view defaultName, const std::vector<std::string>& namesInUse)
{
    std::string name(defaultName);
    // Tries "<default> 2", "<default> 3" and so on until a name is free. With "Chart" and "Chart
    // 2" in use, the result is "Chart 3".
    for (int n = 2; InUse(name, namesInUse, -1); ++n)
        name = std::string(defaultName) + " " + std::to_string(n);
    return name;
}

std::string NameProblem(ItemKind kind, std::string_view name, const std::vector<std::string>& siblingNames,
                        int ownIndex)
{
    const bool area = kind == ItemKind::Area;
    // An empty name, or one made only of blanks and tabs, counts as no name.
    if (name.find_first_not_of(" \t") == std::string_view::npos)
        return area ? "Please enter a name for the area." : "Please enter a name for the chart.";
    if (InUse(name, siblingNames, ownIndex))
        return area ? "An area named \"" + std::string(name) + "\" exists already. Please choose another name."
                    : "This area holds a chart named \"" + std::string(name) +
                          "\" already. Please choose another name.";
    return {};
}

PlacementMove PlaceNewItem(Placement placement, int selected, int countBefore)
{
    // A selection outside [0, countBefore), such as -1, counts as no selection.
    const bool hasSelection = selected >= 0 && selected < countBefore;
    switch (placement) {
    case Placement::Front:
        return {0, 0};
    case Placement::Before:
        if (hasSelection)
            return {selected, selected};
        return {-1, countBefore};
    case Placement::After:
        // With no selection the new item goes first (one past "no entry").
        return {std::clamp(selected + 1, 0, countBefore), std::clamp(selected + 1, 0, countBefore)};
    case Placement::End:
        break;
    }
    return {-1, countBefore};
}

} // namespace zorvane::editing
