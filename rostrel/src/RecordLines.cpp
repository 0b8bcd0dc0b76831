/*
 * Defines each query's header and column layout, builds a list line from a record's values, and
 * splits a line back into fields. The two halves are paired: a drill-down reads a field by its
 * position in the line BuildRecordLine made. A missing value writes neither its text nor its
 * separator, so every later field moves one place to the left.
 */
#include "RecordLines.h"

#include "platform/Strings.h"

namespace rostrel {

namespace {
// The separated flag says whether " | " follows the value; the "Last" forms leave it off the final
// column.
constexpr Column kText{ValueForm::Text, true};
constexpr Column kLastText{ValueForm::Text, false};
constexpr Column kInteger{ValueForm::Integer, true};
constexpr Column kLastInteger{ValueForm::Integer, false};
constexpr Column kDateTime{ValueForm::DateTime, true};
constexpr Column kTime{ValueForm::Time, true};
constexpr Column kDuration{ValueForm::Duration, true};
} // namespace

const QueryLayout kSchedEventsLayout{"* INSTRUCTOR * STUDENT * EVENT * SORTIEFILE * START * DURATION * END * DEVICE *",
                                     {kText, kText, kText, kText, kDateTime, kDuration, kDateTime, kLastText}};
const QueryLayout kOrganizationsLayout{"* TRAININGORG *", {kLastText}};
// Six values under five header names; every value is followed by a separator.
const QueryLayout kStudentsLayout{"* STUDENT * RESID * SYLID * ACTTIME * NOTACTTIME *",
                                  {kText, kText, kInteger, kInteger, kTime, kTime}};
const QueryLayout kStudentOptionsLayout{"* SYL_ID * SYL_EVNT_NAME * SYL_EVNT_INDEX * RSRC_TYPE *",
                                        {kInteger, kText, kInteger, kLastText}};
const QueryLayout kProdSylLayout{"* NAME * VERSION * SYLID *", {kText, kText, kLastInteger}};
const QueryLayout kDeviceEventsLayout{"* SYLEVENT * SORTIEFILE *", {kText, kLastText}};

std::string BuildRecordLine(const QueryLayout& layout, const std::function<platform::com::Variant(int column)>& valueOf)
{
    std::string line;
    for (size_t column = 0; column < layout.columns.size(); ++column) {
        const platform::com::Variant value = valueOf(static_cast<int>(column));
        // A value of the wrong VARIANT type gives nullopt, and then the column adds neither text
        // nor separator.
        if (std::optional<std::string> text = FormatValue(value.Get(), layout.columns[column].form)) {
            line += *text;
            if (layout.columns[column].separated)
                line += " | ";
        }
    }
    return line;
}

std::string FieldOfLine(const std::string& line, int n)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // The <= lets the loop run once more when start reaches the end, where nothing is added. For
    // example, "a | b" splits into "a " and " b", and "a||b" into "a" and "b", so field 1 of
    // "a||b" is "b".
    while (start <= line.size()) {
        size_t end = line.find('|', start);
        if (end == std::string::npos)
            end = line.size();
        if (end > start)
            pieces.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    // A negative or too-large n gives the empty text rather than an error.
    if (n < 0 || static_cast<size_t>(n) >= pieces.size())
        return {};
    return std::string(platform::Trim(pieces[static_cast<size_t>(n)], " \t\n\v\f\r"));
}

} // namespace rostrel
