// Sessions of the upgrade conversion on an installation made by kr-setup: a
// company whose options record lacks the conversion mark, an earlier KRDIST
// of 30-byte records and an earlier "GL" record. F1 at the menu's notice
// converts it all; a missing template and a run left at a lock change
// nothing, and the next run converts once.
#include "platform/recman/operations.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/values/mbf.h"
#include "tests/support/kr_installation.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace rm = kr::recman;

using kr::testsupport::Padded;
using kr::testsupport::ReadFile;

// Only the exit status comes back; the collected output is dropped, so a caller that needs text
// has to read it from a file, as session does with the screen log.
int runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {}) {
    return kr::testsupport::RunProgram(argv, kr::testsupport::Collect::StandardOutput, environment).status;
}

std::string bin(const char* name) { return std::string(KR_BIN_DIR) + "/" + name; }

// Earlier distribution record: document, type, account, date, amount.
std::string earlier(const std::string& doc, const std::string& type, const std::string& account,
                    const std::string& date, double amount) {
    // The widths add up to the 30 bytes of the earlier template: 6 + 2 + 8 + 6 and an 8-byte MBF
    // double. The document at the front is key 0.
    return Padded(doc, 6) + Padded(type, 2) + Padded(account, 8) + Padded(date, 6) + kr::rt::encodeMbfDouble(amount);
}

// The path starts at offset 5 and the flag N stands at offset 35. The converted record has one
// more "D" before the path, which moves them to 6 and 36.
const std::string kEarlierGl = Padded("GL01DC:\\SUITE\\GL", 35) + "N";

// Each test gets its own installation, prepared as an unconverted company. The helpers reach its
// files through the record manager in the test's own process, while session runs kr as a separate
// program, so every helper closes its file again. An ASSERT in a helper leaves only that helper,
// not the test that called it.
class ConversionSession : public ::testing::Test {
protected:
    fs::path home, company, data;

    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's
        // directories.
        home = fs::temp_directory_path() / ("kr_e2e_convert_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        ASSERT_EQ(runProgram({bin("kr-setup"), "--home", home.string()}), 0);
        company = home / "drive_c" / "SUITE" / "DEMO";
        data = home / "drive_c" / "SUITE" / "DATA";
        // The company as the earlier version left it.
        ASSERT_EQ(rm::createFromTemplate(company.string(), "KRDIST", "record 30\nkey 0 1/6/text duplicates modifiable\n"),
                  0);
        // Inserted out of key order on purpose for the checks: read by key 0, the two 000101
        // records come first, in the order they were inserted, and 000102 last.
        insert("KRDIST", {earlier("000102", "SL", "40000001", "031524", -60.5),
                          earlier("000101", "DP", "10000001", "031524", 100),
                          earlier("000101", "SL", "40000002", "031524", -39.5)});
        std::string r0 = record("KRONE", "R0");
        // Guards the next line, which writes the last byte of the record; record returns an empty
        // string when the read fails.
        ASSERT_EQ(r0.size(), 255u);
        // Offset 254 holds the conversion mark: blank makes the menu ask for the conversion, and a
        // completed run leaves '1' there.
        r0[254] = ' ';
        put("KRONE", r0);
        put("KRONE", Padded(kEarlierGl, 255));
    }
    void TearDown() override {
        // A failed ASSERT can leave a helper before its close, so whatever is still open is closed
        // before the directory goes.
        rm::closeAll();
        fs::remove_all(home);
    }

    std::string session(const std::string& keys) {
        const fs::path keysPath = home / "keys.txt", logPath = home / "screen.log";
        std::ofstream(keysPath) << keys << "\n";
        // Without this, a second session in the same test that wrote no log would return the
        // screens of the first.
        fs::remove(logPath);
        runProgram({bin("kr"), "--home", home.string(), "--date", "03/15/24", "--headless", "--keys",
                    keysPath.string(), "--screen-log", logPath.string()},
                   {"KR_PAUSE_US=0"});
        return ReadFile(logPath.string());
    }

