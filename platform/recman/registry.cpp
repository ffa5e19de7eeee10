// Process-wide handles and directories, host path splitting, handle close.
#include "platform/recman/registry.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include <algorithm>

#include "platform/recman/lock_file.h"
#include "platform/recman/status_codes.h"

namespace kr::recman {

// Holds one Directory per canonical path for the whole process and ends handles so that the last
// to close takes its Directory with it. splitHostPath yields the resolved directory, the form of
// key directoryFor expects, so two spellings of one directory can share a Directory.
// connectAndVerify checks a handle against the catalog before use.
Registry& registry() {
  static Registry r;
  return r;
}

Directory& directoryFor(const std::string& canonicalPath) {
  auto& dirs = registry().directories;
  auto it = dirs.find(canonicalPath);
  if (it == dirs.end()) it = dirs.emplace(canonicalPath, std::make_unique<Directory>(canonicalPath)).first;
  // The map owns each Directory through a pointer, so this reference survives later insertions and
  // ends only with the erase in releaseIfUnused.
  return *it->second;
}

void releaseIfUnused(Directory& dir) {
  if (!dir.handles().empty()) return;
  registry().directories.erase(dir.path());
}

int canonicalDirectory(std::string_view text, std::string& directory) {
  std::string dir(text.empty() ? std::string_view(".") : text);
  if (dir.find('\0') != std::string::npos) return kStatusBadPath;
  char resolved[PATH_MAX];
  if (!::realpath(dir.c_str(), resolved)) return kStatusFileNotFound;
  directory = resolved;
  return kStatusOk;
}

int splitHostPath(std::string_view text, std::string& directory, std::string& name) {
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    text = text.substr(0, nul);
  } else {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  }
  const std::size_t slash = text.rfind('/');
  std::string_view dirPart = slash == std::string_view::npos ? std::string_view(".") : text.substr(0, slash);
  // For "/KRDIST" the slash is at 0 and the part before it is empty, which canonicalDirectory
  // would read as the current directory.
  if (slash == 0) dirPart = "/";
  std::string_view namePart = slash == std::string_view::npos ? text : text.substr(slash + 1);
  if (namePart.empty() || namePart == "." || namePart == "..") return kStatusBadPath;
  std::string upper(namePart);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // Both outputs stay untouched on failure, since each is assigned only after the directory
  // resolves.
  if (int s = canonicalDirectory(dirPart, directory); s != kStatusOk) return s;
  name = std::move(upper);
  return kStatusOk;
}

int connectAndVerify(Handle& h) {
  Directory& d = *h.dir;
  if (!d.connected()) {
    if (int s = d.connect(false); s != kStatusOk) return s == kStatusFileNotFound ? kStatusServerLost : s;
  }
  if (!h.verified) {
    FileInfo info;
    const int s = d.findFileById(h.file.id, info);
    if (s != kStatusOk) return s == kStatusFileNotFound ? kStatusServerLost : s;
    // The id may still exist under another name, so a match on the id alone is not enough.
    if (info.name != h.file.name) return kStatusServerLost;
    h.file.def = info.def;
    h.verified = true;
  }
  return kStatusOk;
}

void closeHandle(int fileNumber) {
  auto& slot = registry().handles[static_cast<std::size_t>(fileNumber)];
  if (!slot) return;
  Handle& h = *slot;
  Directory& d = *h.dir;
  h.finalizeStatements();
  if (h.lockFd >= 0) ::close(h.lockFd);
  d.releaseMarker(h.file.id);
  auto& hs = d.handles();
  hs.erase(std::remove(hs.begin(), hs.end(), &h), hs.end());
  slot.reset();
  // The handle must be off the list before this test, and neither d nor hs may be used after
  // releaseIfUnused, which can destroy the Directory.
  if (hs.empty()) {
    if (d.inUserTransaction()) d.abortUserTransaction();
    releaseIfUnused(d);
  }
}

}  // namespace kr::recman
