#include "Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "Objects.h"
#include "SchemaSql.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/UserName.h"
#include "platform/com/BStr.h"
#include "platform/com/OleDate.h"
#include "platform/com/SafeArray.h"
#include "platform/dao/DatabaseFile.h"

namespace trainingrecords::standin {

using namespace platform::com;

namespace {

// A prepared statement that is finalised on every path.
class Statement {
public:
    // A failed prepare leaves m_statement null, which operator bool reports; sqlite3_finalize on
    // null is a no-op.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* Get() const { return m_statement; }
    explicit operator bool() const { return m_statement != nullptr; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

std::string_view ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // sqlite3_column_text answers null for a NULL value, and that gives an empty view. The byte
    // count is read after the text, so it is the length of the text form.
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string_view();
}

std::optional<std::string> OptionalText(sqlite3_stmt* statement, int column)
{
    // NULL becomes nullopt rather than empty text, so a Fault can tell a missing source or
    // description apart from an empty one.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return std::nullopt;
    return std::string(ColumnText(statement, column));
}

std::int32_t ClampToInt32(sqlite3_int64 value)
{
    // Out-of-range values saturate: 3000000000 becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<sqlite3_int64>(value, INT32_MIN, INT32_MAX));
}

// One value by the declared type of its column (see Schema.sql).
Variant ToVariant(sqlite3_stmt* statement, int column)
{
    const char* declared = sqlite3_column_decltype(statement, column);
    // Expression columns have no declared type, and "" then matches no special case.
    const std::string_view type = declared ? declared : "";
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return Variant::Null();
    case SQLITE_INTEGER:
        // In a DATE column the stored number is passed on unchanged as the date value.
        if (type == "DATE")
            return Variant::Date(static_cast<double>(sqlite3_column_int64(statement, column)));
        return Variant(ClampToInt32(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        if (type == "DATE")
            return Variant::Date(sqlite3_column_double(statement, column));
        return Variant::Double(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        const std::string_view literal(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
        // A blob is first tried as a literal; a blob that is no known literal becomes text holding
        // its bytes.
        if (std::optional<Variant> value = VariantFromLiteral(literal))
            return *value;
        return Variant(literal);
    }
    default: {
        const std::string_view text = ColumnText(statement, column);
        // Text in a DATE column becomes a date only when it parses; otherwise it stays text.
        if (type == "DATE") {
            if (std::optional<DATE> date = DateFromText(text))
                return Variant::Date(*date);
        }
        return Variant(text);
    }
    }
}

// Reads exactly `count` digits at text[at]; false when they are not there.
bool Digits(std::string_view text, size_t at, size_t count, int& value)
{
    // The bounds check comes before any read, so short text fails instead of reading past its end.
    if (at + count > text.size())
        return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// A variant that takes over what `value` owns.
Variant TakeOver(VARIANT value)
{
    Variant held(value);
    VariantClear(&value);
    return held;
}

// VT_UNKNOWN: an object of the server's own, counted among its live objects.
Variant ObjectValue()
{
    VARIANT value{};
    value.vt = VT_UNKNOWN;
    // The new object counts as live until its last reference is released.
    value.punkVal = NewValueObject();
    return TakeOver(value);
}

// VT_ARRAY | VT_UI1: the bytes, as a binary field comes.
Variant BytesValue(std::string_view bytes)
{
    VARIANT value{};
    value.vt = VT_ARRAY | VT_UI1;
    value.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(bytes.size()));
    // When the array cannot be made, the value falls back to Null.
    if (!value.parray)
        return Variant::Null();
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(value.parray->pvData));
    return TakeOver(value);
}

} // namespace

std::optional<Variant> VariantFromLiteral(std::string_view literal)
{
    // Each keyword must match the whole literal, in exactly this case.
    if (literal == "EMPTY")
        return Variant();
    if (literal == "NULL")
        return Variant::Null();
    if (literal == "NULLBSTR")
        return Variant::AttachText(nullptr);
    if (literal == "OBJECT")
        return ObjectValue();
    // Otherwise the literal is "KIND value", split at the first blank: "I4 42" gives kind I4 and
    // number 42. After BYTES, everything past that blank is kept, later blanks included.
    const size_t blank = literal.find(' ');
    if (blank == std::string_view::npos)
        return std::nullopt;
    const std::string_view kind = literal.substr(0, blank);
    if (kind == "BYTES")
        return BytesValue(literal.substr(blank + 1));
    const std::string_view number = literal.substr(blank + 1);
    double value = 0;
    // "nan" is taken literally; any other number must parse through platform::WholeDouble.
    if (number == "nan")
        value = std::nan("");
    else if (!platform::WholeDouble(number, value))
        return std::nullopt;
    if (kind == "I2")
        return Variant::Short(static_cast<std::int16_t>(value));
    if (kind == "I4")
        return Variant(static_cast<std::int32_t>(value));
    if (kind == "R8")
        return Variant::Double(value);
    if (kind == "DATE")
        return Variant::Date(value);
    // An unknown kind gives nullopt, and the caller then keeps the blob as text.
    return std::nullopt;
}

std::optional<DATE> DateFromText(std::string_view text)
{
    DateParts parts;
    // Accepts YYYY-MM-DD, optionally followed by " HH:MM", then ":SS", then "." with at least one
    // digit. Any other length or separator fails. Each length check comes before the characters it
    // guards are read.
    if (!Digits(text, 0, 4, parts.year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, parts.month) ||
        text[7] != '-' || !Digits(text, 8, 2, parts.day))
        return std::nullopt;
    double fraction = 0;
    if (text.size() > 10) {
        if (text.size() < 16 || text[10] != ' ' || !Digits(text, 11, 2, parts.hour) || text[13] != ':' ||
            !Digits(text, 14, 2, parts.minute))
            return std::nullopt;
        if (text.size() > 16) {
            if (text.size() < 19 || text[16] != ':' || !Digits(text, 17, 2, parts.second))
                return std::nullopt;
            if (text.size() > 19) {
                if (text[19] != '.' || text.size() == 20)
                    return std::nullopt;
                double scale = 0.1;
                // Digits after the point weigh 0.1, 0.01 and so on: ".25" gives a fraction of
                // 0.25, passed to PartsToDate with the parts.
                for (size_t i = 20; i < text.size(); ++i, scale /= 10) {
                    if (!std::isdigit(static_cast<unsigned char>(text[i])))
                        return std::nullopt;
                    fraction += (text[i] - '0') * scale;
                }
            }
        }
    }
    return PartsToDate(parts, fraction);
}

// Connections are closed with sqlite3_close_v2 throughout: a statement still alive in the
// closing scope then delays the close instead of failing it.
Store::~Store()
{
    sqlite3_close_v2(m_db);
}

std::optional<std::string> Store::DatabasePath()
{
    const platform::SettingsKey key(platform::SettingsHive::CurrentUser, "Software\\Veltraco\\Tarrowdel\\Server");
    // A configured value wins. An unreadable settings file gives nullopt, and Open then fails with
    // its own message.
    if (std::optional<std::string> configured = key.ReadString("Database"))
        return configured;
    if (key.UnreadableFile())
        return std::nullopt;
    // Without a data folder of the user's there is no default: never the current folder.
    const std::optional<std::string> dataFolder = platform::UserDataFolder();
    return dataFolder ? platform::JoinPath(*dataFolder, "veltraco/tarrowdel.sqlite") : std::string();
}

bool Store::Fail()
{
    // A null m_db means the connection itself could not be allocated.
    m_error = m_db ? platform::dao::DatabaseErrorMessage(m_db) : "out of memory";
    return false;
}

bool Store::Execute(const char* sql)
{
    // Fail always returns false, so the expression records the message and still yields the
    // result.
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail();
}

bool Store::Open()
{
    // Open can be called again: an open connection is kept as it is.
    if (m_db)
        return true;
    const std::optional<std::string> named = DatabasePath();
    if (!named) {
        m_error = "cannot open the database: the settings that name it cannot be read";
        return false;
    }
    const std::string& path = *named;
    std::error_code ignored;
    // Errors are ignored here; if the folder is missing, opening the file reports the failure.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // As every connection of ours: only trusted files beside the database, its schema untrusted.
    std::string message;
    if (platform::dao::OpenDatabaseFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &m_db, message) !=
        SQLITE_OK) {
        m_error = "cannot open the database " + path + ": " + message;
        return false;
    }
    // Waits up to 2000 ms on a locked database instead of failing at once.
    sqlite3_busy_timeout(m_db, 2000);
    // A database without tables gets the schema and the sample rows, the user running the
    // server listed as an instructor.
    Statement count(m_db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    // On failure the connection is closed and m_db reset, so IsOpen is false and a later Open
    // tries again.
    if (!count || sqlite3_step(count.Get()) != SQLITE_ROW) {
        Fail();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return false;
    }
    // Any table at all means the database is used as it is, even if it lacks the expected tables.
    if (sqlite3_column_int(count.Get(), 0) > 0)
        return true;
    // Schema, sample rows and instructor row go in one transaction, so a failure leaves no
    // half-filled database behind.
    bool filled = Execute("BEGIN") && Execute(kSchemaSql);
    if (filled) {
        Statement user(m_db, "INSERT INTO instructors VALUES (?1, 1)");
        const std::string name = platform::CurrentUserName().value_or("");
        // SQLITE_TRANSIENT makes SQLite take its own copy of the local name before the statement
        // runs.
        filled = user && sqlite3_bind_text(user.Get(), 1, name.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                 sqlite3_step(user.Get()) == SQLITE_DONE;
        if (!filled)
            Fail();
    }
    if (filled && Execute("COMMIT"))
        return true;
    // The ROLLBACK result is ignored, so m_error keeps the message of the step that failed.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    return false;
}

std::optional<Fault> Store::FindFault(std::string_view step)
{
    // Without a connection there are no faults, and every operation runs normally.
    if (!m_db)
        return std::nullopt;
    Statement query(m_db, "SELECT hresult, source, description, after_rows FROM faults WHERE step = ?1");
    // Only the first matching row is used. A failed query or no row means no fault, and m_error is
    // left untouched.
    if (!query || sqlite3_bind_text(query.Get(), 1, step.data(), static_cast<int>(step.size()), SQLITE_TRANSIENT) != SQLITE_OK ||
        sqlite3_step(query.Get()) != SQLITE_ROW)
        return std::nullopt;
    Fault fault;
    // The column is cut to 32 bits, so a code stored signed or unsigned gives the same result: -1
    // and 4294967295 both give 0xFFFFFFFF.
    fault.hr = ResultCode(static_cast<std::uint32_t>(sqlite3_column_int64(query.Get(), 0)));
    fault.source = OptionalText(query.Get(), 1);
    fault.description = OptionalText(query.Get(), 2);
    // A NULL after_rows reads as 0, so the fault strikes from the first record.
    fault.afterRows = sqlite3_column_int64(query.Get(), 3);
    return fault;
}

bool Store::Select(const char* sql, const std::optional<std::string>& parameter, std::vector<Row>& rows)
{
    // Cleared first, so results are never appended to the caller's old rows.
    rows.clear();
    if (!m_db)
        return false;
    Statement query(m_db, sql);
    if (!query)
        return Fail();
    // A parameter is bound only when one is given; queries without ?1 are passed nullopt.
    if (parameter && sqlite3_bind_text(query.Get(), 1, parameter->data(), static_cast<int>(parameter->size()),
                                       SQLITE_TRANSIENT) != SQLITE_OK)
        return Fail();
    const int columns = sqlite3_column_count(query.Get());
    int step;
    while ((step = sqlite3_step(query.Get())) == SQLITE_ROW) {
        Row row;
        row.reserve(static_cast<size_t>(columns));
        for (int column = 0; column < columns; ++column)
            row.push_back(ToVariant(query.Get(), column));
        rows.push_back(std::move(row));
    }
    // The loop ends on SQLITE_DONE or an error, and only an error is recorded as a failure.
    return step == SQLITE_DONE || Fail();
}

bool Store::InstructorAnswer(const std::string& user, std::int32_t& answer)
{
    // Reset first, so a failure or an unlisted user leaves 0.
    answer = 0;
    if (!m_db)
        return false;
    Statement query(m_db, "SELECT answer FROM instructors WHERE user_name = ?1");
    if (!query || sqlite3_bind_text(query.Get(), 1, user.c_str(), -1, SQLITE_TRANSIENT) != SQLITE_OK)
        return Fail();
    const int step = sqlite3_step(query.Get());
    if (step == SQLITE_ROW)
        answer = ClampToInt32(sqlite3_column_int64(query.Get(), 0));
    // No row is a success that answers 0; only a step error counts as failure.
    return step == SQLITE_ROW || step == SQLITE_DONE || Fail();
}

} // namespace trainingrecords::standin
