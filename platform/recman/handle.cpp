// A handle's prepared reads, and the current record's position and version
// taken from the snapshot of the scan kept open on it.
#include "platform/recman/handle.h"

#include "platform/recman/directory.h"
#include "platform/recman/status_codes.h"

namespace kr::recman {

Statement* Handle::readStatement(ReadKind kind, int key, int& status, bool recordsOnly) {
  const int index = (static_cast<int>(kind) * 2 + (recordsOnly ? 1 : 0)) * 32 + key;
  auto it = reads.find(index);
  if (it == reads.end()) {
    Statement st(dir->db(), readSql(file, kind, key, recordsOnly));
    if (!st.valid()) {
      status = statusFromSqlite(st.prepareResult());
      return nullptr;
    }
    it = reads.emplace(index, std::move(st)).first;
  }
  return &it->second;
}

namespace {

// Position and version of the record at the place.
int lookUpPosition(Handle& h, std::int64_t& pos, std::int64_t& version) {
  const Cursor& c = h.cursor;
  int status = kStatusOk;
  Statement* st = h.readStatement(ReadKind::kPositionAtPlace, c.keyPath, status);
  if (!st) return status;
  st->reset();
  st->bind(1, c.place.key);
  if (h.key(c.keyPath).duplicates) st->bind(2, c.place.seq);
  const int rc = st->step();
  if (rc == SQLITE_ROW) {
    pos = st->integer(0);
    version = st->integer(1);
  }
  st->reset();
  if (rc == SQLITE_ROW) return kStatusOk;
  return rc == SQLITE_DONE ? kStatusNoRecordAtPosition : statusFromSqlite(rc);
}

}  // namespace

// Runs while the kept scan is open, so the lookup reads the scan's own
// snapshot: the version is the one that was read, and a write checks it. A
// lookup that fails leaves no current record: nothing is written on a guess.
void Handle::settle() {
  if (!currentInKept) return;
  currentInKept = false;
  std::int64_t pos = 0, version = 0;
  if (lookUpPosition(*this, pos, version) == kStatusOk) {
    cursor.currentPos = pos;
    cursor.currentVersion = version;
  } else {
    cursor.current = false;
  }
}

void Handle::dropKept() {
  settle();
  if (kept) kept->reset();
  kept = nullptr;
  keptIsScan = false;
}

}  // namespace kr::recman
