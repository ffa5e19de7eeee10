// Headless sessions of the correction of recorded transactions: the menu's
// "Correct Transactions" starts a stand-in for report selection that hands
// over report 7's sequence and ranges and chains KRTRNENT, which loads the
// selected transactions from KRTRAN; F1 replaces them and goes back to
// report selection, Esc to the menu. KRTRAN, "R1" and the work file are
// checked afterwards; another station changes, removes, adds or locks
// transactions of the selection between the load and F1.
#include "tests/e2e/entry/entry_session_fixture.h"

#include <algorithm>

namespace {

using namespace kr::entrytest;

class CorrectionSession : public EntrySession {
protected:
    void SetUp() override {
        EntrySession::SetUp();
        // The installation's programs, with the stand-in for report selection.
        const fs::path programs = home / "programs";
        fs::create_directories(programs);
        for (const char* program : {"KRMENU", "KRTRNENT"})
            fs::create_symlink(fs::path(KR_BIN_DIR) / program, programs / program);
        fs::create_symlink(KR_STAND_IN, programs / "KRRPTMNT");
        std::string settings = readText((home / "kr.conf").string());
        const std::string setting = "program_directory = ";
        const std::size_t at = settings.find(setting);
        ASSERT_NE(at, std::string::npos);
        settings.replace(at, settings.find('\n', at) - at, setting + programs.string());
        std::ofstream(home / "kr.conf", std::ios::trunc) << settings;
    }

    // Report 7's hand-over for the next start of report selection.
    void handOver(int sequence, const std::vector<std::string>& values) {
        std::ofstream out(home / "handover.7");
        out << "sequence " << sequence << "\n";
        for (std::size_t k = 0; k < values.size(); ++k) out << "value " << k + 1 << " " << values[k] << "\n";
    }
    // Row 25 of the screen report selection found at each of its starts.
    std::vector<std::string> reportSelectionStarts() const {
        std::vector<std::string> rows;
        std::istringstream in(readText((home / "rptsel-starts.log").string()));
        for (std::string line; std::getline(in, line);) rows.push_back(line);
        return rows;
    }

