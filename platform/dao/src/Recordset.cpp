/*
 * Gives a cursor over one table of an existing database file. Open reads every rowid once into a
 * keyset. Moves, finds and edits walk that keyset and load the current row's fields into a value
 * buffer. An entry found gone, by a load, update or delete, is marked deleted rather than removed,
 * so positions stay stable. AddNew or Edit start a pending change, Set calls mark fields, and
 * Update writes only the marked ones before reloading the current row. Finds cache the matching
 * rowids with the file's data version and reuse them while the file has not changed.
 */
#include "platform/dao/Recordset.h"

#include <algorithm>
#include <limits>

#include "Connection.h"
#include "platform/Numbers.h"
#include "platform/Strings.h"

namespace platform::dao {

using detail::QuoteIdentifier;

namespace {

// Keeps a number within the field's width: Short to the 16-bit range, every other type to the
// 32-bit one; 40000 becomes 32767 in a Short field, 3000000000 becomes 2147483647 in any other.
std::int64_t Clamp(FieldType type, std::int64_t value)
{
    std::int64_t low = type == FieldType::Short ? std::numeric_limits<std::int16_t>::min()
                                                : std::numeric_limits<std::int32_t>::min();
    std::int64_t high = type == FieldType::Short ? std::numeric_limits<std::int16_t>::max()
                                                 : std::numeric_limits<std::int32_t>::max();
    return std::clamp(value, low, high);
}

[[noreturn]] void Throw(LayerError code, const std::string& text)
{
    throw DaoException(code, text);
}

} // namespace

// The buffer starts with one default value per field, in field order.
Recordset::Recordset(std::string table, std::vector<FieldInfo> fields)
    : m_table(std::move(table)), m_fields(std::move(fields)), m_values(m_fields.size())
{
}

Recordset::~Recordset()
{
    // Close resets every member, so it also does for a recordset never opened.
    Close();
}

// ---- opening --------------------------------------------------------------------------------

std::string Recordset::SelectList() const
{
    std::string list;
    for (const FieldInfo& field : m_fields) {
        if (!list.empty())
            list += ", ";
        list += QuoteIdentifier(field.name);
    }
    // With no fields bound the select asks for rowid alone, so the SQL stays valid and LoadRow
    // only tests that the row exists.
    return list.empty() ? "rowid" : list;
}

void Recordset::Open()
{
    if (IsOpen())
        Throw(kErrorAlreadyOpen, "The recordset is already open.");
    // The connection stays in a local until the check below passes, so a failed open or an unknown
    // table or column leaves the recordset closed.
    std::unique_ptr<detail::Connection> connection = detail::Connection::OpenExisting(GetDefaultDBName());
    // Preparing the full column list checks the table and every bound column.
    connection->Prepare("SELECT " + SelectList() + " FROM " + QuoteIdentifier(m_table) + " LIMIT 0");
    m_connection = std::move(connection);
    // Once the connection is set, a failure reading the keyset closes the recordset again before
    // the exception goes on.
    try {
        ReadKeyset();
    } catch (...) {
        Close();
        throw;
    }
}

void Recordset::Close()
{
    // Cached matches go first; dropping the connection finalises its kept statements and closes
    // it.
    m_matches.reset();
    m_connection.reset();
    m_keys.clear();
    m_position = -1;
    m_pending = Pending::None;
    ClearBuffer();
}

void Recordset::Requery()
{
    RequireOpen();
    // Reading the keyset anew drops every deleted mark and any pending change, and returns to the
    // first live row; cached matches stay, guarded by their data version.
    ReadKeyset();
}

void Recordset::ReadKeyset()
{
    std::vector<Key> keys;
    // Rowid order fixes the order of every move and find; rows inserted by other connections
    // appear only after Requery.
    detail::Statement select = m_connection->Prepare("SELECT rowid FROM " + QuoteIdentifier(m_table) + " ORDER BY rowid");
    while (select.Step())
        keys.push_back({select.Int(0), false});
    m_keys = std::move(keys);
    m_pending = Pending::None;
    SeekLive(0, +1);
}

void Recordset::RequireOpen() const
{
    if (!IsOpen())
        Throw(kErrorNotOpen, "The recordset is not open.");
}

// ---- position -------------------------------------------------------------------------------

bool Recordset::LoadRow(size_t index)
{
    // Kept on the connection because moves and finds load one row at a time; ReusedStatement
    // resets it on return, so it holds no lock between rows.
    detail::ReusedStatement kept =
        m_connection->Reuse("SELECT " + SelectList() + " FROM " + QuoteIdentifier(m_table) + " WHERE rowid = ?1");
    detail::Statement& select = *kept;
    select.BindInt(1, m_keys[index].rowid);
    // On a miss the entry is marked so later walks skip it, while the position and buffer stay as
    // they were.
    if (!select.Step()) {
        m_keys[index].deleted = true; // deleted by another connection
        return false;
    }
    for (size_t i = 0; i < m_fields.size(); ++i) {
        Value& value = m_values[i];
        const int column = static_cast<int>(i);
        // This also clears the set mark, so a load discards field changes not yet written.
        value = Value{};
        value.null = select.IsNull(column);
        // Non-text fields read the column as an integer clamped to the field's width; a NULL reads
        // as 0.
        if (m_fields[i].type == FieldType::Text)
            value.text = select.Text(column);
        else
            value.number = Clamp(m_fields[i].type, select.Int(column));
    }
    m_position = static_cast<std::ptrdiff_t>(index);
    // Any load ends a pending AddNew or Edit.
    m_pending = Pending::None;
    return true;
}

void Recordset::SeekLive(std::ptrdiff_t index, int step)
{
    const auto size = static_cast<std::ptrdiff_t>(m_keys.size());
    // Passes over entries already marked and those LoadRow finds gone, stopping at the first that
    // loads.
    for (std::ptrdiff_t i = index; i >= 0 && i < size; i += step) {
        if (!m_keys[static_cast<size_t>(i)].deleted && LoadRow(static_cast<size_t>(i)))
            return;
    }
    // With nothing live that way, a forward walk ends one past the end and a backward one at -1,
    // with an empty buffer; three deleted entries walked forward give position 3.
    m_position = step > 0 ? size : -1;
    m_pending = Pending::None;
    ClearBuffer();
}

void Recordset::ClearBuffer()
{
    for (Value& value : m_values)
        value = Value{};
}

bool Recordset::OnLiveRow() const
{
    // An entry deleted elsewhere still counts as live until a load finds it gone.
    return m_position >= 0 && m_position < static_cast<std::ptrdiff_t>(m_keys.size()) &&
           !m_keys[static_cast<size_t>(m_position)].deleted;
}

bool Recordset::IsBOF() const
{
    RequireOpen();
    // Position -1 is BOF whenever reached; past the end is BOF only when no entry is live, as
    // after opening an empty table.
    if (m_position < 0)
        return true;
    // An empty set is at both ends.
    return std::none_of(m_keys.begin(), m_keys.end(), [](const Key& key) { return !key.deleted; }) &&
           m_position >= static_cast<std::ptrdiff_t>(m_keys.size());
}

bool Recordset::IsEOF() const
{
    RequireOpen();
    // Past the end is EOF whenever reached; -1 is EOF only when no entry is live, as after
    // MoveLast over rows that are all gone.
    if (m_position >= static_cast<std::ptrdiff_t>(m_keys.size()))
        return true;
    return m_position < 0 && std::none_of(m_keys.begin(), m_keys.end(), [](const Key& key) { return !key.deleted; });
}

bool Recordset::IsDeleted() const
{
    RequireOpen();
    // Holds right after Delete, since the position stays on the deleted entry until a move.
    return m_position >= 0 && m_position < static_cast<std::ptrdiff_t>(m_keys.size()) &&
           m_keys[static_cast<size_t>(m_position)].deleted;
}

void Recordset::MoveFirst()
{
    RequireOpen();
    SeekLive(0, +1);
}

void Recordset::MoveLast()
{
    RequireOpen();
    // On an empty keyset this starts at -1, the walk does nothing, and the position stays -1.
    SeekLive(static_cast<std::ptrdiff_t>(m_keys.size()) - 1, -1);
}

void Recordset::MoveNext()
{
    // From -1 with live rows IsEOF is false, so this lands on the first live row.
    if (IsEOF())
        Throw(kErrorNoCurrentRecord, "No current record.");
    SeekLive(m_position + 1, +1);
}

void Recordset::MovePrev()
{
    if (IsBOF())
        Throw(kErrorNoCurrentRecord, "No current record.");
    SeekLive(m_position - 1, -1);
}

// ---- finding --------------------------------------------------------------------------------

bool Recordset::FindFirst(const Criteria& criteria)
{
    RequireOpen();
    // FindFirst always queries anew and replaces the cached matches.
    return FindFrom(0, Matches(criteria));
}

bool Recordset::FindNext(const Criteria& criteria)
{
    RequireOpen();
    // From -1 the search starts at entry 0; past the last entry it fails and the position stays.
    const size_t start = static_cast<size_t>(std::max<std::ptrdiff_t>(m_position + 1, 0));
    if (start >= m_keys.size())
        return false;
    // Cached matches are tried only for equal criteria; if the file changed since, the query runs
    // again.
    if (m_matches && m_matches->criteria == criteria) {
        if (std::optional<bool> found = FindNextByLastMatches(start))
            return *found;
    }
    return FindFrom(start, Matches(criteria));
}

std::optional<bool> Recordset::FindNextByLastMatches(size_t start)
{
    // Reading the row found (or the file, when none is left) tells whether the database changed
    // since the matches were read; if it did, the find is undone and asked anew.
    const std::ptrdiff_t position = m_position;
    // Saved because FindFrom may move onto a match that is out of date.
    const Pending pending = m_pending;
    std::vector<Value> values = m_values;
    const bool found = FindFrom(start, m_matches->rowids);
    if (!found)
        m_connection->RefreshSeenVersion();
    if (m_connection->SeenVersion() == m_matches->version)
        return found;
    // Restored so that the fresh query searches from the same place.
    m_position = position;
    m_pending = pending;
    m_values = std::move(values);
    return std::nullopt;
}

const std::unordered_set<std::int64_t>& Recordset::Matches(const Criteria& criteria)
{
    // Dropped first, so a failing query leaves no stale cache.
    m_matches.reset();
    std::string sql = "SELECT rowid FROM " + QuoteIdentifier(m_table);
    int parameter = 0;
    for (const Criteria::Term& term : criteria.Terms()) {
        // Terms join with AND, compared case-insensitively; with no terms every row matches. Two
        // terms give WHERE "a" = ?1 COLLATE NOCASE AND "b" = ?2 COLLATE NOCASE.
        sql += parameter == 0 ? " WHERE " : " AND ";
        sql += QuoteIdentifier(term.column) + " = ?" + std::to_string(++parameter) + " COLLATE NOCASE";
    }
    FindMatches matches{criteria, {}, 0};
    {
        detail::Statement select = m_connection->Prepare(sql);
        parameter = 0;
        // Bound as text, in term order, matching the parameter numbers.
        for (const Criteria::Term& term : criteria.Terms())
            select.BindText(++parameter, term.value);
        while (select.Step())
            matches.rowids.insert(select.Int(0));
    }
    // Read after the select has run, so it is the version the matches reflect.
    matches.version = m_connection->SeenVersion();
    m_matches = std::move(matches);
    return m_matches->rowids;
}

bool Recordset::FindFrom(size_t start, const std::unordered_set<std::int64_t>& matches)
{
    // Keyset order decides which match comes first; a row gone meanwhile is passed over.
    for (size_t i = start; i < m_keys.size(); ++i) {
        if (!m_keys[i].deleted && matches.count(m_keys[i].rowid) && LoadRow(i))
            return true;
    }
    // No match leaves the position and buffer unchanged, apart from entries marked deleted on the
    // way.
    return false;
}

// ---- changing -------------------------------------------------------------------------------

void Recordset::AddNew()
{
    RequireOpen();
    // Clearing drops every set mark, so only fields set after this are inserted; the position is
    // kept.
    ClearBuffer();
    m_pending = Pending::AddNew;
}

void Recordset::Edit()
{
    RequireOpen();
    if (IsDeleted())
        Throw(kErrorRecordDeleted, "Record is deleted.");
    if (!OnLiveRow())
        Throw(kErrorNoCurrentRecord, "No current record.");
    // Start from the row as it stands now.
    if (!LoadRow(static_cast<size_t>(m_position)))
        Throw(kErrorRecordDeleted, "Record is deleted.");
    m_pending = Pending::Edit;
}

void Recordset::Update()
{
    RequireOpen();
    // Any row load ends AddNew or Edit, so a move before Update makes it throw.
    if (m_pending == Pending::None)
        Throw(kErrorNoPendingUpdate, "Update without AddNew or Edit.");
    std::vector<size_t> set;
    // Only fields marked by a Set call since the last clear or load are written.
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (m_values[i].set)
            set.push_back(i);
    }
    // Binds the marked fields as parameters 1 to n, in field order, as text or integer by field
    // type.
    auto bindValues = [&](detail::Statement& statement) {
        int parameter = 0;
        for (size_t i : set) {
            const Value& value = m_values[i];
            ++parameter;
            if (value.null)
                statement.BindNull(parameter);
            else if (m_fields[i].type == FieldType::Text)
                statement.BindText(parameter, value.text);
            else
                statement.BindInt(parameter, value.number);
        }
        return parameter;
    };

