// Crash tests of the posting passes: 10,000 manual transactions (and a set of
// interface records) posted by a process of their own that is killed with
// SIGKILL at 20 random moments, each on a fresh copy of the company, then
// posted again to the end: every item is in the bank book exactly once and
// gone from where it came from.
#include "posting/posting_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace kr::posting::testing;

constexpr int Transactions = 10000;
constexpr int Kills = 20;

// Pads with zeros to six digits, so 42 gives "000042". `n` must lie between 0 and 999999, since a
// longer number would make the pad length wrap around.
std::string number6(int n) {
    std::string s = std::to_string(n);
    return std::string(6 - s.size(), '0') + s;
}

class PostingCrash : public ::testing::Test {
protected:
    fs::path base;
    void SetUp() override {
        // The process id and the test name keep runs going on at the same time out of each other's
        // directories.
        base = fs::temp_directory_path() / ("kr_posting_crash_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base / "template" / "DEMO");
    }
    void TearDown() override {
        // The record files are closed before the directory that holds them is removed.
        kr::recman::closeAll();
        fs::remove_all(base);
    }

    void make(const std::string& name, const std::vector<std::string>& records) {
        ASSERT_TRUE(makeFile(KR_SOURCE_DIR, base / "template" / "DEMO", name, records)) << name;
    }
    // A fresh copy of the template company.
    fs::path copy(const std::string& name) {
        // Closes what this process has open, so that neither the template nor an earlier copy of
        // the same name is in use while files are removed and copied.
        kr::recman::closeAll();
        const fs::path root = base / name;
        fs::remove_all(root);
        fs::create_directories(root / "DEMO");
        // Only records.sqlite is taken over, so the copy holds whatever `make` stored there and no
        // other file of the template.
        for (const auto& e : fs::directory_iterator(base / "template" / "DEMO"))
            if (e.path().filename() == "records.sqlite") fs::copy_file(e.path(), root / "DEMO" / "records.sqlite");
        return root;
    }
    // Starts the driver; kills it after `killAfter` unless it is negative.
    // Returns the exit status, or -9 when killed.
    static int drive(const std::string& mode, const fs::path& root, std::chrono::microseconds killAfter) {
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string driver = std::string(KR_TESTBIN_DIR) + "/posting_pass_driver";
            const std::string r = root.string();
            // The pass runs in a program image of its own, so the kill ends it without touching
            // this process, which goes on to inspect the files.
            execl(driver.c_str(), driver.c_str(), mode.c_str(), r.c_str(), nullptr);
            // Reached only when execl fails. _exit keeps the child from running the test program's
            // own exit handling, and 127 then fails the callers' check for 0.
            _exit(127);
        }
        if (killAfter.count() >= 0) {
            std::this_thread::sleep_for(killAfter);
            // A driver that has already ended remains a zombie until waitpid, so the signal does
            // nothing to it and its real exit status is still returned.
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // The negative sign keeps signals apart from exit statuses, which run from 0 to 255.
        if (WIFSIGNALED(status)) return -WTERMSIG(status);
        return WEXITSTATUS(status);
    }
    // Times one undisturbed run, process start included. The result is the upper limit for the
    // random kill moments, so some kills may come before the pass has touched a file.
    static std::chrono::microseconds timed(const std::string& mode, const fs::path& root) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(drive(mode, root, std::chrono::microseconds(-1)), 0);
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    }
    // Counts records by document number, their first six characters. A count above 1 means the
    // document was posted twice.
    static std::map<std::string, int> countDocuments(const std::vector<std::string>& records) {
        std::map<std::string, int> counts;
        for (const std::string& r : records) ++counts[r.substr(0, 6)];
        return counts;
    }
};

TEST_F(PostingCrash, KilledTransactionPostingLeavesEverythingForTheNextRunWhichPostsEachOnce) {
    std::vector<std::string> batch;
    for (int n = 1; n <= Transactions; ++n)
        batch.push_back(transaction(number6(n), "031524", "DP", "DEPOSIT " + std::to_string(n), "10000001", n * 1.25));
    // The driver opens all four files in this mode, so the empty ones must exist too.
    make("KRRECON", {});
    make("KRDIST", {});
    make("KRTRAN", batch);
    make("KRONE", {});
    const auto full = timed("tpost", copy("timing"));

    // The fixed seed repeats the same series of draws; where a kill lands in the pass still
    // depends on the speed of the machine.
    std::mt19937 random(20240315);
    std::uniform_int_distribution<long> moment(0, full.count());
    for (int k = 0; k < Kills; ++k) {
        const fs::path root = copy("run" + std::to_string(k));
        const int first = drive("tpost", root, std::chrono::microseconds(moment(random)));
        kr::recman::closeAll();
        // A run that finished before the kill posted everything already.
        if (first != -SIGKILL) {
            EXPECT_EQ(first, 0);
        } else {
            const auto tran = readFile(root / "DEMO", "KRTRAN");
            const auto dist = readFile(root / "DEMO", "KRDIST");
            const auto recon = readFile(root / "DEMO", "KRRECON");
            // All or nothing: either the pass committed or the files are as before.
            const bool committed = tran.empty();
            // An empty KRTRAN is taken as the sign of a finished commit. Both target files must
            // then hold all 10,000 records, and otherwise none, so a half-posted batch fails here.
            EXPECT_EQ(dist.size(), committed ? static_cast<std::size_t>(Transactions) : 0u) << "kill " << k;
            EXPECT_EQ(recon.size(), committed ? static_cast<std::size_t>(Transactions) : 0u) << "kill " << k;
            if (!committed) {
                EXPECT_EQ(tran.size(), static_cast<std::size_t>(Transactions)) << "kill " << k;
                // This process lets go of the files it has just read before the driver opens them.
                kr::recman::closeAll();
                EXPECT_EQ(drive("tpost", root, std::chrono::microseconds(-1)), 0);
            }
        }
        kr::recman::closeAll();
        // From here on the checks are the same whether the run finished, was killed after its
        // commit or had to be repeated.
        EXPECT_TRUE(readFile(root / "DEMO", "KRTRAN").empty()) << "kill " << k;
        for (const char* file : {"KRDIST", "KRRECON"}) {
            const auto counts = countDocuments(readFile(root / "DEMO", file));
            EXPECT_EQ(counts.size(), static_cast<std::size_t>(Transactions)) << file << " kill " << k;
            // Both checks are needed: the number of distinct documents shows that none is missing,
            // and `twice` shows that none was posted more than once.
            int twice = 0;
            for (const auto& [doc, n] : counts) twice += n != 1 ? 1 : 0;
            EXPECT_EQ(twice, 0) << file << " kill " << k;
        }
        kr::recman::closeAll();
        fs::remove_all(root);
    }
}

