#pragma once
// A lesson page's control table: one row per control, with where the template lays it out and,
// for a control that carries data, the column it is bound to. Each identifier is written once,
// so the layout and the binding cannot drift apart.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Dialog.h"

namespace kettleby {

// How a control's state and its column's text convert (PageRules.h).
struct ColumnBinding {
    enum class Rule { Check, Radio, Lookup, Edit };
    Rule rule;
    std::string column;
    int offset = 0;   // radio group, lookup list: the stored number less the position
    int maxChars = 0; // edit: the longest text the user may give (0: no limit)
};

inline ColumnBinding CheckColumn(std::string column)
{
    return {ColumnBinding::Rule::Check, std::move(column)};
}
// Bound on the group's first button.
inline ColumnBinding RadioColumn(std::string column, int offset = 0)
{
    return {ColumnBinding::Rule::Radio, std::move(column), offset};
}
// A list the page fills from a lookup table; the selection stays in the list.
inline ColumnBinding LookupColumn(std::string column, int offset = 0)
{
    return {ColumnBinding::Rule::Lookup, std::move(column), offset};
}
inline ColumnBinding EditColumn(std::string column, int maxChars = 0)
{
    return {ColumnBinding::Rule::Edit, std::move(column), 0, maxChars};
}

struct PageRow {
    // A label, a group box, or a control the page exchanges by rules of its own.
    PageRow(platform::ui::ControlSpec placed) : control(std::move(placed)) {}
    PageRow(platform::ui::ControlSpec placed, ColumnBinding binding) : control(std::move(placed)), column(std::move(binding)) {}

    platform::ui::ControlSpec control;
    std::optional<ColumnBinding> column;
};

// The page's template (identifier, caption, which is the tab text, and size) and its rows in
// template order.
struct PageTable {
    int id;
    std::string caption;
    int cx, cy;
    std::vector<PageRow> rows;

    platform::ui::DialogTemplate Template() const
    {
        platform::ui::DialogTemplate page{id, caption, cx, cy, true, {}};
        for (const PageRow& row : rows)
            page.controls.push_back(row.control);
        return page;
    }
};

} // namespace kettleby