    if (m_pending == Pending::AddNew) {
        std::string sql = "INSERT INTO " + QuoteIdentifier(m_table);
        if (set.empty()) {
            // With nothing set, every column takes its default.
            sql += " DEFAULT VALUES";
        } else {
            std::string columns, parameters;
            for (size_t n = 0; n < set.size(); ++n) {
                columns += (n == 0 ? "" : ", ") + QuoteIdentifier(m_fields[set[n]].name);
                // With fields 0 and 2 set this gives ("a", "c") VALUES (?1, ?2).
                parameters += (n == 0 ? "?" : ", ?") + std::to_string(n + 1);
            }
            sql += " (" + columns + ") VALUES (" + parameters + ")";
        }
        detail::Statement insert = m_connection->Prepare(sql);
        bindValues(insert);
        insert.Step();
        // Read straight after the insert, before any other statement runs on the connection.
        const std::int64_t rowid = m_connection->LastInsertRowId();
        // A row id freed by a deletion can come back: the old entry stays a deleted one.
        for (Key& key : m_keys) {
            if (key.rowid == rowid)
                key.deleted = true;
        }
        // A recordset past its end stays past it: size 3 at position 3 becomes size 4 at position
        // 4. Any other position is kept.
        const bool atEnd = m_position >= static_cast<std::ptrdiff_t>(m_keys.size());
        m_keys.push_back({rowid, false});
        if (atEnd)
            m_position = static_cast<std::ptrdiff_t>(m_keys.size());
    } else {
        // An Edit with nothing set writes nothing and only ends the pending change.
        if (!set.empty()) {
            std::string assignments;
            int parameter = 0;
            for (size_t i : set)
                assignments += (assignments.empty() ? "" : ", ") + QuoteIdentifier(m_fields[i].name) + " = ?" +
                               std::to_string(++parameter);
            detail::Statement update = m_connection->Prepare("UPDATE " + QuoteIdentifier(m_table) + " SET " +
                                                             assignments + " WHERE rowid = ?" +
                                                             std::to_string(parameter + 1));
            bindValues(update);
            // The rowid takes the parameter after the last value.
            update.BindInt(parameter + 1, m_keys[static_cast<size_t>(m_position)].rowid);
            update.Step();
            // No row changed means another connection deleted it; the entry is marked and the Edit
            // dropped before the throw, leaving the buffer as set.
            if (m_connection->Changes() == 0) {
                m_keys[static_cast<size_t>(m_position)].deleted = true;
                m_pending = Pending::None;
                Throw(kErrorRecordDeleted, "Record is deleted.");
            }
        }
    }
    // After AddNew the buffer shows the row at the kept position, not the one inserted.
    m_pending = Pending::None;
    // The buffer shows the current row again.
    if (!OnLiveRow() || !LoadRow(static_cast<size_t>(m_position)))
        ClearBuffer();
}

