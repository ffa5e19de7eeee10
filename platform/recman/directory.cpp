// A directory's database: connection set-up, catalog look-ups, write
// transactions with their counters, and the open markers on the lock file.
#include "platform/recman/directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/recman/counted_writes_vfs.h"
#include "platform/recman/handle.h"
#include "platform/recman/lock_file.h"
#include "platform/recman/status_codes.h"

namespace kr::recman {

// Holds a directory's single SQLite connection and runs each write as lock, row changes, counter
// store, commit. Counters and record counts gather in pending_ while a write transaction is open,
// so they commit or roll back with the rows. The handles in handles_ are reached from here too:
// their kept reads are dropped before writes, and their cursors are put back when a caller's
// transaction fails. Open markers live apart from the connection, as byte locks on the lock file
// counted in openCounts_, and outlast a disconnect. Apart from connect and the calls that begin
// with it, database work needs an open connection.
Directory::Directory(std::string canonicalPath) : path_(std::move(canonicalPath)) {}

Directory::~Directory() {
  disconnect();
  if (markerFd_ >= 0) ::close(markerFd_);
}

// sqlite3_exec wants a null-terminated string, which a string_view does not promise, hence the
// copy.
int Directory::exec(std::string_view sql) {
  const std::string text(sql);
  return statusFromSqlite(sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr));
}

