// Value forms, record lines and the fields of a line, as tables of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RecordLines.h"
#include "ValueForms.h"
#include "platform/com/OleDate.h"
#include "platform/testing/CommaLocale.h"

namespace {

using namespace rostrel;
using namespace platform::com;

DATE At(int y, int mo, int d, int h, int mi, double s = 0)
{
    const double whole = std::floor(s);
    return *PartsToDate({y, mo, d, h, mi, static_cast<int>(whole)}, s - whole);
}

// DateTime and Time round to the nearest second before formatting. 08:29:59.6 becomes 08:30,
// 08:29:59.4 stays 08:29, and 23:59:59.7 on the epoch day rolls over to 00:00. A negative date
// such as -1.25 takes its fraction forward from the day, giving 06:00 on 1899-12-29.
TEST(ValueForms, FormatOnlyTheirOwnTypeAndLeaveTheRestOut)
{
    struct Case {
        const char* name;
        Variant value;
        ValueForm form;
        std::optional<std::string> text;
    };
    // An empty optional means the value is left out. The null BSTR case shows that an empty text
    // is not the same as absent.
    const std::optional<std::string> absent;
    // Durations are the integer times 0.0001 in single precision, printed with 4 significant
    // digits. 99999 gives 9.9999, which rounds to "10.". 123456789 gives about 12345.68, at or
    // above 10^4, so it takes an exponent: "1.235e+004". 1000 gives 0.099999994, below 0.1, so
    // "1.e-001". 1001 stays fixed as "0.1001".
    const Case cases[] = {
        {"text", Variant("Ridgeway"), ValueForm::Text, "Ridgeway"},
        {"non-ASCII text", Variant("Zo\xC3\xAB | \xC3\x98"), ValueForm::Text, "Zo\xC3\xAB | \xC3\x98"},
        {"null BSTR", Variant::AttachText(nullptr), ValueForm::Text, ""},
        {"number as text", Variant(12), ValueForm::Text, absent},
        {"null text", Variant::Null(), ValueForm::Text, absent},
        {"empty", Variant(), ValueForm::Text, absent},
        {"integer", Variant(12), ValueForm::Integer, "12"},
        {"negative integer", Variant(-7), ValueForm::Integer, "-7"},
        {"smallest integer", Variant(INT32_MIN), ValueForm::Integer, "-2147483648"},
        {"short is another type", Variant::Short(7), ValueForm::Integer, absent},
        {"text is another type", Variant("12"), ValueForm::Integer, absent},
        {"null integer", Variant::Null(), ValueForm::Integer, absent},
        {"date", Variant::Date(At(2024, 3, 5, 9, 30)), ValueForm::DateTime, "24-03-05 09:30"},
        {"date of 2000", Variant::Date(At(2000, 1, 2, 23, 5)), ValueForm::DateTime, "00-01-02 23:05"},
        {"seconds 59.6 round up", Variant::Date(At(2024, 3, 6, 8, 29, 59.6)), ValueForm::DateTime, "24-03-06 08:30"},
        {"seconds 59.4 stay", Variant::Date(At(2024, 3, 6, 8, 29, 59.4)), ValueForm::DateTime, "24-03-06 08:29"},
        {"day before the epoch", Variant::Date(-1.25), ValueForm::DateTime, "99-12-29 06:00"},
        {"before 1800", Variant::Date(At(1752, 9, 14, 12, 0)), ValueForm::DateTime, "52-09-14 12:00"},
        {"time of day", Variant::Date(At(1899, 12, 30, 1, 30)), ValueForm::Time, "01:30"},
        {"time near midnight", Variant::Date(At(1899, 12, 30, 23, 59, 59.7)), ValueForm::Time, "00:00"},
        {"NaN date", Variant::Date(std::nan("")), ValueForm::DateTime, absent},
        {"date out of range", Variant::Date(kMaxDate + 1), ValueForm::DateTime, absent},
        {"date as number", Variant::Double(45356.0), ValueForm::DateTime, absent},
        {"date as text", Variant("2024-03-05"), ValueForm::Time, absent},
        {"duration", Variant(15000), ValueForm::Duration, "1.5"},
        {"whole hours keep the point", Variant(20000), ValueForm::Duration, "2."},
        {"scaled in single precision", Variant(12345), ValueForm::Duration, "1.234"}, // 1.2344999...
        {"just under a tenth", Variant(1000), ValueForm::Duration, "1.e-001"}, // 0.099999994
        {"four digits", Variant(12346), ValueForm::Duration, "1.235"},
        {"tenths", Variant(1001), ValueForm::Duration, "0.1001"},
        {"zero", Variant(0), ValueForm::Duration, "0."},
        {"negative", Variant(-15000), ValueForm::Duration, "-1.5"},
        {"rounds into more digits", Variant(99999), ValueForm::Duration, "10."},
        {"large", Variant(123456789), ValueForm::Duration, "1.235e+004"},
        {"small", Variant(5), ValueForm::Duration, "5.e-004"},
        {"hundredths", Variant(500), ValueForm::Duration, "5.e-002"},
        {"duration as text", Variant("1.5"), ValueForm::Duration, absent},
    };
    // EXPECT_EQ compares the optionals, so an absent result and an empty text are told apart.
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.value.Get(), c.form), c.text) << c.name;
}

