// The run request as the session reads it back, and the command lines it
// names.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/runtime/dos/comm_area_map.h"
#include "platform/tools/kr/run_request.h"

namespace kr::session {
namespace {

// These tests pin down how a run request survives the trip through the communication area: raw
// field text is trimmed, a request written by the area's own methods is read back by kind, and its
// command line is split and mapped to a program name. The text helpers are tested on plain
// strings. The area test needs a real file to attach to and reads the request again after each
// change.
TEST(RunRequestTest, FieldsEndAtTheCarriageReturnOrTheFirstZeroByte) {
  EXPECT_EQ(requestFieldText("KRMENU\r" + std::string(73, ' ')), "KRMENU");
  EXPECT_EQ(requestFieldText("  GLMENU C:\\SUITE \rrest after the return"), "GLMENU C:\\SUITE");
  // The explicit length 9 keeps the zero bytes in the string; built from the bare literal it would
  // end at SXDATE and test nothing.
  EXPECT_EQ(requestFieldText(std::string("SXDATE\0\0\0", 9)), "SXDATE");
  EXPECT_EQ(requestFieldText(std::string(80, ' ')), "");
  EXPECT_EQ(requestFieldText("\r"), "");
}

TEST(RunRequestTest, EachKindIsReadFromTheArea) {
  char path[] = "/tmp/kr-area-XXXXXX";
  // attach takes a path, so mkstemp serves to create a uniquely named file and its descriptor is
  // closed at once.
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  rt::CommunicationArea area;
  std::string error;
  ASSERT_TRUE(area.attach(path, error)) << error;

  area.ExecRequest("GLMENU C:\\SUITE", "KRMENU", 100);
  RunRequest r = readRunRequest(area);
  EXPECT_EQ(r.kind, RunRequest::Kind::Exec);
  EXPECT_EQ(r.command, "GLMENU C:\\SUITE");
  EXPECT_EQ(r.returnProgram, "KRMENU");

  area.ExitRequest("SXDATE");
  r = readRunRequest(area);
  EXPECT_EQ(r.kind, RunRequest::Kind::Exit);
  EXPECT_EQ(r.command, "SXDATE");

  area.ExecRequestTwo();
  r = readRunRequest(area);
  EXPECT_EQ(r.kind, RunRequest::Kind::Unknown);
  // An unknown kind still carries its code, which the session needs for its closing message.
  EXPECT_EQ(r.code, '2');
  area.writeByte(rt::area::kRequestCode, 7);
  EXPECT_EQ(readRunRequest(area).kind, RunRequest::Kind::Unknown);
  area.detach();
  ::unlink(path);
}

TEST(RunRequestTest, CommandLinesSplitAtBlanks) {
  const CommandLine line = splitCommand("  APMENU  C:\\SUITE C:\\SUITE\\USER1   D: ");
  EXPECT_EQ(line.program, "APMENU");
  EXPECT_EQ(line.arguments, (std::vector<std::string>{"C:\\SUITE", "C:\\SUITE\\USER1", "D:"}));
  EXPECT_EQ(splitCommand("").program, "");
  EXPECT_TRUE(splitCommand("VQCOLORS").arguments.empty());
}

TEST(RunRequestTest, ProgramNamesAreDosNamesOfProgramFiles) {
  // An empty second member means refused: a wrong extension, a path, a base name over eight
  // characters ("TOOLONGNAME" has eleven), a DOS device name or no text.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"KRMENU", "KRMENU"},      {"krmenu", "KRMENU"},   {"GLMENU.EXE", "GLMENU"}, {"vqmacp.com", "VQMACP"},
      {"KRMENU.", "KRMENU"},     {"REPORT.TXT", ""},     {"..\\KRMENU", ""},       {"/bin/sh", ""},
      {"C:\\KR\\KRMENU", ""},    {"TOOLONGNAME", ""},    {"LPT1", ""},             {"", ""},
  };
  for (const auto& [word, name] : cases) EXPECT_EQ(programName(word), name) << word;
  EXPECT_TRUE(isMasterMenu("SXMENU"));
  EXPECT_TRUE(isMasterMenu("sxmenu.exe"));
  EXPECT_FALSE(isMasterMenu("SXMENU2"));
}

}  // namespace
}  // namespace kr::session
