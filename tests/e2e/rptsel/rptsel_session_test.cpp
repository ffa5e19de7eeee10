// Report selection sessions from the menu on an installation made by
// kr-setup: a blank parameter screen processed to the screen, a parameter
// set saved with "@" and run again from the SELECTION list without the
// screen, and correction by a chosen sequence with no output selection. The
// stand-in chained in the report's place records what it was handed.
#include "tests/support/kr_installation.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class Installation : public kr::testsupport::KrInstallation {
public:
    explicit Installation(const std::string& name) : KrInstallation("rptsel", name) {
        fs::create_directories(home() + "/bin");
        for (const char* p : {"KRMENU", "KRRPTMNT"}) fs::create_symlink(std::string(KR_BIN_DIR) + "/" + p, home() + "/bin/" + p);
        // One probe binary is linked under six program names. It takes its name from argv[0], so
        // the "program" item of a hand-over tells which report was chained.
        for (const char* p : {"KRMLTLST", "KRCSHBLD", "KRDSTRPT", "KRRECRPT", "KRTRNENT", "KRRECENT"})
            fs::create_symlink(KR_PROBE, home() + "/bin/" + p);
    }
    std::string probeLog() const { return home() + "/probe.log"; }

    // Runs kr once on the given key script, waits for it and returns its status. The screen log is
    // removed first, so `log` holds this session alone. The probe log is left in place, so
    // hand-overs add up over the sessions of one test.
    int Session(const std::string& keys, std::string& log) {
        const std::string keysPath = home() + "/s1.keys";
        const std::string logPath = home() + "/s1.log";
        std::ofstream(keysPath) << keys << "\n";
        fs::remove(logPath);
        // The environment is changed in the child, after the fork, so the test process and later
        // tests keep their own. If execl fails, _exit(127) ends the child at once; returning would
        // run the rest of the test a second time.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("KR_PAUSE_US", "0", 1);
            ::setenv("KR_PROGRAM_DIR", (home() + "/bin").c_str(), 1);
            ::setenv("RPTSEL_PROBE_LOG", probeLog().c_str(), 1);
            const std::string kr = std::string(KR_BIN_DIR) + "/kr";
            ::execl(kr.c_str(), kr.c_str(), "--home", home().c_str(), "--station", "S1", "--date", "03/15/24",
                    "--headless", "--keys", keysPath.c_str(), "--screen-log", logPath.c_str(), nullptr);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        log = kr::testsupport::ReadFile(logPath);
        // A session killed by a signal gets a status of its own, never 0: signal 11 gives 128 + 11
        // = 139, so ASSERT_EQ(..., 0) also catches crashes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The hand-overs the stand-in recorded, in order.
    std::vector<std::map<std::string, std::string>> HandOvers() const {
        // The list starts with one empty map to fill, and each "end" line opens another, so one
        // map too many is always left over and is dropped after the loop. Two blocks make three
        // maps and return two. With no probe log nothing is read and the result is empty, which is
        // how tests show that no report was chained.
        std::vector<std::map<std::string, std::string>> all(1);
        std::ifstream in(probeLog());
        for (std::string line; std::getline(in, line);) {
            if (line == "end") {
                all.emplace_back();
                continue;
            }
            // The split is at the first '=', so a value may itself contain one. Brackets written
            // by the probe stay in the value, which keeps trailing blanks visible: "RangeValue1=[A
            // ]0" gives "[A ]0".
            const auto eq = line.find('=');
            all.back()[line.substr(0, eq)] = line.substr(eq + 1);
        }
        all.pop_back();
        return all;
    }

    std::string Dump(const std::string& file) const { return DumpText(file); }

    // kr-db load of `records` (one record a line) into the company's file.
    bool Load(const std::string& file, const std::string& records) {
        // The records go through a file in the home directory, as LoadFrom takes a path. Callers
        // end each record with a newline themselves.
        const std::string input = home() + "/" + file + ".load";
        std::ofstream(input, std::ios::binary) << records;
        return LoadFrom(file, input);
    }
};

// Valid only inside a running test, since googletest has no current test info outside one.
std::string TestName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// The trailing blank matters: key scripts are built by joining strings, and the next key must stay
// a separate word.
const std::string ReportsMenu = "<Down> <Down> <Down> <Down> <Down> <Enter> ";

