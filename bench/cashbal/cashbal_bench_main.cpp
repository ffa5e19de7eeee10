// The cash balance report against ledger and hledger on the same bank book:
// 10^5 and 10^6 items over twenty cash accounts, loaded into a kr
// installation and written as a journal by the bench's own generator. Each
// K/R run is a whole kr session through the menu and report selection (the
// parameter screen, output to a disk file, the builder, the sort, the report
// and the viewer), and the same with the output on the printer LPT1, whose
// route is a spool file (no viewer: the headless viewer copies the whole
// report into the screen log); the session that only enters and leaves the
// menu is timed too, so the report's own share can be read off. Inside the
// same sessions the two programs are timed alone: KRCSHBLD, the viewer and the
// menu start through a chain mark (bench/cashbal/chain_mark_main.cpp), and the
// time from the builder's start to the start of the program KRCSHBAL chains is
// the builder, the sort and the report with the hand-over the real report
// selection gave. The report file of the run before is removed before each
// disk-output session, the printer's spool file before each printer session. `ledger -f J bal` and
// `hledger -f J bal` are timed as whole processes, and every account's cash
// balance in the summary report is checked against ledger's balance. The
// floor: the same bank-book rows (every item, 75 bytes each) read directly
// from SQLite in the order of key 1, which the builder reads them in, through
// a covering index (k1, pos, data) built after the load, on pages of the
// record manager's size, so that the read never visits the table: timed in
// this process from the open to the close
// (sqlite_key_order_s), and as a whole process that starts, opens, reads and
// exits (sqlite_key_order_process_s). It only reads: no work file, sort or
// report. The figures come as counters and ratios of one run.
#include "bench/cashbal/cash_book_generator.h"
#include "bench/median.h"

#include "platform/recman/directory.h"

#include "tests/e2e/posting/posting_installation.h"
#include "tests/support/program_run.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <unistd.h>

namespace {

using namespace kr;
using bench::Median;
using Clock = std::chrono::steady_clock;
using postingtest::PostingInstallation;
using testsupport::Collect;
using testsupport::ProgramRun;
using testsupport::ReadFile;
using testsupport::RunProgram;

const std::string MenuToCashBalance =
    "<Down> <Down> <Down> <Down> <Down> <Enter> <Down> <Down> <Down> <Down> <Down> <Enter>\n";
const std::string DiskOutput = "<Down> <Down> <Enter> \"CASHBAL\" <Enter>\n";
// The installation's printer LPT1 writes to spool/lpt1.prn: a report to disk
// without the viewer, whose headless form copies the whole report into the
// screen log.
const std::string PrinterOutput = "<Enter>\n";
const std::string LeaveModule = "<Esc> <Esc>";

std::string Parameters(const std::string& kind) {
    return "<Down> <Down> \"10000001\" \"10000020\" \"" + std::string(bench::AsOf) + "\" \"" + kind + "\" <F1>\n";
}

// a / b, or 0 where b is not above 0 (a side that did not run).
double Over(double a, double b) { return b > 0 ? a / b : 0; }

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The program's full path on PATH; "" when it is not there.
std::string ProgramPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return dir + "/" + program;
    return "";
}

// ledger and hledger come from the Debian packages.
std::string InstallLedgers() {
    if (!ProgramPath("ledger").empty() && !ProgramPath("hledger").empty()) return "";
    const ProgramRun run = RunProgram({"/usr/bin/apt-get", "install", "-y", "ledger", "hledger"},
                                      Collect::OutputAndErrors, {"DEBIAN_FRONTEND=noninteractive"});
    if (run.status != 0 || ProgramPath("ledger").empty() || ProgramPath("hledger").empty())
        return "ledger and hledger could not be installed: " + run.output;
    return "";
}

// Cents of an amount text such as "$-1,234.56" or "   -1,234.56"; false
// for anything else (an overflowed picture among them).
bool Cents(std::string_view text, long long& cents) {
    std::string digits;
    bool negative = false;
    for (char c : text) {
        if (c == '-') negative = true;
        else if (c >= '0' && c <= '9') digits += c;
        else if (c != ' ' && c != ',' && c != '$' && c != '.' && c != '\r') return false;
    }
    if (digits.size() < 3 || text.find('.') == std::string_view::npos) return false;
    cents = std::stoll(digits) * (negative ? -1 : 1);
    return true;
}

