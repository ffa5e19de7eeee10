// The record manager's part of the chain image: open handles with their
// places and locks, written before execve and taken over after it.
//
// Text form, one item per line:
//   KRRM 2
//   D <dir index> <marker fd> <hex directory>
//   H <file no> <dir index> <file id> <hex name> <read-only> <key path>
//     <place valid> <hex place key> <place seq> <current>
//     <current pos> <current version> <lock fd> <locked pos>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <vector>

#include "platform/recman/lock_file.h"
#include "platform/recman/record_manager.h"
#include "platform/recman/registry.h"

namespace kr::recman {
namespace {

constexpr const char* kMarker = "KRRM";
// parse accepts this number and no other, so a change to the fields of a line needs a new one.
constexpr int kVersion = 2;

// Fields are read back split at white space, so names and keys go as hex: "A B" becomes "412042".
// An empty value is written as "-", as an empty field would shift the ones after it.
std::string hex(std::string_view bytes) {
  if (bytes.empty()) return "-";
  static const char* digits = "0123456789abcdef";
  std::string out;
  // unsigned char keeps bytes from 80 up positive, so that the shift gives a valid index into
  // digits.
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// The reverse of hex: takes lower-case digits, and fails on an odd length or any other character.
// On failure out may hold the part decoded so far.
bool unhex(const std::string& text, std::string& out) {
  out.clear();
  if (text == "-") return true;
  if (text.size() % 2) return false;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = value(text[i]), lo = value(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return true;
}

// A directory as read from a D line; nothing is opened or owned until importState adopts the
// descriptor.
struct DirEntry {
  int markerFd = -1;
  std::string path;
};

// The values of one H line, held apart from the live Handle so that a bad line cannot leave a
// half-built handle in the registry.
struct HandleEntry {
  int fileNumber = -1, dirIndex = -1, readOnly = 0, keyPath = -1, placeValid = 0, current = 0, lockFd = -1;
  std::int64_t fileId = 0, placeSeq = 0, currentPos = 0, currentVersion = 0, lockedPos = 0;
  std::string name, placeKey;
};

// Called by both exportState and prepareForExec, since an open transaction has no place in the
// text and cannot outlive the exec.
void abortTransactions() {
  for (auto& [path, dir] : registry().directories) {
    if (dir->inUserTransaction()) dir->abortUserTransaction();
  }
}

// Checks form and ranges but not whether the descriptors are real, which importState does. On
// false the two lists may be partly filled and must not be used.
bool parse(std::string_view state, std::vector<DirEntry>& dirs, std::vector<HandleEntry>& handles) {
  std::istringstream in{std::string(state)};
  std::string marker;
  int version = 0;
  if (!(in >> marker >> version) || marker != kMarker || version != kVersion) return false;
  std::string tag;
  while (in >> tag) {
    if (tag == "D") {
      int index = -1;
      DirEntry d;
      std::string path;
      // Indexes must run 0, 1, 2 in order, so an index is also the position in dirs, and an H line
      // can name only a directory already read.
      if (!(in >> index >> d.markerFd >> path) || index != static_cast<int>(dirs.size()) ||
          !unhex(path, d.path) || d.path.empty())
        return false;
      dirs.push_back(std::move(d));
    } else if (tag == "H") {
      HandleEntry h;
      std::string name, key;
      if (!(in >> h.fileNumber >> h.dirIndex >> h.fileId >> name >> h.readOnly >> h.keyPath >> h.placeValid >>
            key >> h.placeSeq >> h.current >> h.currentPos >> h.currentVersion >> h.lockFd >>
            h.lockedPos))
        return false;
      if (!unhex(name, h.name) || !unhex(key, h.placeKey) || h.name.empty()) return false;
      if (h.fileNumber < 0 || h.fileNumber > kMaxFileNumber || h.dirIndex < 0 ||
          h.dirIndex >= static_cast<int>(dirs.size()))
        return false;
      handles.push_back(std::move(h));
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

// Writes directories before handles, because parse checks a handle's directory index against those
// it has read.
std::string exportState() {
  abortTransactions();
  std::ostringstream out;
  out << kMarker << ' ' << kVersion << '\n';
  std::map<Directory*, int> index;
  for (auto& [path, dir] : registry().directories) {
    if (dir->handles().empty()) continue;
    // The size is taken before the insertion, so the first directory gets 0.
    const int i = static_cast<int>(index.size());
    index[dir.get()] = i;
    out << "D " << i << ' ' << dir->rawMarkerFd() << ' ' << hex(dir->path()) << '\n';
  }
  for (const auto& slot : registry().handles) {
    if (!slot) continue;
    Handle& h = *slot;
    // Comes before the cursor is read, so the line records the state that settle leaves.
    h.settle();
    const Cursor& c = h.cursor;
    // A lock descriptor is written only with a locked position; otherwise the field is -1, in line
    // with prepareForExec, which closes the descriptors that hold no lock.
    out << "H " << h.fileNumber << ' ' << index[h.dir] << ' ' << h.file.id << ' ' << hex(h.file.name) << ' '
        << (h.readOnly ? 1 : 0) << ' ' << c.keyPath << ' ' << (c.place.valid ? 1 : 0) << ' '
        << hex(c.place.key) << ' ' << c.place.seq << ' ' << (c.current ? 1 : 0) << ' '
        << c.currentPos << ' ' << c.currentVersion << ' ' << (h.lockedPos ? h.lockFd : -1) << ' '
        << h.lockedPos << '\n';
  }
  return out.str();
}

// Decides which descriptors survive the exec: the markers and the lock files that hold a lock.
// Their numbers in the exported text stay valid because exec keeps descriptor numbers.
void prepareForExec() {
  abortTransactions();
  for (auto& [path, dir] : registry().directories) {
    dir->disconnect();
    if (dir->rawMarkerFd() >= 0) setCloseOnExec(dir->rawMarkerFd(), false);
  }
  for (auto& slot : registry().handles) {
    if (!slot || slot->lockFd < 0) continue;
    if (slot->lockedPos) {
      setCloseOnExec(slot->lockFd, false);
    } else {
      ::close(slot->lockFd);
      slot->lockFd = -1;
    }
  }
}

// Takes over all or nothing at the checking stage: both check loops finish before the registry is
// touched, and a state that fails is dropped without a message.
void importState(std::string_view state) {
  std::vector<DirEntry> dirs;
  std::vector<HandleEntry> handles;
  if (!parse(state, dirs, handles)) return;
  for (const DirEntry& d : dirs) {
    // A number in the text proves nothing by itself, so each descriptor must be the lock file of
    // its directory. A directory already registered also stops the import.
    if (!isLockFileOf(d.markerFd, d.path) || registry().directories.count(d.path)) return;
  }
  for (const HandleEntry& e : handles) {
    if (registry().handles[static_cast<std::size_t>(e.fileNumber)]) return;
    if (e.lockFd >= 0 && !isLockFileOf(e.lockFd, dirs[static_cast<std::size_t>(e.dirIndex)].path)) return;
  }
  std::vector<Directory*> made;
  for (const DirEntry& d : dirs) {
    Directory& dir = directoryFor(d.path);
    // Exec needed the flag off; it is set again so that programs started later do not inherit the
    // descriptor.
    setCloseOnExec(d.markerFd, true);
    dir.adoptMarkerFd(d.markerFd);
    made.push_back(&dir);
  }
  for (const HandleEntry& e : handles) {
    auto h = std::make_unique<Handle>();
    h->fileNumber = e.fileNumber;
    h->dir = made[static_cast<std::size_t>(e.dirIndex)];
    h->file.id = e.fileId;
    h->file.name = e.name;
    h->readOnly = e.readOnly != 0;
    h->verified = false;
    h->cursor.keyPath = e.keyPath;
    h->cursor.place = Place{e.placeValid != 0, e.placeKey, e.placeSeq};
    h->cursor.current = e.current != 0;
    h->cursor.currentPos = e.currentPos;
    h->cursor.currentVersion = e.currentVersion;
    if (e.lockFd >= 0) {
      setCloseOnExec(e.lockFd, true);
      h->lockFd = e.lockFd;
      h->lockedPos = e.lockedPos;
    }
    h->dir->adoptMarker(e.fileId);
    // The directory keeps a plain pointer while the registry owns the handle, so get() has to come
    // before the move below.
    h->dir->handles().push_back(h.get());
    registry().handles[static_cast<std::size_t>(e.fileNumber)] = std::move(h);
  }
}

}  // namespace kr::recman
