#pragma once
// A recordset over one table of an SQLite database file, with its own connection.
//
// Open reads the keyset: the row ids of the whole table in rowid order; moves walk it and read
// the current row with short statements, so no lock is held between calls. Rows added through
// the set join the end of the keyset; rows deleted through it (or gone meanwhile) are skipped by
// moves and finds. Requery reads the keyset again.
//
// Field buffer: moving onto a row loads its values. AddNew starts a new row with every field
// NULL; Edit starts from the current row; Set* marks a field as set; Update writes only the set
// fields. Moving, finding a row, AddNew, Edit and Requery drop a pending AddNew or Edit.
//
// Every failure throws DaoException; every call on a closed set throws kErrorNotOpen.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/dao/Criteria.h"
#include "platform/dao/DaoException.h"

namespace platform::dao {

namespace detail {
class Connection;
}

enum class FieldType {
    Text,  // text of any length
    Long,  // 32-bit signed whole number
    Short, // 16-bit signed whole number
};

struct FieldInfo {
    std::string name;
    FieldType type = FieldType::Text;
};

class Recordset {
public:
    Recordset(std::string table, std::vector<FieldInfo> fields);
    virtual ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // The database file that Open connects to.
    virtual std::string GetDefaultDBName() const = 0;

    // Connects, checks that the table has every bound field (a missing one fails with the
    // engine's message), reads the keyset and moves to the first row.
    void Open();
    // Drops the connection and the keyset; harmless on a closed set.
    void Close();
    bool IsOpen() const { return m_connection != nullptr; }
    // Reads the keyset again and moves to the first row.
    void Requery();

    const std::string& Table() const { return m_table; }

    // Position. Both are true on an empty set.
    bool IsBOF() const;
    bool IsEOF() const;
    // True when the current row was deleted through this set.
    bool IsDeleted() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext(); // at EOF: "No current record."
    void MovePrev(); // at BOF: "No current record."

    // The first row (from the top, or after the current row) that meets the criteria becomes
    // current; false when there is none, and then the current row stays as it was. FindNext with
    // the criteria of the last find, on a database that has not changed since, walks on from the
    // rows that find met: FindFirst and FindNext to the end cost one pass over the table.
    bool FindFirst(const Criteria& criteria);
    bool FindNext(const Criteria& criteria);

    void AddNew();
    void Edit();
    // Writes the pending AddNew or Edit. A refused write keeps it pending (AddNew or a move
    // drops it). After an AddNew the current row is the one that was current before.
    void Update();
    void CancelUpdate();
    // Deletes the current row; it stays current (and deleted) until the next move.
    void Delete();

    // Fields by index (exchange order) or by name (without case).
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    int FieldIndex(std::string_view name) const; // -1 when not bound

    // A text field read as a number, and text set into a number field, give the text's leading
    // whole number as atol reads it ("1e1" is 1), held in the field's range.
    bool IsFieldNull(int index) const;
    std::string GetText(int index) const;   // "" for NULL
    std::int32_t GetLong(int index) const;  // 0 for NULL
    void SetText(int index, std::string value);
    void SetLong(int index, std::int32_t value);

    bool IsFieldNull(std::string_view name) const { return IsFieldNull(Require(name)); }
    std::string GetText(std::string_view name) const { return GetText(Require(name)); }
    std::int32_t GetLong(std::string_view name) const { return GetLong(Require(name)); }
    void SetText(std::string_view name, std::string value) { SetText(Require(name), std::move(value)); }
    void SetLong(std::string_view name, std::int32_t value) { SetLong(Require(name), value); }

private:
    enum class Pending { None, AddNew, Edit };
    struct Value {
        bool null = true;
        std::string text;
        std::int64_t number = 0;
        bool set = false; // changed since AddNew or Edit
    };
    struct Key {
        std::int64_t rowid;
        bool deleted;
    };

    void RequireOpen() const;
    int Require(std::string_view name) const;
    const Value& FieldValue(int index) const;
    void ReadKeyset();
    // Makes the row at index current, loading it; a row gone meanwhile is marked deleted and
    // false is answered.
    bool LoadRow(size_t index);
    // First live row from index in the given direction; npos-like results give BOF/EOF.
    void SeekLive(std::ptrdiff_t index, int step);
    void ClearBuffer();
    // The first live row at or after start that is among the matches becomes current.
    bool FindFrom(size_t start, const std::unordered_set<std::int64_t>& matches);
    // FindNext on the matches of the last find, when they are still those of the database.
    std::optional<bool> FindNextByLastMatches(size_t start);
    // Asks the engine for the row ids that meet the criteria, and keeps them.
    const std::unordered_set<std::int64_t>& Matches(const Criteria& criteria);
    bool OnLiveRow() const;
    std::string SelectList() const;

    std::string m_table;
    std::vector<FieldInfo> m_fields;
    std::unique_ptr<detail::Connection> m_connection;
    std::vector<Key> m_keys;
    std::ptrdiff_t m_position = -1; // -1: BOF; size: EOF
    std::vector<Value> m_values;
    Pending m_pending = Pending::None;

    // The rows the last find met, and the version of the database they were read from.
    struct FindMatches {
        Criteria criteria;
        std::unordered_set<std::int64_t> rowids;
        std::uint32_t version = 0;
    };
    std::optional<FindMatches> m_matches;
};

} // namespace platform::dao
