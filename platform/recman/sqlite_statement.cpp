// Prepared statements and the SQLite result code to status mapping.
#include "platform/recman/sqlite_statement.h"

#include <utility>

#include "platform/recman/status_codes.h"

namespace kr::recman {

// Owns one prepared statement from prepare to finalize and turns SQLite's result codes into
// record-manager statuses. A failed prepare leaves the statement null and keeps its code, so
// callers check valid() before they bind. Use then runs bind, step, read columns, and reset before
// the next round.
Statement::Statement(sqlite3* db, std::string_view sql) {
  prepareRc_ = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                  SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  if (prepareRc_ != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// The source is left null, and finalizing null does nothing, so the statement is finalized once.
Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), prepareRc_(other.prepareRc_) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
    prepareRc_ = other.prepareRc_;
  }
  return *this;
}

void Statement::reset() {
  if (stmt_) sqlite3_reset(stmt_);
}

void Statement::bind(int index, std::string_view blob) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go before step().
  // Parameters count from 1, columns from 0.
  sqlite3_bind_blob(stmt_, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
}

void Statement::bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void Statement::bindText(int index, std::string_view text) {
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

int Statement::step() { return sqlite3_step(stmt_); }

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

// The view points into SQLite's own memory and ends with the next step, reset or finalize. NULL
// and a zero-length blob both come back empty.
std::string_view Statement::blob(int column) const {
  const void* p = sqlite3_column_blob(stmt_, column);
  const int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n))
           : std::string_view();
}

// Extended codes are matched first because their low byte loses the distinction:
// SQLITE_READONLY_DBMOVED is 1032, and 1032 & 0xFF is 8, plain SQLITE_READONLY, which would answer
// access denied.
int statusFromSqlite(int rc) {
  switch (rc) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return kStatusOk;
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return kStatusDuplicateKey;
    case SQLITE_READONLY_DBMOVED:
      return kStatusServerLost;
    case SQLITE_IOERR_WRITE:
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_DIR_FSYNC:
    case SQLITE_IOERR_TRUNCATE:
      return kStatusWriteFailed;
    default:
      break;
  }
  // The low byte is the primary code, so SQLITE_BUSY_SNAPSHOT (517) becomes 5, SQLITE_BUSY. A
  // constraint code other than the two above ends in the default.
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kStatusFileLocked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return kStatusDamaged;
    case SQLITE_FULL:
      return kStatusDiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return kStatusAccessDenied;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_NOTFOUND:
      return kStatusServerLost;
    default:
      return kStatusDamaged;  // an SQL error here means the catalog does not fit its tables
  }
}

}  // namespace kr::recman
