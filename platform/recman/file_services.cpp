// File-level services for record-manager files: create (from a definition or
// a template), exists, in use, copy, rename, delete, list, and backup of a
// directory's database.
#include <sys/stat.h>

#include "platform/recman/key_layout.h"
#include "platform/recman/record_manager.h"
#include "platform/recman/registry.h"
#include "platform/recman/template_format.h"

namespace kr::recman {
namespace {

// Forgets the directory again after a service when no handle uses it. Two
// uses of one directory (a copy or rename inside it) forget it once: the
// second finds it gone.
class DirectoryUse {
 public:
  // The path is copied because another DirectoryUse of the same directory may have released the
  // Directory by the time this destructor runs. Asking d_ for its path then would touch a dead
  // object.
  explicit DirectoryUse(Directory& d) : d_(d), path_(d.path()) {}
  ~DirectoryUse() {
    // Looks the directory up by its path and acts on what the registry holds now, never on d_. In
    // a copy inside one directory, dst is destroyed first and may release it; src then finds no
    // entry and does nothing.
    const auto& dirs = registry().directories;
    if (const auto it = dirs.find(path_); it != dirs.end()) releaseIfUnused(*it->second);
  }
  DirectoryUse(const DirectoryUse&) = delete;
  DirectoryUse& operator=(const DirectoryUse&) = delete;
  Directory& operator*() { return d_; }
  Directory* operator->() { return &d_; }

