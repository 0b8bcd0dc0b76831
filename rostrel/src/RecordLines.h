#pragma once
// The list's lines: one header per query and one line per record, built column by column; and
// the fields of a line, taken back for a drill-down query.
#include <functional>
#include <string>
#include <vector>

#include "ValueForms.h"
#include "platform/com/Variant.h"

namespace rostrel {

struct Column {
    ValueForm form;
    bool separated; // " | " follows the value when it is present
};

struct QueryLayout {
    const char* header;
    std::vector<Column> columns;
};

extern const QueryLayout kSchedEventsLayout;
extern const QueryLayout kOrganizationsLayout;
extern const QueryLayout kStudentsLayout;
extern const QueryLayout kStudentOptionsLayout;
extern const QueryLayout kProdSylLayout;
extern const QueryLayout kDeviceEventsLayout;

// A record's line: each present value in column order, with its separator. valueOf(column)
// reads one value (column 0 first).
std::string BuildRecordLine(const QueryLayout& layout, const std::function<platform::com::Variant(int column)>& valueOf);

// Field n (0 for the first) of a line split at "|" as strtok splits: empty pieces do not count,
// so an absent column shifts the later fields. Blanks around the field are removed; a missing
// field is the empty text.
std::string FieldOfLine(const std::string& line, int n);

} // namespace rostrel
