// One host directory's database as this process uses it: the shared SQLite
// connection, the catalog of record-manager files, write transactions, the
// lock file's open markers and the handles open on it.
#pragma once

#include <sqlite3.h>
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recman/file_info.h"
#include "platform/recman/sqlite_statement.h"

namespace kr::recman {

struct Handle;

inline constexpr const char* kDatabaseName = "records.sqlite";
inline constexpr int kBusyWaitMs = 100;  // then the caller gets 85
inline constexpr long kReadCheckMs = 100;
// Page cache of a connection while a caller's transaction is open: a large
// write transaction (a load, a posting pass) keeps its index pages here
// instead of spilling them to the log. Outside one, SQLite's usual 2000 KiB.
inline constexpr int kTransactionCacheKib = 65536;
inline constexpr int kCacheKib = 2000;
// Page size of a new database: every key index carries the record, and with
// larger pages a read along a key makes a quarter of the page reads and a
// write splits pages a quarter as often. A database made with other pages
// keeps them and reads and writes the same.
inline constexpr int kPageBytes = 16384;

class Directory {
 public:
  static constexpr std::int64_t kEveryFile = 0;  // file ids start at 1

  explicit Directory(std::string canonicalPath);
  ~Directory();
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;

  const std::string& path() const { return path_; }
  std::string databasePath() const { return path_ + "/" + kDatabaseName; }

  // Opens the connection when it is not open; `create` makes the database and
  // its catalog when missing. 0, 12 (no database) or an error status.
  int connect(bool create);
  bool connected() const { return db_ != nullptr; }
  sqlite3* db() const { return db_; }
  // Rolls back an open transaction and closes the connection (the handles'
  // statements are finalized first); it is opened again when next needed.
  void disconnect();
  // 91 when the database file was removed or replaced since it was opened.
  int checkAlive();
  // The same for reads, looked at no more than every kReadCheckMs: a read of
  // a database that vanished a moment ago is harmless, a write never is.
  int checkAliveForRead();
  int exec(std::string_view sql);

  int findFile(std::string_view name, FileInfo& out);  // 0, 12 or error
  int findFileById(std::int64_t id, FileInfo& out);
  int listFiles(std::vector<std::string>& names);
  bool hasCatalog();

  // Write transactions: a single write runs in its own unless a transaction
  // of the caller is open. beginWrite takes the directory's write lock. A
  // write to one file (fileId) inside the caller's transaction leaves the
  // scans kept open on other files: they read the transaction's own state.
  bool inUserTransaction() const { return userTransaction_; }
  int beginWrite(std::int64_t fileId = kEveryFile);
  int finishWrite(int status);
  int beginUserTransaction();
  int endUserTransaction();
  int abortUserTransaction();

  // Per-file counters (positions and sequences) and record counts, kept in
  // memory during a write transaction and written back before it commits.
  int nextCounter(std::int64_t fileId, std::int64_t& value);
  int addRecords(std::int64_t fileId, std::int64_t delta);
  int resetRecords(std::int64_t fileId);
  int recordCount(std::int64_t fileId, std::int64_t& count);
  void forgetPending(std::int64_t fileId) { pending_.erase(fileId); }

  // Open markers on the lock file (shared locks of this process).
  int markerFd();
  void adoptMarkerFd(int fd) { markerFd_ = fd; }
  int rawMarkerFd() const { return markerFd_; }
  bool acquireMarker(std::int64_t fileId);
  void releaseMarker(std::int64_t fileId);
  void adoptMarker(std::int64_t fileId) { ++openCounts_[fileId]; }
  // Open by a handle of this process or by another process.
  bool inUse(std::int64_t fileId);

  std::vector<Handle*>& handles() { return handles_; }
  void dropKeptReads(std::int64_t fileId = kEveryFile);

 private:
  struct Pending {
    std::int64_t counter = 0;
    std::int64_t records = 0;
  };
  int loadPending(std::int64_t fileId, Pending*& out);
  int flushPending();
  void endWriteState();
  void setCache(int kib);

  std::string path_;
  sqlite3* db_ = nullptr;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  long lastReadCheckMs_ = -1;
  bool catalogKnown_ = false;
  bool userTransaction_ = false;
  bool writeOpen_ = false;
  int cacheKib_ = kCacheKib;
  std::map<std::int64_t, Pending> pending_;
  int markerFd_ = -1;
  std::map<std::int64_t, int> openCounts_;
  std::vector<Handle*> handles_;
  Statement findByName_, findById_, loadCounts_, storeCounts_;
};

}  // namespace kr::recman