 private:
  Directory& d_;
  std::string path_;
};

// Checks a bare file name and writes its upper-case form to out: "krtype" becomes "KRTYPE". Bytes
// outside a to z stay as they are, and out is left untouched when the name is refused.
int upperName(std::string_view name, std::string& out) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return kStatusBadPath;
  out.assign(name);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return kStatusOk;
}

int run(Directory& d, const std::string& sql) { return d.exec(sql); }

// Runs a file-level change of several statements as one write: inside the
// caller's transaction under a savepoint, so a failure half way undoes it all.
template <typename Work>
int atomically(Directory& d, Work work) {
  int s = d.beginWrite();
  if (s != kStatusOk) return s;
  const bool nested = d.inUserTransaction();
  if (nested && (s = run(d, "SAVEPOINT rm_file_service")) != kStatusOk) return s;
  s = work();
  // ROLLBACK TO undoes the work but leaves the savepoint on SQLite's stack, so RELEASE has to
  // follow on success and failure alike. The caller's earlier changes in the transaction are kept.
  if (nested) {
    if (s != kStatusOk) run(d, "ROLLBACK TO rm_file_service");
    run(d, "RELEASE rm_file_service");
  }
  return d.finishWrite(s);
}

// SQLite drops a table's indexes with it, so only the catalog row is left to delete. The two steps
// belong together: call this inside atomically, or a failure between them leaves a catalog entry
// without a table.
int dropFile(Directory& d, const FileInfo& file) {
  int s = run(d, "DROP TABLE " + file.table());
  if (s != kStatusOk) return s;
  Statement del(d.db(), "DELETE FROM rm_file WHERE id = ?1");
  if (!del.valid()) return statusFromSqlite(del.prepareResult());
  del.bind(1, file.id);
  d.forgetPending(file.id);
  return statusFromSqlite(del.step());
}

// Adds a new, empty file to the catalog (inside a write transaction).
int addFile(Directory& d, const std::string& name, const FileDefinition& def,
            std::int64_t counter, std::int64_t records, FileInfo& out) {
  // Gives 1 in an empty catalog, otherwise one above the highest id: with 1, 2 and 5 it gives 6.
  // Once 5 is deleted, the next file gets 3, so an id names a file only while that file exists.
  // The write transaction keeps two creators from taking the same id.
  Statement next(d.db(), "SELECT coalesce(max(id), 0) + 1 FROM rm_file");
  if (!next.valid()) return statusFromSqlite(next.prepareResult());
  if (int rc = next.step(); rc != SQLITE_ROW) return statusFromSqlite(rc);
  FileInfo info;
  info.id = next.integer(0);
  info.name = name;
  info.def = def;
  // Ends the SELECT so that it holds no cursor on the catalog during the insert and the schema
  // changes below.
  next.reset();
  Statement add(d.db(),
                "INSERT INTO rm_file(id, name, definition, counter, records) VALUES(?1, ?2, ?3, ?4, ?5)");
  if (!add.valid()) return statusFromSqlite(add.prepareResult());
  add.bind(1, info.id);
  add.bindText(2, name);
  add.bind(3, encodeStat(def, 0));
  add.bind(4, counter);
  add.bind(5, records);
  if (int s = statusFromSqlite(add.step()); s != kStatusOk) return s;
  if (int s = run(d, createTableSql(info)); s != kStatusOk) return s;
  // A unique key yields two statements, its unique index and the record-carrying one; a key with
  // duplicates yields one. They exist before any row does, so copyRows fills them row by row and a
  // failed index statement costs no copied data.
  for (std::size_t k = 0; k < def.keys.size(); ++k) {
    for (const std::string& sql : keyIndexSql(info, static_cast<int>(k))) {
      if (int s = run(d, sql); s != kStatusOk) return s;
    }
  }
  out = std::move(info);
  return kStatusOk;
}

int createIn(Directory& d, const std::string& name, const FileDefinition& def) {
  FileInfo existing;
  int s = d.findFile(name, existing);
  if (s == kStatusOk) {
    // The same definition only empties the file: its id, table and indexes stay, and the record
    // count is reset. This branch does not ask whether the file is in use. A different definition
    // needs another table, so there an open file is refused.
    if (existing.def == def) {
      s = run(d, "DELETE FROM " + existing.table());
      return s == kStatusOk ? d.resetRecords(existing.id) : s;
    }
    if (d.inUse(existing.id)) return kStatusFileInUse;
    s = dropFile(d, existing);
  } else if (s == kStatusFileNotFound) {
    s = kStatusOk;
  }
  FileInfo created;
  return s == kStatusOk ? addFile(d, name, def, 0, 0, created) : s;
}

// Opens the catalog entry of a host path for a service.
int locate(std::string_view path, std::string& dir, std::string& name) {
  return splitHostPath(path, dir, name);
}

// The order set here is the one copyRows binds by. With key 0 allowing duplicates and key 1
// unique, the list is "pos, ver, data, k0, s0, k1", and countColumns must agree with it: 3 + 2 + 1
// = 6.
std::string columnList(const FileDefinition& def) {
  std::string cols = "pos, ver, data";
  for (std::size_t k = 0; k < def.keys.size(); ++k) {
    cols += ", k" + std::to_string(k);
    if (def.keys[k].duplicates) cols += ", s" + std::to_string(k);
  }
  return cols;
}

int countColumns(const FileDefinition& def) {
  int n = 3;
  for (const KeyDefinition& k : def.keys) n += k.duplicates ? 2 : 1;
  return n;
}

// Copies every row and the counters of `from` (in src) into `to` (in dst).
int copyRows(Directory& src, const FileInfo& from, Directory& dst, const FileInfo& to) {
  const std::string cols = columnList(from.def);
  // No order is asked for, because each row brings its own position and sequences along.
  Statement read(src.db(), "SELECT " + cols + " FROM " + from.table());
  if (!read.valid()) return statusFromSqlite(read.prepareResult());
  std::string params;
  const int n = countColumns(from.def);
  for (int i = 1; i <= n; ++i) params += (i > 1 ? ", ?" : "?") + std::to_string(i);
  Statement write(dst.db(), "INSERT INTO " + to.table() + "(" + cols + ") VALUES(" + params + ")");
  if (!write.valid()) return statusFromSqlite(write.prepareResult());
  int rc;
  while ((rc = read.step()) == SQLITE_ROW) {
    // SQLite refuses to bind to a statement that has been stepped and not reset, so this comes
    // before the binds.
    write.reset();
    // Columns alternate between blobs (data, keys) and integers (pos, ver, sequences).
    write.bind(1, read.integer(0));
    write.bind(2, read.integer(1));
    write.bind(3, read.blob(2));
    // Result columns count from 0 and parameters from 1, hence col + 1. In the six-column example,
    // k0 goes from column 3 to ?4, s0 from 4 to ?5 and k1 from 5 to ?6.
    int col = 3;
    for (const KeyDefinition& k : from.def.keys) {
      write.bind(col + 1, read.blob(col));
      ++col;
      if (k.duplicates) {
        write.bind(col + 1, read.integer(col));
        ++col;
      }
    }
    if (int s = statusFromSqlite(write.step()); s != kStatusOk) return s;
  }
  return rc == SQLITE_DONE ? kStatusOk : statusFromSqlite(rc);
}

// Copies file fromName of src over file toName of dst (inside dst's write).
int copyInto(Directory& src, const std::string& fromName, Directory& dst, const std::string& toName) {
  FileInfo from, existing, to;
  std::int64_t counter = 0, records = 0;
  int s = src.findFile(fromName, from);
  if (s == kStatusOk) {
    Statement counts(src.db(), "SELECT counter, records FROM rm_file WHERE id = ?1");
    counts.bind(1, from.id);
    if (counts.step() == SQLITE_ROW) {
      counter = counts.integer(0);
      records = counts.integer(1);
    }
  }
  if (s == kStatusOk) {
    const int found = dst.findFile(toName, existing);
    if (found == kStatusOk) {
      // An existing target is replaced, definition included, unless it is open. The drop is undone
      // by the surrounding atomically if a later step fails.
      s = dst.inUse(existing.id) ? kStatusFileInUse : dropFile(dst, existing);
    } else if (found != kStatusFileNotFound) {
      s = found;
    }
  }
  if (s == kStatusOk) s = addFile(dst, toName, from.def, counter, records, to);
  if (s == kStatusOk) s = copyRows(src, from, dst, to);
  return s;
}


}  // namespace

