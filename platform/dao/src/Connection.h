#pragma once
// One SQLite connection and its statements, with every engine failure turned into a
// DaoException that carries the engine's code and words.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::dao::detail {

class LockWait;
class Statement;
class ReusedStatement;

class Connection {
public:
    // Opens an existing database file for reading and writing; never creates one. A Jet file is
    // refused with a message saying it must be converted.
    static std::unique_ptr<Connection> OpenExisting(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Statement Prepare(const std::string& sql);
    // The statement for sql, prepared on first use and kept while the connection lives, for
    // statements run once per row.
    ReusedStatement Reuse(const std::string& sql);
    std::int64_t LastInsertRowId() const;
    int Changes() const;
    // The version of the database file as this connection last read it: it changes with every
    // change, through this connection or committed by another, that a statement has seen.
    std::uint32_t SeenVersion() const;
    // Reads the file's state, so that SeenVersion is up to date.
    void RefreshSeenVersion();
    // Throws the connection's last error; a lock that another program holds is said so, with the
    // file named.
    [[noreturn]] void Fail() const;
    // A statement ran: the locks it needed were had.
    void GotThrough() const;

private:
    Connection(sqlite3* db, std::string storedPath);
    sqlite3* m_db;
    std::string m_storedPath; // as the program names the file
    std::unique_ptr<LockWait> m_lockWait;
    std::map<std::string, Statement> m_kept;
};

// A prepared statement; finalised (so it holds no lock) when it goes.
class Statement {
public:
    Statement(const Connection& owner, sqlite3_stmt* statement) : m_owner(&owner), m_statement(statement) {}
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    // Parameters count from 1.
    void BindText(int index, std::string_view text);
    void BindInt(int index, std::int64_t value);
    void BindNull(int index);
    // True while there is a row; false when done. Errors throw.
    bool Step();
    void Reset();

    bool IsNull(int column) const;
    std::string Text(int column) const;
    std::int64_t Int(int column) const;

private:
    const Connection* m_owner;
    sqlite3_stmt* m_statement;
};

// A kept statement in use: when this goes the statement is reset, so it holds no lock between
// uses.
class ReusedStatement {
public:
    explicit ReusedStatement(Statement& statement) : m_statement(statement) {}
    ~ReusedStatement() { m_statement.Reset(); }
    ReusedStatement(const ReusedStatement&) = delete;
    ReusedStatement& operator=(const ReusedStatement&) = delete;

    Statement& operator*() const { return m_statement; }
    Statement* operator->() const { return &m_statement; }

private:
    Statement& m_statement;
};

// "name" with every double quote doubled: a safe SQL identifier for any table or column name.
std::string QuoteIdentifier(std::string_view name);

} // namespace platform::dao::detail
