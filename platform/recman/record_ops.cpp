// Gets, inserts, updates and deletes on an open handle: key paths with
// duplicates in insertion order, places kept across deletes, no-wait record
// locks, update conflicts, and the scan kept open for fast Get Next.
#include "platform/recman/record_ops.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/recman/directory.h"
#include "platform/recman/lock_file.h"
#include "platform/recman/operations.h"
#include "platform/recman/registry.h"
#include "platform/recman/status_codes.h"

namespace kr::recman {
namespace {

// The SQL is made only when the handle has no prepared statement yet.
Statement* writeStatement(Handle& h, Statement& slot, std::string (*sql)(const FileInfo&), int& status) {
  if (!slot.valid()) {
    slot = Statement(h.dir->db(), sql(h.file));
    if (!slot.valid()) {
      status = statusFromSqlite(slot.prepareResult());
      return nullptr;
    }
  }
  return &slot;
}

// Expects the columns in the order pos, ver, data, key, seq. The blobs are copied because SQLite's
// memory behind them ends with the next step or reset.
void readRow(const Statement& st, Row& r) {
  r.pos = st.integer(0);
  r.ver = st.integer(1);
  r.data.assign(st.blob(2));
  r.key.assign(st.blob(3));
  r.seq = st.integer(4);
}

// The key as stored in the record, over the start of the caller's key buffer.
void returnKey(const Handle& h, int keyPath, const std::string& record, std::string& key) {
  std::size_t at = 0;
  for (const Segment& seg : h.key(keyPath).segments) {
    // A stored record shorter than its file's records (damage) gives blanks.
    const std::size_t n = static_cast<std::size_t>(seg.length), from = static_cast<std::size_t>(seg.position - 1);
    const std::size_t have = from < record.size() ? std::min(n, record.size() - from) : 0;
    if (key.size() < at + n) key.resize(at + n, ' ');
    std::memcpy(key.data() + at, record.data() + from, have);
    if (have < n) std::memset(key.data() + at + have, ' ', n - have);
    at += n;
  }
}

void setReached(Handle& h, int keyPath, const Row& r, std::string& key, std::string& data) {
  h.replaceCurrent();
  Cursor& c = h.cursor;
  c.keyPath = keyPath;
  c.place.valid = true;
  c.place.key.assign(r.key);
  c.place.seq = r.seq;
  c.current = true;
  c.currentPos = r.pos;
  c.currentVersion = r.ver;
  data.assign(r.data);
  returnKey(h, keyPath, data, key);
}

// A copy of a column's bytes; a buffer of the same length (the usual case
// along a scan) takes them in place.
void copyBytes(std::string& to, std::string_view from) {
  if (to.size() == from.size()) {
    if (!from.empty()) std::memcpy(to.data(), from.data(), from.size());
  } else {
    to.assign(from);
  }
}

// The record the kept scan stands on becomes the current one: its data goes
// straight into the caller's buffer, its key and sequence into the place;
// its position and version wait (Handle::settle).
void reachKept(Handle& h, int keyPath, std::string& key, std::string& data) {
  const Statement& st = *h.kept;
  Cursor& c = h.cursor;
  copyBytes(data, st.blob(0));
  c.keyPath = keyPath;
  c.place.valid = true;
  copyBytes(c.place.key, st.blob(1));
  c.place.seq = h.key(keyPath).duplicates ? st.integer(2) : 0;
  c.current = true;
  h.currentInKept = true;
  returnKey(h, keyPath, data, key);
}

// Binds what a key-order read starts from: the bound key of Get Equal,
// Greater or Equal and Less or Equal, the place (key and sequence) of Get
// Next and Previous.
void bindStart(Statement& st, ReadKind kind, const std::string& bound, std::int64_t seq) {
  if (kind == ReadKind::kGreaterOrEqual || kind == ReadKind::kLessOrEqual) {
    st.bind(1, bound);
  } else if (kind == ReadKind::kNext || kind == ReadKind::kPrevious) {
    st.bind(1, bound);
    st.bind(2, seq);
  }
}

// The get's statement kept open hands over to a scan of records only, begun
// from the same start while the get's statement still holds the snapshot:
// its first row is the current record, and it goes on from there. False
// (nothing changed) if that cannot be done.
bool handOverToScan(Handle& h) {
  int status = kStatusOk;
  const int keyPath = h.cursor.keyPath;
  Statement* scan = h.readStatement(h.keptKind, keyPath, status, true);
  if (!scan) return false;
  scan->reset();
  bindStart(*scan, h.keptKind, h.keptBound, h.keptBoundSeq);
  const bool same = scan->step() == SQLITE_ROW && scan->blob(1) == h.cursor.place.key &&
                    (!h.key(keyPath).duplicates || scan->integer(2) == h.cursor.place.seq);
  if (!same) {
    scan->reset();
    return false;
  }
  h.kept->reset();
  h.kept = scan;
  h.keptIsScan = true;
  return true;
}

// Get Next/Previous along the kept scan. A failed step leaves no current
// record.
int stepScan(Handle& h, std::string& key, std::string& data) {
  h.replaceCurrent();
  const int rc = h.kept->step();
  if (rc != SQLITE_ROW) {
    h.cursor.current = false;
    h.dropKept();
    return rc == SQLITE_DONE ? kStatusEndOfFile : statusFromSqlite(rc);
  }
  reachKept(h, h.cursor.keyPath, key, data);
  return kStatusOk;
}

int ensureLockFd(Handle& h) {
  if (h.lockFd < 0) h.lockFd = openLockFile(h.dir->path());
  return h.lockFd < 0 ? kStatusAccessDenied : kStatusOk;
}

// Finds the record a get reaches, without changing the handle's cursor. Its
// statement stays open on it for a Get Next/Previous in its direction
// (handOverToScan).
int seek(Handle& h, int op, int keyPath, const std::string& keyBuffer, Row& row) {
  int status = kStatusOk;
  ReadKind kind = ReadKind::kFirst;
  switch (op) {
    case kOpGetFirst: kind = ReadKind::kFirst; break;
    case kOpGetLast: kind = ReadKind::kLast; break;
    case kOpGetEqual:
    case kOpGetGreaterOrEqual: kind = ReadKind::kGreaterOrEqual; break;
    case kOpGetLessOrEqual: kind = ReadKind::kLessOrEqual; break;
    case kOpGetNext: kind = ReadKind::kNext; break;
    case kOpGetPrevious: kind = ReadKind::kPrevious; break;
    default: return kStatusBadOperation;
  }
  Statement* st = h.readStatement(kind, keyPath, status);
  if (!st) return status;
  h.dropKept();
  st->reset();
  std::string& bound = h.keptBound;
  std::int64_t seq = 0;
  if (kind == ReadKind::kGreaterOrEqual || kind == ReadKind::kLessOrEqual) {
    bound = orderedKeyFromBuffer(h.key(keyPath), keyBuffer);
  } else if (kind == ReadKind::kNext || kind == ReadKind::kPrevious) {
    bound = h.cursor.place.key;
    seq = h.cursor.place.seq;
  }
  bindStart(*st, kind, bound, seq);
  const int rc = st->step();
  if (rc == SQLITE_ROW) {
    readRow(*st, row);
    if (op == kOpGetEqual && row.key != bound) {
      st->reset();
      return kStatusKeyNotFound;
    }
    h.kept = st;
    h.keptKind = kind;
    h.keptBoundSeq = seq;
    return kStatusOk;
  }
  st->reset();
  if (rc == SQLITE_DONE) return op == kOpGetEqual ? kStatusKeyNotFound : kStatusEndOfFile;
  return statusFromSqlite(rc);
}

int fetchByPosition(Handle& h, int keyPath, std::int64_t pos, Row& row) {
  int status = kStatusOk;
  Statement* st = h.readStatement(ReadKind::kByPosition, keyPath, status);
  if (!st) return status;
  if (st == h.kept) h.dropKept();
  st->reset();
  st->bind(1, pos);
  const int rc = st->step();
  if (rc == SQLITE_ROW) readRow(*st, row);
  st->reset();
  if (rc == SQLITE_ROW) return kStatusOk;
  return rc == SQLITE_DONE ? kStatusNoRecordAtPosition : statusFromSqlite(rc);
}

// Locks the record at `pos` and reads it (again) under the lock, so the
// version the handle keeps is the one the lock protects. 84 leaves everything
// as it was.
int lockReached(Handle& h, int keyPath, std::int64_t pos, Row& row) {
  h.dropKept();
  if (int s = ensureLockFd(h); s != kStatusOk) return s;
  const off_t byte = lockByte(h.file.id, pos);
  if (!tryLockByte(h.lockFd, byte, true)) return kStatusRecordLocked;
  const int s = fetchByPosition(h, keyPath, pos, row);
  if (s != kStatusOk) {
    if (h.lockedPos != pos) unlockByte(h.lockFd, byte);
    return s;
  }
  if (h.lockedPos != 0 && h.lockedPos != pos) unlockByte(h.lockFd, lockByte(h.file.id, h.lockedPos));
  h.lockedPos = pos;
  return kStatusOk;
}

// Checks the current record before a write: still there, unchanged since this
// handle read it, not locked by another handle. On success the record's lock
// byte is held (tookLock tells whether it was taken here).
int prepareWrite(Handle& h, Row& old, bool& tookLock) {
  tookLock = false;
  h.settle();
  if (!h.cursor.current) return kStatusInvalidPositioning;
  const std::int64_t pos = h.cursor.currentPos;
  if (h.lockedPos != pos) {
    if (int s = ensureLockFd(h); s != kStatusOk) return s;
    if (!tryLockByte(h.lockFd, lockByte(h.file.id, pos), true)) return kStatusRecordLocked;
    tookLock = true;
  }
  int status = kStatusOk;
  Statement* st = writeStatement(h, h.fetchForWrite, fetchForWriteSql, status);
  if (st) {
    st->reset();
    st->bind(1, pos);
    const int rc = st->step();
    if (rc == SQLITE_ROW) {
      old.pos = pos;
      old.ver = st->integer(0);
      old.data.assign(st->blob(1));
      status = old.ver == h.cursor.currentVersion ? kStatusOk : kStatusUpdateConflict;
    } else {
      status = rc == SQLITE_DONE ? kStatusUpdateConflict : statusFromSqlite(rc);
    }
    st->reset();
  }
  if (status != kStatusOk && tookLock) {
    unlockByte(h.lockFd, lockByte(h.file.id, pos));
    tookLock = false;
  }
  return status;
}

// Unlocking all bytes also frees the one prepareWrite took while lockedPos named another record or
// none.
void giveUpLock(Handle& h) {
  if (h.lockFd >= 0) unlockAll(h.lockFd);
  h.lockedPos = 0;
}

// After a write of the current record: its lock goes, whether it was the
// record this handle had locked or only taken for the write. A lock the
// handle holds on another record stays until the next locking read, Unlock
// or Close.
void releaseWritten(Handle& h) {
  const std::int64_t pos = h.cursor.currentPos;
  unlockByte(h.lockFd, lockByte(h.file.id, pos));
  if (h.lockedPos == pos) h.lockedPos = 0;
}

}  // namespace

int getRecord(Handle& h, int baseOp, bool lock, std::string& key, int keyNumber, std::string& data) {
  if (int s = ensureReady(h); s != kStatusOk) return s;
  const bool continuing = baseOp == kOpGetNext || baseOp == kOpGetPrevious;
  const int keyPath = continuing ? h.cursor.keyPath : keyNumber;
  if (continuing) {
    if (keyPath < 0 || !h.cursor.place.valid) return kStatusInvalidPositioning;
  } else {
    if (!h.validKey(keyNumber)) return kStatusBadKeyNumber;
    if (int s = h.dir->checkAliveForRead(); s != kStatusOk) return s;
  }
  // A locking read works on fresh data: no scan of this connection may hold
  // an older snapshot.
  if (lock) h.dir->dropKeptReads();
  if (continuing && h.kept && h.keptDirection() == (baseOp == kOpGetNext ? 1 : -1) &&
      (h.keptIsScan || handOverToScan(h)))
    return stepScan(h, key, data);
  // A plain get replaces or clears the current record whatever it finds; a
  // locking one that finds the record locked leaves it as it was.
  if (!lock) {
    h.replaceCurrent();
    h.cursor.current = false;
  }
  Row& row = h.lastRead;
  int s = seek(h, baseOp, keyPath, key, row);
  if (s == kStatusKeyNotFound || s == kStatusEndOfFile) {
    h.cursor.current = false;
    if (!continuing) {
      h.cursor.keyPath = keyNumber;
      h.cursor.place = Place{};
    }
    return s;
  }
  if (s != kStatusOk) return s;
  if (lock) {
    s = lockReached(h, keyPath, row.pos, row);
    if (s == kStatusNoRecordAtPosition) s = kStatusUpdateConflict;  // deleted while we locked
    if (s != kStatusOk) return s;
  }
  setReached(h, keyPath, row, key, data);
  return kStatusOk;
}

int getDirect(Handle& h, bool lock, std::string& key, int keyNumber, std::string& data) {
  if (int s = ensureReady(h); s != kStatusOk) return s;
  if (!h.validKey(keyNumber)) return kStatusBadKeyNumber;
  if (data.size() < 4) return kStatusBadDataLength;
  std::int64_t pos = 0;
  for (int i = 3; i >= 0; --i) pos = (pos << 8) | static_cast<unsigned char>(data[static_cast<std::size_t>(i)]);
  if (lock) h.dir->dropKeptReads();
  Row& row = h.lastRead;
  int s = fetchByPosition(h, keyNumber, pos, row);
  if (s == kStatusOk && lock) s = lockReached(h, keyNumber, pos, row);
  if (s != kStatusOk) return s;
  h.replaceCurrent();
  h.dropKept();
  setReached(h, keyNumber, row, key, data);
  return kStatusOk;
}

int getPosition(Handle& h, std::string& data) {
  h.settle();
  if (!h.cursor.current) return kStatusInvalidPositioning;
  if (data.size() < 4) data.resize(4, ' ');
  const std::uint32_t pos = static_cast<std::uint32_t>(h.cursor.currentPos);
  for (int i = 0; i < 4; ++i) data[static_cast<std::size_t>(i)] = static_cast<char>((pos >> (8 * i)) & 0xFF);
  return kStatusOk;
}

int insertRecord(Handle& h, std::string& key, int keyNumber, const std::string& data) {
  if (int s = ensureReady(h); s != kStatusOk) return s;
  if (h.readOnly) return kStatusReadOnlyOpen;
  if (!h.validKey(keyNumber)) return kStatusBadKeyNumber;
  if (data.size() != static_cast<std::size_t>(h.file.def.recordLength)) return kStatusBadDataLength;
  Directory& d = *h.dir;
  int s = d.beginWrite(h.file.id);
  if (s != kStatusOk) return s;
  std::int64_t pos = 0;
  s = d.nextCounter(h.file.id, pos);
  if (s == kStatusOk) {
    Statement* st = writeStatement(h, h.insert, insertSql, s);
    if (st) {
      st->reset();
      st->bind(1, pos);
      st->bind(2, data);
      for (std::size_t i = 0; i < h.file.def.keys.size(); ++i)
        st->bind(3 + static_cast<int>(i), orderedKeyFromRecord(h.file.def.keys[i], data));
      const int rc = st->step();
      st->reset();
      s = statusFromSqlite(rc);
    }
  }
  if (s == kStatusOk) s = d.addRecords(h.file.id, 1);
  s = d.finishWrite(s);
  if (s != kStatusOk) return s;
  Cursor& c = h.cursor;
  c.keyPath = keyNumber;
  c.place = Place{true, orderedKeyFromRecord(h.key(keyNumber), data), h.key(keyNumber).duplicates ? pos : 0};
  c.current = true;
  c.currentPos = pos;
  c.currentVersion = 1;
  returnKey(h, keyNumber, data, key);
  return kStatusOk;
}

int updateRecord(Handle& h, std::string& key, const std::string& data) {
  if (int s = ensureReady(h); s != kStatusOk) return s;
  if (h.readOnly) return kStatusReadOnlyOpen;
  if (!h.cursor.current) return kStatusInvalidPositioning;
  if (data.size() != static_cast<std::size_t>(h.file.def.recordLength)) return kStatusBadDataLength;
  Directory& d = *h.dir;
  int s = d.beginWrite(h.file.id);
  if (s != kStatusOk) return s;
  Row old;
  bool tookLock = false;
  s = prepareWrite(h, old, tookLock);
  const std::size_t nkeys = h.file.def.keys.size();
  std::vector<std::string> newKeys(nkeys);
  std::vector<bool> changed(nkeys, false);
  bool anyChanged = false;
  for (std::size_t i = 0; s == kStatusOk && i < nkeys; ++i) {
    newKeys[i] = orderedKeyFromRecord(h.file.def.keys[i], data);
    changed[i] = newKeys[i] != orderedKeyFromRecord(h.file.def.keys[i], old.data);
    if (changed[i] && !h.file.def.keys[i].modifiable) s = kStatusKeyNotModifiable;
    anyChanged = anyChanged || changed[i];
  }
  std::int64_t seq = 0;
  if (s == kStatusOk && anyChanged) s = d.nextCounter(h.file.id, seq);
  if (s == kStatusOk) {
    Statement* st = writeStatement(h, h.update, updateSql, s);
    if (st) {
      st->reset();
      st->bind(1, data);
      st->bind(2, seq);
      for (std::size_t i = 0; i < nkeys; ++i) st->bind(3 + static_cast<int>(i), newKeys[i]);
      st->bind(3 + static_cast<int>(nkeys), h.cursor.currentPos);
      const int rc = st->step();
      st->reset();
      s = statusFromSqlite(rc);
    }
  }
  s = d.finishWrite(s);
  if (s != kStatusOk) {
    if (tookLock) unlockByte(h.lockFd, lockByte(h.file.id, h.cursor.currentPos));
    return s;
  }
  releaseWritten(h);
  Cursor& c = h.cursor;
  c.currentVersion = old.ver + 1;
  if (c.keyPath >= 0) {
    const std::size_t kp = static_cast<std::size_t>(c.keyPath);
    if (changed[kp]) {
      c.place.key = newKeys[kp];
      c.place.seq = h.file.def.keys[kp].duplicates ? seq : 0;
    }
    c.place.valid = true;
    returnKey(h, c.keyPath, data, key);
  }
  return kStatusOk;
}

int deleteRecord(Handle& h) {
  if (int s = ensureReady(h); s != kStatusOk) return s;
  if (h.readOnly) return kStatusReadOnlyOpen;
  if (!h.cursor.current) return kStatusInvalidPositioning;
  Directory& d = *h.dir;
  int s = d.beginWrite(h.file.id);
  if (s != kStatusOk) return s;
  Row old;
  bool tookLock = false;
  s = prepareWrite(h, old, tookLock);
  if (s == kStatusOk) {
    Statement* st = writeStatement(h, h.remove, deleteSql, s);
    if (st) {
      st->reset();
      st->bind(1, h.cursor.currentPos);
      const int rc = st->step();
      st->reset();
      s = statusFromSqlite(rc);
    }
  }
  if (s == kStatusOk) s = d.addRecords(h.file.id, -1);
  s = d.finishWrite(s);
  if (s != kStatusOk) {
    if (tookLock) unlockByte(h.lockFd, lockByte(h.file.id, h.cursor.currentPos));
    return s;
  }
  releaseWritten(h);
  h.cursor.current = false;  // the place stays: Get Next/Previous go on from it
  return kStatusOk;
}

// Succeeds too when the handle holds no lock.
int unlockRecord(Handle& h) {
  giveUpLock(h);
  return kStatusOk;
}

int statFile(Handle& h, std::string& data) {
  if (int s = ensureReady(h); s != kStatusOk) return s;
  if (int s = h.dir->checkAlive(); s != kStatusOk) return s;
  std::int64_t count = 0;
  if (int s = h.dir->recordCount(h.file.id, count); s != kStatusOk) return s;
  // A negative count is reported as 0, since the unsigned cast would make it huge.
  const std::string stat = encodeStat(h.file.def, static_cast<std::uint64_t>(count < 0 ? 0 : count));
  if (data.size() < stat.size()) data.resize(stat.size(), ' ');
  data.replace(0, stat.size(), stat);
  return kStatusOk;
}

}  // namespace kr::recman