int createFile(std::string_view hostDir, std::string_view name, const FileDefinition& def) {
  if (!checkDefinition(def).empty()) return kStatusBadCreateData;
  std::string dirPath, upper;
  if (int s = upperName(name, upper); s != kStatusOk) return s;
  if (int s = canonicalDirectory(hostDir, dirPath); s != kStatusOk) return s;
  DirectoryUse d(directoryFor(dirPath));
  // Passing true lets the first create in a directory make its database; services that need an
  // existing file pass false.
  if (int s = d->connect(true); s != kStatusOk) return s;
  return atomically(*d, [&] { return createIn(*d, upper, def); });
}

int createFromTemplate(std::string_view hostDir, std::string_view name, std::string_view tplText) {
  FileDefinition def;
  std::string why;
  if (!parseTemplate(tplText, def, why)) return kStatusBadCreateData;
  return createFile(hostDir, name, def);
}

int checkFileExists(std::string_view path) {
  std::string dirPath, name;
  if (int s = locate(path, dirPath, name); s != kStatusOk) return s;
  DirectoryUse d(directoryFor(dirPath));
  FileInfo info;
  int s = d->connect(false);
  return s == kStatusOk ? d->findFile(name, info) : s;
}

int checkFileInUse(std::string_view path, bool& inUse) {
  std::string dirPath, name;
  if (int s = locate(path, dirPath, name); s != kStatusOk) return s;
  DirectoryUse d(directoryFor(dirPath));
  FileInfo info;
  int s = d->connect(false);
  if (s == kStatusOk) s = d->findFile(name, info);
  // inUse is written only when the file was found; on any other status the caller's value stays.
  if (s == kStatusOk) inUse = d->inUse(info.id);
  return s;
}

int copyFile(std::string_view fromPath, std::string_view toPath) {
  std::string fromDir, fromName, toDir, toName;
  if (int s = locate(fromPath, fromDir, fromName); s != kStatusOk) return s;
  if (int s = locate(toPath, toDir, toName); s != kStatusOk) return s;
  // Copying a file onto itself must stop here: copyInto drops the target's table before it reads
  // the source's rows.
  if (fromDir == toDir && fromName == toName) return kStatusBadPath;
  DirectoryUse src(directoryFor(fromDir));
  DirectoryUse dst(directoryFor(toDir));
  // The source is connected first, so a missing source database ends the copy before one is
  // created at the target.
  int s = src->connect(false);
  if (s != kStatusOk) return s;
  if ((s = dst->connect(true)) != kStatusOk) return s;
  // The source is read in one read transaction of its own connection.
  const bool readApart = &*src != &*dst && !src->inUserTransaction();
  return atomically(*dst, [&]() -> int {
    // Keeps the definition, the counters and the rows in one snapshot while others write to the
    // source. It is skipped when both paths share a directory or the source is in the caller's
    // transaction, as SQLite refuses a BEGIN inside a transaction.
    if (readApart && src->exec("BEGIN") != kStatusOk) return kStatusFileLocked;
    const int status = copyInto(*src, fromName, *dst, toName);
    // Runs whatever the copy returned, since it only ends the reads; a transaction left open would
    // hold the old snapshot.
    if (readApart) src->exec("COMMIT");
    return status;
  });
}

