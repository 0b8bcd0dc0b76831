#pragma once
// The engine opens the database and the files beside it (journal, write-ahead log) by name, and
// would wait on a FIFO found there. Connections open through this VFS, which hands the engine
// only regular files: anything else at a name is refused as a file that cannot be opened.

namespace platform::dao::detail {

// The name to give sqlite3_open_v2; the VFS is registered (not as the default) on first use.
const char* RegularFilesVfs();

} // namespace platform::dao::detail
