#pragma once
// Opening a database file as every connection of ours does, for code that talks to the engine
// itself rather than through recordsets.
#include <string>

struct sqlite3;

namespace platform::dao {

// Opens the database file at path (flags as sqlite3_open_v2 takes them) through the VFS that
// hands the engine only regular files and uses a journal, write-ahead log or shared-memory file
// beside the database only when the user, the database's owner or root owns it and others cannot
// write it. The schema is data from elsewhere: defensive mode on, the schema untrusted, views and
// triggers off. SQLITE_OK with *db set, or the engine's code with *db null and message saying why
// (naming the file beside the database that was refused, if one was).
int OpenDatabaseFile(const std::string& path, int flags, sqlite3** db, std::string& message);

// The engine's message for the connection's last error, naming the file beside the database that
// was refused if one was: the engine opens a journal when it first reads, not when it opens.
std::string DatabaseErrorMessage(sqlite3* db);

} // namespace platform::dao
