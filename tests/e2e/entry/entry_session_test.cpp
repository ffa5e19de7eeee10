// Headless sessions of transaction entry started from the menu: a batch over
// two pages with automatic document numbers, look-ups, date checks, forced
// balancing, a refused insert, Esc with and without changes, and two
// stations entering at once.
#include "platform/recman/record_manager.h"
#include "platform/runtime/values/mbf.h"
#include "platform/tools/kr-db/dump_format.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string word(int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

std::string menuRecord(std::string text, int w31, int w33, int w35, int w37 = 0, int w39 = 0, std::string tail = "") {
    text.resize(30, ' ');
    std::string r = text + word(w31) + word(w33) + word(w35) + word(w37) + word(w39);
    tail.resize(24, ' ');
    return r + tail;
}

// The main group holds one item: transaction entry.
std::string menuDefinition() {
    std::string mdf = menuRecord("K/R BANK BOOK", 1, 7, 0);
    mdf += menuRecord("K/R MAIN MENU", 1, 0, 0, 11, 2);
    mdf += menuRecord("Transaction Entry", 10, -1, 4, 0, 0, "KRTRNENT");
    return mdf;
}

std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// A KRTRAN record as recorded.
std::string transaction(const std::string& doc, const std::string& date, const std::string& type,
                        const std::string& desc, const std::string& account, double amount) {
    return padded(doc, 6) + date + type + padded(desc, 30) + account + kr::rt::encodeMbfDouble(amount);
}

class EntrySession : public ::testing::Test {
protected:
    fs::path home, company;

