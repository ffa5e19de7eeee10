// One open record-manager file of this process (by file number): where it
// stands, the record it read last, the lock it holds and its statements.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/recman/file_info.h"
#include "platform/recman/sqlite_statement.h"

namespace kr::recman {

class Directory;

// A place in a key path: the ordered key value and sequence of a record that
// was reached (it may have been deleted since; the next get starts from it).
struct Place {
  bool valid = false;
  std::string key;
  std::int64_t seq = 0;
};

// A record as a read returns it.
struct Row {
  std::int64_t pos = 0;
  std::int64_t ver = 0;
  std::string data;
  std::string key;  // ordered form
  std::int64_t seq = 0;
};

struct Cursor {
  int keyPath = -1;            // key number of the last get, -1 before any
  Place place;
  bool current = false;        // a record Update, Delete and Get Position act on
  std::int64_t currentPos = 0;
  std::int64_t currentVersion = 0;  // version read: a different one means conflict
};

struct Handle {
  int fileNumber = -1;
  Directory* dir = nullptr;
  FileInfo file;
  bool readOnly = false;
  bool verified = true;        // false after import until checked against the catalog
  Cursor cursor;
  Cursor beforeTransaction;    // put back when the transaction is aborted
  bool hasBeforeTransaction = false;
  bool loadSetAside = false;   // a load set the key indexes aside (record_load.cpp)
  int lockFd = -1;             // own open file description for record locks
  std::int64_t lockedPos = 0;  // 0: no record locked
  Statement* kept = nullptr;   // scan left open on the current place
  // A get's statement yields every record with its position and version;
  // at the first Get Next/Previous it hands over to a scan of the same start
  // that yields the records only (keptIsScan). What the get started with:
  ReadKind keptKind = ReadKind::kFirst;
  std::string keptBound;  // ordered key bound, if the kind has one
  std::int64_t keptBoundSeq = 0;
  bool keptIsScan = false;
  // A record the scan reached leaves its position and version out of the
  // cursor: settle() looks them up while the scan still holds its snapshot,
  // and must come before anything reads them; dropKept() settles first.
  bool currentInKept = false;
  std::unordered_map<int, Statement> reads;
  Row lastRead;                // the buffers of the next get, kept to be reused
  Statement insert, update, fetchForWrite, remove;

  const KeyDefinition& key(int number) const {
    return file.def.keys[static_cast<std::size_t>(number)];
  }
  // The way the kept statement reads: +1 forward, -1 backward.
  int keptDirection() const {
    return keptKind == ReadKind::kLast || keptKind == ReadKind::kLessOrEqual || keptKind == ReadKind::kPrevious ? -1
                                                                                                               : 1;
  }
  bool validKey(int number) const {
    return number >= 0 && number < static_cast<int>(file.def.keys.size());
  }
  Statement* readStatement(ReadKind kind, int key, int& status, bool recordsOnly = false);
  void settle();
  void replaceCurrent() { currentInKept = false; }  // the caller sets or clears it anew
  void dropKept();
  void finalizeStatements() {
    dropKept();
    reads.clear();
    insert = Statement();
    update = Statement();
    fetchForWrite = Statement();
    remove = Statement();
  }
};

}  // namespace kr::recman