void Recordset::CancelUpdate()
{
    RequireOpen();
    // Reloading the current row discards set values; off a live row, or with the row gone, the
    // buffer is emptied.
    m_pending = Pending::None;
    if (!OnLiveRow() || !LoadRow(static_cast<size_t>(m_position)))
        ClearBuffer();
}

void Recordset::Delete()
{
    RequireOpen();
    if (IsDeleted())
        Throw(kErrorRecordDeleted, "Record is deleted.");
    if (!OnLiveRow())
        Throw(kErrorNoCurrentRecord, "No current record.");
    Key& key = m_keys[static_cast<size_t>(m_position)];
    detail::Statement remove = m_connection->Prepare("DELETE FROM " + QuoteIdentifier(m_table) + " WHERE rowid = ?1");
    remove.BindInt(1, key.rowid);
    remove.Step();
    // Marked even when nothing was removed; the position stays on the entry, so IsDeleted holds
    // until a move.
    key.deleted = true;
    m_pending = Pending::None;
    // Nothing removed means another connection deleted the row first.
    if (m_connection->Changes() == 0)
        Throw(kErrorRecordDeleted, "Record is deleted.");
}

// ---- fields ---------------------------------------------------------------------------------

int Recordset::FieldIndex(std::string_view name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        // Names match case-insensitively; the first match wins, and -1 means none.
        if (EqualsNoCase(m_fields[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

int Recordset::Require(std::string_view name) const
{
    RequireOpen();
    int index = FieldIndex(name);
    if (index < 0)
        Throw(kErrorUnknownField, "Item not found in this collection: " + std::string(name) + ".");
    return index;
}

const Recordset::Value& Recordset::FieldValue(int index) const
{
    RequireOpen();
    // Each field getter and setter passes here, so each checks that the recordset is open and the
    // index is in range.
    if (index < 0 || index >= FieldCount())
        Throw(kErrorUnknownField, "Item not found in this collection.");
    return m_values[static_cast<size_t>(index)];
}

bool Recordset::IsFieldNull(int index) const
{
    return FieldValue(index).null;
}

std::string Recordset::GetText(int index) const
{
    const Value& value = FieldValue(index);
    if (value.null)
        return {};
    // A NULL reads as empty text; a number reads in decimal.
    return m_fields[static_cast<size_t>(index)].type == FieldType::Text ? value.text : std::to_string(value.number);
}

std::int32_t Recordset::GetLong(int index) const
{
    const Value& value = FieldValue(index);
    // A NULL reads as 0; text goes through LeadingWholeInt.
    if (value.null)
        return 0;
    if (m_fields[static_cast<size_t>(index)].type == FieldType::Text)
        return LeadingWholeInt(value.text);
    // Numbers are clamped to at most the 32-bit range on load and set, so the cast keeps the
    // value.
    return static_cast<std::int32_t>(value.number);
}

void Recordset::SetText(int index, std::string text)
{
    // Called only for its open and range checks.
    FieldValue(index);
    Value& value = m_values[static_cast<size_t>(index)];
    const FieldType type = m_fields[static_cast<size_t>(index)].type;
    value.null = false;
    // The set mark makes Update write this field; a set value is never null.
    value.set = true;
    // Text for a number field goes through LeadingWhole and is then clamped to the field's width.
    if (type == FieldType::Text)
        value.text = std::move(text);
    else
        value.number = Clamp(type, LeadingWhole(text));
}

void Recordset::SetLong(int index, std::int32_t number)
{
    FieldValue(index);
    Value& value = m_values[static_cast<size_t>(index)];
    const FieldType type = m_fields[static_cast<size_t>(index)].type;
    value.null = false;
    value.set = true;
    // A number for a text field is stored as its decimal text.
    if (type == FieldType::Text)
        value.text = std::to_string(number);
    else
        value.number = Clamp(type, number);
}

} // namespace platform::dao