    void open(const std::string& name, int file) {
        // The path travels in the key buffer and is ended by a zero byte.
        std::string path = (company / name).string() + std::string(1, '\0'), data;
        ASSERT_EQ(rm::call(rm::kOpOpen, path, 0, data, file), 0) << name;
    }
    void close(int file) {
        std::string key(30, ' '), data;
        rm::call(rm::kOpClose, key, 0, data, file);
    }
    void insert(const std::string& name, const std::vector<std::string>& records) {
        open(name, 90);
        for (const std::string& r : records) {
            // The record manager writes into its key and data buffers, so it gets copies and not
            // the caller's constant record.
            std::string key(30, ' '), d = r;
            ASSERT_EQ(rm::call(rm::kOpInsert, key, 0, d, 90), 0);
        }
        close(90);
    }
    // Updates or inserts a KRONE record by its id.
    void put(const std::string& name, const std::string& r) {
        open(name, 91);
        std::string key = Padded(r.substr(0, 2), 30), d(255, ' ');
        // The read decides between update and insert. It also fills d with the stored record, so
        // data and key are both set again before the write.
        const bool found = rm::call(rm::kOpGetEqual, key, 0, d, 91) == 0;
        d = r;
        key = Padded(r.substr(0, 2), 30);
        ASSERT_EQ(rm::call(found ? rm::kOpUpdate : rm::kOpInsert, key, 0, d, 91), 0);
        close(91);
    }
    std::string record(const std::string& name, const std::string& id) {
        open(name, 92);
        // The buffer is larger than any record read here; after a successful call d has the
        // record's own length, which is why tests can check for 30 or 255 bytes.
        std::string key = Padded(id, 30), d(400, ' ');
        const int status = rm::call(rm::kOpGetEqual, key, 0, d, 92);
        close(92);
        return status == 0 ? d : std::string();
    }
    std::vector<std::string> records(const std::string& name) {
        std::vector<std::string> out;
        open(name, 93);
        std::string key(30, ' '), d(400, ' ');
        // Any status other than 0 ends the loop, so a read error looks like the end of the file;
        // callers compare the count or the whole list.
        for (int s = rm::call(rm::kOpGetFirst, key, 0, d, 93); s == 0; s = rm::call(rm::kOpGetNext, key, 0, d, 93))
            out.push_back(d);
        close(93);
        return out;
    }

    // The company exactly as SetUp left it.
    void expectUnconverted() {
        const auto dist = records("KRDIST");
        ASSERT_EQ(dist.size(), 3u);
        for (const std::string& r : dist) EXPECT_EQ(r.size(), 30u);
        EXPECT_EQ(dist[0], earlier("000101", "DP", "10000001", "031524", 100));
        EXPECT_EQ(record("KRONE", "GL"), Padded(kEarlierGl, 255));
        EXPECT_EQ(record("KRONE", "R0")[254], ' ');
    }
    void expectConverted() {
        const auto dist = records("KRDIST");
        ASSERT_EQ(dist.size(), 3u);
        // The new record is 65 bytes: document and type (8), 30 bytes of description that the
        // earlier layout lacked, account and date (14), amount (8) and 5 blanks.
        const std::string blanks30(30, ' '), blanks5(5, ' ');
        EXPECT_EQ(dist[0], "000101DP" + blanks30 + "10000001031524" + kr::rt::encodeMbfDouble(100) + blanks5);
        EXPECT_EQ(dist[1], "000101SL" + blanks30 + "40000002031524" + kr::rt::encodeMbfDouble(-39.5) + blanks5);
        EXPECT_EQ(dist[2], "000102SL" + blanks30 + "40000001031524" + kr::rt::encodeMbfDouble(-60.5) + blanks5);
        // Journal 01, detail posting D, direct switch D, the path, the flag N, blanks from 38.
        EXPECT_EQ(record("KRONE", "GL"), Padded("GL01DD" + Padded("C:\\SUITE\\GL", 30) + "N", 255));
        const std::string r1 = record("KRONE", "R1");
        EXPECT_EQ(r1.substr(2, 6), "010180");
        // The number is a 4-byte MBF single at offset 8. It is 1 after this conversion, but a
        // number set beforehand is kept, as the test with 57 shows.
        EXPECT_EQ(kr::rt::decodeMbfSingle(r1.substr(8, 4)), 1.0);
        EXPECT_EQ(record("KRONE", "R0")[254], '1');
    }
};

// The screen KRCONVRT waits on (its first key wait).
std::string conversionScreen(const std::string& log) {
    // Gives an empty string when KRCONVRT never waited for a key. Checks that a text is absent
    // would then pass, so pair them with one for a text that must be there.
    const std::size_t at = log.find("--- KRCONVRT wait");
    if (at == std::string::npos) return "";
    return log.substr(at, log.find("\n--- ", at + 1) - at);
}

