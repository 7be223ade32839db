/*
 * Wraps each file SQLite opens through this VFS so that writes which follow one another in the
 * file are copied into one buffer of up to 64 KiB and reach the real file in a single xWrite. The
 * wrapper sits in front of the real file's own structure, in the one allocation SQLite makes for
 * the file. Reads, truncation, sync, size queries and close first write out whatever is gathered,
 * so each of them finds the file as SQLite wrote it. Locks and device queries pass straight
 * through. GatheringVfs::flush reaches the buffer through a private file control.
 */
#include "platform/database/gatheringvfs.h"

#include <sqlite3.h>

#include <cstring>

namespace {

// The unix VFS writes at most 128 KiB less one byte in one call.
constexpr int GatheredBytes = 64 * 1024;
// A file control of our own, which the real file never sees.
constexpr int FlushControl = 0x42524557;

// A pointer to base is a pointer to the whole. The buffer in gathered is allocated on the first
// gathered write and freed at close.
struct GatheringFile
{
    sqlite3_file base; // first, as SQLite sees it
    sqlite3_file *real;
    char *gathered;
    sqlite3_int64 start;
    // The number of bytes gathered from start on; 0 means nothing awaits writing, and the next
    // write starts a new run.
    int used;
};

// The default VFS found at registration; every real open goes through it.
sqlite3_vfs *g_realVfs = nullptr;

GatheringFile *gathering(sqlite3_file *file)
{
    return reinterpret_cast<GatheringFile *>(file);
}

sqlite3_file *real(sqlite3_file *file)
{
    return gathering(file)->real;
}

int flushGathered(GatheringFile *file)
{
    if (file->used == 0)
        return SQLITE_OK;
    const int code = file->real->pMethods->xWrite(file->real, file->gathered, file->used, file->start);
    // Emptied whether the write succeeded or not, so its result code is reported once and the
    // bytes are not written again.
    file->used = 0;
    return code;
}

// Whatever follows a write must find it in the file.
template<typename Call>
int afterFlush(sqlite3_file *file, Call call)
{
    const int flushed = flushGathered(gathering(file));
    return flushed != SQLITE_OK ? flushed : call(real(file));
}

int closeFile(sqlite3_file *file)
{
    GatheringFile *self = gathering(file);
    const int flushed = flushGathered(self);
    // The real file is closed even when the flush failed; the flush's error then takes precedence
    // over the close's.
    const int closed = self->real->pMethods->xClose(self->real);
    sqlite3_free(self->gathered);
    return flushed != SQLITE_OK ? flushed : closed;
}

int readFile(sqlite3_file *file, void *buffer, int bytes, sqlite3_int64 offset)
{
    return afterFlush(file, [&](sqlite3_file *to) { return to->pMethods->xRead(to, buffer, bytes, offset); });
}

int writeFile(sqlite3_file *file, const void *data, int bytes, sqlite3_int64 offset)
{
    GatheringFile *self = gathering(file);
    // Appends only to a run already begun, exactly at its end, and while it fits. For example,
    // with 4096 bytes gathered at 0, a 4096-byte write at 4096 makes 8192. The seventeenth such
    // page would make 69632 > 65536, so it flushes the run and starts a new one at 65536.
    if (self->used > 0 && offset == self->start + self->used && self->used + bytes <= GatheredBytes) {
        std::memcpy(self->gathered + self->used, data, size_t(bytes));
        self->used += bytes;
        return SQLITE_OK;
    }
    // Whatever is gathered is written before this write, so the file sees the writes in SQLite's
    // order.
    if (const int flushed = flushGathered(self); flushed != SQLITE_OK)
        return flushed;
    // A write of the buffer's size or more cannot be gathered and goes straight through.
    if (bytes >= GatheredBytes)
        return self->real->pMethods->xWrite(self->real, data, bytes, offset);
    // Allocated once, on the first write to be gathered, and kept until close.
    if (!self->gathered && !(self->gathered = static_cast<char *>(sqlite3_malloc(GatheredBytes))))
        return SQLITE_NOMEM;
    std::memcpy(self->gathered, data, size_t(bytes));
    self->start = offset;
    self->used = bytes;
    return SQLITE_OK;
}

int truncateFile(sqlite3_file *file, sqlite3_int64 size)
{
    return afterFlush(file, [&](sqlite3_file *to) { return to->pMethods->xTruncate(to, size); });
}

int syncFile(sqlite3_file *file, int flags)
{
    return afterFlush(file, [&](sqlite3_file *to) { return to->pMethods->xSync(to, flags); });
}

int fileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return afterFlush(file, [&](sqlite3_file *to) { return to->pMethods->xFileSize(to, size); });
}

// Locks touch no content, so they go to the real file without a flush.
int lockFile(sqlite3_file *file, int lock)
{
    return real(file)->pMethods->xLock(real(file), lock);
}

int unlockFile(sqlite3_file *file, int lock)
{
    return real(file)->pMethods->xUnlock(real(file), lock);
}

int checkReservedLock(sqlite3_file *file, int *reserved)
{
    return real(file)->pMethods->xCheckReservedLock(real(file), reserved);
}

int controlFile(sqlite3_file *file, int operation, void *argument)
{
    // Only this operation is handled here; every other one reaches the real file.
    if (operation == FlushControl)
        return flushGathered(gathering(file));
    return real(file)->pMethods->xFileControl(real(file), operation, argument);
}

int sectorSize(sqlite3_file *file)
{
    return real(file)->pMethods->xSectorSize(real(file));
}

int deviceCharacteristics(sqlite3_file *file)
{
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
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
    // Set only when the real file opened, since SQLite calls xClose on any file whose methods are
    // set, even after a failed open.
    if (self->real->pMethods)
        self->base.pMethods = &GatheringMethods;
    return code;
}

sqlite3_vfs *registeredVfs()
{
    // Built and registered by the first call only; later calls return the same VFS.
    static sqlite3_vfs *const vfs = [] {
        g_realVfs = sqlite3_vfs_find(nullptr);
        // A copy of the default VFS, so every method but xOpen stays the real one's.
        static sqlite3_vfs gatheringVfs = *g_realVfs;
        // If the real file needs N bytes, SQLite allocates sizeof(GatheringFile) + N for each file
        // it opens.
        gatheringVfs.szOsFile = int(sizeof(GatheringFile)) + g_realVfs->szOsFile;
        gatheringVfs.zName = "brewlio-gathering";
        gatheringVfs.pNext = nullptr;
        gatheringVfs.xOpen = openFile;
        // Registered with 0, so it does not become the default and serves only databases opened
        // under its name.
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

// Reaches controlFile of the main database's file, which returns flushGathered's result code.
int GatheringVfs::flush(sqlite3 *db)
{
    return sqlite3_file_control(db, "main", FlushControl, nullptr);
}
