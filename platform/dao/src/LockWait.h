#pragma once
// How every connection of the process waits for another program's lock on a database file. A
// task opens several recordsets and runs several statements (the editor's start opens three, a
// lesson's pages more): each waiting the whole time for the same lock would keep the user waiting
// once per statement. So the wait is one for all: once a wait on a file has run out, statements
// on that file give up at once until one of them gets through, and the next lock met waits again.
#include <chrono>
#include <string>

struct sqlite3;

namespace platform::dao::detail {

class LockWait {
public:
    // How long a lock is waited for before the statement fails with "database is locked".
    static constexpr std::chrono::milliseconds kLimit{5000};

    // Waits on db's behalf for the locks its statements meet; db must outlive this object.
    explicit LockWait(sqlite3* db);
    ~LockWait();
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

    // A statement got the lock it needed: later ones wait again.
    void GotThrough();

private:
    // The engine's busy handler: true to try once more.
    bool TryAgain(int attempt);

    sqlite3* m_db;
    std::string m_file;
    std::chrono::steady_clock::time_point m_started;
};

} // namespace platform::dao::detail
