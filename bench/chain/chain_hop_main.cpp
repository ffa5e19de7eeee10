// KRBENCHA and KRBENCHB: the two programs of the chain benchmark. Started with
// "begin", KRBENCHA opens the menu's eight shared files by slot (1 to 5, 13,
// 24 and 25) and the report output as plain file 15, and chains KRBENCHB; each
// program chained in writes a line to file 15 and chains the other one, until
// the count in ProgramParameter (from KR_BENCH_CHAINS) is used up. Every start
// appends the monotonic clock in nanoseconds to the file named by
// KR_BENCH_TIMES, so the driver sees the time of each chain.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "frame/common_block.h"
#include "frame/program.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/dos/module_codes.h"

namespace rt = kr::rt;
using kr::frame::Program;

namespace {

constexpr int ReportFile = 15;

void stamp() {
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const std::string line = std::to_string(now.tv_sec * 1000000000LL + now.tv_nsec) + "\n";
  const char* path = std::getenv("KR_BENCH_TIMES");
  if (path == nullptr) return;
  const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t n = ::write(fd, line.data(), line.size());
  ::close(fd);
}

// What the menu's full start leaves in the block for the directory rule.
void fillBlock(Program& p) {
  kr::frame::CommonBlock& b = p.block();
  b.ModuleCodeList = std::string(rt::kModuleCodeList);
  b.DriveTableOffset = rt::area::kDriveTable;
  b.DataDirectory = "\\SUITE";
  b.DataRootSuffix = "\\DATA";
  b.SubDirectory = {"\\DEMO", "\\WORK001", "\\USER1"};
  b.FileDirectory[0] = "C:";
  b.SystemCode = "KR";
  b.LockRetryLimit = 3;
}

void begin(Program& p) {
  fillBlock(p);
  const std::pair<int, const char*> shared[] = {{1, "KRRECON"}, {2, "KRACCNT"}, {3, "KRTYPE"},   {4, "KRDIST"},
                                                {5, "KRTRAN"},  {24, "LOCKFILE"}, {25, "SXSEC."}, {13, "KRONE"}};
  for (const auto& [slot, name] : shared) p.OpenDataFile(slot, name, kr::frame::RequestRecordFile);
  rt::dos().files.openSequential(ReportFile, "C:\\SUITE\\WORK001\\BENCH.OUT", rt::PlainFileMode::Output);
  const char* chains = std::getenv("KR_BENCH_CHAINS");
  p.block().ProgramParameter() = chains != nullptr ? chains : "100";
}

}  // namespace

int main(int argc, char** argv) {
  stamp();
  const char* slash = std::strrchr(argv[0], '/');
  const std::string name = slash != nullptr ? slash + 1 : argv[0];
  const bool first = argc > 1 && std::strcmp(argv[1], "begin") == 0;
  Program p(name, kr::frame::BlockForm::Short, first);
  return p.run([&] {
    if (first) begin(p);
    const int left = std::atoi(p.block().ProgramParameter().c_str());
    if (left <= 0) {
      // The shared files came through every chain still open.
      for (const int slot : {1, 2, 3, 4, 5, 13, 24, 25}) {
        std::string key(30, ' ');
        const int status = p.PerformFileOperation(slot, 12, key, 0);
        if (status != 0 && status != 9) p.hooks().endProcess(5);
      }
      rt::dos().files.close(ReportFile);
      p.CloseAllFileSlots();
      p.hooks().endProcess(0);
    }
    rt::dos().files.writeLine(ReportFile, "CHAIN " + std::to_string(left));
    p.block().ProgramParameter() = std::to_string(left - 1);
    p.ReturnProgram = name == "KRBENCHA" ? "KRBENCHB" : "KRBENCHA";
    p.PrepareForChain();
    p.hooks().chain(p.ReturnProgram);
  });
}
