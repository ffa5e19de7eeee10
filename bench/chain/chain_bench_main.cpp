// The chain round trip benchmark: an installation made as kr-setup makes it, the
// station's area filled as kr fills it, and KRBENCHA / KRBENCHB chaining each
// other headless with eight shared files and file 15 open. The time reported
// is the median of one chain (from one program's start to the next's); the
// counters give the 90th percentile and the slowest. The last program checks
// that the shared files came through open, the driver that file 15 kept every
// line.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/comm_area.h"
#include "platform/runtime/dos/installation_settings.h"
#include "platform/tools/kr-setup/install_source.h"
#include "platform/tools/kr-setup/installation_setup.h"
#include "platform/tools/kr/station_area.h"

namespace fs = std::filesystem;

namespace {

constexpr int kChains = 200;

struct Installation {
  std::string root;
  std::string home;
  Installation() {
    char pattern[] = "/tmp/kr-chain-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no scratch directory");
    root = pattern;
    home = root + "/home";
    kr::setup::InstallSource source;
    std::string error;
    if (!kr::setup::readInstallSource(std::string(KR_SOURCE_DIR) + "/install", source, error))
      throw std::runtime_error(error);
    kr::setup::SetupOptions options;
    options.home = home;
    options.company = "DEMO";
    options.name = "DEMO COMPANY";
    options.station = "S1";
    const kr::setup::SetupResult made = kr::setup::setUp(options, source, CHAIN_PROGRAM_DIR);
    if (made.outcome != kr::setup::SetupResult::Outcome::Done) throw std::runtime_error(made.message);
    const std::string suite = home + "/drive_c/SUITE";
    for (const char* file : {"/DEMO/LOCKFILE", "/USER1/SXSEC"}) {
      if (kr::recman::checkFileExists(suite + file) != 0)
        throw std::runtime_error(std::string("the installation data made no ") + file);
    }
    fs::create_directories(suite + "/WORK001");  // the menu makes it at its full start
    kr::recman::closeAll();

    kr::rt::InstallationSettings settings;
    if (!kr::rt::InstallationSettings::load(home, settings, error)) throw std::runtime_error(error);
    kr::rt::CommunicationArea area;
    if (!area.attach(settings.stationAreaPath("S1"), error)) throw std::runtime_error(error);
    kr::session::clearArea(area);
    kr::session::fillFromSettings(area, settings, "01/15/25");
    std::ofstream(root + "/keys") << "";
  }
  ~Installation() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// Runs one chain of kChains chains; the nanoseconds of each.
std::vector<double> runChain(const Installation& at) {
  const std::string times = at.root + "/times";
  fs::remove(times);
  const std::string program = std::string(CHAIN_PROGRAM_DIR) + "/KRBENCHA";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("KR_HOME", at.home.c_str(), 1);
    ::setenv("KR_STATION", "S1", 1);
    ::setenv("KR_PROGRAM_DIR", CHAIN_PROGRAM_DIR, 1);
    ::setenv("KR_KEYS", (at.root + "/keys").c_str(), 1);
    ::setenv("KR_KEYS_STATE", (at.root + "/keystate").c_str(), 1);
    ::unsetenv("KR_SCREEN_LOG");
    ::setenv("KR_BENCH_TIMES", times.c_str(), 1);
    ::setenv("KR_BENCH_CHAINS", std::to_string(kChains).c_str(), 1);
    ::execl(program.c_str(), "KRBENCHA", "begin", nullptr);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the chain did not end normally");
  std::ifstream in(times);
  std::vector<long long> stamps;
  for (long long t; in >> t;) stamps.push_back(t);
  if (stamps.size() != kChains + 1) throw std::runtime_error("the chain stopped early");
  // File 15 kept its offset: one line from every program chained in.
  std::ifstream report(at.home + "/drive_c/SUITE/WORK001/BENCH.OUT");
  int lines = 0;
  for (std::string line; std::getline(report, line);) ++lines;
  if (lines != kChains) throw std::runtime_error("file 15 lost lines across the chains");
  std::vector<double> chains;
  for (std::size_t i = 1; i < stamps.size(); ++i) chains.push_back(static_cast<double>(stamps[i] - stamps[i - 1]));
  return chains;
}

void ChainRoundTrip(benchmark::State& state) {
  const Installation at;
  for (auto _ : state) {
    std::vector<double> chains = runChain(at);
    std::sort(chains.begin(), chains.end());
    const double median = chains[chains.size() / 2];
    state.SetIterationTime(median / 1e9);
    state.counters["p90_ms"] = chains[chains.size() * 9 / 10] / 1e6;
    state.counters["max_ms"] = chains.back() / 1e6;
    state.counters["chains"] = static_cast<double>(chains.size());
  }
}
BENCHMARK(ChainRoundTrip)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