TEST_F(ConversionSession, F1AtTheNoticeConvertsDistributionsAndControlRecordsAndTheMenuStartsAgain) {
    const std::string log = session("<F1> <Esc> <Esc>");
    const std::string screen = conversionScreen(log);
    EXPECT_NE(screen.find("CONVERSION COMPLETED SUCCESSFULLY"), std::string::npos) << log;
    EXPECT_NE(screen.find("<Esc>=Proceed to Menu"), std::string::npos) << screen;
    // The completion stands on its own: the notice it was drawn over is gone.
    EXPECT_NE(log.find("NOTICE: CONVERSION REQUIRED"), std::string::npos) << log;
    EXPECT_EQ(screen.find("prior to running this conversion."), std::string::npos) << screen;
    EXPECT_EQ(screen.find("NO MULTI-USER"), std::string::npos) << screen;
    expectConverted();
    // No file under the check name is left.
    std::vector<std::string> names;
    ASSERT_EQ(rm::listFiles(company.string(), names), 0);
    for (const std::string& n : names) EXPECT_EQ(n.find(".CHK"), std::string::npos) << n;

    // Converted once: the menu no longer offers it, and the records stay.
    const std::string again = session("<Esc>");
    // Running expectConverted once more would also catch a second pass, for example a "GL" record
    // with its path shifted again.
    EXPECT_EQ(again.find("<F1>=Proceed"), std::string::npos);
    expectConverted();
}

TEST_F(ConversionSession, ExistingNumberAndNewLayoutAreKept) {
    // The record manager must hold no file open here, because KRDIST is about to be replaced by an
    // empty one made from the installed template.
    rm::closeAll();
    std::string r1 = record("KRONE", "R1");
    r1.replace(8, 4, kr::rt::encodeMbfSingle(57));
    put("KRONE", r1);
    ASSERT_EQ(rm::createFromTemplate(company.string(), "KRDIST",
                                     ReadFile(fs::path(KR_SOURCE_DIR) / "install" / "templates" / "KRDIST.tpl")),
              0);
    const std::string current = Padded("000201DPALREADY IN THE NEW LAYOUT", 38) + "10000001031524" +
                                kr::rt::encodeMbfDouble(5) + std::string(5, ' ');
    insert("KRDIST", {current});
    session("<F1> <Esc> <Esc>");
    // Comparing the whole list shows that the 65-byte record was neither reshaped nor lost nor
    // doubled. expectConverted does not fit here, since it expects the three records of SetUp.
    EXPECT_EQ(records("KRDIST"), std::vector<std::string>{current});
    r1 = record("KRONE", "R1");
    EXPECT_EQ(r1.substr(2, 6), "010180");
    EXPECT_EQ(kr::rt::decodeMbfSingle(r1.substr(8, 4)), 57.0);
    EXPECT_EQ(record("KRONE", "R0")[254], '1');
}

TEST_F(ConversionSession, MissingTemplateLeavesTheCompanyAsItWas) {
    // This is the file the conversion names as its source in the message below.
    ASSERT_EQ(rm::deleteFile((data / "KRDIST").string()), 0);
    // One more Esc than after a successful run: the company is still unconverted when the menu
    // comes back.
    const std::string log = session("<F1> <Esc> <Esc> <Esc>");
    // The message in two rows that fit the screen, the notice cleared.
    const std::string screen = conversionScreen(log);
    // The line breaks and blanks are part of the check: the 68 characters stand centred in 80
    // columns, after 6 blanks.
    EXPECT_NE(screen.find("\n      Init Failed: Source=C:\\SUITE\\DATA\\KRDIST, Dest=C:\\SUITE\\DEMO\\KRDIST,\n"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("\n                                   Status= 12\n"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("prior to running this conversion."), std::string::npos) << screen;
    EXPECT_NE(screen.find("<Esc>=Return to Menu"), std::string::npos);
    EXPECT_EQ(log.find("CONVERSION COMPLETED"), std::string::npos);
    expectUnconverted();
}

TEST_F(ConversionSession, RunLeftAtALockChangesNothingAndTheNextRunConvertsOnce) {
    // Another station holds "R0": the conversion stops there after it has
    // re-initialised KRDIST and changed "GL" and "R1".
    open("KRONE", 95);
    std::string key = Padded("R0", 30), d(255, ' ');
    // The lock bias turns the read into one that holds the record. It belongs to file 95 of this
    // process, so kr meets it as another station's lock until the close below.
    ASSERT_EQ(rm::call(rm::kOpGetEqual + rm::kLockBias, key, 0, d, 95), 0);
    const std::string log = session("<F1> <Esc> <Esc> <Esc>");
    EXPECT_NE(log.find("LOCK ACTIVE"), std::string::npos);
    EXPECT_EQ(log.find("CONVERSION COMPLETED"), std::string::npos);
    close(95);
    // "GL" and the 30-byte KRDIST records must be back, although the run had already changed both
    // when it met the lock.
    expectUnconverted();

    const std::string second = session("<F1> <Esc> <Esc>");
    EXPECT_NE(second.find("CONVERSION COMPLETED SUCCESSFULLY"), std::string::npos);
    expectConverted();
}

}  // namespace