TEST(ReportSelectionSession, CashAccountListingFromABlankScreenToTheScreen) {
    Installation inst(TestName());
    ASSERT_EQ(inst.error(), "");
    std::string log;
    // Beginning account 1000-0001 typed through both parts, the ending left
    // blank; F1 processes, the screen is chosen.
    const std::string keys = ReportsMenu + "<Enter> <Down> <Down> \"10000001\" <F1> <Down> <Enter> <Esc> <Esc> <Esc>";
    ASSERT_EQ(inst.Session(keys, log), 0) << log;
    EXPECT_NE(log.find("CASH ACCOUNT FILE LISTING"), std::string::npos) << log;
    EXPECT_NE(log.find("BEGINNING CASH ACCOUNT"), std::string::npos) << log;
    const auto h = inst.HandOvers();
    // The count is asserted, not just expected, because h[0] below would be out of bounds on an
    // empty list.
    ASSERT_EQ(h.size(), 1u) << log;
    EXPECT_EQ(h[0].at("program"), "KRMLTLST");
    EXPECT_EQ(h[0].at("ListingType"), "1");
    EXPECT_EQ(h[0].at("SequenceNumber"), "1");
    EXPECT_EQ(h[0].at("SequenceKeyNumber1"), "0");
    // The probe writes a range as position, length, type and input length, so this is eight
    // characters from position 1.
    EXPECT_EQ(h[0].at("Range1"), "1,8,6,8");
    // The digit after the bracket is RangeDefault: 0 for the typed beginning, 1 for the ending
    // left blank, which is filled with eight z's as the upper bound.
    EXPECT_EQ(h[0].at("RangeValue1"), "[10000001]0");
    EXPECT_EQ(h[0].at("RangeValue2"), "[zzzzzzzz]1");
    EXPECT_EQ(h[0].at("FieldValue1"), "[O]");
    // The account typed as 10000001 is also handed over in its two parts, 1000 and 0001.
    EXPECT_EQ(h[0].at("FieldValue4"), "[1000]");
    EXPECT_EQ(h[0].at("FieldValue5"), "[0001]");
    EXPECT_EQ(h[0].at("ProgramTitle"), "[CASH ACCOUNT FILE LISTING]");
    EXPECT_EQ(h[0].at("OutputDevice"), "2");
    EXPECT_EQ(h[0].at("WidthMode"), "1");
}

TEST(ReportSelectionSession, SavedSetWithTodayRunsFromTheSelectionList) {
    Installation inst(TestName());
    ASSERT_EQ(inst.error(), "");
    std::string log;
    // Report 5: key AB, description, AS OF DATE "@", answers y and n; Add
    // (Alt+A, F1), then Process (Alt+O, F1) to the screen.
    const std::string item = ReportsMenu + "<Down> <Down> <Down> <Down> <Down> <Down> <Enter> ";
    std::string keys = item + "\"AB\" \"MONTHLY\" <Enter> \"@\" <Enter> <Enter> <Enter> \"y\" \"n\" ";
    keys += "<Alt+A> <F1> <Alt+O> <F1> <Down> <Enter> <Esc> <Esc> <Esc>";
    ASSERT_EQ(inst.Session(keys, log), 0) << log;
    const std::string dump = inst.Dump("KRPARAMS");
    EXPECT_NE(dump.find("ABMONTHLY"), std::string::npos) << dump;
    // The set keeps the "@" itself, padded to the six characters of a date, and not the day it was
    // saved on. The answers typed as y and n are stored in upper case.
    EXPECT_NE(dump.find("@     YN"), std::string::npos) << dump;
    EXPECT_NE(dump.find("051"), std::string::npos) << dump;

    // The set chosen in the SELECTION list runs without the screen.
    ASSERT_EQ(inst.Session(item + "<Enter> <Down> <Enter> <Esc> <Esc> <Esc>", log), 0) << log;
    // The log was replaced by the second session, so this finds the list shown there.
    EXPECT_NE(log.find("SELECTION:"), std::string::npos) << log;
    const auto h = inst.HandOvers();
    // One hand-over comes from processing in the first session and one from the saved set in the
    // second, in that order, because the probe appends.
    ASSERT_EQ(h.size(), 2u) << log;
    for (const auto& run : h) {
        EXPECT_EQ(run.at("program"), "KRDSTRPT");
        EXPECT_EQ(run.at("SequenceNumber"), "1");
        EXPECT_EQ(run.at("SequenceKeyNumber1"), "0");
        EXPECT_EQ(run.at("Range1"), "0,0,0,0");
        // "@" has become the session date 03/15/24, split into month, day and year, in both runs.
        EXPECT_EQ(run.at("FieldValue4"), "[03]");
        EXPECT_EQ(run.at("FieldValue5"), "[15]");
        EXPECT_EQ(run.at("FieldValue6"), "[24]");
        EXPECT_EQ(run.at("FieldValue7"), "[Y]");
        EXPECT_EQ(run.at("FieldValue8"), "[N]");
        EXPECT_EQ(run.at("ProgramTitle"), "[DISTRIBUTION TO G/L REPORT]");
    }
    EXPECT_EQ(h[0].at("FieldValue1"), "[O]");
    EXPECT_EQ(h[1].at("FieldValue1"), "[I]");
}

