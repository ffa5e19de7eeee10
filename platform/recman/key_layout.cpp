// Record-carrying key indexes: their SQL, and the upgrade of files made with
// plain key indexes (the table itself is the same in both layouts).
#include "platform/recman/key_layout.h"

#include <set>

#include "platform/recman/directory.h"
#include "platform/recman/status_codes.h"

namespace kr::recman {
namespace {

std::string plainName(const FileInfo& file, int key) { return file.table() + "_k" + std::to_string(key); }
std::string carryingName(const FileInfo& file, int key) { return file.table() + "_c" + std::to_string(key); }

// The ordered key, its sequence for duplicates, then what a read returns;
// the position comes with every index entry as the row id.
std::string carryingSql(const FileInfo& file, int key) {
  const bool dup = file.def.keys[static_cast<std::size_t>(key)].duplicates;
  const std::string n = std::to_string(key);
  return "CREATE INDEX " + carryingName(file, key) + " ON " + file.table() + "(k" + n + (dup ? ", s" + n : "") +
         ", ver, data)";
}

// Unique keys keep their unique index: it is what refuses a duplicate.
std::string uniqueSql(const FileInfo& file, int key) {
  return "CREATE UNIQUE INDEX " + plainName(file, key) + " ON " + file.table() + "(k" + std::to_string(key) + ")";
}

int indexNames(Directory& d, const FileInfo& file, std::set<std::string>& names) {
  names.clear();
  Statement st(d.db(), "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1");
  if (!st.valid()) return statusFromSqlite(st.prepareResult());
  st.bindText(1, file.table());
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) names.emplace(st.blob(0));
  return rc == SQLITE_DONE ? kStatusOk : statusFromSqlite(rc);
}

bool upToDate(const FileInfo& file, const std::set<std::string>& names) {
  for (std::size_t k = 0; k < file.def.keys.size(); ++k) {
    if (!names.count(carryingName(file, static_cast<int>(k)))) return false;
  }
  return true;
}

// A plain index of a key with duplicates orders like the carrying one and is
// dropped; a unique key's stays.
int upgrade(Directory& d, const FileInfo& file, const std::set<std::string>& names) {
  for (std::size_t i = 0; i < file.def.keys.size(); ++i) {
    const int key = static_cast<int>(i);
    if (names.count(carryingName(file, key))) continue;
    if (file.def.keys[i].duplicates && names.count(plainName(file, key))) {
      if (int s = d.exec("DROP INDEX " + plainName(file, key)); s != kStatusOk) return s;
    }
    if (int s = d.exec(carryingSql(file, key)); s != kStatusOk) return s;
  }
  return kStatusOk;
}

}  // namespace

std::vector<std::string> keyIndexSql(const FileInfo& file, int key) {
  std::vector<std::string> sql;
  if (!file.def.keys[static_cast<std::size_t>(key)].duplicates) sql.push_back(uniqueSql(file, key));
  sql.push_back(carryingSql(file, key));
  return sql;
}

int setAsideCarryingIndexes(Directory& d, const FileInfo& file) {
  for (std::size_t i = 0; i < file.def.keys.size(); ++i) {
    const int key = static_cast<int>(i);
    if (file.def.keys[i].duplicates) {
      if (int s = d.exec("DROP INDEX IF EXISTS " + plainName(file, key)); s != kStatusOk) return s;
    }
    if (int s = d.exec("DROP INDEX IF EXISTS " + carryingName(file, key)); s != kStatusOk) return s;
  }
  return kStatusOk;
}

int buildCarryingIndexes(Directory& d, const FileInfo& file) {
  for (std::size_t k = 0; k < file.def.keys.size(); ++k) {
    if (int s = d.exec(carryingSql(file, static_cast<int>(k))); s != kStatusOk) return s;
  }
  return kStatusOk;
}

int upgradeKeyIndexes(Directory& d, const FileInfo& file) {
  std::set<std::string> names;
  if (int s = indexNames(d, file, names); s != kStatusOk) return s;
  if (upToDate(file, names) || d.inUserTransaction()) return kStatusOk;
  if (d.beginWrite() != kStatusOk) return kStatusOk;  // busy elsewhere: next open
  // Looked at again under the write lock: another station may have done it.
  int s = indexNames(d, file, names);
  if (s == kStatusOk && !upToDate(file, names)) s = upgrade(d, file, names);
  return d.finishWrite(s);
}

}  // namespace kr::recman
