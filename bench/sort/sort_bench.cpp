// Our sort against GNU sort on the same file of 60-byte records (59 random
// letters and digits and a newline, so that both read it as they read their
// own): "S(1,21,C,A) F(FE) R(60)" against `LC_ALL=C sort -s -k1.1,1.21`, with
// GNU sort's default threads and with --parallel=1. Every iteration runs all
// three; the reported time is ours, and the counters give the three mean times
// and GNU sort's time over ours (above 1: ours is faster). The first iteration
// also checks that the outputs are the same bytes.
//
// The external-merge case sorts 10^7 records with a memory budget of 64 MiB for
// both (our budget, GNU sort's -S 64M), so that both sort runs and merge them
// through work files in TMPDIR.
//
//   sort_bench                                   every size (about a minute and a half)
//   sort_bench --benchmark_filter='records:(100000|1000000)/'   the two small sizes
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/sort/sort_file.h"

namespace {

constexpr std::size_t kRecordLength = 60;

class BenchDir {
 public:
  BenchDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/kr_sort_bench_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) != nullptr) path_ = name.data();
  }
  ~BenchDir() {
    for (const char* file : {"in", "kr.out", "gnu.out"}) std::remove((path_ + "/" + file).c_str());
    ::rmdir(path_.c_str());
  }
  bool ok() const { return !path_.empty(); }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

bool writeRecords(const std::string& path, std::size_t count) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::mt19937_64 random(20240601);
  std::ofstream out(path, std::ios::binary);
  std::string block;
  block.reserve(kRecordLength << 14);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t k = 0; k + 1 < kRecordLength; ++k) block += kChars[random() % 62];
    block += '\n';
    if (block.size() >= (kRecordLength << 14)) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  return static_cast<bool>(out);
}

// GNU sort started from an argument vector with LC_ALL=C; true when it exits 0.
bool runGnuSort(const std::string& in, const std::string& out, bool oneThread,
                std::size_t budget) {
  std::vector<std::string> args = {"sort", "-s", "-k1.1,1.21", "-o", out};
  if (oneThread) args.push_back("--parallel=1");
  if (budget != 0) args.push_back("--buffer-size=" + std::to_string(budget >> 10) + "K");
  args.push_back(in);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"LC_ALL=C"};
  if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
  if (const char* tmp = std::getenv("TMPDIR")) env.push_back(std::string("TMPDIR=") + tmp);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool sameBytes(const std::string& a, const std::string& b) {
  std::ifstream x(a, std::ios::binary);
  std::ifstream y(b, std::ios::binary);
  std::vector<char> bx(1 << 20), by(1 << 20);
  while (true) {
    x.read(bx.data(), static_cast<std::streamsize>(bx.size()));
    y.read(by.data(), static_cast<std::streamsize>(by.size()));
    if (x.gcount() != y.gcount()) return false;
    if (!std::equal(bx.begin(), bx.begin() + x.gcount(), by.begin())) return false;
    if (x.gcount() == 0) return true;
  }
}

template <typename Job>
double secondsOf(Job job, bool& ok) {
  auto start = std::chrono::steady_clock::now();
  ok = job();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// range(0): records; range(1): memory budget in MiB for both sorts, 0 for
// their defaults.
void BM_SortAgainstGnuSort(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const auto budget = static_cast<std::size_t>(state.range(1)) << 20;
  kr::sortpkg::SortSettings settings;
  settings.memoryBudget = budget;
  BenchDir dir;
  if (!dir.ok() || !writeRecords(dir.file("in"), count)) {
    state.SkipWithError("cannot write the input file");
    return;
  }
  const std::string in = dir.file("in");
  const std::string ours = dir.file("kr.out");
  const std::string theirs = dir.file("gnu.out");
  double krTotal = 0, gnuTotal = 0, gnuOneTotal = 0;
  bool checked = false;
  for (auto _ : state) {
    bool ok = false;
    double kr = secondsOf(
        [&] { return kr::sortpkg::sortFile(in, ours, "S(1,21,C,A) F(FE) R(60)", 0, settings) == 0; }, ok);
    if (!ok) {
      state.SkipWithError("our sort failed");
      return;
    }
    double gnu = secondsOf([&] { return runGnuSort(in, theirs, false, budget); }, ok);
    if (!ok) {
      state.SkipWithError("GNU sort failed");
      return;
    }
    if (!checked) {
      if (!sameBytes(ours, theirs)) {
        state.SkipWithError("the outputs differ");
        return;
      }
      checked = true;
    }
    double gnuOne = secondsOf([&] { return runGnuSort(in, theirs, true, budget); }, ok);
    if (!ok) {
      state.SkipWithError("GNU sort --parallel=1 failed");
      return;
    }
    state.SetIterationTime(kr);
    krTotal += kr;
    gnuTotal += gnu;
    gnuOneTotal += gnuOne;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["kr_s"] = krTotal / n;
  state.counters["gnu_s"] = gnuTotal / n;
  state.counters["gnu_p1_s"] = gnuOneTotal / n;
  state.counters["gnu/kr"] = gnuTotal / krTotal;
  state.counters["gnu_p1/kr"] = gnuOneTotal / krTotal;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * count * kRecordLength));
}

BENCHMARK(BM_SortAgainstGnuSort)
    ->ArgNames({"records", "budget_mib"})
    ->Args({100000, 0})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAgainstGnuSort)
    ->ArgNames({"records", "budget_mib"})
    ->Args({1000000, 0})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAgainstGnuSort)
    ->ArgNames({"records", "budget_mib"})
    ->Args({10000000, 0})
    ->Args({10000000, 64})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