int renameFile(std::string_view fromPath, std::string_view toPath) {
  std::string fromDir, fromName, toDir, toName;
  if (int s = locate(fromPath, fromDir, fromName); s != kStatusOk) return s;
  if (int s = locate(toPath, toDir, toName); s != kStatusOk) return s;
  // Each directory has its own database, and a rename changes only a catalog row, so it cannot
  // cross directories.
  if (fromDir != toDir) return kStatusBadPath;
  DirectoryUse d(directoryFor(fromDir));
  if (int s = d->connect(false); s != kStatusOk) return s;
  return atomically(*d, [&]() -> int {
    FileInfo from, other;
    const int s = d->findFile(fromName, from);
    // Renaming a file to its own name succeeds without a write, but only if the file exists.
    if (s != kStatusOk || fromName == toName) return s;
    const int found = d->findFile(toName, other);
    if (found == kStatusOk) return kStatusFileExists;
    if (found != kStatusFileNotFound) return found;
    if (d->inUse(from.id)) return kStatusFileInUse;
    // The table is named after the id, so records and indexes stay where they are.
    Statement ren(d->db(), "UPDATE rm_file SET name = ?2 WHERE id = ?1");
    ren.bind(1, from.id);
    ren.bindText(2, toName);
    return statusFromSqlite(ren.step());
  });
}

int deleteFile(std::string_view path) {
  std::string dirPath, name;
  if (int s = locate(path, dirPath, name); s != kStatusOk) return s;
  DirectoryUse d(directoryFor(dirPath));
  if (int s = d->connect(false); s != kStatusOk) return s;
  return atomically(*d, [&]() -> int {
    FileInfo info;
    const int s = d->findFile(name, info);
    return s == kStatusOk ? (d->inUse(info.id) ? kStatusFileInUse : dropFile(*d, info)) : s;
  });
}

int listFiles(std::string_view hostDir, std::vector<std::string>& names) {
  names.clear();
  std::string dirPath;
  if (int s = canonicalDirectory(hostDir, dirPath); s != kStatusOk) return s;
  DirectoryUse d(directoryFor(dirPath));
  const int s = d->connect(false);
  if (s == kStatusFileNotFound) return kStatusOk;  // no database: no files
  return s == kStatusOk ? d->listFiles(names) : s;
}

int backupDirectory(std::string_view hostDir, std::string_view outputFile) {
  std::string dirPath;
  if (int s = canonicalDirectory(hostDir, dirPath); s != kStatusOk) return s;
  const std::string out(outputFile);
  if (out.empty() || out.find('\0') != std::string::npos) return kStatusBadPath;
  struct stat st {};
  // VACUUM INTO would accept an existing empty file, so this check is what refuses every existing
  // path.
  if (::stat(out.c_str(), &st) == 0) return kStatusFileExists;
  const std::size_t slash = out.rfind('/');
  std::string parent;
  // Only tests that the parent can be resolved: "b.db" gives ".", "/b.db" gives "/" and "/x/b.db"
  // gives "/x". The backup itself uses the path as passed in.
  if (canonicalDirectory(slash == std::string::npos ? "." : (slash == 0 ? "/" : out.substr(0, slash)), parent) !=
      kStatusOk)
    return kStatusBadPath;
  DirectoryUse d(directoryFor(dirPath));
  int s = d->connect(false);
  if (s != kStatusOk) return s;
  // SQLite cannot vacuum inside a transaction or while other statements on the connection are
  // running, hence this test and the dropping of kept scans after it.
  if (d->inUserTransaction()) return kStatusTransactionState;
  d->dropKeptReads();
  Statement vacuum(d->db(), "VACUUM INTO ?1");
  if (!vacuum.valid()) return statusFromSqlite(vacuum.prepareResult());
  vacuum.bindText(1, out);
  const int rc = vacuum.step();
  if (rc == SQLITE_DONE) return kStatusOk;
  const int mapped = statusFromSqlite(rc);
  // The low byte is the primary code, so extended forms match too: 526 & 0xFF is 14,
  // SQLITE_CANTOPEN.
  return (rc & 0xFF) == SQLITE_CANTOPEN ? kStatusBadPath : mapped;
}

}  // namespace kr::recman
