#pragma once

struct sqlite3;

// An SQLite VFS for a new database written front to back, as a backup writes its copy: the pages
// SQLite writes one at a time reach the file gathered into writes of many pages, which spares most
// of the system calls. Nothing changes in what is written, or in what a read sees.
namespace GatheringVfs {

// The name to open a database with; the VFS is registered on the first call.
const char *name();
// Writes whatever is still gathered for the main file of the database, which must have been opened
// with this VFS; SQLite's result code. Needed before closing: SQLite ignores a failure at close.
int flush(sqlite3 *db);

} // namespace GatheringVfs