    std::vector<std::string> transactions() {
        std::vector<std::string> lines;
        std::istringstream in(krdb({"dump", company.string(), "KRTRAN"}));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    std::vector<std::string> dumpLines(const std::vector<std::string>& records) {
        std::vector<std::string> lines;
        for (const std::string& r : records) lines.push_back(kr::tools::escapeRecord(r));
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    void removeTransaction(const std::string& doc) {
        withFile("KRTRAN", [&] {
            std::string key = padded(doc, 30);
            std::string data;
            ASSERT_EQ(kr::recman::call(kr::recman::kOpGetEqual, key, 0, data, 90), 0);
            key = padded(doc, 30);
            ASSERT_EQ(kr::recman::call(kr::recman::kOpDelete, key, 0, data, 90), 0);
        });
    }
};

// Account 10000001 in March 2024 (sequence 2): A, B and C are loaded, in the
// order of key 1 (account, then MMDDYY).
const std::string A = transaction("000200", "030124", "01", "BANK DEPOSIT", "10000001", 10);
const std::string B = transaction("000201", "030524", "03", "CHECK", "10000001", -25);
const std::string C = transaction("000202", "031024", "01", "BANK DEPOSIT", "10000001", 10.125);
const std::string February = transaction("000203", "022824", "01", "FEBRUARY DEPOSIT", "10000001", 7);
const std::string OtherAccount = transaction("000204", "030324", "03", "OTHER ACCOUNT", "30000003", -3);
const std::string April = transaction("000205", "040124", "01", "APRIL DEPOSIT", "10000001", 1);
const std::vector<std::string> MarchRange = {"10000001", "10000001", "240301", "240331"};

// From the menu to the correction screen.
const std::string ToCorrection = "<Down> <Enter>\n";
// Line 1's debit (field 9) made 12.5, then on to its credit.
const std::string ChangeFirstDebit = "<Right> <Right> <Right> <Right> <Right> <Right> <Right> <Right> \"12.5\" <Enter>\n";

TEST_F(CorrectionSession, AMonthOfOneAccountIsLoadedChangedAndReplaced) {
    insert("KRTRAN", {A, B, C, February, OtherAccount, April});
    handOver(2, MarchRange);
    std::string keys = ToCorrection + ChangeFirstDebit;
    keys += "<Down> <F2>\n";                                                          // line 2 (B) cleared
    keys += "<Down> <Down> <Left> <Left> <Left> <Left> <Left> <Left> <Left> <Left> <Left>\n";  // line 4, field 1
    keys += typedLine("02", "", "5.5");
    keys += "<F1> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;

    std::string loaded;
    for (const std::string& s : screens(log))
        if (loaded.empty() && s.rfind("--- KRTRNENT", 0) == 0) loaded = s;
    EXPECT_NE(rowOf(loaded, 1).find("CORRECT TRANSACTIONS"), std::string::npos) << loaded;
    EXPECT_NE(rowOf(loaded, 5).find("000200│03/01/24│01│BANK DEPOSIT"), std::string::npos) << loaded;
    EXPECT_NE(rowOf(loaded, 6).find("000201│03/05/24│03│CHECK                      │1000-0001│           │25"),
              std::string::npos)
        << "a blank debit and a credit of 25" << loaded;
    EXPECT_NE(rowOf(loaded, 7).find("10.13"), std::string::npos) << loaded;
    EXPECT_EQ(rowOf(loaded, 8).find("0002"), std::string::npos) << "February, April and the other account stay out";
    EXPECT_NE(rowOf(loaded, 23).find("TOTAL DEBITS:       20.13"), std::string::npos) << loaded;
    EXPECT_NE(rowOf(loaded, 23).find("TOTAL CREDITS:       25.00"), std::string::npos) << loaded;

    // A changed, B gone, C as it was to the last place, the new line added,
    // the transactions outside the range untouched.
    const std::string changedA = transaction("000200", "030124", "01", "BANK DEPOSIT", "10000001", 12.5);
    const std::string added = transaction("000100", "031524", "02", "SERVICE CHARGE", "20000002", -5.5);
    EXPECT_EQ(transactions(), dumpLines({changedA, C, February, OtherAccount, April, added})) << log;
    EXPECT_EQ(numberingDump(), dumpOf({numbering(101)}));

    // F1 went on to report selection with "RETURNING TO MENU" on the screen;
    // report selection, without a new hand-over, went back to the menu.
    const std::vector<std::string> starts = reportSelectionStarts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NE(starts[1].find("RETURNING TO MENU"), std::string::npos) << starts[1];
    EXPECT_NE(log.find("--- KRMENU", log.rfind("--- KRTRNENT")), std::string::npos) << log;
}

TEST_F(CorrectionSession, EighteenTransactionsFillTwoPagesAndAreStoredAgainAsTheyWere) {
    // A from-bound with "?" reads from the first record of key 0; the range
    // test still leaves 000090 out.
    std::vector<std::string> stored{transaction("000090", "030124", "01", "BELOW THE RANGE", "10000001", 1)};
    for (int i = 0; i < 18; ++i)
        stored.push_back(transaction("000" + std::to_string(100 + i), "030124", i % 2 ? "03" : "01", "ITEM",
                                     "10000001", i % 2 ? -(i + 0.25) : i + 0.5));
    insert("KRTRAN", stored);
    handOver(1, {"00010?", "zzzzzz"});
    std::string log;
    ASSERT_EQ(session(ToCorrection + "<PgDn> <PgUp> <F1> <Esc>", log), 0) << log;

    EXPECT_NE(lastScreenWith(log, "PAGE  2").find("000117│03/01/24│03│ITEM"), std::string::npos) << log;
    EXPECT_EQ(lastScreenWith(log, "PAGE  2").find("000116"), std::string::npos) << log;
    EXPECT_EQ(log.find("000090"), std::string::npos) << log;
    EXPECT_EQ(transactions(), dumpLines(stored)) << "stored byte for byte as before";
    EXPECT_EQ(numberingDump(), dumpOf({numbering(100)}));
    EXPECT_EQ(reportSelectionStarts().size(), 2u);
}

TEST_F(CorrectionSession, TheLoadFillsTheLastPageOfTheWorkFileWithBlankRecords) {
    std::vector<std::string> stored;
    for (int i = 0; i < 18; ++i) stored.push_back(transaction("000" + std::to_string(100 + i), "030124", "01", "ITEM", "10000001", 1));
    insert("KRTRAN", stored);
    handOver(1, {"??????", "zzzzzz"});
    const std::string logPath = (home / "screen.log").string();
    const pid_t pid = start("S1", ToCorrection + "<Signal LOADED> <WaitFor CHECKED> <Esc> <Esc>", logPath);
    ASSERT_TRUE(awaitSignal("LOADED")) << readText(logPath);
    const std::vector<std::string> work = workRecords();
    ASSERT_EQ(work.size(), 34u);
    EXPECT_EQ(work[17], workLine("000117", "030124", "01", "ITEM", "10000001", "1", ""));
    for (std::size_t r = 18; r < 34; ++r) EXPECT_EQ(work[r], std::string(82, ' ')) << "record " << r + 1;
    giveSignal("CHECKED");
    ASSERT_EQ(finish(pid), 0) << readText(logPath);
    EXPECT_EQ(transactions(), dumpLines(stored));
}

TEST_F(CorrectionSession, NothingSelectedGivesABlankPageWhoseLinesAreAdded) {
    insert("KRTRAN", {February});
    handOver(2, MarchRange);
    std::string log;
    ASSERT_EQ(session(ToCorrection + typedLine("01", "10", "") + "<F1> <Esc>", log), 0) << log;
    EXPECT_EQ(transactions(),
              dumpLines({February, transaction("000100", "031524", "01", "BANK DEPOSIT", "10000001", 10)}));
    EXPECT_EQ(numberingDump(), dumpOf({numbering(101)}));
}

TEST_F(CorrectionSession, ARefusedInsertPutsTheDeletedTransactionsBack) {
    // Document numbers unique: a new line with the number of a transaction
    // outside the selection is refused after the selection was deleted.
    create("KRTRAN", "record 60\nkey 0 1/6/text unique modifiable\n");
    const std::string outside = transaction("000300", "030124", "01", "OUTSIDE", "10000001", 1);
    insert("KRTRAN", {A, B, outside});
    handOver(1, {"000200", "000299"});
    std::string keys = ToCorrection + ChangeFirstDebit;
    keys += "<Down> <Down> <Left> <Left> <Left> <Left> <Left> <Left> <Left> <Left> <Left>\n";  // line 3, field 1
    keys += "\"000300\" <Enter> \"01\" <Enter> <Enter> <Enter> \"5\" <Enter> <Enter>\n";
    keys += "<F1> <Enter> <Esc> \"Y\" <Enter> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_NE(log.find("Line 3 of page 1 refused (status 5) - nothing recorded"), std::string::npos) << log;
    EXPECT_EQ(transactions(), dumpLines({A, B, outside})) << "the deletions undone with the inserts";
    EXPECT_EQ(numberingDump(), dumpOf({numbering(100)}));
    EXPECT_EQ(reportSelectionStarts().size(), 1u);
}

// What another station does between the load and F1.
enum class Other { Changes, Removes, Adds, Locks };

struct OtherStationCase {
    const char* name;
    Other other;
    bool replaced;  // F1 replaced the selection
};

class CorrectionAgainstAnotherStation : public CorrectionSession,
                                        public ::testing::WithParamInterface<OtherStationCase> {};

TEST_P(CorrectionAgainstAnotherStation, OnlyAnUntouchedSelectionIsReplaced) {
    const OtherStationCase& c = GetParam();
    insert("KRTRAN", {A, B, C, February});
    handOver(2, MarchRange);
    const std::string changedB = transaction("000201", "030524", "03", "CHECK CHANGED", "10000001", -26);
    const std::string addedThere = transaction("000300", "031524", "01", "ADDED THERE", "10000001", 3);

    std::string keys = ToCorrection + ChangeFirstDebit + "<Signal LOADED> <WaitFor DONE> <F1>\n";
    // Refused: Enter on the notice, the typed change still on the screen, Esc
    // and its question. At LOCK ACTIVE Esc asks the same question: "N" keeps
    // the lines, and F1 once the lock is gone replaces the selection.
    if (c.other == Other::Locks) keys += "<Esc> \"N\" <Enter> <Signal KEPT> <WaitFor FREED> <F1>\n";
    else if (!c.replaced) keys += "<Enter> <Signal REFUSED> <WaitFor SEEN> <Esc> \"Y\" <Enter>\n";
    keys += "<Esc>";
    const std::string logPath = (home / "screen.log").string();
    const pid_t pid = start("S1", keys, logPath);
    ASSERT_TRUE(awaitSignal("LOADED")) << readText(logPath);

    constexpr int HolderFile = 92;
    bool holding = false;
    switch (c.other) {
    case Other::Changes: replace("KRTRAN", "000201", changedB); break;
    case Other::Removes: removeTransaction("000201"); break;
    case Other::Adds: insert("KRTRAN", {addedThere}); break;
    case Other::Locks: {
        std::string path = (company / "KRTRAN").string() + std::string(1, '\0');
        std::string data;
        ASSERT_EQ(kr::recman::call(kr::recman::kOpOpen, path, 0, data, HolderFile), 0);
        std::string key = padded("000201", 30);
        ASSERT_EQ(kr::recman::call(kr::recman::kOpGetEqual + kr::recman::kLockBias, key, 0, data, HolderFile), 0);
        kr::recman::dropKeptReads();
        holding = true;
        break;
    }
    }
    giveSignal("DONE");
    if (holding) {
        ASSERT_TRUE(awaitSignal("KEPT")) << readText(logPath);
        const std::vector<std::string> work = workRecords();
        ASSERT_FALSE(work.empty());
        EXPECT_EQ(work[0], workLine("000200", "030124", "01", "BANK DEPOSIT", "10000001", "12.5", ""));
        EXPECT_EQ(transactions(), dumpLines({A, B, C, February})) << "nothing changed yet";
        std::string key(30, ' ');
        std::string data;
        kr::recman::call(kr::recman::kOpClose, key, 0, data, HolderFile);
        holding = false;
        giveSignal("FREED");
    }
    if (!c.replaced && c.other != Other::Locks) {
        ASSERT_TRUE(awaitSignal("REFUSED")) << readText(logPath);
        // Nothing typed is lost: line 1 still holds the changed debit, on the
        // screen and in the work file.
        const std::vector<std::string> work = workRecords();
        ASSERT_FALSE(work.empty());
        EXPECT_EQ(work[0], workLine("000200", "030124", "01", "BANK DEPOSIT", "10000001", "12.5", ""));
        const std::vector<std::string> shown = screens(readText(logPath));
        EXPECT_NE(rowOf(shown.back(), 5).find("12.5"), std::string::npos) << shown.back();
        if (c.other == Other::Changes) {
            // The transaction the refused deletion stopped at is not left
            // locked while the user goes on.
            withFile("KRTRAN", [&] {
                std::string key = padded("000201", 30);
                std::string data;
                EXPECT_EQ(kr::recman::call(kr::recman::kOpGetEqual + kr::recman::kLockBias, key, 0, data, 90), 0);
            });
        }
        giveSignal("SEEN");
    }
    const int status = finish(pid);
    if (holding) {
        std::string key(30, ' ');
        std::string data;
        kr::recman::call(kr::recman::kOpClose, key, 0, data, HolderFile);
    }
    ASSERT_EQ(status, 0) << readText(logPath);
    const std::string log = readText(logPath);

    const std::string changedA = transaction("000200", "030124", "01", "BANK DEPOSIT", "10000001", 12.5);
    switch (c.other) {
    case Other::Changes:
        EXPECT_EQ(transactions(), dumpLines({A, changedB, C, February})) << log;
        break;
    case Other::Removes:
        EXPECT_EQ(transactions(), dumpLines({A, C, February})) << log;
        break;
    case Other::Adds:
        EXPECT_EQ(transactions(), dumpLines({changedA, B, C, February, addedThere})) << "the added one left alone" << log;
        break;
    case Other::Locks:
        EXPECT_EQ(transactions(), dumpLines({changedA, B, C, February})) << log;
        EXPECT_NE(log.find("LOCK ACTIVE"), std::string::npos) << log;
        break;
    }
    if (c.replaced) {
        EXPECT_EQ(numberingDump(), dumpOf({numbering(100)}));
        EXPECT_EQ(reportSelectionStarts().size(), 2u);
    } else {
        EXPECT_EQ(numberingDump(), dumpOf({numbering(100)})) << "nothing stored";
        EXPECT_EQ(reportSelectionStarts().size(), 1u) << "back to the menu, not to report selection";
        if (c.other != Other::Locks) {
            EXPECT_NE(log.find("UPDATE CONFLICT - Pass Aborted, Nothing Changed"), std::string::npos) << log;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stations, CorrectionAgainstAnotherStation,
                         ::testing::Values(OtherStationCase{"Changes", Other::Changes, false},
                                           OtherStationCase{"Removes", Other::Removes, false},
                                           OtherStationCase{"Adds", Other::Adds, true},
                                           OtherStationCase{"Locks", Other::Locks, true}),
                         [](const ::testing::TestParamInfo<OtherStationCase>& info) { return info.param.name; });

TEST_F(CorrectionSession, EscReturnsToTheMenuAndLeavesKrtranAsItWas) {
    insert("KRTRAN", {A, B, C});
    handOver(2, MarchRange);
    // Without a change Esc leaves at once; after a change it asks first.
    std::string log;
    ASSERT_EQ(session(ToCorrection + "<Esc> <Esc>", log), 0) << log;
    EXPECT_EQ(log.find("Abort without"), std::string::npos) << log;
    EXPECT_EQ(reportSelectionStarts().size(), 1u);

    handOver(2, MarchRange);
    ASSERT_EQ(session(ToCorrection + "<F2> <Esc> \"Y\" <Enter> <Esc>", log), 0) << log;
    EXPECT_NE(log.find("Abort without processing entries (Y/N)?"), std::string::npos) << log;
    EXPECT_NE(log.find("--- KRMENU", log.rfind("--- KRTRNENT")), std::string::npos) << log;
    EXPECT_EQ(reportSelectionStarts().size(), 2u) << "each session started report selection once";
    EXPECT_EQ(transactions(), dumpLines({A, B, C}));
    EXPECT_EQ(numberingDump(), dumpOf({numbering(100)}));
}

}  // namespace
