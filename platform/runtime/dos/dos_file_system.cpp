// DOS paths mapped to host paths, current drive and directories, directories
// made and removed, the program directory and the installed outside programs.
#include "platform/runtime/dos/dos_file_system.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <sstream>

#include "platform/runtime/dos/dos_errors.h"
#include "platform/runtime/dos/dos_names.h"

namespace kr::rt {
namespace {

// Turns DOS paths into host paths and answers file, directory and program queries with them.
// split() checks a path and reduces it to a drive and a list of canonical parts, and hostOf() then
// follows those parts on the host, accepting names in any letter case. Drives need their roots set
// first, because split() refuses a drive without one. The current drive and each drive's current
// directory complete relative paths, and exportState() and importState() carry them over as text.
// Path failures come back as dos_error numbers.
char upperLetter(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string upperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperLetter(c);
  return out;
}

// The root "/" keeps its slash; other paths lose theirs because entries are later joined with "/".
std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// stat() follows symbolic links, so a link to a directory counts as a directory.
bool statPath(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

}  // namespace

// Finds the host spelling of a name given in upper case. The result is empty when nothing matches
// or the directory cannot be opened.
std::string findHostEntry(const std::string& hostDir, const std::string& upperName) {
  struct stat st {};
  // The exact upper-case spelling wins without a scan, even if "data" exists beside "DATA".
  if (statPath(hostDir + "/" + upperName, st)) return upperName;
  DIR* dir = ::opendir(hostDir.c_str());
  if (dir == nullptr) return {};
  std::string best;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    // readdir() has no fixed order, so the smallest spelling is taken to get the same file each
    // time: "Data" before "data".
    if (upperText(name) == upperName && (best.empty() || name < best)) best = std::string(name);
  }
  ::closedir(dir);
  return best;
}

void DosFileSystem::setDrive(char letter, std::string hostRoot) {
  drives_[upperLetter(letter)] = withoutTrailingSlashes(std::move(hostRoot));
}

void DosFileSystem::setDevice(std::string_view name, std::string hostPath) {
  // resolve() looks devices up in upper case and without the colon, so the name is given here
  // without one.
  devices_[upperText(name)] = std::move(hostPath);
}

void DosFileSystem::setProgramDirectory(std::string hostDir) {
  programDirectory_ = withoutTrailingSlashes(std::move(hostDir));
}

void DosFileSystem::setOutsidePrograms(std::set<std::string> names) {
  outsidePrograms_.clear();
  // fileExists() strips ".EXE" before it searches this set, so the names belong here without the
  // extension.
  for (const auto& n : names) outsidePrograms_.insert(upperText(n));
}

bool DosFileSystem::hasDrive(char letter) const { return drives_.count(upperLetter(letter)) != 0; }

// Callers have to test error before using the rest, since a failure can leave the result partly
// filled. With keepLastRaw the final component goes unchanged into last, where matchFiles() treats
// it as a pattern.
DosFileSystem::Split DosFileSystem::split(std::string_view path, bool keepLastRaw) const {
  Split s;
  if (path.empty()) {
    s.error = dos_error::kBadFileName;
    return s;
  }
  for (char c : path) {
    if (c == '/') {
      s.error = dos_error::kPathFileAccess;  // a host path, never a DOS one
      return s;
    }
    // This also stops a zero byte, which would cut the host path short when it is passed as a C
    // string.
    if (static_cast<unsigned char>(c) < 32) {
      s.error = dos_error::kBadFileName;
      return s;
    }
  }
  std::string_view rest = path;
  if (path.size() >= 2 && path[1] == ':') {
    if (!std::isalpha(static_cast<unsigned char>(path[0]))) {
      s.error = dos_error::kBadFileName;
      return s;
    }
    s.drive = upperLetter(path[0]);
    rest = path.substr(2);
  } else {
    s.drive = currentDrive_;
  }
  // Drive 0 means that no current drive has been chosen.
  if (s.drive == 0 || !hasDrive(s.drive)) {
    s.error = dos_error::kPathNotFound;
    return s;
  }
  if (rest.substr(0, 2) == "\\\\") {
    s.error = dos_error::kPathFileAccess;  // network paths are not mapped
    return s;
  }
  // Without a leading backslash the path starts from the named drive's own current directory, even
  // if another drive is current. "D:" alone therefore means D's current directory.
  if (rest.empty() || rest.front() != '\\') {
    const auto it = currentDirs_.find(s.drive);
    if (it != currentDirs_.end()) s.parts = it->second;
  }
  std::vector<std::string_view> tokens;
  size_t start = 0;
  while (start <= rest.size()) {
    const size_t end = std::min(rest.find('\\', start), rest.size());
    // Empty pieces are skipped, so a doubled or trailing backslash inside a path has no effect:
    // "\A\\B\" gives A and B.
    if (end > start) tokens.push_back(rest.substr(start, end - start));
    start = end + 1;
  }
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string_view t = tokens[i];
    if (t == ".") continue;
    if (t == "..") {
      if (s.parts.empty()) {
        s.error = dos_error::kPathFileAccess;  // above the drive's root
        return s;
      }
      // Parent steps are settled on the list, so no ".." is passed on to the host. "\A\..\B"
      // leaves just B.
      s.parts.pop_back();
      continue;
    }
    if (keepLastRaw && i + 1 == tokens.size()) {
      s.last = std::string(t);
      continue;
    }
    std::string part = canonicalDosName(t);
    if (part.empty()) {
      s.error = dos_error::kBadFileName;
      return s;
    }
    s.parts.push_back(std::move(part));
  }
  return s;
}

