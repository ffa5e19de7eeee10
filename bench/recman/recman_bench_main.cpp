// The record manager side by side with the same work done directly on SQLite
// with prepared statements, on KRRECON-shaped records (75 bytes, four keys):
// inserts inside one transaction, full Get Next scans along key 1 and key 3,
// and random Get Equal on key 0. The direct side, with the record manager's
// connection settings, inserts into a table with plain indexes (the least a
// write can cost) and reads in key order through the best index it can have,
// a covering one made after the load. Prints the ratios at the end.
//
//   recman_bench [--sizes=100000,1000000] [benchmark options]
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/recman/directory.h"
#include "platform/recman/record_manager.h"

namespace {

namespace rm = kr::recman;

// Runs four workloads against the record manager and against plain SQLite, on the same generated
// records, and prints one time ratio for each workload and size. The generated data is cached by
// size, and the scans and lookups share a directory with both databases that is built on first
// use; the insert benchmarks load a fresh directory in each iteration. main registers both sides
// of each pair under names that RatioReporter keeps as map keys, and looks the times up by the
// same names after the run.
const char* const kTemplate =
    "record 75\n"
    "key 0 1/6/text duplicates modifiable\n"
    "key 1 14/8/text 8/6/text duplicates modifiable\n"
    "key 2 14/8/text 1/6/text duplicates modifiable\n"
    "key 3 14/8/text 7/1/text duplicates modifiable\n";

std::string scratchRoot() {
  const char* t = std::getenv("TMPDIR");
  return t && *t ? t : "/tmp";
}

class Scratch {
 public:
  Scratch() {
    std::string templ = scratchRoot() + "/recman-bench-XXXXXX";
    path_ = ::mkdtemp(templ.data());
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// N records with distinct document numbers in random order, 500 accounts.
const std::vector<std::string>& records(int n) {
  // The reference handed out stays valid when other sizes are added later, since std::map doesn't
  // move its elements.
  static std::map<int, std::vector<std::string>> cache;
  auto& out = cache[n];
  if (!out.empty()) return out;
  std::mt19937 rng(12345);
  std::vector<int> docs(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) docs[static_cast<std::size_t>(i)] = i;
  std::shuffle(docs.begin(), docs.end(), rng);
  char buf[96];
  for (int i = 0; i < n; ++i) {
    // One random number feeds all the fields but the document number. r = 458789 gives type 2 (r %
    // 4 is 1), month 06, day 03, year 96 and account 00070000, as r >> 16 is 7. Days stop at 28,
    // so they exist in every month. Document numbers are cut to six digits, so above 1,000,000
    // records they repeat, which the keys allow.
    const unsigned r = static_cast<unsigned>(rng());
    std::snprintf(buf, sizeof buf, "%06d%c%02u%02u%02u%04u%04u%-30s", docs[static_cast<std::size_t>(i)] % 1000000,
                  static_cast<char>('1' + r % 4), 1 + r % 12, 1 + (r >> 4) % 28, (r >> 9) % 100, (r >> 16) % 500,
                  0u, "BENCH ITEM");
    // 51 characters are formatted (6 + 1 + 6 + 8 + 30); sixteen zero bytes, the N at offset 67 and
    // seven blanks bring the record to 75.
    std::string rec(buf, 51);
    rec += std::string(16, '\0') + "N";
    rec.resize(75, ' ');
    out.push_back(std::move(rec));
  }
  return out;
}

// These offsets repeat the key segments of kTemplate by hand and must change together with them.
// The template counts from 1: its 14/8 and 8/6 are substr(13, 8) and substr(7, 6) here.
std::string key0(const std::string& r) { return r.substr(0, 6); }
std::string key1(const std::string& r) { return r.substr(13, 8) + r.substr(7, 6); }
std::string key2(const std::string& r) { return r.substr(13, 8) + r.substr(0, 6); }
std::string key3(const std::string& r) { return r.substr(13, 8) + r.substr(6, 1); }

// main uses this both to set the iteration count and to rebuild the benchmark's name, which
// contains it, so the two can't drift apart.
int counterFor(int n) { return n >= 1000000 ? 1 : 3; }

// ---- Record manager side ----

void recmanLoad(const std::string& dir, const std::vector<std::string>& recs) {
  rm::createFromTemplate(dir, "KRRECON", kTemplate);
  // The open call takes the path in the key string, ended by a zero byte. Afterwards the same
  // string serves as the key buffer, 30 blanks wide.
  std::string key = dir + "/KRRECON" + '\0', data;
  rm::call(rm::kOpOpen, key, 0, data, 1);
  key.assign(30, ' ');
  rm::call(rm::kOpBeginTransaction, key, 0, data, 1);
  for (const std::string& r : recs) {
    data = r;
    rm::call(rm::kOpInsert, key, 0, data, 1);
  }
  rm::call(rm::kOpEndTransaction, key, 0, data, 1);
  rm::call(rm::kOpClose, key, 0, data, 1);
}

// ---- Direct SQLite side ----

struct Db {
  sqlite3* db = nullptr;
  // The record manager's database and connection settings, in a transaction
  // (the larger page cache) or not.
  Db(const std::string& dir, bool writing) {
    sqlite3_open_v2((dir + "/direct.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::string pragmas = "PRAGMA page_size=" + std::to_string(rm::kPageBytes) + "; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-" +
                                std::to_string(writing ? rm::kTransactionCacheKib : rm::kCacheKib);
    sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
  }
  // sqlite3_close refuses while statements are open, so users finalize theirs before the Db goes
  // out of scope.
  ~Db() { sqlite3_close(db); }
};

// Each index also holds the rowid, which pos names, so records with equal keys come back in
// insertion order.
void directLoad(const std::string& dir, const std::vector<std::string>& recs) {
  Db d(dir, true);
  sqlite3_exec(d.db,
               "CREATE TABLE t(pos INTEGER PRIMARY KEY, data BLOB NOT NULL, k0 BLOB NOT NULL, k1 BLOB NOT NULL, "
               "k2 BLOB NOT NULL, k3 BLOB NOT NULL);"
               "CREATE INDEX t0 ON t(k0); CREATE INDEX t1 ON t(k1); CREATE INDEX t2 ON t(k2); CREATE INDEX t3 ON t(k3)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(d.db, "INSERT INTO t(data, k0, k1, k2, k3) VALUES(?1, ?2, ?3, ?4, ?5)", -1, &st, nullptr);
  sqlite3_exec(d.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const std::string& r : recs) {
    const std::string k[4] = {key0(r), key1(r), key2(r), key3(r)};
    sqlite3_bind_blob(st, 1, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
    for (int i = 0; i < 4; ++i) sqlite3_bind_blob(st, 2 + i, k[i].data(), static_cast<int>(k[i].size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_exec(d.db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(st);
}

// One loaded directory per size, holding both databases; the direct one gets
// covering indexes for its key-order reads.
const std::string& loaded(int n) {
  // Static, so the directories outlive the single benchmarks and are deleted at program exit.
  // Building happens before the callers' timing loops start.
  static std::map<int, std::unique_ptr<Scratch>> dirs;
  auto& d = dirs[n];
  if (!d) {
    d = std::make_unique<Scratch>();
    recmanLoad(d->path(), records(n));
    directLoad(d->path(), records(n));
    Db db(d->path(), true);
    sqlite3_exec(db.db, "CREATE INDEX t1c ON t(k1, pos, data); CREATE INDEX t3c ON t(k3, pos, data)", nullptr,
                 nullptr, nullptr);
  }
  return d->path();
}

void Insert_recman(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto& recs = records(n);
  for (auto _ : state) {
    // Making and removing the directory is left out of the time; creating, opening and closing the
    // database count on both sides.
    state.PauseTiming();
    auto dir = std::make_unique<Scratch>();
    state.ResumeTiming();
    recmanLoad(dir->path(), recs);
    state.PauseTiming();
    dir.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void Insert_sqlite(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto& recs = records(n);
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = std::make_unique<Scratch>();
    state.ResumeTiming();
    directLoad(dir->path(), recs);
    state.PauseTiming();
    dir.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void scanRecman(benchmark::State& state, int keyNumber) {
  const int n = static_cast<int>(state.range(0));
  const std::string& dir = loaded(n);
  std::string key = dir + "/KRRECON" + '\0', data;
  rm::call(rm::kOpOpen, key, 0, data, 1);
  for (auto _ : state) {
    key.assign(30, ' ');
    long seen = 0;
    // Any nonzero status ends the loop, the end of the file as well as a failure; only the
    // comparison with n below tells them apart. key and data are carried from call to call
    // untouched.
    for (int s = rm::call(rm::kOpGetFirst, key, keyNumber, data, 1); s == 0;
         s = rm::call(rm::kOpGetNext, key, keyNumber, data, 1))
      ++seen;
    if (seen != n) state.SkipWithError("scan lost records");
  }
  rm::call(rm::kOpClose, key, 0, data, 1);
  state.SetItemsProcessed(state.iterations() * n);
}

void scanSqlite(benchmark::State& state, const char* sql) {
  const int n = static_cast<int>(state.range(0));
  Db d(loaded(n), false);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(d.db, sql, -1, &st, nullptr);
  std::string data, key;
  for (auto _ : state) {
    long seen = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      // Copies record and key out, since the column pointers are good only until the next step,
      // and since the record manager's side works with two strings as well.
      data.assign(static_cast<const char*>(sqlite3_column_blob(st, 0)), static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
      key.assign(static_cast<const char*>(sqlite3_column_blob(st, 1)), static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
      ++seen;
    }
    sqlite3_reset(st);
    if (seen != n) state.SkipWithError("scan lost records");
  }
  sqlite3_finalize(st);
  state.SetItemsProcessed(state.iterations() * n);
}

void ScanKey1_recman(benchmark::State& state) { scanRecman(state, 1); }
// INDEXED BY makes preparing fail if t1c can't be used, so the scan can't quietly run through the
// plain index t1.
void ScanKey1_sqlite(benchmark::State& state) { scanSqlite(state, "SELECT data, k1 FROM t INDEXED BY t1c ORDER BY k1, pos"); }
void ScanKey3_recman(benchmark::State& state) { scanRecman(state, 3); }
void ScanKey3_sqlite(benchmark::State& state) { scanSqlite(state, "SELECT data, k3 FROM t INDEXED BY t3c ORDER BY k3, pos"); }

// The fixed seed gives both sides the same keys in the same order. 4096 is a power of two, so the
// callers can wrap their index with & 4095: after 4095 comes 0.
std::vector<std::string> lookupKeys(int n) {
  std::mt19937 rng(777);
  const auto& recs = records(n);
  std::vector<std::string> keys;
  for (int i = 0; i < 4096; ++i) keys.push_back(key0(recs[rng() % recs.size()]));
  return keys;
}

void GetEqualKey0_recman(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string& dir = loaded(n);
  const auto keys = lookupKeys(n);
  std::string key = dir + "/KRRECON" + '\0', data;
  rm::call(rm::kOpOpen, key, 0, data, 1);
  std::size_t i = 0;
  for (auto _ : state) {
    key = keys[i++ & 4095];
    key.resize(30, ' ');
    if (rm::call(rm::kOpGetEqual, key, 0, data, 1) != 0) state.SkipWithError("lookup failed");
  }
  rm::call(rm::kOpClose, key, 0, data, 1);
  state.SetItemsProcessed(state.iterations());
}

void GetEqualKey0_sqlite(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Db d(loaded(n), false);
  const auto keys = lookupKeys(n);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(d.db, "SELECT data, k0 FROM t WHERE k0 = ?1 ORDER BY pos LIMIT 1", -1, &st, nullptr);
  std::string data, key;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& k = keys[i++ & 4095];
    sqlite3_bind_blob(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("lookup failed");
    data.assign(static_cast<const char*>(sqlite3_column_blob(st, 0)), static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    key.assign(static_cast<const char*>(sqlite3_column_blob(st, 1)), static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
    // LIMIT 1 leaves the statement unfinished after its row; it must be reset before the next
    // bind.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  state.SetItemsProcessed(state.iterations());
}

// Keeps every run's time per iteration to print the ratios afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // Aggregates and failed runs are left out. Repeated runs of one benchmark share a name, so
      // the last one wins.
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {100000};
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--sizes=", 0) == 0) {
      sizes.clear();
      std::size_t at = 8;
      // For --sizes=100000,1000000 reading starts at 8, after the prefix; the comma at 14 ends the
      // first number and reading goes on at 15. With no further comma, substr's oversized length
      // simply means the rest.
      while (at < a.size()) {
        const std::size_t comma = a.find(',', at);
        sizes.push_back(std::stoi(a.substr(at, comma - at)));
        at = comma == std::string::npos ? a.size() : comma + 1;
      }
    } else {
      rest.push_back(argv[i]);
    }
  }
  struct Pair {
    const char* what;
    void (*recman)(benchmark::State&);
    void (*direct)(benchmark::State&);
    double target;
    bool perRun;
  };
  const Pair pairs[] = {
      {"Insert", Insert_recman, Insert_sqlite, 2.0, true},
      {"ScanKey1", ScanKey1_recman, ScanKey1_sqlite, 1.5, true},
      {"ScanKey3", ScanKey3_recman, ScanKey3_sqlite, 1.5, true},
      {"GetEqualKey0", GetEqualKey0_recman, GetEqualKey0_sqlite, 1.5, false},
  };
  for (int n : sizes) {
    for (const Pair& p : pairs) {
      for (int side = 0; side < 2; ++side) {
        auto* b = benchmark::RegisterBenchmark((std::string(p.what) + (side ? "_sqlite" : "_recman")).c_str(),
                                               side ? p.direct : p.recman)
                      ->Arg(n)
                      ->Unit(p.perRun ? benchmark::kMillisecond : benchmark::kMicrosecond);
        // Lookups are short, so the library picks their iteration count itself.
        if (p.perRun) b->Iterations(counterFor(n));
      }
    }
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nrecord manager / direct SQLite (target):\n");
  for (int n : sizes) {
    for (const Pair& p : pairs) {
      // Rebuilds the names the library made: Insert_recman/100000/iterations:3, but
      // GetEqualKey0_recman/100000 without a fixed count. With a mismatch the lookup finds nothing
      // and the ratio isn't printed.
      const std::string suffix = "/" + std::to_string(n) + (p.perRun ? "/iterations:" + std::to_string(counterFor(n)) : "");
      const auto a = reporter.times.find(std::string(p.what) + "_recman" + suffix);
      const auto b = reporter.times.find(std::string(p.what) + "_sqlite" + suffix);
      // Skips a pair when a side was left out by --benchmark_filter or ended in an error.
      if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) continue;
      // Both sides of a pair use the same time unit, so it cancels: 30 ms against 20 ms is 1.50x,
      // within 2.0.
      const double ratio = a->second / b->second;
      std::printf("  %-13s %8d records: %5.2fx  (within %.1fx: %s)\n", p.what, n, ratio, p.target,
                  ratio <= p.target ? "yes" : "no");
    }
  }
  benchmark::Shutdown();
  return 0;
}
