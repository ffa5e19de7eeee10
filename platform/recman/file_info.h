// What a process knows of one record-manager file of a directory's catalog,
// and the SQL that reads and writes its table.
#pragma once

#include <cstdint>
#include <string>

#include "platform/recman/file_definition.h"

namespace kr::recman {

struct FileInfo {
  std::int64_t id = 0;
  std::string name;
  FileDefinition def;
  std::string table() const { return "f" + std::to_string(id); }
};

// Kinds of reading statements, one per key. They yield pos, ver, data,
// ordered key and sequence (0 for a unique key); with `recordsOnly` the
// key-order kinds yield data, ordered key and sequence. kPositionAtPlace
// yields pos and ver of the record at ordered key ?1 (and, for duplicates,
// sequence ?2).
enum class ReadKind { kFirst, kLast, kGreaterOrEqual, kLessOrEqual, kNext, kPrevious, kByPosition, kPositionAtPlace };

std::string readSql(const FileInfo& file, ReadKind kind, int key, bool recordsOnly = false);
std::string insertSql(const FileInfo& file);
// ?1 data, ?2 new sequence, ?3.. the ordered keys, then ?(3 + keys) the position.
std::string updateSql(const FileInfo& file);
std::string fetchForWriteSql(const FileInfo& file);  // ver, data of position ?1
std::string deleteSql(const FileInfo& file);         // the record at position ?1
std::string createTableSql(const FileInfo& file);

}  // namespace kr::recman