// Under the locale the client runs in for a user whose locale writes a decimal comma (the user's
// locale, numbers back in C as the UI layer's application sets them; the application's own test
// checks that it does), the duration formatter takes nothing of the user's: it keeps its point.
TEST(ValueForms, DurationKeepsItsPointUnderACommaLocale)
{
    // ApplyAsProgram sets the comma locale the way the program runs under it; the test is skipped
    // where that locale cannot be had.
    platform::testing::CommaLocale comma;
    if (!comma.ApplyAsProgram())
        GTEST_SKIP() << comma.Unavailable();
    // Each text must match the point-form result the table above gives for the same integer.
    for (const auto& [tenThousandths, text] : {std::pair{12345, "1.234"}, {15000, "1.5"}, {20000, "2."}, {5, "5.e-004"}})
        EXPECT_EQ(FormatValue(Variant(tenThousandths).Get(), ValueForm::Duration), std::optional<std::string>(text)) << text;
}

TEST(RecordLines, PresentValuesWithTheirSeparators)
{
    // The getter uses at(), so a layout that asks for a column past the given values throws and
    // fails the test.
    auto line = [](const QueryLayout& layout, std::vector<Variant> values) {
        return BuildRecordLine(layout, [&](int column) { return values.at(static_cast<size_t>(column)); });
    };
    const DATE start = At(2024, 3, 5, 9, 30), end = At(2024, 3, 5, 11, 0);
    // All eight values are present, so the line has seven separators.
    EXPECT_EQ(line(kSchedEventsLayout, {Variant("I"), Variant("S"), Variant("E"), Variant("f.srt"), Variant::Date(start),
                                        Variant(15000), Variant::Date(end), Variant("FTD")}),
              "I | S | E | f.srt | 24-03-05 09:30 | 1.5 | 24-03-05 11:00 | FTD");
    EXPECT_EQ(line(kSchedEventsLayout, {Variant("I"), Variant("S"), Variant("E"), Variant("f.srt"), Variant::Date(start),
                                        Variant::Null(), Variant::Date(end), Variant("FTD")}),
              "I | S | E | f.srt | 24-03-05 09:30 | 24-03-05 11:00 | FTD")
        << "no duration: one separator less";
    EXPECT_EQ(line(kStudentsLayout, {Variant("Zoe"), Variant("R-1"), Variant(12), Variant(3),
                                     Variant::Date(At(1899, 12, 30, 1, 30)), Variant::Date(At(1899, 12, 30, 0, 45))}),
              "Zoe | R-1 | 12 | 3 | 01:30 | 00:45 | ")
        << "six values, each followed by a separator";
    // The absent version drops out with one separator, leaving two fields.
    EXPECT_EQ(line(kProdSylLayout, {Variant("MCC"), Variant::Null(), Variant(21)}), "MCC | 21");
    // A record with no present value gives the empty line.
    EXPECT_EQ(line(kOrganizationsLayout, {Variant::Null()}), "");
    // The integer in column 0 does not reach the line; only the file name shows.
    EXPECT_EQ(line(kDeviceEventsLayout, {Variant(3), Variant("x.srt")}), "x.srt");
}

// FieldOfLine splits on "|" as strtok does, so runs of delimiters make no empty fields. It then
// trims blanks, tabs and line ends from the chosen field, and a field past the end is empty.
TEST(RecordLines, FieldsSplitAsStrtokDoesAndLoseTheirBlanks)
{
    struct Case {
        const char* line;
        int field;
        const char* text;
    };
    const Case cases[] = {
        {"  H\xC3\xB8gfjell Aero  ", 0, "H\xC3\xB8gfjell Aero"},
        {"Private Pilot | 2.1 | 12", 2, "12"},
        {"Multi-Crew Cooperation | 21", 2, ""},       // the absent version shifts the id
        {"Multi-Crew Cooperation | 21", 1, "21"},
        {"North | South Academy", 0, "North"},        // a "|" inside a value splits it
        {"Zoe | R-1 | 12 | 3 | 01:30 | 00:45 | ", 2, "12"},
        {"|| a ||| b |", 1, "b"},                     // empty pieces do not count
        {"a |   | b", 1, ""},                          // a blank piece counts, and trims to nothing
        {"a |   | b", 2, "b"},
        {"\tTabbed\r\n", 0, "Tabbed"},
        {"a", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldOfLine(c.line, c.field), c.text) << c.line << " / " << c.field;
}

} // namespace
