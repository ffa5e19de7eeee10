// A test program that stands in for the module's programs (KRMENU, KRTRNENT)
// and for an outside application (GLMENU) in the session tests. Each start
// takes the next step of the plan file named by KR_TEST_PLAN (its position is
// kept beside it in <plan>.pos), appends what it found to KR_TEST_LOG, and
// does what the step says. A plan line is "PROGRAM ACTION ARGS...":
//
//   none                  ends, leaving the area's run request as it is
//   exec RETURN COMMAND   ExecRequest(COMMAND..., RETURN); "-" for an empty text
//   exit PROGRAM          ExitRequest(PROGRAM)
//   two                   ExecRequestTwo
//   status N              ends with exit status N
//   signal N              kills itself with signal N
//   chain PROGRAM         chains PROGRAM of the program directory
//   key                   reads one key through the screen and logs its codes
//   hold NAME             creates NAME.started beside the plan, then waits
//                         (at most 30 s) for NAME.release
//   mode N                writes N into the menu's entry-mode byte
//
// A log line: "PROGRAM step=N args=[...] date=MM/DD/YY time=T kdate=D
// station=S drives=... colours=... mode=N request=C chained=yes|no fds=..."
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/dos/chain_exec.h"
#include "platform/runtime/dos/chain_image.h"
#include "platform/runtime/dos/comm_area.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/dos/installation_settings.h"
#include "platform/runtime/screen/screen.h"

namespace rt = kr::rt;
namespace area = kr::rt::area;

namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : "-";
}

[[noreturn]] void die(const std::string& program, const std::string& why) {
  std::fprintf(stderr, "%s (test program): %s\n", program.c_str(), why.c_str());
  std::exit(99);
}

// The descriptors above standard error this process was given.
std::string inheritedDescriptors() {
  std::string list;
  DIR* dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) return "?";
  const int own = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    const int fd = std::atoi(e->d_name);
    if (fd > 2 && fd != own) list += (list.empty() ? "" : ",") + std::to_string(fd);
  }
  ::closedir(dir);
  return list.empty() ? "none" : list;
}

// The next plan line for this start.
std::vector<std::string> nextStep(const std::string& program, int& step) {
  const std::string plan = variable("KR_TEST_PLAN");
  if (plan == "-") die(program, "KR_TEST_PLAN is not set");
  std::ifstream positionIn(plan + ".pos");
  step = 0;
  positionIn >> step;
  std::ifstream in(plan);
  std::string line;
  for (int i = 0; i <= step; ++i) {
    if (!std::getline(in, line)) die(program, "the plan has no step " + std::to_string(step + 1));
  }
  std::ofstream(plan + ".pos", std::ios::trunc) << step + 1;
  std::istringstream words(line);
  std::vector<std::string> parts;
  for (std::string w; words >> w;) parts.push_back(w);
  if (parts.size() < 2) die(program, "plan step " + std::to_string(step + 1) + " is not PROGRAM ACTION");
  if (parts[0] != program) die(program, "plan step " + std::to_string(step + 1) + " is for " + parts[0]);
  return parts;
}

std::string joined(const std::vector<std::string>& words, std::size_t from) {
  std::string text;
  for (std::size_t i = from; i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
  return text == "-" ? std::string() : text;
}

}  // namespace

int main(int argc, char** argv) {
  std::error_code ec;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
  const rt::HandOver handOver = rt::takeHandOver();
  const std::string fds = inheritedDescriptors();

  rt::InstallationSettings settings;
  std::string error;
  if (!rt::InstallationSettings::loadFromEnvironment(settings, error)) die(program, error);
  if (!rt::dos().configure(settings, error)) die(program, error);
  rt::CommunicationArea comm;
  if (!comm.attach(settings.stationAreaPath(variable(rt::kStationVariable)), error)) die(program, error);

  int step = 0;
  const std::vector<std::string> plan = nextStep(program, step);
  std::string arguments;
  for (int i = 1; i < argc; ++i) arguments += (i > 1 ? "," : "") + std::string(argv[i]);
  std::string colours;
  for (int b = area::kNormalForeground; b <= area::kCursorStopLine; ++b)
    colours += (colours.empty() ? "" : ",") + std::to_string(comm.readByte(b));
  colours += "," + std::to_string(comm.read16(area::kMessageDelay)) + "," +
             std::to_string(comm.read16(area::kLockWaitCount)) + "," + std::to_string(comm.readByte(area::kLockRetryLimit));
  std::ostringstream log;
  log << program << " step=" << step + 1 << " args=[" << arguments << "]"
      << " date=" << comm.read(area::kDateMonth, 2) << "/" << comm.read(area::kDateDay, 2) << "/"
      << comm.read(area::kDateYear, 2) << " time=" << variable("KR_TIME") << " kdate=" << variable("KR_DATE")
      << " station=" << variable(rt::kStationVariable) << " drives=" << comm.read(area::kDriveTable, area::kDriveTableLength)
      << " colours=" << colours << " mode=" << comm.readByte(area::kMenuEntryMode)
      << " request=" << comm.readByte(area::kRequestCode)
      << " chained=" << (handOver.status == rt::HandOver::Status::Valid ? "yes" : "no") << " fds=" << fds;

  const std::string& action = plan[1];
  if (action == "key") {
    if (!rt::screen::start(program, &error)) die(program, error);
    const std::string key = rt::ReadKey();
    rt::screen::shutdown();
    log << " key=";
    for (const char c : key) log << static_cast<int>(static_cast<unsigned char>(c)) << ";";
  }
  std::ofstream(variable("KR_TEST_LOG"), std::ios::app) << log.str() << "\n";

  if (action == "none" || action == "key") return 0;
  if (action == "exec" && plan.size() >= 3) {
    comm.ExecRequest(joined(plan, 3), plan[2] == "-" ? std::string() : plan[2], 100);
    return 0;
  }
  if (action == "exit" && plan.size() == 3) {
    comm.ExitRequest(plan[2]);
    return 0;
  }
  if (action == "two") {
    comm.ExecRequestTwo();
    return 0;
  }
  if (action == "status" && plan.size() == 3) return std::atoi(plan[2].c_str());
  if (action == "signal" && plan.size() == 3) {
    std::raise(std::atoi(plan[2].c_str()));
    return 98;
  }
  if (action == "chain" && plan.size() == 3) {
    comm.detach();
    die(program, rt::chainTo(rt::ChainImage(), plan[2]));
  }
  if (action == "mode" && plan.size() == 3) {
    comm.writeByte(area::kMenuEntryMode, std::atoi(plan[2].c_str()));
    return 0;
  }
  if (action == "hold" && plan.size() == 3) {
    const std::string base = std::filesystem::path(variable("KR_TEST_PLAN")).parent_path().string() + "/" + plan[2];
    std::ofstream(base + ".started") << "";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(base + ".release")) {
      if (std::chrono::steady_clock::now() > deadline) die(program, "nobody released " + plan[2]);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }
  die(program, "unknown plan action \"" + action + "\"");
}