TEST(ReportSelectionSession, CorrectionBySequenceChainsWithoutOutputSelection) {
    Installation inst(TestName());
    ASSERT_EQ(inst.error(), "");
    std::string log;
    // After F1 no keys choose an output, unlike the listings, which need <Down> <Enter> there. An
    // unexpected output selection would take the <Esc> keys and leave no hand-over.
    ASSERT_EQ(inst.Session("<Down> <Down> <Enter> <Down> <Enter> <F1> <Esc> <Esc>", log), 0) << log;
    EXPECT_NE(log.find("SEQUENCE BY:"), std::string::npos) << log;
    const auto h = inst.HandOvers();
    ASSERT_EQ(h.size(), 1u) << log;
    EXPECT_EQ(h[0].at("program"), "KRTRNENT");
    EXPECT_EQ(h[0].at("ListingType"), "1");
    EXPECT_EQ(h[0].at("SequenceNumber"), "2");
    EXPECT_EQ(h[0].at("SequenceKeyNumber1"), "1");
    // Positions count from 1. A KRTRAN record holds number (6), date (6), type (2) and description
    // (30), so the account starts at 6 + 6 + 2 + 30 + 1 = 45 and the date of Range2 at 7.
    EXPECT_EQ(h[0].at("Range1"), "45,8,6,8");
    EXPECT_EQ(h[0].at("Range2"), "7,6,5,6");
    // Nothing was typed, so each beginning is blank and each ending all z's at the range's length,
    // with the default flag 1.
    EXPECT_EQ(h[0].at("RangeValue1"), "[        ]1");
    EXPECT_EQ(h[0].at("RangeValue2"), "[zzzzzzzz]1");
    EXPECT_EQ(h[0].at("RangeValue3"), "[      ]1");
    EXPECT_EQ(h[0].at("RangeValue4"), "[zzzzzz]1");
    EXPECT_EQ(h[0].at("FieldValue1"), "[M]");
    EXPECT_EQ(h[0].at("ProgramTitle"), "[CORRECT TRANSACTIONS BY: ACCOUNT NO./DATE]");
    EXPECT_EQ(h[0].at("OutputDevice"), "0");
}

TEST(ReportSelectionSession, EscOnTheSequenceListReturnsToTheMenu) {
    Installation inst(TestName());
    ASSERT_EQ(inst.error(), "");
    std::string log;
    ASSERT_EQ(inst.Session("<Down> <Down> <Enter> <Esc> <Esc> <Esc>", log), 0) << log;
    EXPECT_TRUE(inst.HandOvers().empty());
    // The search for the menu starts at the sequence list, so the menu shown at the start of the
    // session does not count. If the list never appeared, the start is npos and the check fails
    // too.
    EXPECT_NE(log.find("--- KRMENU", log.find("SEQUENCE BY:")), std::string::npos) << log;
}

using kr::testsupport::Padded;

// Must stay below ReportsMenu: globals of one source file are initialized in order, and this one
// copies it.
const std::string TypeList = ReportsMenu + "<Down> <Enter> ";

