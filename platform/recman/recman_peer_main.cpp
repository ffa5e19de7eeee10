// A second station for the record manager's tests: reads one command per line
// on standard input, runs it through the record manager and answers one line
// on standard output. "exec" chains the program into itself (execve) carrying
// the record manager's state, as the module's programs do.
//
// Commands (data and keys in hex, "-" for empty):
//   open FILE PATH MODE | call OP FILE KEYNUM HEXKEY HEXDATA | exec | exit
// Answer: "STATUS HEXKEY HEXDATA" for call, "STATUS" for open, "ready" at start.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/recman/record_manager.h"

namespace {

std::string hex(const std::string& bytes) {
  if (bytes.empty()) return "-";
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

std::string unhex(const std::string& text) {
  std::string out;
  if (text == "-") return out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return out;
}

// Reads one line with read(2), so nothing past it is taken from the pipe
// before an execve.
bool readLine(std::string& line) {
  line.clear();
  char c;
  while (true) {
    const ssize_t n = ::read(0, &c, 1);
    if (n <= 0) return !line.empty();
    if (c == '\n') return true;
    line.push_back(c);
  }
}

void answer(const std::string& text) {
  std::fputs((text + "\n").c_str(), stdout);
  std::fflush(stdout);
}

[[noreturn]] void chainIntoSelf() {
  const std::string state = kr::recman::exportState();
  kr::recman::prepareForExec();
  const int fd = ::memfd_create("recman-state", 0);
  if (fd < 0 || ::write(fd, state.data(), state.size()) != static_cast<ssize_t>(state.size())) std::exit(3);
  ::lseek(fd, 0, SEEK_SET);
  const std::string fdText = std::to_string(fd);
  char* argv[] = {const_cast<char*>("recman_peer"), const_cast<char*>("--import"),
                  const_cast<char*>(fdText.c_str()), nullptr};
  ::execv("/proc/self/exe", argv);
  std::exit(4);
}

void importFrom(int fd) {
  std::string state;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) state.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  kr::recman::importState(state);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--import") importFrom(std::atoi(argv[2]));
  answer("ready");
  std::string line;
  while (readLine(line)) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd == "exit") break;
    if (cmd == "exec") chainIntoSelf();
    if (cmd == "open") {
      int file = 0, mode = 0;
      std::string path, data;
      in >> file >> path >> mode;
      std::string key = path + '\0';
      answer(std::to_string(kr::recman::call(kr::recman::kOpOpen, key, mode, data, file)));
    } else if (cmd == "call") {
      int op = 0, file = 0, keyNumber = 0;
      std::string hk, hd;
      in >> op >> file >> keyNumber >> hk >> hd;
      std::string key = unhex(hk), data = unhex(hd);
      const int status = kr::recman::call(op, key, keyNumber, data, file);
      answer(std::to_string(status) + " " + hex(key) + " " + hex(data));
    } else {
      answer("?");
    }
  }
  kr::recman::closeAll();
  return 0;
}