// Builds the host path of the first count parts; makeDirectory() uses this to get the parent. The
// drive must have a root, which split() has checked, as at() throws otherwise.
std::string DosFileSystem::hostOf(char drive, const std::vector<std::string>& parts, size_t count) const {
  std::string host = drives_.at(drive);
  bool found = true;
  for (size_t i = 0; i < count; ++i) {
    std::string entry = found ? findHostEntry(host, parts[i]) : std::string();
    if (entry.empty()) {
      // Nothing can exist below a missing part, so the remaining parts are appended as they are.
      // If only "data" exists, DATA and NEW.TXT give "data/NEW.TXT" under the root.
      found = false;
      entry = parts[i];
    }
    host += "/" + entry;
  }
  return host;
}

std::string DosFileSystem::joinDos(char drive, const std::vector<std::string>& parts) {
  std::string out(1, drive);
  out += ':';
  // Only the root ends in a backslash: "C:\" against "C:\A\B".
  if (parts.empty()) return out + "\\";
  for (const auto& p : parts) out += "\\" + p;
  return out;
}

HostPath DosFileSystem::resolve(std::string_view dosPath) const {
  HostPath r;
  std::string_view bare = dosPath;
  // Lets "NUL" and "NUL:" name the same device. Only this copy loses its colon; split() below
  // still gets the full path.
  if (!bare.empty() && bare.back() == ':') bare.remove_suffix(1);
  if (bare.find('\\') == std::string_view::npos && bare.find(':') == std::string_view::npos) {
    const std::string name = upperText(bare);
    // Devices are tried before files, but only for a bare name; one with a drive or directory goes
    // on to split().
    if (isDeviceName(name)) {
      r.isDevice = true;
      r.dos = name + ":";
      const auto it = devices_.find(name);
      // A configured path has priority, even for NUL, which otherwise falls back to the host's
      // null device. Other devices need a configured path.
      if (it != devices_.end()) {
        r.host = it->second;
      } else if (name == "NUL") {
        r.host = "/dev/null";
      } else {
        r.error = dos_error::kDeviceUnavailable;
        return r;
      }
      r.exists = true;
      return r;
    }
  }
  const Split s = split(dosPath, false);
  if (s.error != 0) {
    r.error = s.error;
    return r;
  }
  r.drive = s.drive;
  r.dos = joinDos(s.drive, s.parts);
  r.host = hostOf(s.drive, s.parts, s.parts.size());
  struct stat st {};
  // A missing file is no error here: exists stays false and host still holds the path at which it
  // could be created.
  if (statPath(r.host, st)) {
    r.exists = true;
    r.isDirectory = S_ISDIR(st.st_mode);
  }
  return r;
}

