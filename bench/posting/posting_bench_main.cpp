// Posting 100,000 manual transactions (KRTRAN into KRDIST and KRRECON, the
// log to disk, KRTRAN emptied, all in one transaction) against the floor:
// the same 200,000 inserts and the emptying of the transactions done
// directly on SQLite in one transaction, on tables with the same keys and the
// record manager's page size and connection settings. The floor comes twice: with plain key
// indexes (the least a write can cost) and with key indexes that carry the
// record as the record manager's do (the cost of the storage layout itself).
// The ratios come out of one run: medians of five rounds, the sides in turns.
#include "bench/median.h"
#include "frame/report_pages.h"
#include "platform/recman/directory.h"
#include "platform/runtime/screen/screen.h"
#include "posting/posting_test_support.h"
#include "posting/transaction_posting.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace kr;
using Clock = std::chrono::steady_clock;

// Times the posting pass and a hand-written SQLite equivalent on the same batch of records and
// reports their ratio. The batch is made once; each round then hands it to floorSeconds twice,
// without and with records in the indexes, and to postingSeconds, each under a directory of its
// own. Both timing functions start the clock only after their input is loaded, so setup stays out
// of the ratio. The record offsets in floorSeconds must match the layout that batch produces.
constexpr int Count = 100000;

// Pads with zeros on the left to six characters, so 42 becomes 000042. n must stay within six
// digits: for a longer number 6 - s.size() would wrap around as an unsigned value. Count, at
// 100000, just fills the width.
std::string number6(int n) {
    std::string s = std::to_string(n);
    return std::string(6 - s.size(), '0') + s;
}

// Spreads the records over 50 account values: n % 50 is padded to six digits and loses its first
// two, so n = 57 gives 000007, then 0007, and the field becomes 10000007. The numbers in the first
// field rise with n and don't repeat.
std::vector<std::string> batch() {
    std::vector<std::string> b;
    for (int n = 1; n <= Count; ++n)
        b.push_back(posting::testing::transaction(number6(n), "031524", "DP", "DEPOSIT " + std::to_string(n),
                                                  "1000" + number6(n % 50).substr(2), n * 1.25));
    return b;
}

// Returns the seconds of the pass alone, or -1 when it ends with any outcome but Posted.
double postingSeconds(const fs::path& root, const std::vector<std::string>& records) {
    const fs::path company = root / "DEMO";
    fs::create_directories(company);
    posting::testing::makeFile(KR_SOURCE_DIR, company, "KRRECON", {});
    posting::testing::makeFile(KR_SOURCE_DIR, company, "KRDIST", {});
    posting::testing::makeFile(KR_SOURCE_DIR, company, "KRTRAN", records);
    std::string error;
    rt::screen::startHeadless("BENCH", "", (root / "screen.log").string(), &error);
    // The drive must be mapped before the log is opened, because the log's name is given on drive
    // C and so lands in root.
    rt::dos().fs.setDrive('C', root.string());
    rt::dos().fs.setCurrentDrive('C');
    frame::Program p("KRTPOST", frame::BlockForm::Short, true);
    frame::CommonBlock& b = p.block();
    b.KeyEnter = "\r";
    b.KeyEscape = "\x1b";
    b.ProcessingDate = "03/15/24";
    for (auto [slot, name] : {std::pair{1, "KRRECON"}, {4, "KRDIST"}, {5, "KRTRAN"}})
        posting::testing::openOnSlot(p, company, slot, name);
    rt::dos().files.openSequential(frame::ReportOutputFile, "C:\\POSTLOG.OUT", rt::PlainFileMode::Output);
    frame::ReportWriter log(p, {3, 66, 1, 0, frame::ReportOutputFile});
    log.TimeOfDay = [] { return std::string("14:05:09"); };
    log.PollKey = [] { return std::string(); };
    log.Title = std::string(posting::PostingLogTitle);
    log.HeadingLine[0] = std::string(posting::PostingLogColumns);
    posting::TransactionPosting pass(p, log, 61);
    const auto start = Clock::now();
    const auto outcome = pass.PostManualTransactions();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    rt::dos().files.close(frame::ReportOutputFile);
    recman::closeAll();
    rt::screen::shutdown();
    if (outcome != posting::TransactionPosting::Outcome::Posted) return -1;
    return seconds;
}

void exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

double floorSeconds(const fs::path& root, const std::vector<std::string>& records, bool carrying) {
    fs::create_directories(root);
    sqlite3* db = nullptr;
    sqlite3_open((root / "floor.sqlite").string().c_str(), &db);
    // The page size comes first because SQLite can't change it once the database is in WAL mode. A
    // negative cache_size is a size in KiB rather than in pages.
    exec(db, ("PRAGMA page_size=" + std::to_string(recman::kPageBytes) +
              "; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-" +
              std::to_string(recman::kTransactionCacheKib))
                 .c_str());
    // Completes each index's column list: tran0 becomes tran(k0, pos) or, when carrying, tran(k0,
    // pos, data), which stores the record again in every index.
    const std::string end = carrying ? ", pos, data);" : ", pos);";
    const std::string schema =
        "CREATE TABLE tran(pos INTEGER PRIMARY KEY, data BLOB, k0 BLOB, k1 BLOB, k2 BLOB);"
        "CREATE INDEX tran0 ON tran(k0" + end + "CREATE INDEX tran1 ON tran(k1" + end +
        "CREATE INDEX tran2 ON tran(k2" + end +
        "CREATE TABLE dist(pos INTEGER PRIMARY KEY, data BLOB, k0 BLOB, k1 BLOB);"
        "CREATE INDEX dist0 ON dist(k0" + end + "CREATE INDEX dist1 ON dist(k1" + end +
        "CREATE TABLE recon(pos INTEGER PRIMARY KEY, data BLOB, k0 BLOB, k1 BLOB, k2 BLOB, k3 BLOB);"
        "CREATE INDEX recon0 ON recon(k0" + end + "CREATE INDEX recon1 ON recon(k1" + end +
        "CREATE INDEX recon2 ON recon(k2" + end + "CREATE INDEX recon3 ON recon(k3" + end;
    exec(db, schema.c_str());
    sqlite3_stmt* fill = nullptr;
    exec(db, "BEGIN");
    sqlite3_prepare_v2(db, "INSERT INTO tran(data, k0, k1, k2) VALUES(?1, ?2, ?3, ?4)", -1, &fill, nullptr);
    for (const std::string& r : records) {
        sqlite3_bind_blob(fill, 1, r.data(), 60, SQLITE_STATIC);
        sqlite3_bind_blob(fill, 2, r.data(), 6, SQLITE_STATIC);
        const std::string k1 = r.substr(44, 8) + r.substr(6, 6), k2 = r.substr(44, 8) + r.substr(0, 6);
        sqlite3_bind_blob(fill, 3, k1.data(), 14, SQLITE_TRANSIENT);
        sqlite3_bind_blob(fill, 4, k2.data(), 14, SQLITE_TRANSIENT);
        sqlite3_step(fill);
        sqlite3_reset(fill);
    }
    sqlite3_finalize(fill);
    exec(db, "COMMIT");

    const auto start = Clock::now();
    exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt *read = nullptr, *dist = nullptr, *recon = nullptr;
    sqlite3_prepare_v2(db, "SELECT data FROM tran ORDER BY k0, pos", -1, &read, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO dist(data, k0, k1) VALUES(?1, ?2, ?3)", -1, &dist, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO recon(data, k0, k1, k2, k3) VALUES(?1, ?2, ?3, ?4, ?5)", -1, &recon, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
        const std::string t(static_cast<const char*>(sqlite3_column_blob(read, 0)), 60);
        // Rearranges the 60 bytes into 65: 6 + 2 + 30 + 8 + 6 + 8 and five blanks. The bytes from
        // offset 44 of t land at 38 in d, which is where dk1 picks them up.
        const std::string d = t.substr(0, 6) + t.substr(12, 2) + t.substr(14, 30) + t.substr(44, 8) + t.substr(6, 6) +
                              t.substr(52, 8) + std::string(5, ' ');
        const std::string dk1 = d.substr(6, 2) + d.substr(38, 8);
        // SQLITE_STATIC makes SQLite keep the pointer without copying. That holds here because d
        // and dk1 live until the step is done, and the next pass binds new values before stepping
        // again.
        sqlite3_bind_blob(dist, 1, d.data(), 65, SQLITE_STATIC);
        sqlite3_bind_blob(dist, 2, d.data(), 6, SQLITE_STATIC);
        sqlite3_bind_blob(dist, 3, dk1.data(), 10, SQLITE_STATIC);
        sqlite3_step(dist);
        sqlite3_reset(dist);
        // 75 bytes: 6 + 1 + 6 + 8 + 30 + 8, eight zero bytes, N and seven blanks. The inserted 4
        // puts the date at offset 7 and the account at 13, the offsets the three keys below use.
        const std::string r = t.substr(0, 6) + "4" + t.substr(6, 6) + t.substr(44, 8) + t.substr(14, 30) +
                              t.substr(52, 8) + std::string(8, '\0') + "N" + std::string(7, ' ');
        const std::string rk1 = r.substr(13, 8) + r.substr(7, 6), rk2 = r.substr(13, 8) + r.substr(0, 6),
                          rk3 = r.substr(13, 8) + r.substr(6, 1);
        sqlite3_bind_blob(recon, 1, r.data(), 75, SQLITE_STATIC);
        sqlite3_bind_blob(recon, 2, r.data(), 6, SQLITE_STATIC);
        sqlite3_bind_blob(recon, 3, rk1.data(), 14, SQLITE_STATIC);
        sqlite3_bind_blob(recon, 4, rk2.data(), 14, SQLITE_STATIC);
        sqlite3_bind_blob(recon, 5, rk3.data(), 9, SQLITE_STATIC);
        sqlite3_step(recon);
        sqlite3_reset(recon);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(dist);
    sqlite3_finalize(recon);
    // Without a WHERE clause SQLite can drop the table's contents whole instead of visiting row by
    // row, so the emptying costs far less than 100,000 single deletes.
    exec(db, "DELETE FROM tran");
    exec(db, "COMMIT");
    // The commit is inside the measured time, since with synchronous=FULL it waits for the disk;
    // closing the database is not.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    sqlite3_close(db);
    return seconds;
}

// The three sides in turns, five rounds, medians: single runs on a shared
// machine move by more than the difference measured.
void BM_PostingAgainstSqliteFloor(benchmark::State& state) {
    constexpr int Rounds = 5;
    const std::vector<std::string> records = batch();
    const fs::path base = fs::temp_directory_path() / ("kr_posting_bench_" + std::to_string(getpid()));
    std::vector<double> postings, floors, carryingFloors;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            fs::remove_all(base);
            floors.push_back(floorSeconds(base / "floor", records, false));
            carryingFloors.push_back(floorSeconds(base / "carrying", records, true));
            postings.push_back(postingSeconds(base / "posting", records));
            if (postings.back() < 0) {
                state.SkipWithError("the posting pass did not complete");
                break;
            }
        }
        state.SetIterationTime(bench::Median(postings));
    }
    fs::remove_all(base);
    const double posting = bench::Median(postings), floor = bench::Median(floors),
                 carryingFloor = bench::Median(carryingFloors);
    state.counters["posting_s"] = posting;
    state.counters["sqlite_floor_s"] = floor;
    state.counters["ratio"] = floor > 0 ? posting / floor : 0;
    state.counters["carrying_floor_s"] = carryingFloor;
    state.counters["ratio_carrying"] = carryingFloor > 0 ? posting / carryingFloor : 0;
    state.counters["transactions"] = Count;
    state.counters["rounds"] = static_cast<double>(postings.size());
}
// One iteration is enough because the rounds repeat inside it. Manual time makes the library take
// the median set above instead of its own clock, which would include the floors and the setup.
BENCHMARK(BM_PostingAgainstSqliteFloor)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
