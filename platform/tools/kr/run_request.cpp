// Reading the run request out of the communication area and splitting its
// command line.
#include "platform/tools/kr/run_request.h"

#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/dos/dos_names.h"
#include "platform/runtime/values/blank_text.h"

namespace kr::session {
namespace {

// Copies the field at its full fixed length, with any carriage return, zero bytes and leftover
// text; requestFieldText does the cutting.
std::string rawField(const rt::CommunicationArea& area, int offset) {
  const std::uint8_t* bytes = area.address() + offset;
  return std::string(reinterpret_cast<const char*>(bytes), rt::area::kRequestFieldLength);
}

}  // namespace

// A carriage return wins even when a zero byte stands before it. With neither present, end stays
// npos and substr takes the whole field.
std::string requestFieldText(std::string_view field) {
  auto end = field.find('\r');
  if (end == std::string_view::npos) end = field.find('\0');
  return rt::trimBlanks(field.substr(0, end));
}

RunRequest readRunRequest(const rt::CommunicationArea& area) {
  RunRequest request;
  request.code = area.readByte(rt::area::kRequestCode);
  // The two codes differ in kind: 0 is the binary byte, '1' the character (hex 31). A binary 1
  // therefore stays Unknown.
  if (request.code == 0) {
    request.kind = RunRequest::Kind::Exec;
  } else if (request.code == '1') {
    request.kind = RunRequest::Kind::Exit;
  }
  request.command = requestFieldText(rawField(area, rt::area::kRequestCommand));
  request.returnProgram = requestFieldText(rawField(area, rt::area::kRequestReturnProgram));
  return request;
}

// Runs of blanks count as one, so "PROG  A B" gives PROG with A and B. Tabs and quotes have no
// special meaning, and a blank command leaves the program empty.
CommandLine splitCommand(std::string_view command) {
  CommandLine line;
  std::size_t at = 0;
  while (at < command.size()) {
    const auto start = command.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    auto end = command.find(' ', start);
    if (end == std::string_view::npos) end = command.size();
    std::string word(command.substr(start, end - start));
    if (line.program.empty()) {
      line.program = std::move(word);
    } else {
      line.arguments.push_back(std::move(word));
    }
    at = end;
  }
  return line;
}

// "krmenu.exe" and "KRMENU" both give "KRMENU", while "KRMENU.BAT" and device names give an empty
// string. The extension test relies on the name already being upper case.
std::string programName(std::string_view word) {
  std::string name = rt::canonicalDosName(word);
  if (name.empty() || rt::isDeviceName(name)) return {};
  const auto dot = name.find('.');
  if (dot == std::string::npos) return name;
  const std::string extension = name.substr(dot + 1);
  if (extension != "EXE" && extension != "COM") return {};
  return name.substr(0, dot);
}

bool isMasterMenu(std::string_view program) { return programName(program) == "SXMENU"; }

}  // namespace kr::session