int Directory::connect(bool create) {
  if (!db_) {
    struct stat st {};
    if (::stat(databasePath().c_str(), &st) != 0) {
      // Only ENOENT proves that there is no database; a permission or I/O error must not be
      // reported as a missing file.
      if (errno != ENOENT) return kStatusServerLost;
      if (!create) return kStatusFileNotFound;
    }
    useCountedWritesVfs();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(databasePath().c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
      // SQLite usually hands back a connection object even when opening fails, so it is closed
      // here; db_ must be null again because connected() goes by it alone.
      sqlite3_close(db_);
      db_ = nullptr;
      return rc == SQLITE_CANTOPEN && !create ? kStatusFileNotFound : statusFromSqlite(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    // The page size holds from the first write of a new database on, which
    // the change to WAL mode is; an existing database ignores it.
    int status = create ? exec("PRAGMA page_size=" + std::to_string(kPageBytes)) : kStatusOk;
    if (status == kStatusOk) status = exec("PRAGMA journal_mode=WAL");
    if (status == kStatusOk) status = exec("PRAGMA synchronous=FULL");
    // A new database may have had no file at the first stat, so the identity that checkAlive
    // compares is taken now, after the change to WAL mode has written it.
    if (status == kStatusOk && ::stat(databasePath().c_str(), &st) != 0) status = kStatusServerLost;
    if (status != kStatusOk) {
      sqlite3_close(db_);
      db_ = nullptr;
      return status;
    }
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
  // This also runs on a connection that was already open, so connect(true) adds the catalog to a
  // database first opened without create. BEGIN IMMEDIATE makes two creating processes take turns,
  // and IF NOT EXISTS lets the second one pass.
  if (create && !hasCatalog()) {
    int status = exec("BEGIN IMMEDIATE");
    if (status == kStatusOk) {
      status = exec(
          "CREATE TABLE IF NOT EXISTS rm_file(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
          "definition BLOB NOT NULL, counter INTEGER NOT NULL, records INTEGER NOT NULL)");
      status = status == kStatusOk ? exec("COMMIT") : status;
      if (status != kStatusOk) exec("ROLLBACK");
    }
    if (status != kStatusOk) return status;
    catalogKnown_ = true;
  }
  return kStatusOk;
}

// Statements go first, the handles' and then the directory's own: sqlite3_close refuses with
// SQLITE_BUSY while any is left, and the connection would stay open behind a null db_.
void Directory::disconnect() {
  if (!db_) return;
  for (Handle* h : handles_) h->finalizeStatements();
  findByName_ = Statement();
  findById_ = Statement();
  loadCounts_ = Statement();
  storeCounts_ = Statement();
  if (userTransaction_ || writeOpen_) {
    exec("ROLLBACK");
    for (Handle* h : handles_) {
      if (h->hasBeforeTransaction) h->cursor = h->beforeTransaction;
      h->hasBeforeTransaction = false;
    }
  }
  userTransaction_ = false;
  writeOpen_ = false;
  pending_.clear();
  cacheKib_ = kCacheKib;
  sqlite3_close(db_);
  db_ = nullptr;
  catalogKnown_ = false;
  lastReadCheckMs_ = -1;
}

// An open descriptor keeps working on a deleted file, so SQLite may not notice the loss. Comparing
// device and inode also catches a new file put under the same path.
int Directory::checkAlive() {
  struct stat st {};
  if (::stat(databasePath().c_str(), &st) != 0) return kStatusServerLost;
  if (st.st_dev != dev_ || st.st_ino != ino_) return kStatusServerLost;
  return kStatusOk;
}

int Directory::checkAliveForRead() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  const long nowMs = static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  // With a good check at 5000 ms, a read at 5099 passes without a stat and one at 5100 looks
  // again.
  if (lastReadCheckMs_ >= 0 && nowMs - lastReadCheckMs_ < kReadCheckMs) return kStatusOk;
  const int status = checkAlive();
  // A failure is stored as -1, so the next read checks at once instead of passing for the rest of
  // the interval.
  lastReadCheckMs_ = status == kStatusOk ? nowMs : -1;
  return status;
}

bool Directory::hasCatalog() {
  if (catalogKnown_) return true;
  Statement st(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'rm_file'");
  // Only a yes is remembered. A no, or a failed query, is asked again next time, since another
  // process may create the catalog meanwhile.
  catalogKnown_ = st.valid() && st.step() == SQLITE_ROW;
  return catalogKnown_;
}

namespace {

// Expects the columns id, definition, name. Every way out resets the statement, because one left
// on a row keeps its read transaction open; out changes only on success.
int readFileRow(Statement& st, FileInfo& out, std::string_view name) {
  const int rc = st.step();
  if (rc == SQLITE_DONE) {
    st.reset();
    return kStatusFileNotFound;
  }
  if (rc != SQLITE_ROW) {
    st.reset();
    return statusFromSqlite(rc);
  }
  FileInfo info;
  info.id = st.integer(0);
  // An empty name marks the look-up by id, where the name has to come from the row. Both blobs are
  // used before the reset, after which SQLite's column pointers no longer hold.
  info.name = name.empty() ? std::string(st.blob(2)) : std::string(name);
  std::string why;
  const bool ok = decodeStat(st.blob(1), info.def, why);
  st.reset();
  if (!ok) return kStatusDamaged;
  out = std::move(info);
  return kStatusOk;
}

}  // namespace

int Directory::findFile(std::string_view name, FileInfo& out) {
  // Without the catalog table the statement could not be prepared; asking first turns that into a
  // plain "not found".
  if (!hasCatalog()) return kStatusFileNotFound;
  if (!findByName_.valid()) {
    findByName_ = Statement(db_, "SELECT id, definition, name FROM rm_file WHERE name = ?1");
    if (!findByName_.valid()) return statusFromSqlite(findByName_.prepareResult());
  }
  findByName_.bindText(1, name);
  return readFileRow(findByName_, out, name);
}

int Directory::findFileById(std::int64_t id, FileInfo& out) {
  if (!hasCatalog()) return kStatusFileNotFound;
  if (!findById_.valid()) {
    findById_ = Statement(db_, "SELECT id, definition, name FROM rm_file WHERE id = ?1");
    if (!findById_.valid()) return statusFromSqlite(findById_.prepareResult());
  }
  findById_.bind(1, id);
  return readFileRow(findById_, out, {});
}

// A directory without a catalog gives an empty list and success. After an error, names may hold
// the rows read so far.
int Directory::listFiles(std::vector<std::string>& names) {
  names.clear();
  if (!hasCatalog()) return kStatusOk;
  Statement st(db_, "SELECT name FROM rm_file ORDER BY name");
  if (!st.valid()) return statusFromSqlite(st.prepareResult());
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) names.emplace_back(st.blob(0));
  return rc == SQLITE_DONE ? kStatusOk : statusFromSqlite(rc);
}

int Directory::beginWrite(std::int64_t fileId) {
  if (userTransaction_) {
    // Autocommit being on again means SQLite has ended the transaction itself. Writing on would
    // commit each statement alone, though the caller still counts on one unit.
    if (sqlite3_get_autocommit(db_)) return kStatusTransactionState;  // rolled back by a failure
    dropKeptReads(fileId);
    return kStatusOk;
  }
  if (int s = checkAlive(); s != kStatusOk) return s;
  // A scan still open holds its snapshot, and in WAL mode the write lock cannot be taken from a
  // snapshot that another connection has since written past.
  dropKeptReads();
  if (int s = exec("BEGIN IMMEDIATE"); s != kStatusOk) return s;
  writeOpen_ = true;
  return kStatusOk;
}

// Takes the result of the write itself and ends its transaction accordingly. Counters are stored
// before COMMIT, and a failure of the write, the store or the commit leads to the same ROLLBACK.
// Inside a caller's transaction the status just passes through, and endUserTransaction does the
// storing.
int Directory::finishWrite(int status) {
  if (userTransaction_) return status;
  if (status == kStatusOk) {
    status = flushPending();
    if (status == kStatusOk) status = exec("COMMIT");
  }
  if (status != kStatusOk) exec("ROLLBACK");
  endWriteState();
  return status;
}

void Directory::endWriteState() {
  // Once the write lock is gone other processes may move the counters, so values kept in memory
  // must not reach the next write.
  pending_.clear();
  writeOpen_ = false;
  setCache(kCacheKib);
}

void Directory::setCache(int kib) {
  if (kib != cacheKib_ && exec("PRAGMA cache_size=-" + std::to_string(kib)) == kStatusOk) cacheKib_ = kib;
}

int Directory::beginUserTransaction() {
  if (userTransaction_) return kStatusTransactionState;
  if (int s = connect(false); s != kStatusOk) return s;
  if (int s = checkAlive(); s != kStatusOk) return s;
  dropKeptReads();
  if (int s = exec("BEGIN IMMEDIATE"); s != kStatusOk) return s;
  userTransaction_ = true;
  setCache(kTransactionCacheKib);
  // Each cursor is saved so that a failed or aborted transaction can put the handle back where it
  // stood before.
  for (Handle* h : handles_) {
    h->beforeTransaction = h->cursor;
    h->hasBeforeTransaction = true;
  }
  return kStatusOk;
}

int Directory::endUserTransaction() {
  if (!userTransaction_) return kStatusTransactionState;
  int status = kStatusOk;
  // If SQLite has already rolled back there is nothing to commit: the caller gets an error, and
  // the cursors go back as after any failed commit.
  if (sqlite3_get_autocommit(db_)) status = kStatusTransactionState;
  dropKeptReads();
  if (status == kStatusOk) status = flushPending();
  if (status == kStatusOk) status = exec("COMMIT");
  if (status != kStatusOk) {
    exec("ROLLBACK");
  }
  for (Handle* h : handles_) {
    if (status != kStatusOk && h->hasBeforeTransaction) h->cursor = h->beforeTransaction;
    h->hasBeforeTransaction = false;
  }
  userTransaction_ = false;
  endWriteState();
  return status;
}

int Directory::abortUserTransaction() {
  if (!userTransaction_) return kStatusTransactionState;
  dropKeptReads();
  // The result is ignored because SQLite may have rolled back by itself earlier, and then this
  // statement fails with nothing left to undo.
  exec("ROLLBACK");
  for (Handle* h : handles_) {
    if (h->hasBeforeTransaction) h->cursor = h->beforeTransaction;
    h->hasBeforeTransaction = false;
  }
  userTransaction_ = false;
  endWriteState();
  return kStatusOk;
}

// Reads a file's row on first use in a write and serves later calls from memory. The pointer stays
// good while other files are added, as map nodes do not move, but not past a flush, endWriteState
// or forgetPending for that file.
int Directory::loadPending(std::int64_t fileId, Pending*& out) {
  auto it = pending_.find(fileId);
  if (it == pending_.end()) {
    if (!loadCounts_.valid()) {
      loadCounts_ = Statement(db_, "SELECT counter, records FROM rm_file WHERE id = ?1");
      if (!loadCounts_.valid()) return statusFromSqlite(loadCounts_.prepareResult());
    }
    loadCounts_.bind(1, fileId);
    const int rc = loadCounts_.step();
    Pending p;
    if (rc == SQLITE_ROW) {
      p.counter = loadCounts_.integer(0);
      p.records = loadCounts_.integer(1);
    }
    loadCounts_.reset();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? kStatusDamaged : statusFromSqlite(rc);
    it = pending_.emplace(fileId, p).first;
  }
  out = &it->second;
  return kStatusOk;
}

// Entries are cleared only when all are stored; after an error the caller rolls back and
// endWriteState drops them.
int Directory::flushPending() {
  if (pending_.empty()) return kStatusOk;
  if (!storeCounts_.valid()) {
    storeCounts_ = Statement(db_, "UPDATE rm_file SET counter = ?2, records = ?3 WHERE id = ?1");
    if (!storeCounts_.valid()) return statusFromSqlite(storeCounts_.prepareResult());
  }
  for (const auto& [id, p] : pending_) {
    storeCounts_.bind(1, id);
    storeCounts_.bind(2, p.counter);
    storeCounts_.bind(3, p.records);
    const int rc = storeCounts_.step();
    storeCounts_.reset();
    if (rc != SQLITE_DONE) return statusFromSqlite(rc);
  }
  pending_.clear();
  return kStatusOk;
}

int Directory::nextCounter(std::int64_t fileId, std::int64_t& value) {
  Pending* p = nullptr;
  if (int s = loadPending(fileId, p); s != kStatusOk) return s;
  // With 7 stored, two calls give 8 and 9, and one UPDATE writes 9 before the commit. After a
  // rollback 8 is given out again.
  value = ++p->counter;
  return kStatusOk;
}

int Directory::addRecords(std::int64_t fileId, std::int64_t delta) {
  Pending* p = nullptr;
  if (int s = loadPending(fileId, p); s != kStatusOk) return s;
  p->records += delta;
  return kStatusOk;
}

int Directory::resetRecords(std::int64_t fileId) {
  Pending* p = nullptr;
  if (int s = loadPending(fileId, p); s != kStatusOk) return s;
  p->records = 0;
  return kStatusOk;
}

int Directory::recordCount(std::int64_t fileId, std::int64_t& count) {
  // Inside a write the pending count is the current one. Otherwise the row is read without making
  // a pending entry, which would go stale outside a write transaction.
  if (auto it = pending_.find(fileId); it != pending_.end()) {
    count = it->second.records;
    return kStatusOk;
  }
  if (!loadCounts_.valid()) {
    loadCounts_ = Statement(db_, "SELECT counter, records FROM rm_file WHERE id = ?1");
    if (!loadCounts_.valid()) return statusFromSqlite(loadCounts_.prepareResult());
  }
  loadCounts_.bind(1, fileId);
  const int rc = loadCounts_.step();
  if (rc == SQLITE_ROW) count = loadCounts_.integer(1);
  loadCounts_.reset();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? kStatusDamaged : statusFromSqlite(rc);
  return kStatusOk;
}

int Directory::markerFd() {
  if (markerFd_ < 0) markerFd_ = openLockFile(path_);
  return markerFd_;
}

// One byte lock stands for all opens of a file in this process: two opens make the count 2, the
// first release leaves the lock, the second removes it.
bool Directory::acquireMarker(std::int64_t fileId) {
  int& count = openCounts_[fileId];
  if (count == 0) {
    const int fd = markerFd();
    if (fd < 0) {
      // The look-up above has inserted a zero entry, which must not stay behind when no marker was
      // set.
      openCounts_.erase(fileId);
      return false;
    }
    tryLockByte(fd, lockByte(fileId, 0), false);
  }
  ++count;
  return true;
}

void Directory::releaseMarker(std::int64_t fileId) {
  auto it = openCounts_.find(fileId);
  if (it == openCounts_.end()) return;
  if (--it->second <= 0) {
    if (markerFd_ >= 0) unlockByte(markerFd_, lockByte(fileId, 0));
    openCounts_.erase(it);
  }
}

bool Directory::inUse(std::int64_t fileId) {
  if (auto it = openCounts_.find(fileId); it != openCounts_.end() && it->second > 0) return true;
  const int fd = markerFd();
  return fd >= 0 && lockedElsewhere(fd, lockByte(fileId, 0));
}

void Directory::dropKeptReads(std::int64_t fileId) {
  for (Handle* h : handles_) {
    if (fileId == kEveryFile || h->file.id == fileId) h->dropKept();
  }
}

}  // namespace kr::recman