int DosFileSystem::setCurrentDrive(char letter) {
  letter = upperLetter(letter);
  // A refused letter leaves the current drive as it was.
  if (!hasDrive(letter)) return dos_error::kPathNotFound;
  currentDrive_ = letter;
  return 0;
}

// Drive 0 asks for the current drive. The answer carries no drive letter, and a drive with no
// stored directory is at its root.
std::string DosFileSystem::currentDirectory(char drive) const {
  if (drive == 0) drive = currentDrive_;
  const auto it = currentDirs_.find(upperLetter(drive));
  if (it == currentDirs_.end() || it->second.empty()) return "\\";
  std::string out;
  for (const auto& p : it->second) out += "\\" + p;
  return out;
}

int DosFileSystem::changeDirectory(std::string_view dosPath) {
  const Split s = split(dosPath, false);
  if (s.error != 0) return s.error;
  struct stat st {};
  if (!statPath(hostOf(s.drive, s.parts, s.parts.size()), st) || !S_ISDIR(st.st_mode))
    return dos_error::kPathNotFound;
  // Stored only after the host directory was found. The current drive does not change, even if the
  // path names another one.
  currentDirs_[s.drive] = s.parts;
  return 0;
}

int DosFileSystem::makeDirectory(std::string_view dosPath) {
  const Split s = split(dosPath, false);
  if (s.error != 0) return s.error;
  if (s.parts.empty()) return dos_error::kPathFileAccess;
  struct stat st {};
  const std::string parent = hostOf(s.drive, s.parts, s.parts.size() - 1);
  if (!statPath(parent, st) || !S_ISDIR(st.st_mode)) return dos_error::kPathNotFound;
  // The lookup ignores letter case, so an existing "data" blocks "DATA", which mkdir() would
  // accept on a case-sensitive host.
  if (!findHostEntry(parent, s.parts.back()).empty()) return dos_error::kPathFileAccess;
  if (::mkdir((parent + "/" + s.parts.back()).c_str(), 0777) != 0) {
    // The entry may appear between the lookup and this call; the answer is then the same as above,
    // where fromErrno() would give kFileAlreadyExists.
    return errno == EEXIST ? dos_error::kPathFileAccess : dos_error::fromErrno(errno);
  }
  return 0;
}

int DosFileSystem::removeDirectory(std::string_view dosPath) {
  const Split s = split(dosPath, false);
  if (s.error != 0) return s.error;
  // An empty list is the drive's root, which is never removed.
  if (s.parts.empty()) return dos_error::kPathFileAccess;
  const std::string host = hostOf(s.drive, s.parts, s.parts.size());
  struct stat st {};
  if (!statPath(host, st) || !S_ISDIR(st.st_mode)) return dos_error::kPathNotFound;
  // The current directory of a drive, or a directory above it, stays.
  const auto it = currentDirs_.find(s.drive);
  // With \A\B as current directory, \A and \A\B are refused and \C goes on. The size test has to
  // come first, because std::equal reads as many parts from the current directory as the path has.
  if (it != currentDirs_.end() && it->second.size() >= s.parts.size() &&
      std::equal(s.parts.begin(), s.parts.end(), it->second.begin()))
    return dos_error::kPathFileAccess;
  // A directory that is not empty may be reported with either errno value, and both give the same
  // answer.
  if (::rmdir(host.c_str()) != 0)
    return errno == ENOTEMPTY || errno == EEXIST ? dos_error::kPathFileAccess : dos_error::fromErrno(errno);
  return 0;
}

// Finds a program's host file, stored without an extension. "MENU.EXE" becomes MENU, while
// "MENU.COM" keeps its dot and gives an empty result.
std::string DosFileSystem::programPath(std::string_view program) const {
  std::string name = canonicalDosName(program);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".EXE") == 0) name.resize(name.size() - 4);
  if (name.empty() || name.find('.') != std::string::npos || programDirectory_.empty()) return {};
  const std::string entry = findHostEntry(programDirectory_, name);
  if (entry.empty()) return {};
  const std::string path = programDirectory_ + "/" + entry;
  struct stat st {};
  // The entry has to be a regular file that this process may execute.
  if (!statPath(path, st) || !S_ISREG(st.st_mode) || ::access(path.c_str(), X_OK) != 0) return {};
  return path;
}

