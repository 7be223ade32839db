/*
 * Wraps SQLite's default VFS so that small consecutive writes to a file are gathered into one 64
 * KiB buffer and reach the real file as a single write. Each GatheringFile sits in front of the
 * real file's own structure in the same allocation, and every method forwards to the real file's
 * methods. Any method that reads the file or depends on its contents first flushes what is
 * gathered. Calling GatheringVfs::name() registers the wrapper once, under its own name, so it
 * must be called before a connection can open with it. GatheringVfs::flush() empties the buffer on
 * demand through a file control of its own.
 */
#include "platform/gatheringvfs.h"

#include <sqlite3.h>

#include <cstring>

namespace {

// The unix VFS writes at most 128 KiB less one byte in one call.
constexpr int GatheredBytes = 64 * 1024;
// A file control of our own, which the real file never sees.
constexpr int FlushControl = 0x42524557;

// SQLite allocates szOsFile bytes per open file and sees only base; start is the file offset of
// gathered[0], and used counts the waiting bytes, never more than GatheredBytes.
struct GatheringFile
{
    sqlite3_file base; // first, as SQLite sees it
    sqlite3_file *real;
    char *gathered;
    sqlite3_int64 start;
    int used;
};

sqlite3_vfs *g_realVfs = nullptr;

GatheringFile *gathering(sqlite3_file *file)
{
    return reinterpret_cast<GatheringFile *>(file);
}

const sqlite3_io_methods *realMethods(sqlite3_file *file)
{
    return gathering(file)->real->pMethods;
}

int flushGathered(GatheringFile *file)
{
    if (file->used == 0)
        return SQLITE_OK;
    // The gathered bytes go out as one write at start, and used is cleared whatever that write
    // answers.
    const int code = file->real->pMethods->xWrite(file->real, file->gathered, file->used, file->start);
    file->used = 0;
    return code;
}

int closeFile(sqlite3_file *file)
{
    GatheringFile *self = gathering(file);
    const int flushed = flushGathered(self);
    const int closed = self->real->pMethods->xClose(self->real);
    sqlite3_free(self->gathered);
    // The real file is closed and the buffer freed even when the flush failed, and that failure is
    // reported ahead of the close's.
    return flushed != SQLITE_OK ? flushed : closed;
}

int readFile(sqlite3_file *file, void *buffer, int bytes, sqlite3_int64 offset)
{
    const int flushed = flushGathered(gathering(file));
    return flushed != SQLITE_OK ? flushed : realMethods(file)->xRead(gathering(file)->real, buffer, bytes, offset);
}

int writeFile(sqlite3_file *file, const void *data, int bytes, sqlite3_int64 offset)
{
    GatheringFile *self = gathering(file);
    // Appends only when the write continues exactly where the gathered bytes end and still fits:
    // with start 4096 and used 4096, a 4096-byte write at 8192 joins them and makes used 8192,
    // while a write at any other offset ends the run.
    if (self->used > 0 && offset == self->start + self->used && self->used + bytes <= GatheredBytes) {
        std::memcpy(self->gathered + self->used, data, size_t(bytes));
        self->used += bytes;
        return SQLITE_OK;
    }
    if (const int flushed = flushGathered(self); flushed != SQLITE_OK)
        return flushed;
    // Writes of a whole buffer or more gain nothing from gathering, so they go straight through
    // once earlier bytes are out.
    if (bytes >= GatheredBytes)
        return self->real->pMethods->xWrite(self->real, data, bytes, offset);
    // The buffer is allocated on the first gathered write and kept until close.
    if (!self->gathered && !(self->gathered = static_cast<char *>(sqlite3_malloc(GatheredBytes))))
        return SQLITE_NOMEM;
    std::memcpy(self->gathered, data, size_t(bytes));
    self->start = offset;
    self->used = bytes;
    return SQLITE_OK;
}

// Whatever follows a write must find it in the file.
int truncateFile(sqlite3_file *file, sqlite3_int64 size)
{
    const int flushed = flushGathered(gathering(file));
    return flushed != SQLITE_OK ? flushed : realMethods(file)->xTruncate(gathering(file)->real, size);
}

int syncFile(sqlite3_file *file, int flags)
{
    const int flushed = flushGathered(gathering(file));
    return flushed != SQLITE_OK ? flushed : realMethods(file)->xSync(gathering(file)->real, flags);
}

int fileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    const int flushed = flushGathered(gathering(file));
    return flushed != SQLITE_OK ? flushed : realMethods(file)->xFileSize(gathering(file)->real, size);
}

int lockFile(sqlite3_file *file, int lock)
{
    return realMethods(file)->xLock(gathering(file)->real, lock);
}

int unlockFile(sqlite3_file *file, int lock)
{
    return realMethods(file)->xUnlock(gathering(file)->real, lock);
}

int checkReservedLock(sqlite3_file *file, int *reserved)
{
    return realMethods(file)->xCheckReservedLock(gathering(file)->real, reserved);
}

int controlFile(sqlite3_file *file, int operation, void *argument)
{
    if (operation == FlushControl)
        return flushGathered(gathering(file));
    return realMethods(file)->xFileControl(gathering(file)->real, operation, argument);
}

int sectorSize(sqlite3_file *file)
{
    return realMethods(file)->xSectorSize(gathering(file)->real);
}

int deviceCharacteristics(sqlite3_file *file)
{
    return realMethods(file)->xDeviceCharacteristics(gathering(file)->real);
}

// Version 1: no shared memory and no memory map, which would read around what is gathered.
const sqlite3_io_methods GatheringMethods
    = {1,          closeFile,         readFile,    writeFile,  truncateFile,          syncFile, fileSize, lockFile,
       unlockFile, checkReservedLock, controlFile, sectorSize, deviceCharacteristics, nullptr,  nullptr,  nullptr,
       nullptr,    nullptr,           nullptr};

int openFile(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    GatheringFile *self = gathering(file);
    *self = GatheringFile{};
    // The real file lives in the same allocation, right behind ours.
    self->real = reinterpret_cast<sqlite3_file *>(self + 1);
    const int code = g_realVfs->xOpen(g_realVfs, name, self->real, flags, outFlags);
    // SQLite calls xClose only on files whose pMethods is set, so when the real open leaves its
    // methods unset, ours stay null too.
    if (self->real->pMethods)
        self->base.pMethods = &GatheringMethods;
    return code;
}

sqlite3_vfs *registeredVfs()
{
    static sqlite3_vfs *const vfs = [] {
        g_realVfs = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs gatheringVfs = *g_realVfs;
        // Each open file needs room for our struct followed by the real VFS's own.
        gatheringVfs.szOsFile = int(sizeof(GatheringFile)) + g_realVfs->szOsFile;
        gatheringVfs.zName = "brewlio-gathering";
        gatheringVfs.pNext = nullptr;
        gatheringVfs.xOpen = openFile;
        // Not made the default, so only connections that ask for it by name use it; the static
        // lambda runs this once.
        sqlite3_vfs_register(&gatheringVfs, 0);
        return &gatheringVfs;
    }();
    return vfs;
}

} // namespace

const char *GatheringVfs::name()
{
    return registeredVfs()->zName;
}

int GatheringVfs::flush(sqlite3 *db)
{
    return sqlite3_file_control(db, "main", FlushControl, nullptr);
}
