// SQL of a record-manager file's table. Table and column names come from
// numbers only; every value travels as a bound parameter.
#include "platform/recman/file_info.h"

namespace kr::recman {
namespace {

// Builds the SQL text for a file's table from its definition alone and runs none of it. Each key
// has a column kN with its ordered value, and a key with duplicates also has sN, which orders
// records of equal value. The builders have to agree on which keys have sN, and whoever binds the
// parameters has to follow the numbering set here.
std::string k(int key) { return "k" + std::to_string(key); }
std::string s(int key) { return "s" + std::to_string(key); }

}  // namespace

std::string readSql(const FileInfo& file, ReadKind kind, int key, bool recordsOnly) {
  const bool dup = file.def.keys[static_cast<std::size_t>(key)].duplicates;
  const std::string kc = k(key);
  // A unique key has no sN column; the literal 0 keeps the number and order of result columns the
  // same for both sorts of key.
  const std::string sc = dup ? s(key) : std::string("0");
  const std::string from = " FROM " + file.table();
  if (kind == ReadKind::kPositionAtPlace)
    return "SELECT pos, ver" + from + " WHERE " + kc + " = ?1" + (dup ? " AND " + sc + " = ?2" : "");
  const std::string sql = (recordsOnly ? "SELECT data, " : "SELECT pos, ver, data, ") + kc + ", " + sc + from;
  const std::string asc = dup ? " ORDER BY " + kc + ", " + sc : " ORDER BY " + kc;
  const std::string desc = dup ? " ORDER BY " + kc + " DESC, " + sc + " DESC" : " ORDER BY " + kc + " DESC";
  switch (kind) {
    case ReadKind::kFirst: return sql + asc;
    case ReadKind::kLast: return sql + desc;
    case ReadKind::kGreaterOrEqual: return sql + " WHERE " + kc + " >= ?1" + asc;
    // Descending order puts the nearest match first: with keys A, C and E, a search at or below D
    // gives C, then A.
    case ReadKind::kLessOrEqual: return sql + " WHERE " + kc + " <= ?1" + desc;
    case ReadKind::kNext:
      // Comparing the pair is what steps through duplicates: after (A, 5) comes (A, 9) and then
      // (B, 2), where comparing the key alone would jump from A to B.
      return sql + (dup ? " WHERE (" + kc + ", " + sc + ") > (?1, ?2)" : " WHERE " + kc + " > ?1") + asc;
    case ReadKind::kPrevious:
      return sql + (dup ? " WHERE (" + kc + ", " + sc + ") < (?1, ?2)" : " WHERE " + kc + " < ?1") + desc;
    case ReadKind::kByPosition: return sql + " WHERE pos = ?1";
    case ReadKind::kPositionAtPlace: break;
  }
  return sql;
}

std::string insertSql(const FileInfo& file) {
  std::string cols = "pos, ver, data", vals = "?1, 1, ?2";
  int param = 3;
  for (std::size_t i = 0; i < file.def.keys.size(); ++i) {
    const int key = static_cast<int>(i);
    cols += ", " + k(key);
    vals += ", ?" + std::to_string(param++);
    if (file.def.keys[i].duplicates) {
      cols += ", " + s(key);
      // A new record's sequence is its position, bound once as ?1. With key 0 allowing duplicates
      // and key 1 unique, the values are ?1, 1, ?2, ?3, ?1, ?4.
      vals += ", ?1";
    }
  }
  return "INSERT INTO " + file.table() + "(" + cols + ") VALUES(" + vals + ")";
}

// In an UPDATE the right-hand sides see the row as it was, so the CASE compares the old key with
// the new one although kN is set in the same statement. An unchanged key keeps its place among its
// duplicates; a changed one takes sequence ?2. With two keys these are ?3 and ?4, and the position
// is ?5.
std::string updateSql(const FileInfo& file) {
  std::string sql = "UPDATE " + file.table() + " SET ver = ver + 1, data = ?1";
  const int nkeys = static_cast<int>(file.def.keys.size());
  for (int key = 0; key < nkeys; ++key) {
    const std::string p = "?" + std::to_string(3 + key);
    sql += ", " + k(key) + " = " + p;
    if (file.def.keys[static_cast<std::size_t>(key)].duplicates)
      sql += ", " + s(key) + " = CASE WHEN " + k(key) + " = " + p + " THEN " + s(key) + " ELSE ?2 END";
  }
  return sql + " WHERE pos = ?" + std::to_string(3 + nkeys);
}

std::string fetchForWriteSql(const FileInfo& file) {
  return "SELECT ver, data FROM " + file.table() + " WHERE pos = ?1";
}

std::string deleteSql(const FileInfo& file) { return "DELETE FROM " + file.table() + " WHERE pos = ?1"; }

std::string createTableSql(const FileInfo& file) {
  std::string sql = "CREATE TABLE " + file.table() +
                    "(pos INTEGER PRIMARY KEY, ver INTEGER NOT NULL, data BLOB NOT NULL";
  for (std::size_t i = 0; i < file.def.keys.size(); ++i) {
    sql += ", " + k(static_cast<int>(i)) + " BLOB NOT NULL";
    if (file.def.keys[i].duplicates) sql += ", " + s(static_cast<int>(i)) + " INTEGER NOT NULL";
  }
  return sql + ")";
}

}  // namespace kr::recman
