#pragma once
// The stand-in's SQLite database: the sample records, the user table of the instructor check and
// the scripted faults. A new database file is created with the sample rows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Types.h"
#include "platform/com/Variant.h"

struct sqlite3;

namespace trainingrecords::standin {

// A scripted failure of one step (see faults in Schema.sql).
struct Fault {
    platform::com::HRESULT hr = 0;
    std::optional<std::string> source;
    std::optional<std::string> description;
    std::int64_t afterRows = 0;
};

using Row = std::vector<platform::com::Variant>;

class Store {
public:
    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The file named by the setting Software\Veltraco\Tarrowdel\Server\Database, by default
    // tarrowdel.sqlite in the user's data folder ($XDG_DATA_HOME/veltraco); empty for a user
    // without a home, which SQLite opens as a private temporary database. Nothing when the
    // settings file that may name it cannot be read: no other database stands in for it.
    static std::optional<std::string> DatabasePath();

    // Opens the database, creating it with the sample rows when it has no tables yet; false with
    // Error() telling why.
    bool Open();
    bool IsOpen() const { return m_db != nullptr; }
    const std::string& Error() const { return m_error; }

    // The fault scripted for a step, none when there is none (or the database is not open).
    std::optional<Fault> FindFault(std::string_view step);
    // Runs a query whose one parameter, when given, is bound as text; each value becomes a
    // variant by the column's declared type (see ToVariant). False with Error() on failure.
    bool Select(const char* sql, const std::optional<std::string>& parameter, std::vector<Row>& rows);
    // The instructor answer listed for the user, 0 when the user is not listed.
    bool InstructorAnswer(const std::string& user, std::int32_t& answer);

private:
    bool Execute(const char* sql);
    bool Fail();

    sqlite3* m_db = nullptr;
    std::string m_error;
};

// A typed value written as a blob: "EMPTY", "NULL", "NULLBSTR", "I2 <n>", "I4 <n>", "R8 <x>",
// "DATE <x>" (x may be "nan"), "OBJECT" (an interface), "BYTES <bytes>" (an array of the bytes
// after the blank); none when the text is none of these.
std::optional<platform::com::Variant> VariantFromLiteral(std::string_view literal);
// "YYYY-MM-DD[ HH:MM[:SS[.fff]]]" as a DATE; none when the text is not such a date.
std::optional<platform::com::DATE> DateFromText(std::string_view text);

} // namespace trainingrecords::standin