// The cash balance of every account on its summary page.
std::map<std::string, long long> ReportBalances(const std::string& report) {
    std::map<std::string, long long> balances;
    std::istringstream lines(report);
    std::string account;
    for (std::string line; std::getline(lines, line);) {
        if (const auto at = line.find("CASH ACCOUNT "); at != std::string::npos && line.find(" - SUMMARY") != std::string::npos)
            account = line.substr(at + 13, 8);
        if (const auto at = line.find("CASH BALANCE at "); at != std::string::npos && !account.empty()) {
            long long cents = 0;
            if (Cents(line.substr(line.find('$', at) + 1), cents)) balances[account] = cents;
        }
    }
    return balances;
}

// Every cash account's balance in `ledger bal --flat`.
std::map<std::string, long long> LedgerBalances(const std::string& journal) {
    std::map<std::string, long long> balances;
    const ProgramRun run = RunProgram({ProgramPath("ledger"), "-f", journal, "bal", "--flat", "--no-total", "^Assets:Cash:"});
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("Assets:Cash:");
        long long cents = 0;
        if (at != std::string::npos && Cents(line.substr(0, at), cents)) balances[line.substr(at + 12, 8)] = cents;
    }
    return balances;
}

// A program directory for the sessions: the build's programs, with KRCSHBLD,
// KRSHELL and KRMENU through the chain mark, which notes when each starts.
std::string MarkedProgramDirectory(const PostingInstallation& inst) {
    const std::string dir = inst.home() + "/marked-programs";
    std::filesystem::create_directories(dir);
    for (const auto& entry : std::filesystem::directory_iterator(KR_BIN_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("KR", 0) != 0) continue;
        const bool marked = name == "KRCSHBLD" || name == "KRSHELL" || name == "KRMENU";
        std::filesystem::remove(dir + "/" + name);
        std::filesystem::create_symlink(marked ? std::string(KR_CHAIN_MARK) : entry.path().string(), dir + "/" + name);
    }
    return dir;
}

// A whole kr session on the marked program directory: kr's exit status; in
// `twoPrograms` the seconds from the start of KRCSHBLD to the start of the
// program KRCSHBAL chains (the viewer after output to a disk file, else the
// menu), 0 when the session ran no report.
int Session(PostingInstallation& inst, const std::string& programs, const std::string& keys, double& twoPrograms) {
    const std::string marks = inst.home() + "/chain-marks.log";
    std::filesystem::remove(marks);
    std::string log;
    const int status = inst.Finish(
        inst.KrInstallation::Start("S1", keys, {"KR_SIGNAL_DIR=" + inst.home(), "KR_PROGRAM_DIR=" + programs}), "S1",
        log);
    std::istringstream lines(ReadFile(marks));
    long long builder = -1;
    twoPrograms = 0;
    for (std::string name; lines >> name;) {
        long long ns = 0;
        lines >> ns;
        if (name == "KRCSHBLD") builder = ns;
        else if (builder >= 0 && twoPrograms == 0) twoPrograms = (ns - builder) / 1e9;
    }
    return status;
}

double TimeProgram(const std::vector<std::string>& argv, int& status) {
    const auto start = Clock::now();
    status = RunProgram(argv).status;
    return Seconds(start);
}

// The bank-book rows read in the order of key 1 (cash account and date)
// straight from SQLite, from a covering index: the storage's floor.
double SqliteKeyOrderSeconds(const std::string& path, const std::vector<std::string>& items) {
    sqlite3* db = nullptr;
    std::remove(path.c_str());
    sqlite3_open(path.c_str(), &db);
    const std::string schema = "PRAGMA page_size=" + std::to_string(recman::kPageBytes) +
                               "; PRAGMA journal_mode=WAL; CREATE TABLE recon(pos INTEGER PRIMARY KEY, data BLOB, k1 BLOB);"
                               "BEGIN";
    sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* fill = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO recon(data, k1) VALUES(?1, ?2)", -1, &fill, nullptr);
    for (const std::string& r : items) {
        const std::string k1 = r.substr(13, 8) + r.substr(7, 6);
        sqlite3_bind_blob(fill, 1, r.data(), static_cast<int>(r.size()), SQLITE_STATIC);
        sqlite3_bind_blob(fill, 2, k1.data(), static_cast<int>(k1.size()), SQLITE_TRANSIENT);
        sqlite3_step(fill);
        sqlite3_reset(fill);
    }
    sqlite3_finalize(fill);
    sqlite3_exec(db, "COMMIT; CREATE INDEX recon1 ON recon(k1, pos, data);", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    const auto start = Clock::now();
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "SELECT data FROM recon ORDER BY k1, pos", -1, &read, nullptr);
    long long bytes = 0;
    while (sqlite3_step(read) == SQLITE_ROW) bytes += sqlite3_column_bytes(read, 0);
    sqlite3_finalize(read);
    sqlite3_close(db);
    const double seconds = Seconds(start);
    benchmark::DoNotOptimize(bytes);
    return bytes == static_cast<long long>(items.size()) * 75 ? seconds : -1;
}

