// Whole sessions of interface posting started from the menu through kr, on
// the fixture interface files and options record (A/R and A/P switched on,
// P/R off): the pick-list's keys, refused AS OF dates, the AS OF boundary by
// the four-digit year on two runs, the stamp in "R0" and the final status;
// an item locked at another station.
#include "tests/e2e/posting/posting_installation.h"

#include "platform/recman/record_manager.h"

#include <gtest/gtest.h>

namespace {

using namespace kr::postingtest;

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

const std::string ToInterfacePosting = "<Down> <Down> <Down> <Down> <Enter>\n";

// The bank-book item of an interface record: A/R numbers have 5 characters
// and get a leading "0".
std::string itemOf(const std::string& r, char systemId) {
    const std::size_t n = systemId == '3' ? 5 : 6;
    return (n == 5 ? "0" : "") + r.substr(0, n) + systemId + r.substr(n, 6) + r.substr(n + 6, 8) + r.substr(n + 14, 30) +
           r.substr(n + 44, 8) + std::string(8, '\0') + "N" + std::string(7, ' ');
}

// The item marked in the pick-list of a screen, trimmed; empty when none.
std::string markedItem(const std::string& screen) {
    const std::size_t from = screen.find("║►");
    if (from == std::string::npos) return "";
    const std::size_t to = screen.find("◄", from);
    std::string text = screen.substr(from + std::string("║►").size(), to - from - std::string("║►").size());
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The marked item of every screen of the list without the date prompt.
std::vector<std::string> listMoves(const std::vector<std::string>& screens) {
    std::vector<std::string> moves;
    for (const std::string& s : screens)
        if (s.find("--- KRPOST") == 0 && s.find("SELECT SYSTEM(S) TO POST:") != std::string::npos &&
            s.find("AS OF") == std::string::npos)
            moves.push_back(markedItem(s));
    return moves;
}

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string statusRow(const std::string& name, const std::string& count) {
    return Padded(std::string(14, ' ') + name, 54) + std::string(6 - count.size(), ' ') + count;
}

class InterfacePostingSession : public ::testing::Test {
protected:
    std::unique_ptr<PostingInstallation> inst;
    std::vector<std::string> ar = FixtureRecords("ARKR"), ap = FixtureRecords("APKR"), pr = FixtureRecords("PRKR");
    std::vector<std::string> control = FixtureRecords("KRONE");

    void SetUp() override {
        inst = std::make_unique<PostingInstallation>(testName());
        inst->Recreate("KRONE");
        inst->LoadFixture("KRONE");
        for (const char* f : {"ARKR", "APKR", "PRKR"}) inst->LoadFixture(f);
        ASSERT_EQ(inst->error(), "");
        ASSERT_EQ(ar.size(), 4u);
        ASSERT_EQ(ap.size(), 3u);
        ASSERT_EQ(pr.size(), 2u);
        ASSERT_EQ(control.size(), 2u);
    }
    std::string stamped(const std::string& mmddyy) const {
        std::string r0 = control[0];
        r0.replace(137, 6, mmddyy);
        return DumpOf({r0, control[1]});
    }
};

TEST_F(InterfacePostingSession, AllSystemsUpToTheAsOfDateThenALaterDatePostsTheRest) {
    std::string keys = ToInterfacePosting;
    keys += "\"a\" \"a\" <Enter> \"02/29/97\" <Enter> \"2/3/97\" <Enter> <Esc>\n";  // refused, refused, back
    keys += "<Up> <Home> <End> <Down> <Up> <Enter> \"12/31/99\" <Enter> <Esc> <Enter>\n";
    keys += "<Enter> <Enter> \"01/05/00\" <Enter> <Enter> <Esc>";  // the menu is on the item
    std::string log;
    ASSERT_EQ(inst->Session(keys, log), 0) << log;
    const std::vector<std::string> screens = Screens(log);

    const std::string AR = "ACCOUNTS RECEIVABLE", AP = "ACCOUNTS PAYABLE", ALL = "ALL SYSTEMS";
    const std::vector<std::string> moves = listMoves(screens);
    ASSERT_GE(moves.size(), 9u) << log;
    EXPECT_EQ(std::vector<std::string>(moves.begin(), moves.begin() + 9),
              (std::vector<std::string>{AR, AP, ALL, AR, ALL, AR, ALL, AR, ALL}));
    // The list's frame: title, items and markers inside it.
    const std::string list = ScreenWith(screens, "SELECT SYSTEM(S) TO POST:");
    EXPECT_EQ(RowOf(list, 10), std::string(22, ' ') + "╔" + repeated("═", 34) + "╗");
    EXPECT_EQ(RowOf(list, 12), std::string(22, ' ') + "╠" + repeated("═", 34) + "╣");
    EXPECT_EQ(RowOf(list, 11), std::string(22, ' ') + "║    SELECT SYSTEM(S) TO POST:     ║");
    // The bar fills the frame's inside, its text where the item's plain text stands.
    EXPECT_EQ(RowOf(list, 13), std::string(22, ' ') + "║►      ACCOUNTS RECEIVABLE       ◄║");
    EXPECT_EQ(RowOf(list, 14), std::string(22, ' ') + "║         ACCOUNTS PAYABLE         ║");
    // Each refused date is asked again with the processing date.
    for (const char* refused : {"02/29/97", "2/3/97"}) {
        const std::size_t typed = IndexOfScreenWith(screens, std::string("(MM/DD/YY): ") + refused);
        ASSERT_NE(typed, std::string::npos) << refused << log;
        EXPECT_NE(screens[typed + 1].find("Enter 'AS OF' date (MM/DD/YY): 03/15/24"), std::string::npos)
            << screens[typed + 1];
    }

    const std::string status = ScreenWith(screens, "FINAL BANKBOOK POSTING STATUS");
    ASSERT_NE(status, "") << log;
    EXPECT_EQ(RowOf(status, 11), std::string(14, ' ') + "     SYSTEM           NO. OF RECORDS POSTED");
    EXPECT_EQ(RowOf(status, 14), statusRow(AR, "3"));
    EXPECT_EQ(RowOf(status, 16), statusRow(AP, "2"));
    EXPECT_EQ(RowOf(status, 18), statusRow("PAYROLL", "0"));
    EXPECT_NE(RowOf(status, 25).find("Press <ENTER> to return to menu"), std::string::npos);
    const std::size_t second = IndexOfScreenWith(screens, "FINAL BANKBOOK POSTING STATUS",
                                                 IndexOfScreenWith(screens, "--- KRMENU",
                                                                   IndexOfScreenWith(screens, "FINAL BANKBOOK")));
    ASSERT_NE(second, std::string::npos) << log;
    EXPECT_EQ(RowOf(screens[second], 14), statusRow(AR, "1"));
    EXPECT_EQ(RowOf(screens[second], 16), statusRow(AP, "0"));
    EXPECT_NE(screens[second + 1].find("►      INTERFACE POSTING      ◄"), std::string::npos) << screens[second + 1];

    // 12/31/99 posts everything up to that day and not 01/01/00 or 01/05/00;
    // 01/05/00 then posts the A/R item of that day, and only A/R.
    EXPECT_EQ(inst->Dump("KRRECON"), DumpOf({itemOf(ap[0], '1'), itemOf(ap[1], '1'), itemOf(ar[0], '3'),
                                             itemOf(ar[1], '3'), itemOf(ar[2], '3'), itemOf(ar[3], '3')}));
    EXPECT_EQ(inst->Dump("ARKR"), "");
    EXPECT_EQ(inst->Dump("APKR"), DumpOf({ap[2]}));
    EXPECT_EQ(inst->Dump("PRKR"), DumpOf(pr)) << "P/R is switched off";
    EXPECT_EQ(inst->Dump("KRONE"), stamped("010500"));
}

TEST_F(InterfacePostingSession, LetterJumpsToPayrollWhichIsOffAndTheDateIsStillStamped) {
    std::string log;
    ASSERT_EQ(inst->Session(ToInterfacePosting + "\"p\" <Enter> <Enter> <Enter> <Esc>", log), 0) << log;
    const std::vector<std::string> screens = Screens(log);
    EXPECT_EQ(listMoves(screens), (std::vector<std::string>{"ACCOUNTS RECEIVABLE", "PAYROLL"}));
    const std::string status = ScreenWith(screens, "FINAL BANKBOOK POSTING STATUS");
    EXPECT_EQ(RowOf(status, 18), statusRow("PAYROLL", "0")) << log;
    EXPECT_EQ(inst->Dump("PRKR"), DumpOf(pr));
    EXPECT_EQ(inst->Dump("KRRECON"), "");
    EXPECT_EQ(inst->Dump("KRONE"), stamped("031524"));
}

TEST_F(InterfacePostingSession, EscInTheListLeavesEverythingAsItWas) {
    std::string log;
    ASSERT_EQ(inst->Session(ToInterfacePosting + "<Esc> <Esc>", log), 0) << log;
    EXPECT_EQ(log.find("FINAL BANKBOOK POSTING STATUS"), std::string::npos);
    EXPECT_EQ(inst->Dump("KRONE"), DumpOf(control));
    EXPECT_EQ(inst->Dump("ARKR"), DumpOf(ar));
}

// An A/R item locked at another station: the lock is retried and asked
// about; Esc leaves, and the items already moved are put back.
TEST_F(InterfacePostingSession, ItemLockedAtAnotherStationThenEscPostsNothing) {
    std::string path = inst->company() + "/ARKR" + std::string(1, '\0');
    std::string data;
    ASSERT_EQ(kr::recman::call(kr::recman::kOpOpen, path, 0, data, 90), 0);
    std::string key = Padded("12346", 30);
    ASSERT_EQ(kr::recman::call(kr::recman::kOpGetEqual + 200, key, 0, data, 90), 0);
    std::string log;
    ASSERT_EQ(inst->Session(ToInterfacePosting + "<End> <Enter> \"12/31/99\" <Enter> <Enter> <Esc> <Esc>", log), 0)
        << log;
    key = std::string(30, ' ');
    kr::recman::call(kr::recman::kOpClose, key, 0, data, 90);

    const std::vector<std::string> screens = Screens(log);
    const std::size_t lock = IndexOfScreenWith(screens, "LOCK ACTIVE");
    ASSERT_NE(lock, std::string::npos) << log;
    EXPECT_NE(screens[lock].find(" POSTING A/R"), std::string::npos) << screens[lock];
    EXPECT_NE(screens[lock + 1].find("LOCK ACTIVE"), std::string::npos) << "Enter retried, still locked";
    EXPECT_NE(screens[lock + 2].find("--- KRMENU"), std::string::npos) << screens[lock + 2];
    EXPECT_EQ(log.find("FINAL BANKBOOK POSTING STATUS"), std::string::npos);
    EXPECT_EQ(inst->Dump("KRRECON"), "") << "12345 was moved before the lock and is put back";
    EXPECT_EQ(inst->Dump("ARKR"), DumpOf(ar));
    EXPECT_EQ(inst->Dump("APKR"), DumpOf(ap));
    EXPECT_EQ(inst->Dump("KRONE"), DumpOf(control));
}

}  // namespace