    void SetUp() override {
        home = fs::temp_directory_path() /
               ("kr_e2e_entry_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        company = home / "drive_c" / "SUITE" / "DEMO";
        fs::create_directories(company);
        for (const char* d : {"USER1", "USER2", "RESOURCE"}) fs::create_directories(home / "drive_c" / "SUITE" / d);
        fs::create_directories(home / "stations");
        std::ofstream(home / "kr.conf") << "[installation]\nbase_directory = C:\\SUITE\n"
                                           "program_directory = " KR_BIN_DIR "\npause_pass_microseconds = 0\n"
                                           "[drives]\nC = drive_c\n"
                                           "[module_drives]\nSX = C C\nKR = C C\nGL = C C\nLOW = C\n"
                                           "[company DEMO]\nname = DEMO COMPANY\n"
                                           "[area]\nlock_retry_limit = 255\nlock_wait_count = 100\n"
                                           "[station S1]\nuser_directory = USER1\nwork_directory = WORK001\n"
                                           "company = DEMO\n"
                                           "[station S2]\nuser_directory = USER2\nwork_directory = WORK002\n"
                                           "company = DEMO\n";
        std::ofstream(home / "drive_c" / "SUITE" / "RESOURCE" / "KRMENU.MDF", std::ios::binary) << menuDefinition();
        for (const char* name : {"KRRECON", "KRACCNT", "KRTYPE", "KRDIST", "KRTRAN", "KRONE"}) create(name, template_(name));
        create("KRPARAMS", "record 255\nkey 0 1/4/text unique fixed\n");
        // The printer definitions of each station's user directory, empty
        // ("SXPRNTR." is the name without an extension).
        for (const char* user : {"USER1", "USER2"})
            ASSERT_EQ(kr::recman::createFromTemplate((home / "drive_c" / "SUITE" / user).string(), "SXPRNTR",
                                                     template_("SXPRNTR.")),
                      0);
        create("LOCKFILE", "record 50\nkey 0 1/2/text unique fixed\n");
        std::vector<std::string> locks;
        for (int n = 130; n <= 137; ++n) locks.push_back(word(n) + std::string(48, ' '));
        insert("LOCKFILE", locks);
        setOptions('N', 'N');
        insert("KRONE", {numbering(100)});
        insert("KRTYPE", {padded("01BANK DEPOSIT", 32) + "10000001", padded("02SERVICE CHARGE", 32) + "20000002",
                          padded("03CHECK", 32) + "30000003"});
    }
    void TearDown() override {
        kr::recman::closeAll();
        fs::remove_all(home);
    }

    static std::string template_(const char* name) {
        std::ifstream in(std::string(KR_SOURCE_DIR) + "/install/templates/" + name + ".tpl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void create(const std::string& name, const std::string& tpl) {
        ASSERT_EQ(kr::recman::createFromTemplate(company.string(), name, tpl), 0) << name;
    }
    static std::string numbering(double next) {
        return padded("R1", 8) + kr::rt::encodeMbfSingle(next) + std::string(243, ' ');
    }
    // "R0" with the G/L switch and the forced-balancing answer.
    void setOptions(char gl, char force) {
        std::string options = "R0DEMO COMPANY";
        options.resize(136, ' ');
        options += gl;
        options.resize(143, ' ');
        options += force;
        options.resize(254, ' ');
        options += "1";
        replace("KRONE", "R0", options);
    }
    void openChart() {
        setOptions('Y', 'N');
        replace("KRONE", "GL", padded("GL", 37) + "001" + std::string(215, ' '));
        create("GLCHART.001", "record 40\nkey 0 1/8/text unique fixed\n");
        insert("GLCHART.001", {padded("10000001CASH IN BANK", 40), padded("40000004OFFICE RENT", 40)});
    }

    void withFile(const std::string& file, const std::function<void()>& body) {
        std::string path = (company / file).string() + std::string(1, '\0');
        std::string data;
        ASSERT_EQ(kr::recman::call(kr::recman::kOpOpen, path, 0, data, 90), 0) << file;
        body();
        std::string key(30, ' ');
        kr::recman::call(kr::recman::kOpClose, key, 0, data, 90);
    }
    void insert(const std::string& file, const std::vector<std::string>& records) {
        withFile(file, [&] {
            for (const std::string& r : records) {
                std::string key(30, ' ');
                std::string data = r;
                ASSERT_EQ(kr::recman::call(kr::recman::kOpInsert, key, 0, data, 90), 0) << file;
            }
        });
    }
    void replace(const std::string& file, const std::string& id, const std::string& record) {
        withFile(file, [&] {
            std::string key = padded(id, 30);
            std::string data;
            const int status = kr::recman::call(kr::recman::kOpGetEqual, key, 0, data, 90);
            data = record;
            key = padded(id, 30);
            if (status == 0)
                ASSERT_EQ(kr::recman::call(kr::recman::kOpUpdate, key, 0, data, 90), 0);
            else
                ASSERT_EQ(kr::recman::call(kr::recman::kOpInsert, key, 0, data, 90), 0);
        });
    }

    // kr-db's output for a command.
    std::string krdb(const std::vector<std::string>& args) {
        std::string cmd = std::string(KR_BIN_DIR) + "/kr-db";
        std::vector<const char*> argv{cmd.c_str()};
        for (const std::string& a : args) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) return "";
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            execv(cmd.c_str(), const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(out[1]);
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
        close(out[0]);
        waitpid(pid, nullptr, 0);
        return text;
    }
    std::string dumpOf(const std::vector<std::string>& records) {
        std::string text;
        for (const std::string& r : records) text += kr::tools::escapeRecord(r) + "\n";
        return text;
    }
    std::string numberingDump() {
        const std::string dump = krdb({"dump", company.string(), "KRONE"});
        const std::size_t at = dump.find("R1");
        return at == std::string::npos ? "" : dump.substr(at, dump.find('\n', at) - at + 1);
    }

    pid_t start(const std::string& station, const std::string& keys, const std::string& log, long pauseUs = 0) {
        const std::string keysPath = (home / (station + ".keys")).string();
        std::ofstream(keysPath) << keys << "\n";
        fs::remove(log);
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("KR_PAUSE_US", std::to_string(pauseUs).c_str(), 1);
            const std::string kr = std::string(KR_BIN_DIR) + "/kr";
            const std::string homeText = home.string();
            execl(kr.c_str(), kr.c_str(), "--home", homeText.c_str(), "--station", station.c_str(), "--date",
                  "03/15/24", "--headless", "--keys", keysPath.c_str(), "--screen-log", log.c_str(), nullptr);
            _exit(127);
        }
        return pid;
    }
    static int finish(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    static std::string readText(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int session(const std::string& keys, std::string& log) {
        const std::string logPath = (home / "screen.log").string();
        const int status = finish(start("S1", keys, logPath));
        log = readText(logPath);
        return status;
    }
    // The last screen of the log that contains `text`.
    static std::string lastScreenWith(const std::string& log, const std::string& text) {
        const std::size_t at = log.rfind(text);
        if (at == std::string::npos) return "";
        const std::size_t begin = log.rfind("--- ", at);
        const std::size_t end = log.find("--- ", at);
        return log.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
};

// A line typed with Enter through every field: automatic number, processing
// date, the type's description and account, then the amounts.
std::string typedLine(const std::string& type, const std::string& debit, const std::string& credit) {
    std::string k = "<Enter> <Enter> \"" + type + "\" <Enter> <Enter> <Enter> ";
    k += debit.empty() ? "<Enter> " : "\"" + debit + "\" <Enter> ";
    k += credit.empty() ? "" : "\"" + credit + "\" ";
    return k + "<Enter>\n";
}

TEST_F(EntrySession, TwentyLinesOverTwoPagesAreRecordedWithAutomaticNumbers) {
    std::string keys = "<Enter>\n";  // the menu's only item
    for (int i = 1; i <= 17; ++i) keys += typedLine("01", "10", "");
    keys += "<PgDn>\n";
    for (int i = 18; i <= 20; ++i) keys += typedLine("02", "", "5.5");
    keys += "<PgUp> <PgDn> <PgUp> <F1> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_NE(log.find("TOTAL DEBITS:      170.00"), std::string::npos) << log;
    EXPECT_NE(log.find("TOTAL CREDITS:       16.50"), std::string::npos);
    EXPECT_NE(lastScreenWith(log, "PAGE  2").find("000119│03/15/24│02│SERVICE CHARGE"), std::string::npos) << log;

    std::vector<std::string> expected;
    for (int i = 0; i < 17; ++i)
        expected.push_back(transaction("000" + std::to_string(100 + i), "031524", "01", "BANK DEPOSIT", "10000001", 10));
    for (int i = 17; i < 20; ++i)
        expected.push_back(
            transaction("000" + std::to_string(100 + i), "031524", "02", "SERVICE CHARGE", "20000002", -5.5));
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}), dumpOf(expected));
    EXPECT_EQ(numberingDump(), dumpOf({numbering(120)}));
}

TEST_F(EntrySession, DatesAreCheckedOnTheCalendar) {
    // 13/01/26 is refused (the month flashes back), 02/29/24 accepted.
    const std::string keys = "<Enter> \"A1\" <Enter> \"13\" \"01\" \"26\" \"02\" \"29\" \"24\" \"03\" <F1> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    const std::string dump = krdb({"dump", company.string(), "KRTRAN"});
    EXPECT_EQ(dump, dumpOf({transaction("A1    ", "022924", "03", "CHECK", "30000003", 0)})) << log;
}

TEST_F(EntrySession, TypeNotFoundAndLedgerLookUpWithoutChart) {
    const std::string keys = "<Enter> <Enter> <Enter> \"09\" \"03\" <Enter> \"9999\" \"9999\" <F1> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_NE(log.find("   *** NOT FOUND ***"), std::string::npos) << log;
    EXPECT_EQ(log.find("G/L ACCT:"), std::string::npos) << "no chart: accounts are not checked";
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000100", "031524", "03", "CHECK", "99999999", 0)}));
}

TEST_F(EntrySession, LedgerLookUpWithChart) {
    openChart();
    // 9999-9999 is not in the chart: the cursor goes back to the sub part,
    // where 0004 after a main part of 4000 is found.
    const std::string keys =
        "<Enter> <Enter> <Enter> \"03\" <Enter> \"9999\" \"9999\" <Left> \"4000\" \"0004\" \"12\" <Enter> <Enter> "
        "<F1> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_NE(log.find("G/L ACCT: NOT FOUND"), std::string::npos) << log;
    EXPECT_NE(log.find("G/L ACCT: OFFICE RENT"), std::string::npos) << log;
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000100", "031524", "03", "CHECK", "40000004", 12)}));
}

TEST_F(EntrySession, ForcedBalancingRefusesThenRecords) {
    setOptions('N', 'Y');
    std::string keys = "<Enter>\n" + typedLine("01", "100", "") + typedLine("02", "", "99.99");
    keys += "<F1> <Enter>\n";  // refused; Enter acknowledges
    keys += "<Left> <Ctrl+Right> <Ctrl+Right> <Ctrl+Right> <Ctrl+Right> <Ctrl+Right> \"6\" <Enter> <F1> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_NE(log.find("Entries DO NOT balance - Press <ENTER> to continue"), std::string::npos) << log;
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000100", "031524", "01", "BANK DEPOSIT", "10000001", 100),
                      transaction("000101", "031524", "02", "SERVICE CHARGE", "20000002", -99.996)}))
        << log;
}