TEST(ReportSelectionSession, SetActionsOnTheDistributionTypeScreen) {
    Installation inst(TestName());
    ASSERT_EQ(inst.error(), "");
    std::string keys = TypeList;
    keys += "\"A1\" \"FIRST SET\" <Enter> <Alt+A> <F1> ";                          // Add A1
    keys += "<F2> \"B1\" \"SECOND SET\" <Enter> \"C\" <Enter> <Alt+A> <F1> ";      // Add B1
    // With two sets on file, First shows A1, the first Next B1, and the second Next runs off the
    // end. Steps meant to be refused, here and below, are followed by an extra <Enter>.
    keys += "<F2> <Alt+F> <F1> <Alt+N> <F1> <Alt+N> <F1> <Enter> ";                 // First, Next, Next past the end
    keys += "<F2> \"A1\" <Alt+A> <F1> <Enter> ";                                     // Add of an existing key
    keys += "<F2> <Alt+A> <F1> <Enter> ";                                             // Add without a key
    keys += "<Alt+I> <F1> <Alt+D> <F1> ";                                             // Inquire the first set, Delete it
    keys += "<Esc> <Esc> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(inst.Session(keys, log), 0) << log;
    EXPECT_NE(log.find("   END OF KEY - 'LISTING KEY'"), std::string::npos) << log;
    EXPECT_NE(log.find("DUPLICATE KEY VALUE"), std::string::npos) << log;
    EXPECT_NE(log.find("INVALID LISTING KEY"), std::string::npos) << log;
    EXPECT_NE(log.find("SECOND SET"), std::string::npos) << log;
    const std::string dump = inst.Dump("KRPARAMS");
    EXPECT_EQ(dump.find("FIRST SET"), std::string::npos) << dump;
    // The key takes 2 characters and the description 25, which makes 27. The range follows as two
    // 2-character values: "C " and a blank ending.
    EXPECT_NE(dump.find(Padded("B1SECOND SET", 27) + "C   "), std::string::npos) << dump;
    EXPECT_NE(dump.find("021"), std::string::npos) << dump;
    EXPECT_TRUE(inst.HandOvers().empty());
}

TEST(ReportSelectionSession, EndingBeforeBeginningPutsTheCursorBackOnTheBeginning) {
    Installation inst(TestName());
    ASSERT_EQ(inst.error(), "");
    // B to A is refused as the ending is left; the A typed next lands in the
    // beginning, and A to A is processed.
    const std::string keys =
        TypeList + "<Down> <Down> \"B\" <Enter> \"A\" <Enter> \"A\" <Enter> <F1> <Down> <Enter> <Esc> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(inst.Session(keys, log), 0) << log;
    const auto h = inst.HandOvers();
    ASSERT_EQ(h.size(), 1u) << log;
    EXPECT_EQ(h[0].at("ListingType"), "2");
    EXPECT_EQ(h[0].at("Range1"), "1,2,3,2");
    // Had B to A been accepted, the second A would not have replaced the beginning and this would
    // read "[B ]0". The single letter is padded to the key's two characters.
    EXPECT_EQ(h[0].at("RangeValue1"), "[A ]0");
    EXPECT_EQ(h[0].at("RangeValue2"), "[A ]0");
    EXPECT_EQ(h[0].at("FieldValue2"), "[  ]");
}

TEST(ReportSelectionSession, EscInTheOutputSelectionReturnsToTheMenu) {
    Installation inst(TestName());
    ASSERT_EQ(inst.error(), "");
    std::string log;
    ASSERT_EQ(inst.Session(ReportsMenu + "<Enter> <F1> <Esc> <Esc> <Esc>", log), 0) << log;
    EXPECT_TRUE(inst.HandOvers().empty());
    // Searching from the last KRRPTMNT screen proves that the menu came after it, not just before.
    EXPECT_NE(log.find("--- KRMENU", log.rfind("--- KRRPTMNT")), std::string::npos) << log;
}

