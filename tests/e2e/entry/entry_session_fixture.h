// The installation of the transaction-entry sessions: a suite tree with one
// company (DEMO) and two stations, a menu of transaction entry and
// correction (report selection's report 7), the company's files from their templates with three distribution
// types and next document number 100; kr run headless on it, kr-db's dumps,
// and records placed and read through the record manager.
#pragma once

#include "platform/recman/record_manager.h"
#include "platform/runtime/values/mbf.h"
#include "platform/tools/kr-db/dump_format.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kr::entrytest {

namespace fs = std::filesystem;


// Low byte first, as a 16-bit little-endian word: word(130) gives the bytes 82 00 (hex) and
// word(-1) gives FF FF.
inline std::string word(int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

// The number in each parameter's name is the 1-based position of its word in the record. 30
// characters of text, five words and a 24-character tail make 64 bytes; a longer text or tail is
// cut by resize without notice.
inline std::string menuRecord(std::string text, int w31, int w33, int w35, int w37 = 0, int w39 = 0, std::string tail = "") {
    text.resize(30, ' ');
    std::string r = text + word(w31) + word(w33) + word(w35) + word(w37) + word(w39);
    tail.resize(24, ' ');
    return r + tail;
}

// The main group holds two items: transaction entry, and the correction of
// transactions through report selection.
inline std::string menuDefinition() {
    // The records follow each other with no separator, so every one must keep its 64 bytes; these
    // four make a file of 256.
    std::string mdf = menuRecord("K/R BANK BOOK", 1, 7, 0);
    mdf += menuRecord("K/R MAIN MENU", 2, 0, 0, 11, 2);
    mdf += menuRecord("Transaction Entry", 10, -1, 4, 0, 0, "KRTRNENT");
    mdf += menuRecord("Correct Transactions", 7, -1, 5, 0, 0, "KRRPTMNT");
    return mdf;
}

// Cuts as well as fills: a string longer than n loses its end, which keeps the columns after it in
// place.
inline std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// A line of the entry page as the work file holds it (74 characters, then 8
// blanks): positions 1-52 as in KRTRAN, the amounts as typed.
inline std::string workLine(const std::string& doc, const std::string& date, const std::string& type,
                            const std::string& desc, const std::string& account, const std::string& debit,
                            const std::string& credit) {
    // 6 + 6 + 2 + 30 + 8 gives the 52 shared positions, two amounts of 11 bring it to 74 and the
    // blanks to 82. Date, type and account are not padded, so the caller must pass exactly 6, 2
    // and 8 characters.
    return padded(doc, 6) + date + type + padded(desc, 30) + account + padded(debit, 11) + padded(credit, 11) +
           std::string(8, ' ');
}

// A KRTRAN record as recorded.
inline std::string transaction(const std::string& doc, const std::string& date, const std::string& type,
                        const std::string& desc, const std::string& account, double amount) {
    // The same 52 positions, then the amount as an 8-byte double: 60 bytes. The date is in the
    // form MMDDYY. There is one amount for both sides, so a debit of 10 is expected as 10 and a
    // credit of 5.5 as -5.5.
    return padded(doc, 6) + date + type + padded(desc, 30) + account + kr::rt::encodeMbfDouble(amount);
}

// Each test gets its own installation on disk. The test process places records through the record
// manager, the sessions run as child processes on the same files, and the results are read back
// with kr-db. Files are opened in the test process just for the length of one withFile call.
class EntrySession : public ::testing::Test {
protected:
    // home is the root handed to the program with --home; company is the directory of DEMO's data
    // files, where create and withFile work.
    fs::path home, company;

    // The order matters: the directories come before the files in them, and a file is created
    // before records go into it. Sessions are started by the tests, so a test can still change
    // options or files after this.
    void SetUp() override {
        // A parameterised test's name ("Name/0") becomes one directory name.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps test processes running at the same time apart, the test name the
        // tests within one process. A tree left under the same name is removed first, so no old
        // records are found.
        home = fs::temp_directory_path() / ("kr_e2e_entry_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(home);
        company = home / "drive_c" / "SUITE" / "DEMO";
        fs::create_directories(company);
        for (const char* d : {"USER1", "USER2", "RESOURCE"}) fs::create_directories(home / "drive_c" / "SUITE" / d);
        fs::create_directories(home / "stations");
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a session reads it. KR_BIN_DIR is joined by literal concatenation and must be a
        // string literal. S1 and S2 are the names start passes with --station.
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
        // The key is the first two bytes, the number as word writes it. Eight records follow, 130
        // to 137, each a word and 48 blanks, which fills the record length of 50.
        create("LOCKFILE", "record 50\nkey 0 1/2/text unique fixed\n");
        std::vector<std::string> locks;
        for (int n = 130; n <= 137; ++n) locks.push_back(word(n) + std::string(48, ' '));
        insert("LOCKFILE", locks);
        // G/L and forced balancing are both off unless a test changes them. This needs KRONE to
        // exist, so it stands after the creation loop.
        setOptions('N', 'N');
        insert("KRONE", {numbering(100)});
        // Type in 2 characters, description in 30, account in 8. The tests expect these
        // descriptions and accounts in the recorded lines, so a change here changes their expected
        // dumps too.
        insert("KRTYPE", {padded("01BANK DEPOSIT", 32) + "10000001", padded("02SERVICE CHARGE", 32) + "20000002",
                          padded("03CHECK", 32) + "30000003"});
    }
    // Runs after a failed assertion too. The record manager lets go of its files before the tree
    // is deleted.
    void TearDown() override {
        kr::recman::closeAll();
        fs::remove_all(home);
    }

    // A template that cannot be opened gives an empty text here, not an error.
    static std::string template_(const char* name) {
        std::ifstream in(std::string(KR_SOURCE_DIR) + "/install/templates/" + name + ".tpl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // ASSERT_EQ can only stand in a function returning void, so the status is checked here and not
    // returned. A test may call this again for a file SetUp has made, as the refused-insert test
    // does to give KRTRAN another key.
    void create(const std::string& name, const std::string& tpl) {
        ASSERT_EQ(kr::recman::createFromTemplate(company.string(), name, tpl), 0) << name;
    }
    // The next number is a 4-byte single at positions 9-12; 8 + 4 + 243 makes a record of 255. It
    // serves both to place the record and to build the expected dump.
    static std::string numbering(double next) {
        return padded("R1", 8) + kr::rt::encodeMbfSingle(next) + std::string(243, ' ');
    }
    // "R0" with the G/L switch and the forced-balancing answer.
    void setOptions(char gl, char force) {
        // Each resize fills up to the position before the next character: gl lands on 137, force
        // on 144 and the closing "1" on 255. The whole record is written anew, so a call sets both
        // options and keeps neither from an earlier one.
        std::string options = "R0DEMO COMPANY";
        options.resize(136, ' ');
        options += gl;
        options.resize(143, ' ');
        options += force;
        options.resize(254, ' ');
        options += "1";
        replace("KRONE", "R0", options);
    }
    // Turns forced balancing off again, so a test that wants both must call setOptions after this.
    // The "001" at positions 38-40 matches the extension of the chart file. The chart holds
    // 10000001 and 40000004 but not the accounts of types 02 and 03, so those are available as
    // accounts that are not found.
    void openChart() {
        setOptions('Y', 'N');
        replace("KRONE", "GL", padded("GL", 37) + "001" + std::string(215, ' '));
        create("GLCHART.001", template_("GLCHART.001"));
        insert("GLCHART.001", {padded("10000001CASH IN BANK", 65), padded("40000004OFFICE RENT", 65)});
    }

    // The work file of station S1 and its 82-byte records.
    fs::path workFile() const { return home / "drive_c" / "SUITE" / "WORK001" / "KRTRAN.TMP"; }
    // Takes whole records only: 170 bytes give two, and the last 6 are left out. A missing work
    // file gives an empty list.
    std::vector<std::string> workRecords() const {
        std::ifstream in(workFile(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> records;
        for (std::size_t at = 0; at + 82 <= bytes.size(); at += 82) records.push_back(bytes.substr(at, 82));
        return records;
    }

    // The key scripts' <Signal NAME> and <WaitFor NAME>, seen from the test
    // (the sessions are started with KR_SIGNAL_DIR set to the home).
    bool awaitSignal(const std::string& name) const {
        // 3000 tries of 10 ms wait about 30 seconds at most. The file is not removed, so a name
        // stays signalled for the rest of the test.
        for (int i = 0; i < 3000; ++i) {
            if (fs::exists(home / (name + ".signal"))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void giveSignal(const std::string& name) const { std::ofstream(home / (name + ".signal")) << name << "\n"; }

    // If the open fails, body does not run. A failed assertion inside body returns from body
    // alone, so the close below is still reached. insert and replace pass the same 90 as the calls
    // here; keep them alike.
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
                // Fresh copies for each record, so nothing a call writes back reaches the next
                // insert or the caller's list.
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
            // The status picks the operation: 0 means the record exists and is updated, any other
            // status leads to an insert. The get may have filled data and key, so both are set
            // again before the write.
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
        // Only the output is returned, not the exit status. The tests rely on an empty file giving
        // an empty dump.
        std::vector<std::string> argv{std::string(KR_BIN_DIR) + "/kr-db"};
        argv.insert(argv.end(), args.begin(), args.end());
        return kr::testsupport::RunProgram(argv).output;
    }
    // Uses kr-db's own escaping, so the text can be compared directly with a dump. The records
    // must be listed in the order in which the dump gives them.
    std::string dumpOf(const std::vector<std::string>& records) {
        std::string text;
        for (const std::string& r : records) text += kr::tools::escapeRecord(r) + "\n";
        return text;
    }
    // Cuts the R1 line, with its newline, out of the dump to match dumpOf. Taking the first "R1"
    // works because the R0 and GL records written here do not contain it. Without such a record
    // the result is empty.
    std::string numberingDump() {
        const std::string dump = krdb({"dump", company.string(), "KRONE"});
        const std::size_t at = dump.find("R1");
        return at == std::string::npos ? "" : dump.substr(at, dump.find('\n', at) - at + 1);
    }

    // Returns at once with the child's process id; pass it to finish. The key file is named after
    // the station, so S1 and S2 can run together, but each needs its own log path. The old log is
    // removed so that a reader does not take it for the new one.
    pid_t start(const std::string& station, const std::string& keys, const std::string& log, long pauseUs = 0) {
        const std::string keysPath = (home / (station + ".keys")).string();
        std::ofstream(keysPath) << keys << "\n";
        fs::remove(log);
        const pid_t pid = fork();
        if (pid == 0) {
            // Set after the fork, so the test process and later sessions keep their own
            // environment.
            setenv("KR_PAUSE_US", std::to_string(pauseUs).c_str(), 1);
            setenv("KR_SIGNAL_DIR", home.c_str(), 1);
            const std::string kr = std::string(KR_BIN_DIR) + "/kr";
            const std::string homeText = home.string();
            // The processing date is fixed; it is where 031524 in the expected records comes from.
            execl(kr.c_str(), kr.c_str(), "--home", homeText.c_str(), "--station", station.c_str(), "--date",
                  "03/15/24", "--headless", "--keys", keysPath.c_str(), "--screen-log", log.c_str(), nullptr);
            // Reached only if execl fails. _exit ends the child without running the exit handlers
            // or flushing the buffers copied from the test process, so no test output appears
            // twice.
            _exit(127);
        }
        return pid;
    }
    static int finish(pid_t pid) {
        // Waits with no time limit. A session ended by a signal gives 128 plus its number, as in a
        // shell: signal 9 gives 137.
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
    // Runs station S1 to its end. Every call uses the same log path but leaves the data files
    // alone, so a second session in one test finds what the first recorded.
    int session(const std::string& keys, std::string& log) {
        const std::string logPath = (home / "screen.log").string();
        const int status = finish(start("S1", keys, logPath));
        log = readText(logPath);
        return status;
    }
    // The screens of the log, one per key wait, each with its header line.
    static std::vector<std::string> screens(const std::string& log) {
        std::vector<std::string> out;
        // A new screen starts only where "--- " begins a line. The newline before it stays with
        // the screen that ends there: "--- 1\nA\n--- 2\nB" splits into "--- 1\nA\n" and "---
        // 2\nB".
        for (std::size_t at = log.find("--- "); at != std::string::npos;) {
            const std::size_t end = log.find("\n--- ", at);
            out.push_back(log.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
            at = end == std::string::npos ? end : end + 1;
        }
        return out;
    }
    // Counts screens, not occurrences: a text standing twice on one screen counts once.
    static int screensWith(const std::string& log, std::string_view text) {
        int count = 0;
        for (const std::string& s : screens(log)) count += s.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // Row `row` (1-25) of a screen.
    static std::string rowOf(const std::string& screen, int row) {
        std::istringstream in(screen);
        std::string line;
        for (int i = 0; i <= row && std::getline(in, line); ++i) {
        }
        return line;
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
inline std::string typedLine(const std::string& type, const std::string& debit, const std::string& credit) {
    // The type has two characters and needs no Enter, since a full field moves on by itself. The
    // three Enters after it pass the description and the two account parts. An empty debit is
    // passed with Enter; for an empty credit the closing Enter does that.
    std::string k = "<Enter> <Enter> \"" + type + "\" <Enter> <Enter> <Enter> ";
    k += debit.empty() ? "<Enter> " : "\"" + debit + "\" <Enter> ";
    k += credit.empty() ? "" : "\"" + credit + "\" ";
    return k + "<Enter>\n";
}

}  // namespace kr::entrytest