TEST_F(EntrySession, UnbalancedBatchIsRecordedWhenBalancingIsOff) {
    std::string keys = "<Enter>\n" + typedLine("01", "100", "") + "<F1> <F1> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_EQ(log.find("DO NOT balance"), std::string::npos);
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000100", "031524", "01", "BANK DEPOSIT", "10000001", 100)}));
    // The second F1 recorded nothing and stored the number again.
    EXPECT_EQ(numberingDump(), dumpOf({numbering(101)}));
}

TEST_F(EntrySession, LineWithBothAmountsIsRefused) {
    std::string keys = "<Enter>\n" + typedLine("01", "10", "4") + "<F1> <Enter> <Esc> \"Y\" <Enter> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_NE(log.find("Line 1 of page 1 has a debit and a credit"), std::string::npos) << log;
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}), "");
}

TEST_F(EntrySession, RefusedInsertRecordsNothingAndKeepsTheBatch) {
    // A KRTRAN whose document number must be unique, already holding 000101.
    create("KRTRAN", "record 60\nkey 0 1/6/text unique modifiable\n");
    const std::string old = transaction("000101", "010124", "01", "OLD", "10000001", 1);
    insert("KRTRAN", {old});
    std::string keys = "<Enter>\n" + typedLine("01", "10", "") + typedLine("01", "20", "");
    keys += "<F1> <Enter> <Esc> \"N\" <Enter> <Esc> \"Y\" <Enter> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_NE(log.find("Line 2 of page 1 refused (status 5) - nothing recorded"), std::string::npos) << log;
    EXPECT_NE(log.find("Abort without processing entries (Y/N)?"), std::string::npos) << "the batch is still there";
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}), dumpOf({old})) << "all lines or none";
    EXPECT_EQ(numberingDump(), dumpOf({numbering(100)}));
}

