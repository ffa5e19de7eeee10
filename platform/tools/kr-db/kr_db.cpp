// The kr-db commands on top of the record manager's public interface.
#include "platform/tools/kr-db/kr_db.h"

#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/recman/record_manager.h"
#include "platform/recman/template_format.h"
#include "platform/tools/kr-db/dump_format.h"

namespace kr::tools {
namespace {

using namespace kr::recman;

// Runs one kr-db command: runKrDb picks the function by the first argument, and that function
// checks its arguments, calls the record manager and writes its result. A command gives up by
// throwing Failure, which runKrDb turns into the one error line and the error status. stat, dump
// and load hold their file in an OpenFile, so it is closed on the way out, whether by return or by
// throw. The file number is shared, so a command has one file open at a time.
constexpr int kFile = 0;  // the one file number the tool uses
constexpr const char* kUsage =
    "usage: kr-db create DIR NAME --template FILE.tpl | stat DIR NAME | dump DIR NAME [--key K] | "
    "load DIR NAME | list DIR | backup DIR FILE";

// A failure that ends the command with its one-line message.
struct Failure {
  // Text without the "kr-db: " prefix, which runKrDb puts in front when it prints the message.
  std::string message;
};

std::string statusText(int status) {
  return std::string(describeStatus(status)) + " (status " + std::to_string(status) + ")";
}

void requireDirectory(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw Failure{"no such directory: " + dir};
}

int rmCall(int op, std::string& key, int keyNumber, std::string& data) {
  return call(op, key, keyNumber, data, kFile);
}

// Opens NAME of DIR on the tool's file number; closed again on scope exit.
class OpenFile {
 public:
  // Opens the file and reads its definition and record count at once, so that a finished object
  // can answer def() and records() without another call.
  OpenFile(const std::string& dir, const std::string& name, int mode) {
    requireDirectory(dir);
    // The path is handed over with a closing null byte as part of the key; data starts out empty.
    std::string key = dir + "/" + name + '\0', data;
    const int status = rmCall(kOpOpen, key, mode, data);
    if (status == kStatusFileNotFound) throw Failure{name + ": no such file in " + dir};
    if (status != kStatusOk) throw Failure{name + ": cannot open: " + statusText(status)};
    std::string statKey(64, ' ');
    data.assign(kStatSize, ' ');
    const int s = rmCall(kOpStat, statKey, 0, data);
    std::string why;
    if (s != kStatusOk || !decodeStat(data, def_, why)) {
      // A constructor that throws gets no destructor call, so the file must be closed here or it
      // would stay open on the shared number.
      close();
      throw Failure{name + ": cannot read its definition: " + statusText(s)};
    }
    // The record count is the four bytes at offsets 4 to 7 of the stat data, low byte first: 10 27
    // 00 00 (hex) gives 0x2710, or 10000 records. The casts to unsigned char keep bytes of 80 hex
    // and above from being sign-extended.
    records_ = static_cast<unsigned char>(data[4]) | (static_cast<unsigned char>(data[5]) << 8) |
               (static_cast<unsigned long>(static_cast<unsigned char>(data[6])) << 16) |
               (static_cast<unsigned long>(static_cast<unsigned char>(data[7])) << 24);
    open_ = true;
  }
  ~OpenFile() { close(); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  const FileDefinition& def() const { return def_; }
  unsigned long records() const { return records_; }

 private:
  void close() {
    std::string key, data;
    rmCall(kOpClose, key, 0, data);
    open_ = false;
  }
  FileDefinition def_;
  unsigned long records_ = 0;
  bool open_ = false;
};

void need(const std::vector<std::string>& args, std::size_t count) {
  // The count includes the command name itself, so "stat DIR NAME" needs 3.
  if (args.size() != count) throw Failure{kUsage};
}

int createCommand(const std::vector<std::string>& args, std::ostream&) {
  need(args, 5);
  if (args[3] != "--template") throw Failure{kUsage};
  const std::string &dir = args[1], &name = args[2], &tpl = args[4];
  requireDirectory(dir);
  std::ifstream file(tpl);
  if (!file) throw Failure{"cannot read template " + tpl};
  std::stringstream text;
  text << file.rdbuf();
  FileDefinition def;
  std::string why;
  if (!parseTemplate(text.str(), def, why)) throw Failure{tpl + ": " + why};
  // Creation goes ahead on one answer alone, file not found. OK means the name is taken, and any
  // other status is reported against the directory.
  const int exists = checkFileExists(dir + "/" + name);
  if (exists == kStatusOk) throw Failure{name + " already exists in " + dir};
  if (exists != kStatusFileNotFound) throw Failure{dir + ": " + statusText(exists)};
  const int status = createFile(dir, name, def);
  if (status != kStatusOk) throw Failure{name + ": cannot create: " + statusText(status)};
  return kExitOk;
}

int statCommand(const std::vector<std::string>& args, std::ostream& out) {
  need(args, 3);
  OpenFile f(args[1], args[2], kOpenReadOnly);
  out << "record length " << f.def().recordLength << "\n";
  out << "records " << f.records() << "\n";
  for (std::size_t k = 0; k < f.def().keys.size(); ++k) out << formatKeyLine(static_cast<int>(k), f.def().keys[k]) << "\n";
  return kExitOk;
}

int dumpCommand(const std::vector<std::string>& args, std::ostream& out) {
  int keyNumber = 0;
  if (args.size() == 5 && args[3] == "--key") {
    std::size_t used = 0;
    try {
      keyNumber = std::stoi(args[4], &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // The whole argument has to be a number: for "1x" stoi reads one character of two, so it is
    // refused. An empty argument leaves used equal to its size, 0, and needs the second test.
    if (used != args[4].size() || args[4].empty()) throw Failure{"bad key number " + args[4]};
  } else {
    need(args, 3);
  }
  OpenFile f(args[1], args[2], kOpenReadOnly);
  // This check waits for the open because the number of keys comes from the file's definition. It
  // also catches negative numbers, which stoi accepts.
  if (keyNumber < 0 || keyNumber >= static_cast<int>(f.def().keys.size()))
    throw Failure{args[2] + " has no key " + std::to_string(keyNumber)};
  std::string key(static_cast<std::size_t>(kMaxKeyLength), ' '), data;
  // Records come out in the order of the chosen key, key 0 by default. The same key buffer goes
  // from the first read into each following one, so it must not be altered inside the loop.
  int status = rmCall(kOpGetFirst, key, keyNumber, data);
  std::ostringstream lines;  // nothing is printed when the dump fails half way
  while (status == kStatusOk) {
    lines << escapeRecord(data) << "\n";
    status = rmCall(kOpGetNext, key, keyNumber, data);
  }
  // The loop stops on any status but OK, and just end of file counts as a complete dump.
  if (status != kStatusEndOfFile) throw Failure{args[2] + ": read failed: " + statusText(status)};
  out << lines.str();
  return kExitOk;
}

int loadCommand(const std::vector<std::string>& args, std::istream& in) {
  need(args, 3);
  OpenFile f(args[1], args[2], kOpenNormal);
  int status = beginLoad(kFile);
  if (status != kStatusOk) throw Failure{args[2] + ": cannot start the load: " + statusText(status)};
  std::string line, record, why;
  long lineNo = 0;
  std::string failure;
  // Stops at the first bad line. Blank lines are not skipped: they are counted and pass through
  // the same checks as the others, so the number in a message matches the input.
  while (failure.empty() && std::getline(in, line)) {
    ++lineNo;
    const std::string where = "line " + std::to_string(lineNo) + ": ";
    if (!unescapeRecord(line, record, why)) {
      // The message is kept, not thrown, so that abortLoad runs before the exception leaves the
      // function and f closes the file.
      failure = where + why;
    } else if (record.size() != static_cast<std::size_t>(f.def().recordLength)) {
      failure = where + std::to_string(record.size()) + " bytes, the record length is " +
                std::to_string(f.def().recordLength);
    } else if ((status = loadRecord(kFile, record)) != kStatusOk) {
      failure = where + "insert refused: " + statusText(status);
    }
  }
  if (!failure.empty()) {
    abortLoad(kFile);
    throw Failure{failure + "; nothing was loaded"};
  }
  // The load counts as done once endLoad succeeds; until then a failure is still reported, even if
  // each record was accepted.
  status = endLoad(kFile);
  if (status != kStatusOk) throw Failure{args[2] + ": load not kept: " + statusText(status)};
  return kExitOk;
}

int listCommand(const std::vector<std::string>& args, std::ostream& out) {
  need(args, 2);
  requireDirectory(args[1]);
  std::vector<std::string> names;
  const int status = listFiles(args[1], names);
  if (status != kStatusOk) throw Failure{args[1] + ": " + statusText(status)};
  for (const std::string& n : names) out << n << "\n";
  return kExitOk;
}

int backupCommand(const std::vector<std::string>& args) {
  need(args, 3);
  requireDirectory(args[1]);
  struct stat st {};
  // Looks for the record manager's database file first, so that a directory without one gets its
  // own message and no backup is started.
  if (::stat((args[1] + "/records.sqlite").c_str(), &st) != 0)
    throw Failure{args[1] + " holds no record-manager files"};
  const int status = backupDirectory(args[1], args[2]);
  if (status == kStatusFileExists) throw Failure{args[2] + " exists already"};
  if (status == kStatusBadPath) throw Failure{"cannot write " + args[2]};
  if (status != kStatusOk) throw Failure{args[1] + ": backup failed: " + statusText(status)};
  return kExitOk;
}

}  // namespace

int runKrDb(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  int code = kExitError;
  try {
    if (args.empty()) throw Failure{kUsage};
    const std::string& cmd = args[0];
    if (cmd == "create") {
      code = createCommand(args, out);
    } else if (cmd == "stat") {
      code = statCommand(args, out);
    } else if (cmd == "dump") {
      code = dumpCommand(args, out);
    } else if (cmd == "load") {
      code = loadCommand(args, in);
    } else if (cmd == "list") {
      code = listCommand(args, out);
    } else if (cmd == "backup") {
      code = backupCommand(args);
    } else {
      throw Failure{kUsage};
    }
  } catch (const Failure& f) {
    err << "kr-db: " << f.message << "\n";
    code = kExitError;
  }
  // Reached after success and after a caught Failure alike, so a command leaves no record-manager
  // file open for the caller.
  closeAll();
  return code;
}

}  // namespace kr::tools