TEST(ReportSelectionSession, SavedSetWhoseRangeNoLongerConvertsOpensTheScreen) {
    Installation inst(TestName());
    // The layout is the one the type screen saves: key and description in 27 characters, then
    // beginning "B " and ending "A ", an order the screen would refuse. The set is therefore
    // loaded straight into the file.
    std::string record = Padded("K1OUT OF ORDER", 27) + "B A ";
    record = Padded(record, 251) + "021";
    record = Padded(record, 255);
    ASSERT_TRUE(inst.Load("KRPARAMS", record + "\n"));
    ASSERT_EQ(inst.error(), "");
    // The set is chosen; its ending is refused, so the screen shows it with
    // the values; Esc leaves for the menu.
    std::string log;
    ASSERT_EQ(inst.Session(TypeList + "<Enter> <Esc> <Esc> <Esc>", log), 0) << log;
    EXPECT_NE(log.find("OUT OF ORDER"), std::string::npos) << log;
    const std::size_t screen = log.find("<F1>=Process, <F2>=Clear Screen");
    ASSERT_NE(screen, std::string::npos) << log;
    // The prompt line identifies the parameter screen. From there rfind goes back to that screen's
    // header, so a K1 shown earlier in the selection list cannot satisfy the check.
    EXPECT_NE(log.find("K1", log.rfind("--- KRRPTMNT", screen)), std::string::npos) << log;
    EXPECT_TRUE(inst.HandOvers().empty());
}

TEST(ReportSelectionSession, RunTimeFieldOfASavedSetIsAskedOnTheScreen) {
    Installation inst(TestName());
    // A cash account record is 55 characters: number 8, name 30, date 6, balance 8 and 3 blanks.
    // Date and balance stay blank here.
    ASSERT_TRUE(inst.Load("KRACCNT", Padded("10000001FIRST NATIONAL", 55) + "\n"));
    // The fields after the description are the account (8), the date (6) and an answer (1). "!" in
    // the account leaves it to be asked at run time, while "@" stands for the session date and
    // needs no typing.
    std::string record = Padded("R1ASK ACCOUNT", 27) + "!       @     Y";
    record = Padded(Padded(record, 251) + "081", 255);
    ASSERT_TRUE(inst.Load("KRPARAMS", record + "\n"));
    ASSERT_EQ(inst.error(), "");
    // Reconcile balances by DATE: the set asks for its cash account; the
    // cursor starts on it, the account is typed and the run processed (no
    // output selection).
    const std::string keys =
        "<Down> <Down> <Down> <Down> <Down> <Down> <Enter> <Enter> <Enter> <Enter> \"10000001\" <F1> <Esc> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(inst.Session(keys, log), 0) << log;
    // The name was not typed in this session; it comes from the KRACCNT record loaded above.
    EXPECT_NE(log.find("FIRST NATIONAL"), std::string::npos) << log;
    const auto h = inst.HandOvers();
    ASSERT_EQ(h.size(), 1u) << log;
    EXPECT_EQ(h[0].at("program"), "KRRECENT");
    EXPECT_EQ(h[0].at("SequenceKeyNumber1"), "1");
    // In a bank-book item the account follows number (6), system (1) and date (6), so it starts at
    // position 14.
    EXPECT_EQ(h[0].at("Range1"), "14,8,3,8");
    EXPECT_EQ(h[0].at("FieldValue1"), "[M]");
    EXPECT_EQ(h[0].at("FieldValue4") + h[0].at("FieldValue5"), "[1000][0001]");
    EXPECT_EQ(h[0].at("FieldValue6") + h[0].at("FieldValue7") + h[0].at("FieldValue8"), "[03][15][24]");
    EXPECT_EQ(h[0].at("FieldValue9"), "[Y]");
    EXPECT_EQ(h[0].at("ProgramTitle"), "[RECONCILE BALANCES BY: DATE]");
}

// A saved set of `prefix` (report and sequence) with its key and description.
std::string SavedSet(const std::string& prefix, const std::string& key, const std::string& description) {
    return Padded(Padded(Padded(key + description, 27), 251) + prefix, 255);
}

// Each set of a KRPARAMS dump as prefix, key and description, in file order.
std::string SetsOf(const std::string& dump) {
    std::string sets;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 254) continue;
        if (!sets.empty()) sets += " | ";
        std::string description = line.substr(2, 25);
        description.erase(description.find_last_not_of(' ') + 1);
        sets += line.substr(251, 3) + line.substr(0, 2) + " " + description;
    }
    return sets;
}

