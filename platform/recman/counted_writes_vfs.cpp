// The VFS: every file method passes to the system's VFS; a write or sync
// asks the write door first and answers SQLite's code for the failure.
#include "platform/recman/counted_writes_vfs.h"

#include <errno.h>
#include <sqlite3.h>

#include <mutex>

#include "platform/runtime/io/system_writes.h"

namespace kr::recman {
namespace {

// base must stay the first member: SQLite knows just the sqlite3_file, and the casts in real() and
// vfsOpen rely on both having the same address.
struct CountedFile {
    sqlite3_file base;
    sqlite3_file* real;  // the system VFS's file, in the same allocation
};

// Set once in useCountedWritesVfs before registration; the vfs functions below use it without a
// check.
sqlite3_vfs* rootVfs = nullptr;
// Both tables have static storage because SQLite keeps pointers to them for as long as the VFS is
// in use.
sqlite3_io_methods countedMethods;
sqlite3_vfs countedVfs;

// Each file method must pass this inner file on, not f, as the system VFS expects its own
// structure behind the pointer.
sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<CountedFile*>(f)->real; }

// A full disk has its own SQLite code, so ENOSPC gives SQLITE_FULL; any other error, EIO for
// example, gives the code of the failed operation.
int failureCode(int error, int ioCode) { return error == ENOSPC ? SQLITE_FULL : ioCode; }

int fileClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int fileRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), p, n, at); }
// A nonzero answer from the door ends the call before the system VFS is reached, so nothing of
// that write lands in the file.
int fileWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    if (const int error = rt::io::nextWriteFault()) return failureCode(error, SQLITE_IOERR_WRITE);
    return real(f)->pMethods->xWrite(real(f), p, n, at);
}
// Passes straight through: truncating does not ask the write door.
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
// Asks the same door as fileWrite, so syncs and writes draw on one sequence of answers.
int fileSync(sqlite3_file* f, int flags) {
    if (const int error = rt::io::nextWriteFault()) return failureCode(error, SQLITE_IOERR_FSYNC);
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileCheckLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
// The shared-memory methods serve SQLite's write-ahead log; writes through the mapped memory do
// not come past fileWrite.
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, p);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int fileFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
    return real(f)->pMethods->xFetch(real(f), at, n, p);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

// SQLite allocates szOsFile bytes for f; the front holds the CountedFile and the rest the system
// VFS's file. The result code of the inner open is returned as it is.
int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* counted = reinterpret_cast<CountedFile*>(f);
    // counted + 1 is the first byte after the CountedFile, where the inner file begins.
    counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
    const int rc = rootVfs->xOpen(rootVfs, name, counted->real, flags, outFlags);
    // SQLite closes a file whose methods are set, even after a failed open.
    counted->base.pMethods = counted->real->pMethods != nullptr ? &countedMethods : nullptr;
    return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) { return rootVfs->xDelete(rootVfs, name, syncDir); }
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return rootVfs->xAccess(rootVfs, name, flags, out); }
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return rootVfs->xFullPathname(rootVfs, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return rootVfs->xDlOpen(rootVfs, name); }
void vfsDlError(sqlite3_vfs*, int n, char* out) { rootVfs->xDlError(rootVfs, n, out); }
// A function that returns a function pointer, in the form xDlSym requires.
void (*vfsDlSym(sqlite3_vfs*, void* lib, const char* symbol))(void) { return rootVfs->xDlSym(rootVfs, lib, symbol); }
void vfsDlClose(sqlite3_vfs*, void* lib) { rootVfs->xDlClose(rootVfs, lib); }
int vfsRandomness(sqlite3_vfs*, int n, char* out) { return rootVfs->xRandomness(rootVfs, n, out); }
int vfsSleep(sqlite3_vfs*, int micros) { return rootVfs->xSleep(rootVfs, micros); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return rootVfs->xCurrentTime(rootVfs, out); }
int vfsLastError(sqlite3_vfs*, int n, char* out) { return rootVfs->xGetLastError(rootVfs, n, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return rootVfs->xCurrentTimeInt64(rootVfs, out); }

}  // namespace

// Must run before the databases that are to use it are opened, since a connection keeps the VFS it
// was opened with. Repeated calls, also from several threads, register once.
void useCountedWritesVfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The default is fetched before this VFS takes its place; looked up afterwards, it would
        // be this one, and its calls would pass to themselves without end.
        rootVfs = sqlite3_vfs_find(nullptr);
        // Filled by position, so the order must be that of sqlite3_io_methods. Version 3 announces
        // the shared-memory methods and the fetch pair at the end.
        countedMethods = {3,           fileClose,     fileRead,       fileWrite,    fileTruncate,
                          fileSync,    fileSize,      fileLock,       fileUnlock,   fileCheckLock,
                          fileControl, fileSectorSize, fileDevice,    fileShmMap,   fileShmLock,
                          fileShmBarrier, fileShmUnmap, fileFetch,    fileUnfetch};
        countedVfs = {};
        // Version 2 covers xCurrentTimeInt64; the system-call methods of version 3 are not
        // offered.
        countedVfs.iVersion = 2;
        // Room for both structures: if the system VFS needs 120 bytes and CountedFile 16, SQLite
        // allocates 136 for a file.
        countedVfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + rootVfs->szOsFile;
        countedVfs.mxPathname = rootVfs->mxPathname;
        countedVfs.zName = "kr-counted-writes";
        countedVfs.xOpen = vfsOpen;
        countedVfs.xDelete = vfsDelete;
        countedVfs.xAccess = vfsAccess;
        countedVfs.xFullPathname = vfsFullPathname;
        countedVfs.xDlOpen = vfsDlOpen;
        countedVfs.xDlError = vfsDlError;
        countedVfs.xDlSym = vfsDlSym;
        countedVfs.xDlClose = vfsDlClose;
        countedVfs.xRandomness = vfsRandomness;
        countedVfs.xSleep = vfsSleep;
        countedVfs.xCurrentTime = vfsCurrentTime;
        countedVfs.xGetLastError = vfsLastError;
        countedVfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        // The 1 makes it the default, so connections that name no VFS go through it.
        sqlite3_vfs_register(&countedVfs, 1);
    });
}

}  // namespace kr::recman
