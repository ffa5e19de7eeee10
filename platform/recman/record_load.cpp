// Loads of many records into one open file: a transaction of their own, and
// for a file that starts empty its record-carrying key indexes set aside and
// built once at the end (one sort per key instead of a random insert per
// record and key, which slows down as soon as the indexes outgrow the cache).
#include "platform/recman/key_layout.h"
#include "platform/recman/record_manager.h"
#include "platform/recman/record_ops.h"
#include "platform/recman/registry.h"

namespace kr::recman {
namespace {

int fileIsEmpty(Handle& h, bool& empty) {
  Statement st(h.dir->db(), "SELECT 1 FROM " + h.file.table() + " LIMIT 1");
  if (!st.valid()) return statusFromSqlite(st.prepareResult());
  const int rc = st.step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return statusFromSqlite(rc);
  empty = rc == SQLITE_DONE;
  return kStatusOk;
}

}  // namespace

int beginLoad(int fileNumber) {
  Handle* h = handleAt(fileNumber);
  if (!h) return fileNumber < 0 || fileNumber > kMaxFileNumber ? kStatusBadFileNumber : kStatusFileNotOpen;
  if (h->readOnly) return kStatusReadOnlyOpen;
  if (int s = ensureReady(*h); s != kStatusOk) return s;
  Directory& d = *h->dir;
  if (int s = d.beginUserTransaction(); s != kStatusOk) return s;
  bool empty = false;
  int s = fileIsEmpty(*h, empty);
  if (s == kStatusOk && empty) s = setAsideCarryingIndexes(d, h->file);
  if (s != kStatusOk) {
    d.abortUserTransaction();
    return s;
  }
  h->loadSetAside = empty;
  return kStatusOk;
}

int loadRecord(int fileNumber, const std::string& record) {
  Handle* h = handleAt(fileNumber);
  if (!h) return kStatusFileNotOpen;
  if (!h->dir->inUserTransaction()) return kStatusTransactionState;
  std::string key(static_cast<std::size_t>(kMaxKeyLength), ' ');
  return insertRecord(*h, key, 0, record);
}

int endLoad(int fileNumber) {
  Handle* h = handleAt(fileNumber);
  if (!h) return kStatusFileNotOpen;
  Directory& d = *h->dir;
  if (!d.inUserTransaction()) return kStatusTransactionState;
  int s = h->loadSetAside ? buildCarryingIndexes(d, h->file) : kStatusOk;
  h->loadSetAside = false;
  if (s != kStatusOk) {
    d.abortUserTransaction();
    return s;
  }
  return d.endUserTransaction();
}

int abortLoad(int fileNumber) {
  Handle* h = handleAt(fileNumber);
  if (!h) return kStatusFileNotOpen;
  h->loadSetAside = false;
  return h->dir->abortUserTransaction();
}

}  // namespace kr::recman