// The same read as a whole process (bench/cashbal/sqlite_key_order_main.cpp)
// on the database SqliteKeyOrderSeconds made: start, open, read, exit.
double SqliteProcessSeconds(const std::string& path, std::size_t items) {
    const auto start = Clock::now();
    const ProgramRun run = RunProgram({KR_SQLITE_READ, path});
    const double seconds = Seconds(start);
    return run.status == 0 && run.output == std::to_string(items) + " " + std::to_string(items * 75) + "\n" ? seconds
                                                                                                            : -1;
}

void BM_CashBalanceAgainstLedger(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    if (const std::string error = InstallLedgers(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const bench::CashBook book = bench::GenerateCashBook(count, 17);
    PostingInstallation inst("cashbal_bench_" + std::to_string(count));
    std::string r0 = postingtest::FixtureRecords("KRONE")[0];
    r0.replace(133, 3, "NNN");  // the interface files stay out
    inst.Recreate("KRONE");
    inst.Load("KRONE", {r0, postingtest::FixtureRecords("KRONE")[1]});
    inst.Load("KRACCNT", book.accounts);
    inst.Load("KRRECON", book.items);
    const std::string journal = inst.home() + "/bank-book.journal";
    std::ofstream(journal, std::ios::binary) << book.journal;
    if (!inst.error().empty()) {
        state.SkipWithError(inst.error().c_str());
        return;
    }
    // The loads and the journal are written out before anything is timed, so
    // that no write-back of them (570 MB of database at 10^6) runs under the
    // timed sessions.
    ::sync();
    const int runs = count <= 100000 ? 3 : 1;

    std::vector<double> summary, detail, summaryPrinted, detailPrinted, menuOnly, ledger, hledger, sqlite;
    std::vector<double> sqliteProcess;
    std::vector<double> twoSummary, twoDetail, twoSummaryPrinted, twoDetailPrinted;
    const std::string programs = MarkedProgramDirectory(inst);
    std::string report;
    bool sessionsEnded = true;
    // One whole session: its time in `whole`, the two programs' in `two`.
    const auto timeSession = [&](const std::string& keys, std::vector<double>& whole, std::vector<double>* two) {
        double twoPrograms = 0;
        const auto start = Clock::now();
        sessionsEnded = Session(inst, programs, keys, twoPrograms) == 0 && sessionsEnded;
        whole.push_back(Seconds(start));
        if (two != nullptr) {
            sessionsEnded = sessionsEnded && twoPrograms > 0;
            two->push_back(twoPrograms);
        }
    };
    for (auto _ : state) {
        for (int run = 0; run < runs; ++run) {
            timeSession(LeaveModule, menuOnly, nullptr);
            // The report of the run before is dropped first, as the printer's
            // spool file is: replacing it costs the file system a truncation
            // in report selection's open and a forced write-back at close
            // (~0.17 s for the 142 MB of a 10^6 detail report).
            std::filesystem::remove(inst.work() + "/CASHBAL.OUT");
            timeSession(MenuToCashBalance + Parameters("S") + DiskOutput + LeaveModule, summary, &twoSummary);
            report = ReadFile(inst.work() + "/CASHBAL.OUT");
            std::filesystem::remove(inst.work() + "/CASHBAL.OUT");
            timeSession(MenuToCashBalance + Parameters("D") + DiskOutput + LeaveModule, detail, &twoDetail);
            for (auto [kind, times, two] :
                 {std::tuple{"S", &summaryPrinted, &twoSummaryPrinted}, {"D", &detailPrinted, &twoDetailPrinted}}) {
                std::filesystem::remove(inst.home() + "/spool/lpt1.prn");
                timeSession(MenuToCashBalance + Parameters(kind) + PrinterOutput + LeaveModule, *times, two);
            }
            sessionsEnded = sessionsEnded && std::filesystem::file_size(inst.home() + "/spool/lpt1.prn") >
                                                 std::filesystem::file_size(inst.work() + "/CASHBAL.OUT") / 2;
            int status = 0;
            ledger.push_back(TimeProgram({ProgramPath("ledger"), "-f", journal, "bal"}, status));
            sqlite.push_back(SqliteKeyOrderSeconds(inst.home() + "/direct.sqlite", book.items));
            sqliteProcess.push_back(SqliteProcessSeconds(inst.home() + "/direct.sqlite", book.items.size()));
            sessionsEnded = sessionsEnded && sqlite.back() > 0 && sqliteProcess.back() > 0;
        }
        int status = 0;
        hledger.push_back(TimeProgram({ProgramPath("hledger"), "-f", journal, "bal"}, status));
        state.SetIterationTime(Median(summary));
    }
    const std::map<std::string, long long> ours = ReportBalances(report);
    const std::map<std::string, long long> theirs = LedgerBalances(journal);
    const bool agree = ours == theirs && ours == book.cents && ours.size() == bench::CashAccounts;
    if (!agree) {
        for (const auto& [account, cents] : book.cents)
            std::fprintf(stderr, "%s generated %lld report %lld ledger %lld\n", account.c_str(), cents,
                         ours.count(account) ? ours.at(account) : 0LL, theirs.count(account) ? theirs.at(account) : 0LL);
    }
    if (!sessionsEnded) state.SkipWithError("a kr session or a direct SQLite read did not end as it should");
    else if (!agree) state.SkipWithError("the cash balances differ from ledger's");

    const double s = Median(summary), d = Median(detail), m = Median(menuOnly), l = Median(ledger),
                 h = Median(hledger), q = Median(sqlite), sp = Median(summaryPrinted), dp = Median(detailPrinted);
    const double qp = Median(sqliteProcess);
    const double ts = Median(twoSummary), td = Median(twoDetail), tsp = Median(twoSummaryPrinted),
                 tdp = Median(twoDetailPrinted);
    // For profiling the programs by hand: the installation stays, moved aside.
    if (std::getenv("KR_BENCH_KEEP") != nullptr) {
        std::filesystem::remove_all(inst.home() + ".kept");
        std::filesystem::rename(inst.home(), inst.home() + ".kept");
        std::filesystem::create_directories(inst.home());
        std::fprintf(stderr, "installation kept in %s.kept\n", inst.home().c_str());
    }
    state.counters["items"] = count;
    state.counters["kr_summary_s"] = s;
    state.counters["kr_detail_s"] = d;
    state.counters["kr_summary_printer_s"] = sp;
    state.counters["kr_detail_printer_s"] = dp;
    state.counters["kr_menu_only_s"] = m;
    state.counters["ledger_bal_s"] = l;
    state.counters["hledger_bal_s"] = h;
    state.counters["sqlite_key_order_s"] = q;
    state.counters["ledger_over_summary"] = Over(l, s);
    state.counters["ledger_over_detail"] = Over(l, d);
    state.counters["ledger_over_summary_net"] = Over(l, s - m);
    state.counters["ledger_over_detail_net"] = Over(l, d - m);
    state.counters["ledger_over_summary_printer"] = Over(l, sp);
    state.counters["ledger_over_detail_printer"] = Over(l, dp);
    state.counters["summary_over_sqlite"] = Over(s, q);
    state.counters["summary_net_over_sqlite"] = Over(s - m, q);
    state.counters["two_programs_summary_s"] = ts;
    state.counters["two_programs_detail_s"] = td;
    state.counters["two_programs_summary_printer_s"] = tsp;
    state.counters["two_programs_detail_printer_s"] = tdp;
    state.counters["ledger_over_two_programs_summary"] = Over(l, ts);
    state.counters["ledger_over_two_programs_detail"] = Over(l, td);
    state.counters["ledger_over_two_programs_summary_printer"] = Over(l, tsp);
    state.counters["ledger_over_two_programs_detail_printer"] = Over(l, tdp);
    state.counters["two_programs_summary_over_sqlite"] = Over(ts, q);
    state.counters["sqlite_key_order_process_s"] = qp;
    state.counters["summary_over_sqlite_process"] = Over(s, qp);
    state.counters["two_programs_summary_over_sqlite_process"] = Over(ts, qp);
    state.counters["balances_agree"] = agree ? 1 : 0;
}
BENCHMARK(BM_CashBalanceAgainstLedger)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