TEST_F(EntrySession, EscWithoutChangesLeavesAtOnceAndWithChangesAsks) {
    std::string log;
    ASSERT_EQ(session("<Enter> <Esc> <Esc>", log), 0) << log;
    EXPECT_EQ(log.find("Abort without"), std::string::npos);
    EXPECT_NE(log.find("K/R MAIN MENU", log.find("TRANSACTION ENTRY")), std::string::npos) << "back on the menu";
    ASSERT_EQ(session("<Enter> \"X\" <Esc> \"Q\" <Enter> \"N\" <Enter> <Esc> \"Y\" <Enter> <Esc>", log), 0) << log;
    EXPECT_NE(log.find("Abort without processing entries (Y/N)?"), std::string::npos);
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}), "");
}

TEST_F(EntrySession, TwoStationsEnterAtOnce) {
    // Both stations start from next number 100 and record ten lines each; the
    // last writer's number stays.
    std::string keysA = "<Enter>\n", keysB = "<Enter>\n";
    for (int i = 0; i < 10; ++i) {
        keysA += typedLine("01", "1", "");
        keysB += typedLine("02", "", "2");
    }
    keysA += "<Signal A_READY> <WaitFor B_READY> <F1> <Esc> <Esc>";
    keysB += "<Signal B_READY> <WaitFor A_READY> <F1> <Esc> <Esc>";
    setenv("KR_SIGNAL_DIR", home.c_str(), 1);
    const pid_t a = start("S1", keysA, (home / "a.log").string(), 100);
    const pid_t b = start("S2", keysB, (home / "b.log").string(), 100);
    EXPECT_EQ(finish(a), 0) << readText((home / "a.log").string());
    EXPECT_EQ(finish(b), 0) << readText((home / "b.log").string());
    unsetenv("KR_SIGNAL_DIR");
    const std::string dump = krdb({"dump", company.string(), "KRTRAN"});
    int lines = 0, deposits = 0;
    for (std::size_t at = 0; (at = dump.find('\n', at)) != std::string::npos; ++at) ++lines;
    for (std::size_t at = 0; (at = dump.find("BANK DEPOSIT", at)) != std::string::npos; ++at) ++deposits;
    EXPECT_EQ(lines, 20) << dump;
    EXPECT_EQ(deposits, 10);
    // Both handed out 000100 to 000109.
    EXPECT_EQ(numberingDump(), dumpOf({numbering(110)}));
}

}  // namespace