TEST_F(PostingCrash, KilledInterfacePostingMovesEachItemExactlyOnce) {
    constexpr int PerSystem = 1500;
    std::vector<std::string> ar, ap, pr;
    for (int n = 1; n <= PerSystem; ++n) {
        // Every tenth item is dated after the AS OF date and stays.
        const std::string date = n % 10 == 0 ? "010500" : "123199";
        // A/R numbers have five characters, so the first zero is cut off: 42 becomes "00042". A/P
        // and P/R start above 200000 and 400000, which keeps the three ranges apart.
        ar.push_back(interfaceRecord(5, number6(n).substr(1), date, "10000001", "DEPOSIT", n));
        ap.push_back(interfaceRecord(6, number6(200000 + n), date, "10000001", "CHEQUE", -n));
        pr.push_back(interfaceRecord(6, number6(400000 + n), date, "10000001", "PAY", -n));
    }
    // The four letters after position 133 put the date at offset 137, where the checks below read
    // it. 010199 is the old stamp that a posting run must replace.
    std::string options = text("R0DEMO COMPANY", 133) + "YYYN010199N";
    options.resize(254, ' ');
    options += "1";
    make("KRRECON", {});
    make("KRDIST", {});
    make("KRTRAN", {});
    make("ARKR", ar);
    make("APKR", ap);
    make("PRKR", pr);
    make("KRONE", {options});
    const auto full = timed("ipost", copy("timing"));

    std::mt19937 random(19991231);
    std::uniform_int_distribution<long> moment(0, full.count());
    // 150 of the 1,500 items of each system are dated 01/05/00, so 3 * (1500 - 150) = 4050 are due
    // and 450 stay.
    const std::size_t due = 3 * (PerSystem - PerSystem / 10);
    for (int k = 0; k < Kills; ++k) {
        const fs::path root = copy("run" + std::to_string(k));
        const int first = drive("ipost", root, std::chrono::microseconds(moment(random)));
        kr::recman::closeAll();
        if (first == -SIGKILL) {
            const auto recon = readFile(root / "DEMO", "KRRECON");
            EXPECT_TRUE(recon.empty() || recon.size() == due) << "kill " << k << ": " << recon.size();
            if (recon.empty()) {
                // With no item moved, the old date must still stand: the stamp and the items are
                // kept or lost together.
                EXPECT_EQ(readFile(root / "DEMO", "KRONE")[0].substr(137, 6), "010199");
            }
            kr::recman::closeAll();
            // Unlike the transaction test, this repeats the pass even when the killed run had
            // committed. The second run must then add nothing to the 4050 items and still end with
            // 0.
            EXPECT_EQ(drive("ipost", root, std::chrono::microseconds(-1)), 0);
        } else {
            EXPECT_EQ(first, 0);
        }
        kr::recman::closeAll();
        const auto recon = readFile(root / "DEMO", "KRRECON");
        EXPECT_EQ(recon.size(), due) << "kill " << k;
        std::map<std::string, int> counts;
        // Seven characters take in the system digit after the number, so equal numbers from two
        // systems would count as two items. With 4050 records and 4050 keys, no item is there
        // twice.
        for (const std::string& r : recon) ++counts[r.substr(0, 7)];
        EXPECT_EQ(counts.size(), due) << "kill " << k;
        std::size_t left = 0;
        for (const char* file : {"ARKR", "APKR", "PRKR"}) left += readFile(root / "DEMO", file).size();
        EXPECT_EQ(left, static_cast<std::size_t>(3 * PerSystem / 10)) << "kill " << k;
        EXPECT_EQ(readFile(root / "DEMO", "KRONE")[0].substr(137, 6), "123199");
        kr::recman::closeAll();
        fs::remove_all(root);
    }
}

}  // namespace
