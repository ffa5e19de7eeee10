// How a file's keys are stored: every key's index carries the whole record
// (its version and data beside the key), so a read along any key walks one
// index in order and never visits the table. Files stored in the earlier
// layout, with plain key indexes, are brought to this one when opened.
#pragma once

#include <string>
#include <vector>

#include "platform/recman/file_info.h"

namespace kr::recman {

class Directory;

// The statements that make key `key`'s indexes on a new, empty table.
std::vector<std::string> keyIndexSql(const FileInfo& file, int key);

// Gives a file of the earlier layout its record-carrying key indexes in one
// write transaction. Nothing is done inside a transaction of the caller, or
// when another station holds the write lock (reads stay right, only slower,
// and the next open tries again). 0 or the status of a failed upgrade.
int upgradeKeyIndexes(Directory& d, const FileInfo& file);

// For a load into an empty file (inside its write transaction): drops the
// record-carrying indexes, and the plain ones of keys with duplicates of a
// file in the earlier layout; buildCarryingIndexes makes them again, sorted
// once. A unique key's unique index stays, to refuse duplicates as they come.
int setAsideCarryingIndexes(Directory& d, const FileInfo& file);
int buildCarryingIndexes(Directory& d, const FileInfo& file);

}  // namespace kr::recman