bool DosFileSystem::fileExists(std::string_view dosPath) const {
  const auto cut = dosPath.find_last_of("\\:");
  const std::string last = canonicalDosName(cut == std::string_view::npos ? dosPath : dosPath.substr(cut + 1));
  // For ".EXE" names only the last component counts: drive and directory are ignored, and the
  // program directory or the set of outside programs decides.
  if (last.size() > 4 && last.compare(last.size() - 4, 4, ".EXE") == 0) {
    const std::string program = last.substr(0, last.size() - 4);
    return !programPath(program).empty() || outsidePrograms_.count(program) != 0;
  }
  const HostPath r = resolve(dosPath);
  // Directories and devices do not count as files, although resolve() reports them as existing.
  return r.error == 0 && r.exists && !r.isDirectory && !r.isDevice;
}

// Returns host paths, not DOS names. An empty result with error 0 means the directory was read and
// nothing matched.
std::vector<std::string> DosFileSystem::matchFiles(std::string_view dosPattern, int& error) const {
  std::vector<std::string> out;
  const Split s = split(dosPattern, true);
  error = s.error;
  if (error != 0) return out;
  const std::string pattern = canonicalDosPattern(s.last);
  if (pattern.empty()) {
    error = dos_error::kBadFileName;
    return out;
  }
  const std::string dirHost = hostOf(s.drive, s.parts, s.parts.size());
  DIR* dir = ::opendir(dirHost.c_str());
  if (dir == nullptr) {
    error = dos_error::kPathNotFound;
    return out;
  }
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = canonicalDosName(e->d_name);
    // Host entries without a valid DOS name are left out, as are names that do not fit the
    // pattern.
    if (name.empty() || !matchesDosPattern(name, pattern)) continue;
    const std::string path = dirHost + "/" + e->d_name;
    struct stat st {};
    if (statPath(path, st) && S_ISREG(st.st_mode)) out.push_back(path);
  }
  ::closedir(dir);
  // readdir() order can vary, so sorting gives callers a stable sequence.
  std::sort(out.begin(), out.end());
  return out;
}

std::string DosFileSystem::exportState() const {
  std::ostringstream out;
  // A dash stands for no current drive, so that each line keeps its full number of words for
  // importState().
  out << "current " << (currentDrive_ == 0 ? '-' : currentDrive_) << "\n";
  for (const auto& [drive, parts] : currentDirs_) {
    out << "dir " << drive << " ";
    if (parts.empty()) out << "\\";
    for (const auto& p : parts) out << "\\" << p;
    out << "\n";
  }
  return out.str();
}

// Reads the lines into local values and replaces the members only at the end, so a bad line leaves
// the present state untouched.
bool DosFileSystem::importState(std::string_view state, std::string& error) {
  char current = 0;
  std::map<char, std::vector<std::string>> dirs;
  std::istringstream in{std::string(state)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, drive, dir;
    words >> kind >> drive >> dir;
    // A drive letter is accepted only if its root is already set, so setDrive() calls come before
    // the import.
    const bool driveOk = drive.size() == 1 && (drive[0] == '-' || hasDrive(drive[0]));
    if (kind == "current" && driveOk) {
      current = drive[0] == '-' ? 0 : drive[0];
    } else if (kind == "dir" && driveOk && drive[0] != '-' && !dir.empty() && dir[0] == '\\') {
      std::vector<std::string> parts;
      std::istringstream segs(dir.substr(1));
      std::string seg;
      while (std::getline(segs, seg, '\\')) {
        // The root is written as a single backslash, which yields no parts and so an empty list.
        if (seg.empty()) continue;
        // Only names already in canonical form are taken, because later lookups use the stored
        // parts without converting them again.
        if (canonicalDosName(seg) != seg) {
          error = "bad directory in the DOS state: " + dir;
          return false;
        }
        parts.push_back(seg);
      }
      dirs[drive[0]] = std::move(parts);
    } else {
      error = "bad line in the DOS state: " + line;
      return false;
    }
  }
  currentDrive_ = current;
  currentDirs_ = std::move(dirs);
  return true;
}

}  // namespace kr::rt
