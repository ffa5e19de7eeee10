// A small owner of one prepared SQLite statement, and the mapping of SQLite
// result codes to record-manager statuses.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string_view>

namespace kr::recman {

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool valid() const { return stmt_ != nullptr; }
  int prepareResult() const { return prepareRc_; }

  void reset();  // ends the read it may hold open
  void bind(int index, std::string_view blob);
  void bind(int index, std::int64_t value);
  void bindText(int index, std::string_view text);
  int step();  // SQLITE_ROW, SQLITE_DONE or an error code

  std::int64_t integer(int column) const;
  std::string_view blob(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int prepareRc_ = SQLITE_OK;
};

// The record-manager status for an SQLite result code (extended codes welcome).
int statusFromSqlite(int rc);

}  // namespace kr::recman
