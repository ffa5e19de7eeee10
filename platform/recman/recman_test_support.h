// Shared helpers of the record manager's tests: a scratch directory, calls
// with readable arguments, record builders, reads along a key, an SQLite
// connection of the test's own, and a second station (the peer program in its
// own process).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/recman/record_manager.h"
#include "platform/recman/sqlite_statement.h"

namespace kr::recman::testing {

// Gives the tests a temporary directory, short wrappers around the record manager's call, record
// builders, direct SQL access and a second process to compete with. The wrappers take buffers by
// value and return them in a Call, so a test can check what came back next to what it sent. Peer
// speaks a line protocol over two pipes, one answer for each command, with keys and data in hex.
// Directories, connections and the child process are released by destructors, so the order of
// declaration decides what goes first.
class ScratchDir {
 public:
  ScratchDir() {
    // mkdtemp replaces the X characters in place, so it needs a writable string and not a literal.
    std::string templ = (std::filesystem::temp_directory_path() / "recman-XXXXXX").string();
    path_ = ::mkdtemp(templ.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A file that cannot be opened gives an empty string, not an error.
inline std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::string templateText(const std::string& name) {
  return readText(std::string(KR_SOURCE_DIR) + "/install/templates/" + name + ".tpl");
}

// Cuts as well as fills: pad("ACCT00011", 8) gives "ACCT0001".
inline std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// A call that takes the key by value, for readable tests.
struct Call {
  int status = 0;
  std::string key;
  std::string data;
};

// The call writes into this function's own copies, which go back in the Call. The default key of
// 30 blanks gives it room to return a key.
inline Call rm(int op, int file, int keyNumber = 0, std::string key = std::string(30, ' '),
               std::string data = std::string()) {
  Call c;
  c.status = call(op, key, keyNumber, data, file);
  c.key = key;
  c.data = data;
  return c;
}

inline int openFile(int file, const std::string& dir, const std::string& name, int mode = kOpenNormal) {
  // The path ends in a real zero byte inside the string, and the open mode travels in the key
  // number argument.
  std::string key = dir + "/" + name + '\0';
  std::string data;
  return call(kOpOpen, key, mode, data, file);
}

inline int insert(int file, const std::string& record, int keyNumber = 0) {
  return rm(kOpInsert, file, keyNumber, std::string(30, ' '), record).status;
}

// KRRECON-shaped item: document, system, date MMDDYY, account, description.
inline std::string reconItem(const std::string& doc, const std::string& system, const std::string& date,
                             const std::string& account, const std::string& description = "") {
  // Offsets are document 0, system 6, date 7, account 13 and description 21. As pad also cuts, an
  // overlong field cannot shift those after it.
  std::string r = pad(doc, 6) + pad(system, 1) + pad(date, 6) + pad(account, 8) + pad(description, 30);
  // Bytes 51 to 66 are zero and N is byte 67; blanks fill the rest up to 75. The count constructor
  // is needed because a literal would end at its first zero.
  r += std::string(16, '\0') + "N";
  return pad(r, 75);
}

// The first `width` bytes of each record met along a key from Get First.
inline std::string docsAlong(int file, int key, std::size_t width = 1) {
  std::string docs;
  for (Call c = rm(kOpGetFirst, file, key); c.status == kStatusOk; c = rm(kOpGetNext, file, key))
    docs += c.data.substr(0, width);
  return docs;
}

// A connection of the test's own, to look at the schema or write a database
// the way an earlier layout did.
class Sql {
 public:
  explicit Sql(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~Sql() { sqlite3_close(db_); }
  Sql(const Sql&) = delete;
  Sql& operator=(const Sql&) = delete;
  void exec(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
  }
  std::vector<std::string> column(const std::string& sql, int which = 0) {
    std::vector<std::string> out;
    Statement st(db_, sql);
    // EXPECT and not ASSERT, since GoogleTest's fatal checks need a function that returns void.
    EXPECT_TRUE(st.valid()) << sql;
    while (st.valid() && st.step() == SQLITE_ROW) out.emplace_back(st.blob(which));
    return out;
  }
  std::set<std::string> indexes(const std::string& table) {
    const auto names = column("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '" + table + "'");
    return {names.begin(), names.end()};
  }
  sqlite3* db() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

inline std::string hex(const std::string& bytes) {
  // An empty field would vanish between the blanks of a command line and shift the ones after it,
  // so it is sent as a dash.
  if (bytes.empty()) return "-";
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

inline std::string unhex(const std::string& text) {
  std::string out;
  if (text == "-") return out;
  // Works in pairs, "4142" giving "AB"; a single digit left at the end is ignored.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return out;
}

// The peer program as a second station, talked to through pipes.
class Peer {
 public:
  Peer() {
    int in[2], out[2];
    // Close-on-exec keeps these descriptors out of the child, while the copies made on 0 and 1
    // stay open there. Otherwise the peer would hold the writing end of its own input and never
    // see it close.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    const std::string exe = std::string(KR_BINARY_DIR) + "/testbin/recman_peer";
    char* argv[] = {const_cast<char*>("recman_peer"), nullptr};
    // The child's ends are closed here whether or not the spawn worked, so with no peer running
    // the first read meets end of file and ready_ stays false.
    if (posix_spawn(&pid_, exe.c_str(), &fa, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    ::close(out[1]);
    toPeer_ = in[1];
    fromPeer_ = out[0];
    ready_ = readLine() == "ready";
  }
  ~Peer() {
    if (toPeer_ >= 0) ::close(toPeer_);
    if (fromPeer_ >= 0) ::close(fromPeer_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  bool ready() const { return ready_; }

  int open(int file, const std::string& dir, const std::string& name, int mode = kOpenNormal) {
    // The peer splits its command at blanks, so the path must not contain one.
    return std::stoi(ask("open " + std::to_string(file) + " " + dir + "/" + name + " " + std::to_string(mode)));
  }

  Call call(int op, int file, int keyNumber = 0, const std::string& key = std::string(30, ' '),
            const std::string& data = std::string()) {
    std::istringstream in(ask("call " + std::to_string(op) + " " + std::to_string(file) + " " +
                              std::to_string(keyNumber) + " " + hex(key) + " " + hex(data)));
    Call c;
    std::string hk, hd;
    in >> c.status >> hk >> hd;
    c.key = unhex(hk);
    c.data = unhex(hd);
    return c;
  }

  // Chains the peer into a new program image; true when it came back.
  bool chain() { return ask("exec") == "ready"; }

  // Ends the peer with no chance to close its files. Waiting for it means the kernel has dropped
  // its locks on return, and clearing pid_ keeps the destructor from signalling a process that is
  // gone.
  void killHard() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

 private:
  // One line out, one line back: an answer left unread would be taken for that of the next
  // command. For "exec" the answer is the "ready" of the new program image.
  std::string ask(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(toPeer_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return "";
    return readLine();
  }
  // End of file also ends the line, so a peer that has died gives an empty string or whatever it
  // had written so far.
  std::string readLine() {
    std::string line;
    char c;
    while (::read(fromPeer_, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }

  pid_t pid_ = -1;
  int toPeer_ = -1;
  int fromPeer_ = -1;
  bool ready_ = false;
};

}  // namespace kr::recman::testing
