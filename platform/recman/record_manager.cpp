// The record manager call: checks the file number and operation, opens and
// closes handles, and hands the rest to the record operations.
#include "platform/recman/record_manager.h"

#include "platform/recman/key_layout.h"
#include "platform/recman/record_ops.h"
#include "platform/recman/registry.h"

namespace kr::recman {
namespace {

// Fills the slot only after every check has passed, so a failed open leaves the file number free.
int openFile(std::string& key, int mode, int fileNumber) {
  auto& slot = registry().handles[static_cast<std::size_t>(fileNumber)];
  if (slot) return kStatusFileNumberInUse;
  if (mode != kOpenNormal && mode != kOpenReadOnly) return kStatusBadOpenMode;
  std::string dirPath, name;
  if (int s = splitHostPath(key, dirPath, name); s != kStatusOk) return s;
  // From here on a failure must go through releaseIfUnused, since the directory may have been
  // registered just for this open; the returns above come before that.
  Directory& d = directoryFor(dirPath);
  FileInfo info;
  int s = d.connect(false);
  // Each step runs only if the one before succeeded: findFile needs the connection, and
  // acquireMarker needs the id that findFile puts in info.
  if (s == kStatusOk) s = d.checkAlive();
  if (s == kStatusOk) s = d.findFile(name, info);
  if (s == kStatusOk && !d.acquireMarker(info.id)) s = kStatusAccessDenied;
  if (s != kStatusOk) {
    releaseIfUnused(d);
    return s;
  }
  // A file not yet upgraded reads right either way; the next open tries again.
  upgradeKeyIndexes(d, info);
  auto h = std::make_unique<Handle>();
  h->fileNumber = fileNumber;
  h->dir = &d;
  h->file = std::move(info);
  h->readOnly = mode == kOpenReadOnly;
  // The slot owns the handle and the directory keeps a plain pointer to it, taken before the move
  // empties h.
  d.handles().push_back(h.get());
  slot = std::move(h);
  return kStatusOk;
}

int createFromStat(const std::string& key, const std::string& data) {
  FileDefinition def;
  std::string why;
  if (!decodeStat(data, def, why)) return kStatusBadCreateData;
  std::string dirPath, name;
  if (int s = splitHostPath(key, dirPath, name); s != kStatusOk) return s;
  return createFile(dirPath, name, def);
}

// The transaction belongs to the directory, so it covers every file open there, not just the one
// whose number was given. call() passes only the three transaction operations, so what is left at
// the end is an abort.
int transaction(int op, Handle& h) {
  Directory& d = *h.dir;
  if (op == kOpBeginTransaction) {
    if (int s = ensureReady(h); s != kStatusOk) return s;
    return d.beginUserTransaction();
  }
  if (op == kOpEndTransaction) return d.endUserTransaction();
  return d.abortUserTransaction();
}

}  // namespace

// The file number is checked first, even for Create, which does not use it.
int call(int op, std::string& key, int keyNumber, std::string& data, int fileNumber) {
  if (fileNumber < 0 || fileNumber > kMaxFileNumber) return kStatusBadFileNumber;
  // A locking get arrives as the plain operation plus kLockBias: kLockBias + kOpGetNext gives lock
  // true and base kOpGetNext.
  const bool lock = op >= kLockBias;
  const int base = lock ? op - kLockBias : op;
  // Compared with op and not base, so a biased Open or Create matches neither and ends as
  // kStatusBadOperation.
  if (op == kOpOpen) return openFile(key, keyNumber, fileNumber);
  if (op == kOpCreate) return createFromStat(key, data);
  // May be null. Each case tests it for itself, so an unknown operation gives kStatusBadOperation
  // whether or not the file is open.
  Handle* h = handleAt(fileNumber);
  switch (base) {
    case kOpGetEqual:
    case kOpGetNext:
    case kOpGetPrevious:
    case kOpGetGreaterOrEqual:
    case kOpGetLessOrEqual:
    case kOpGetFirst:
    case kOpGetLast:
      return h ? getRecord(*h, base, lock, key, keyNumber, data) : kStatusFileNotOpen;
    case kOpGetDirect:
      return h ? getDirect(*h, lock, key, keyNumber, data) : kStatusFileNotOpen;
    default:
      break;
  }
  // Only the gets above accept the lock bias; past this point op and base are equal.
  if (lock) return kStatusBadOperation;
  switch (op) {
    case kOpClose:
      if (!h) return kStatusFileNotOpen;
      closeHandle(fileNumber);
      return kStatusOk;
    case kOpInsert: return h ? insertRecord(*h, key, keyNumber, data) : kStatusFileNotOpen;
    case kOpUpdate: return h ? updateRecord(*h, key, data) : kStatusFileNotOpen;
    case kOpDelete: return h ? deleteRecord(*h) : kStatusFileNotOpen;
    case kOpStat: return h ? statFile(*h, data) : kStatusFileNotOpen;
    case kOpGetPosition: return h ? getPosition(*h, data) : kStatusFileNotOpen;
    case kOpUnlock: return h ? unlockRecord(*h) : kStatusFileNotOpen;
    case kOpBeginTransaction:
    case kOpEndTransaction:
    case kOpAbortTransaction:
      return h ? transaction(op, *h) : kStatusFileNotOpen;
    default:
      return kStatusBadOperation;
  }
}

void dropKeptReads() {
  for (auto& [path, dir] : registry().directories) dir->dropKeptReads();
}

// Handles point to their Directory without owning it, so they are all closed before the
// directories are destroyed.
void closeAll() {
  for (int f = 0; f <= kMaxFileNumber; ++f) closeHandle(f);
  registry().directories.clear();
}

}  // namespace kr::recman
