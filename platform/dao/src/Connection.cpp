#include "Connection.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "LockWait.h"
#include "RegularFilesVfs.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DatabaseFile.h"

namespace platform::dao::detail {
namespace {

// The engine's words for a file it cannot open, with the reason when the file refused was one
// beside the database.
std::string WithRefusal(int rc, std::string message)
{
    const std::string refusal = TakeCompanionRefusal();
    if ((rc & 0xff) == SQLITE_CANTOPEN && !refusal.empty())
        message += ": " + refusal;
    return message;
}

} // namespace

std::unique_ptr<Connection> Connection::OpenExisting(const std::string& storedPath)
{
    const std::string path = ToFileSystemPath(storedPath);
    // The engine does not say which file; the user needs to know.
    const auto cannotOpen = [&storedPath](int rc, const std::string& message) {
        return DaoException(rc, message + ": '" + storedPath + "'");
    };
    {
        // Only a regular file reaches the engine, which would wait on a FIFO for ever. A missing
        // file is left to the engine, which reports it in its own words. The file is only looked
        // at: no lock of ours meets the engine's own, and none that this process holds is dropped.
        const FileDescriptor file = FindRegularFile(path);
        if (!file && errno != ENOENT)
            throw cannotOpen(SQLITE_CANTOPEN, sqlite3_errstr(SQLITE_CANTOPEN));
    }
    // The engine opens the file again by name, and the files beside it (journal, write-ahead log):
    // its VFS refuses whatever is not a regular file there by then.
    sqlite3* db = nullptr;
    std::string message;
    if (const int rc = OpenDatabaseFile(path, SQLITE_OPEN_READWRITE, &db, message); rc != SQLITE_OK) {
        if (TakeJetDatabaseRefusal())
            throw DaoException(kErrorJetDatabase, "'" + storedPath +
                                                      "' is a Jet database. It must be converted to an SQLite "
                                                      "database before it can be opened.");
        throw cannotOpen(rc, message);
    }
    sqlite3_extended_result_codes(db, 1);
    // A double-quoted name must never fall back to a string literal: a missing column is an error.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    return std::unique_ptr<Connection>(new Connection(db, storedPath));
}

Connection::Connection(sqlite3* db, std::string storedPath)
    : m_db(db), m_storedPath(std::move(storedPath)), m_lockWait(std::make_unique<LockWait>(db))
{
}

Connection::~Connection()
{
    m_kept.clear(); // finalised before the connection closes
    m_lockWait.reset();
    sqlite3_close_v2(m_db);
}

Statement Connection::Prepare(const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
        Fail();
    return Statement(*this, statement);
}

ReusedStatement Connection::Reuse(const std::string& sql)
{
    auto kept = m_kept.find(sql);
    if (kept == m_kept.end())
        kept = m_kept.emplace(sql, Prepare(sql)).first;
    return ReusedStatement(kept->second);
}

std::int64_t Connection::LastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Connection::Changes() const
{
    return sqlite3_changes(m_db);
}

std::uint32_t Connection::SeenVersion() const
{
    unsigned version = 0;
    sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

void Connection::RefreshSeenVersion()
{
    // Any statement that reads the file refreshes the version.
    ReusedStatement pragma = Reuse("PRAGMA data_version");
    pragma->Step();
}

void Connection::Fail() const
{
    const int code = sqlite3_extended_errcode(m_db);
    std::string message = DatabaseErrorMessage(m_db);
    // The engine does not say which file, nor that the lock is another program's.
    if ((code & 0xff) == SQLITE_BUSY)
        message += ": another program is using '" + m_storedPath + "'";
    throw DaoException(code, message);
}

void Connection::GotThrough() const
{
    m_lockWait->GotThrough();
}

Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

Statement::Statement(Statement&& other) noexcept : m_owner(other.m_owner), m_statement(other.m_statement)
{
    other.m_statement = nullptr;
}

void Statement::BindText(int index, std::string_view text)
{
    if (sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        m_owner->Fail();
}

void Statement::BindInt(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        m_owner->Fail();
}

void Statement::BindNull(int index)
{
    if (sqlite3_bind_null(m_statement, index) != SQLITE_OK)
        m_owner->Fail();
}

bool Statement::Step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        m_owner->GotThrough();
        return rc == SQLITE_ROW;
    }
    // The statement's error is the connection's last error; reset keeps it for the message.
    m_owner->Fail();
}

void Statement::Reset()
{
    sqlite3_reset(m_statement);
}

bool Statement::IsNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::string Statement::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_statement, column))) : std::string();
}

std::int64_t Statement::Int(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string QuoteIdentifier(std::string_view name)
{
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace platform::dao::detail

namespace platform::dao {

int OpenDatabaseFile(const std::string& path, int flags, sqlite3** db, std::string& message)
{
    detail::TakeCompanionRefusal(); // none of an earlier connection's
    detail::TakeJetDatabaseRefusal();
    int rc = sqlite3_open_v2(path.c_str(), db, flags, detail::RegularFilesVfs());
    if (rc != SQLITE_OK) {
        message = detail::WithRefusal(rc, *db ? sqlite3_errmsg(*db) : sqlite3_errstr(rc));
        sqlite3_close(*db);
        *db = nullptr;
        return rc;
    }
    // The schema is data from elsewhere: it cannot run statements of its own (triggers), make a
    // read of a table run any query (views) or call functions with effects, nor can the file be
    // corrupted on purpose. No program of ours uses views or triggers.
    sqlite3_db_config(*db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    return SQLITE_OK;
}

std::string DatabaseErrorMessage(sqlite3* db)
{
    return detail::WithRefusal(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

} // namespace platform::dao
