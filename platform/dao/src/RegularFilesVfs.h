#pragma once
// The engine opens the database and the files beside it (journal, write-ahead log) by name, and
// would wait on a FIFO found there. Connections open through this VFS, which hands the engine
// only regular files: anything else at a name is refused as a file that cannot be opened. A
// journal, write-ahead log or shared-memory file beside a database is used only when it is no
// link and no one can write it who could not already write the database (a file of the user's or
// root's is judged by its group and others alone); otherwise the database cannot be opened and
// nothing is played back into it. A Jet database is refused as well, so that the user can be
// told what it is.
#include <string>

namespace platform::dao::detail {

// The name to give sqlite3_open_v2; the VFS is registered (not as the default) on first use.
const char* RegularFilesVfs();

// Why this thread was last refused a file beside a database ("" when it was not since the last
// call), naming the file: the engine's own message only says it cannot open the database.
std::string TakeCompanionRefusal();

// Whether this thread was last refused a database because it is a Jet database (false when it
// was not since the last call).
bool TakeJetDatabaseRefusal();

} // namespace platform::dao::detail
