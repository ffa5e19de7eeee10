// The record manager's process-wide state: handles by file number and the
// directories they use. Internal to platform/recman.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/recman/directory.h"
#include "platform/recman/handle.h"
#include "platform/recman/operations.h"
#include "platform/recman/status_codes.h"

namespace kr::recman {

struct Registry {
  std::array<std::unique_ptr<Handle>, kMaxFileNumber + 1> handles;
  std::map<std::string, std::unique_ptr<Directory>> directories;
};

Registry& registry();

// The handle open on a file number; null when none is, or the number is out
// of range.
inline Handle* handleAt(int fileNumber) {
  if (fileNumber < 0 || fileNumber > kMaxFileNumber) return nullptr;
  return registry().handles[static_cast<std::size_t>(fileNumber)].get();
}

Directory& directoryFor(const std::string& canonicalPath);
// Forgets a directory that no handle uses any more (its connection closes).
void releaseIfUnused(Directory& dir);

// Splits a host path (up to a zero byte; else without trailing blanks) into
// the canonical directory and the upper-cased file name. 0, 12 (no such
// directory) or kStatusBadPath.
int splitHostPath(std::string_view text, std::string& directory, std::string& name);
int canonicalDirectory(std::string_view text, std::string& directory);

// Connects the handle's directory when needed and checks an imported handle
// against the catalog.
int connectAndVerify(Handle& h);
inline int ensureReady(Handle& h) { return h.dir->connected() && h.verified ? kStatusOk : connectAndVerify(h); }

// Closes one handle: its lock, its open marker, its statements.
void closeHandle(int fileNumber);

}  // namespace kr::recman
