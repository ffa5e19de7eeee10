// DOS paths on the host: drive letters mapped to host directories, "\" for "/",
// names found case-insensitively (new ones created in upper case), the current
// drive and each drive's current directory, printer devices mapped to host
// files, and the program directory that answers for "NAME.EXE".
//
// A path that would leave its drive's directory (".." above the root), that
// holds "/" (a host path) or that names a network path is refused with
// dos_error::kPathFileAccess; a part that is not an 8.3 name with
// dos_error::kBadFileName.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kr::rt {

// What a DOS path names on the host.
struct HostPath {
  int error = 0;            // dos_error number; the fields below are set when 0
  char drive = 0;           // drive letter, upper case
  std::string dos;          // canonical DOS path: "C:\SUITE\DEMO\KRTRAN"
  std::string host;         // host path
  bool exists = false;      // the host entry exists
  bool isDirectory = false;
  bool isDevice = false;    // a device: host is the file configured for it
};

class DosFileSystem {
 public:
  // Configuration. hostRoot and hostPath must be absolute host paths.
  void setDrive(char letter, std::string hostRoot);
  void setDevice(std::string_view name, std::string hostPath);  // "LPT1"
  void setProgramDirectory(std::string hostDir);
  void setOutsidePrograms(std::set<std::string> names);  // installed outside programs
  bool hasDrive(char letter) const;
  const std::string& programDirectory() const { return programDirectory_; }

  // Maps a DOS path (drive optional, absolute or relative to the drive's
  // current directory) to the host. The last part need not exist; missing
  // parts get their upper-case names.
  HostPath resolve(std::string_view dosPath) const;

  // The current drive and directories ("\SUITE\DATA", "\" at the root). The
  // start state is set with setCurrentDrive and changeDirectory.
  char currentDrive() const { return currentDrive_; }
  int setCurrentDrive(char letter);
  std::string currentDirectory(char drive = 0) const;
  // CHDIR: the directory must exist; it becomes the current directory of its
  // drive (the current drive stays).
  int changeDirectory(std::string_view dosPath);
  int makeDirectory(std::string_view dosPath);
  int removeDirectory(std::string_view dosPath);

  // True when a plain file of that name exists. A name ending ".EXE" is looked
  // for in the program directory (and among the installed outside programs).
  bool fileExists(std::string_view dosPath) const;
  // Host path of a program of the program directory ("KRMENU"), found
  // case-insensitively; empty when there is none.
  std::string programPath(std::string_view program) const;

  // Host paths of the files that match a pattern in the last part of the path
  // ("C:\SUITE\KR001\*.TMP"), sorted.
  std::vector<std::string> matchFiles(std::string_view dosPattern, int& error) const;

  // The current drive and directories as text for a chained program, and back.
  std::string exportState() const;
  bool importState(std::string_view state, std::string& error);

 private:
  struct Split {
    int error = 0;
    char drive = 0;
    std::vector<std::string> parts;  // canonical parts from the root
    std::string last;                // raw last part, when asked to keep it
  };
  Split split(std::string_view dosPath, bool keepLastRaw) const;
  std::string hostOf(char drive, const std::vector<std::string>& parts, size_t count) const;
  static std::string joinDos(char drive, const std::vector<std::string>& parts);

  std::map<char, std::string> drives_;
  std::map<std::string, std::string> devices_;
  std::string programDirectory_;
  std::set<std::string> outsidePrograms_;
  char currentDrive_ = 0;
  std::map<char, std::vector<std::string>> currentDirs_;
};

// Finds a name in a host directory case-insensitively: the entry whose upper
// case equals `upperName` (the exact upper-case entry first, else the
// smallest). Empty when there is none.
std::string findHostEntry(const std::string& hostDir, const std::string& upperName);

}  // namespace kr::rt