// Change and Delete act only on the set the screen shows: the one found by
// Inquire, First, Last, Next or Prior or written by Add or Change. A search
// that finds nothing and a refused write leave none, whatever the file was
// left positioned on, so both answer "NO KEY GIVEN" and write nothing.
TEST(ReportSelectionSession, ChangeAndDeleteActOnlyOnTheSetShown) {
    // Report 3 by CASH ACCOUNT/DATE ("032") from the reports menu; the
    // SELECTION list left by its maintenance line for a blank screen.
    const std::string screen = ReportsMenu + "<Down> <Down> <Enter> <Down> <Enter> <End> <Enter> ";
    const std::string fixture = "032A1 FIRST SET | 032B1 SECOND SET | 041K1 CASH BALANCE SET";
    struct Case {
        const char* what;
        std::string keys;
        std::string sets;       // KRPARAMS after the session
        bool noKeyGiven;        // whether the session showed "NO KEY GIVEN"
    };
    const std::vector<Case> cases = {
        {"a key past the report's sets, then Change (refused) and Delete",
         "\"Z9\" <Alt+I> <F1> <Enter> <Alt+C> <F1> <Enter> <Alt+D> <F1> <Enter> ", fixture, true},
        {"a key between two sets, then Delete",
         "\"A2\" <Alt+I> <F1> <Enter> <Alt+D> <F1> <Enter> ", fixture, true},
        {"Add of an existing key refused, then Delete and Change",
         "\"A1\" <Alt+A> <F1> <Enter> <Alt+D> <F1> <Enter> <Alt+C> <F1> <Enter> ", fixture, true},
        {"a set found and deleted, then Delete again",
         "\"B1\" <Alt+I> <F1> <Alt+D> <F1> <Alt+D> <F1> <Enter> ",
         "032A1 FIRST SET | 041K1 CASH BALANCE SET", true},
        {"First, then Change of its description",
         "<Alt+F> <F1> <Down> \"RENAMED SET\" <Alt+C> <F1> ",
         "032A1 RENAMED SET | 032B1 SECOND SET | 041K1 CASH BALANCE SET", false},
        {"a set added, then changed and deleted",
         "\"C1\" \"THIRD SET\" <Alt+A> <F1> <Alt+C> <F1> <Alt+D> <F1> <Alt+D> <F1> <Enter> ", fixture, true},
        {"Last and Next past the end, then Delete of the last set",
         "<Alt+L> <F1> <Alt+N> <F1> <Enter> <Alt+D> <F1> ", "032A1 FIRST SET | 041K1 CASH BALANCE SET", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation inst(TestName() + "_" + std::to_string(&c - cases.data()));
        ASSERT_TRUE(inst.Load("KRPARAMS", SavedSet("032", "A1", "FIRST SET") + "\n" +
                                              SavedSet("032", "B1", "SECOND SET") + "\n" +
                                              SavedSet("041", "K1", "CASH BALANCE SET") + "\n"));
        ASSERT_EQ(inst.error(), "");
        std::string log;
        ASSERT_EQ(inst.Session(screen + c.keys + "<Esc> <Esc> <Esc> <Esc>", log), 0) << log;
        EXPECT_EQ(SetsOf(inst.Dump("KRPARAMS")), c.sets) << log;
        EXPECT_EQ(log.find("\nNO KEY GIVEN") != std::string::npos, c.noKeyGiven) << log;
        EXPECT_TRUE(inst.HandOvers().empty()) << log;
    }
}

// A run refused by its checks gives "@" back to the screen: the set changed
// afterwards still asks for today's date.
TEST(ReportSelectionSession, TodayMarkOfASavedSetSurvivesARefusedRunAndAChange) {
    Installation inst(TestName());
    ASSERT_TRUE(inst.Load("KRPARAMS", Padded(Padded(Padded("ABMONTHLY", 27) + "@     XN", 251) + "051", 255) + "\n"));
    ASSERT_EQ(inst.error(), "");
    // Report 5: the set inquired by its key, processed (refused at the
    // answer "X"), the answer typed again, then Change.
    const std::string keys = ReportsMenu + "<Down> <Down> <Down> <Down> <Down> <Down> <Enter> " +
                             "<End> <Enter> \"AB\" <Alt+I> <F1> <Alt+O> <F1> \"y\" <Alt+C> <F1> <Esc> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(inst.Session(keys, log), 0) << log;
    const std::string dump = inst.Dump("KRPARAMS");
    EXPECT_NE(dump.find(Padded("ABMONTHLY", 27) + "@     YN"), std::string::npos) << dump << log;
    EXPECT_TRUE(inst.HandOvers().empty()) << log;
}

TEST(ReportSelectionSession, ManualTransByDocumentNumberHasNoSecondRangeOnTheScreen) {
    Installation inst(TestName());
    ASSERT_EQ(inst.error(), "");
    const std::string keys =
        ReportsMenu + "<Down> <Down> <Enter> <Enter> <Down> <Down> \"12\" <Enter> <F1> <Down> <Enter> <Esc> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(inst.Session(keys, log), 0) << log;
    EXPECT_EQ(log.find("BEGINNING CASH ACCOUNT"), std::string::npos) << log;
    const auto h = inst.HandOvers();
    ASSERT_EQ(h.size(), 1u) << log;
    EXPECT_EQ(h[0].at("ListingType"), "3");
    EXPECT_EQ(h[0].at("ProgramTitle"), "[MANUAL TRANS FILE LISTING BY: DOCUMENT NO.]");
    EXPECT_EQ(h[0].at("Range1"), "1,6,3,6");
    EXPECT_EQ(h[0].at("Range2"), "1,6,3,6");
    EXPECT_EQ(h[0].at("RangeValue1"), "[000012]0");
    EXPECT_EQ(h[0].at("RangeValue2"), "[zzzzzz]1");
    // An empty value with flag 0 differs from a range shown but left blank, which arrives as
    // blanks or z's with flag 1, as in the correction test.
    EXPECT_EQ(h[0].at("RangeValue3"), "[]0") << "the second range is not on the screen";
    // The number typed as 12 is filled with zeros to six digits and handed over in one piece,
    // where an account is split in two.
    EXPECT_EQ(h[0].at("FieldValue4"), "[000012]");
    EXPECT_EQ(h[0].at("FieldValue6"), "[]");
}

TEST(ReportSelectionSession, ReconciliationReportBalanceAndDatesAreHandedOverAsTyped) {
    Installation inst(TestName());
    ASSERT_TRUE(inst.Load("KRACCNT", Padded("10000001FIRST NATIONAL", 55) + "\n"));
    ASSERT_EQ(inst.error(), "");
    // Print & post the reconciliation (report 6): the account, the statement
    // date as "3/31/24", the balance "1,234.56" (its comma refused as it is
    // typed); F1 with the reconciliation date blank is refused and says so;
    // the date typed, F1 processes to the screen.
    std::string keys = "<Down> <Down> <Down> <Down> <Down> <Down> <Enter> <Down> <Enter> ";
    keys += "<Enter> <Enter> \"10000001\" \"3/31/24\" \"1,234.56\" <Enter> <Alt+O> <F1> ";
    keys += "\"032924\" \"y\" <F1> <Down> <Enter> <Esc> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(inst.Session(keys, log), 0) << log;
    EXPECT_NE(log.find("NOT A NUMBER"), std::string::npos) << log;
    EXPECT_NE(log.find("REQUIRED"), std::string::npos) << log;
    const auto h = inst.HandOvers();
    ASSERT_EQ(h.size(), 1u) << log;
    EXPECT_EQ(h[0].at("program"), "KRRECRPT");
    EXPECT_EQ(h[0].at("FieldValue6") + h[0].at("FieldValue7") + h[0].at("FieldValue8"), "[03][31][24]");
    EXPECT_EQ(h[0].at("FieldValue9"), "[1234.56    ]");
    EXPECT_EQ(h[0].at("FieldNumber9"), "1234.56");
    EXPECT_EQ(h[0].at("FieldValue10") + h[0].at("FieldValue11") + h[0].at("FieldValue12"), "[03][29][24]");
    EXPECT_EQ(h[0].at("FieldValue13"), "[Y]");
}


}  // namespace
