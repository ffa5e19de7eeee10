// Whole sessions of period end started from the menu through kr: the
// warnings, refused AS OF dates, the purge of KRDIST up to the AS OF date by
// the four-digit year with the stamp in "R1", Esc at the warnings and at the
// date, and a company without "R1".
#include "tests/e2e/posting/posting_installation.h"

#include "platform/runtime/values/mbf.h"

#include <gtest/gtest.h>

namespace {

using namespace kr::postingtest;

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// Builds a 65-byte KRDIST record: document 6, type 2, description 30, account 8, date 6 at offset
// 46, amount 8, then 5 blanks. `doc` and `mmddyy` are not padded here, so each must be exactly six
// characters or the later fields shift.
std::string distribution(const std::string& doc, const std::string& mmddyy) {
    return doc + "AJ" + Padded("ADJUSTMENT " + doc, 30) + "10000001" + mmddyy + kr::rt::encodeMbfDouble(12.5) +
           std::string(5, ' ');
}

// The markers are part of the text, so a match proves that the menu stands on this item, not
// merely that it lists it.
const std::string PeriodEndItem = "►         PERIOD END          ◄";

class PeriodEndSession : public ::testing::Test {
protected:
    std::unique_ptr<PostingInstallation> inst;
    // On the AS OF date 12/31/99, the next century's, a year before, the day after.
    const std::vector<std::string> dist = {distribution("000001", "123199"), distribution("000002", "011500"),
                                           distribution("000003", "123098"), distribution("000004", "010100")};
    // KRONE as dumped before the run, the baseline that shows nothing but the stamp has changed.
    std::string control;

    void SetUp() override {
        inst = std::make_unique<PostingInstallation>(testName());
        inst->Load("KRDIST", dist);
        ASSERT_EQ(inst->error(), "");
        control = inst->Dump("KRONE");
        // R1 must exist with its six date positions still blank, because the stamp check
        // overwrites exactly those. The leading newline ties the match to the start of a dumped
        // record.
        ASSERT_NE(control.find("\nR1      \\x00\\x00\\x00\\x81"), std::string::npos) << control;
    }
};

TEST_F(PeriodEndSession, PurgesUpToTheAsOfDateByTheFourDigitYearAndStampsR1) {
    std::string log;
    // <End> reaches PERIOD END in the menu and the second <Enter> passes the warnings. 02/30/98 is
    // no calendar day and 2/1/98 lacks its leading zeros, so both are refused; the last <Esc>
    // leaves the menu.
    const std::string keys = "<End> <Enter> <Enter> \"02/30/98\" <Enter> \"2/1/98\" <Enter> \"12/31/99\" <Enter> <Esc>";
    ASSERT_EQ(inst->Session(keys, log), 0) << log;
    const std::vector<std::string> screens = Screens(log);
    const std::size_t warning = IndexOfScreenWith(screens, "--- KRPEND");
    ASSERT_NE(warning, std::string::npos) << log;
    const std::string& w = screens[warning];
    EXPECT_NE(w.find("PERIOD-END PROCESSING"), std::string::npos) << w;
    EXPECT_NE(w.find("WARNING - THIS PROGRAM RESETS ALL YEAR-TO-DATE AND MONTH-TO-DATE TOTALS"), std::string::npos) << w;
    EXPECT_NE(w.find("MAKE SURE YOU HAVE PROPERLY BACKED UP YOUR DATA FILES"), std::string::npos) << w;
    EXPECT_NE(RowOf(w, 14).find("MAKE SURE YOU HAVE PROPERLY BACKED UP YOUR DATA FILES"), std::string::npos) << w;
    const std::string date = screens[warning + 1];
    EXPECT_NE(date.find("Enter 'AS OF' date 03/15/24"), std::string::npos) << date;
    EXPECT_NE(RowOf(date, 25).find("Press <Esc> to Return to Menu"), std::string::npos) << date;
    for (const char* refused : {"02/30/98", "2/1/98"}) {
        const std::size_t typed = IndexOfScreenWith(screens, std::string("Enter 'AS OF' date ") + refused);
        ASSERT_NE(typed, std::string::npos) << refused << log;
        // The screen right after a refused entry must show the prompt filled with the processing
        // date again, not with the typed text.
        EXPECT_NE(screens[typed + 1].find("Enter 'AS OF' date 03/15/24"), std::string::npos) << screens[typed + 1];
    }
    // The search starts at the warnings because the menu was also on screen before them.
    const std::size_t menu = IndexOfScreenWith(screens, "--- KRMENU", warning);
    ASSERT_NE(menu, std::string::npos);
    EXPECT_NE(screens[menu].find(PeriodEndItem), std::string::npos) << screens[menu];

    // 01/15/00 and 01/01/00 stay; 12/31/99 itself and 12/30/98 go. Comparing two-digit years would
    // put 00 before 99 and purge all four.
    EXPECT_EQ(inst->Dump("KRDIST"), DumpOf({dist[1], dist[3]}));
    std::string stamped = control;
    // Skips the newline and "R1" and puts the date over the six blanks. The length stays the same,
    // so the comparison also covers the other bytes of KRONE.
    stamped.replace(stamped.find("\nR1") + 3, 6, "123199");
    EXPECT_EQ(inst->Dump("KRONE"), stamped);
}

TEST_F(PeriodEndSession, EscAtTheWarningsOrAtTheDateChangesNothing) {
    std::string log;
    // The first <Esc> answers the warnings. The menu is still on the item, so <Enter> starts it
    // again, the next <Enter> passes the warnings and the second <Esc> answers the date.
    ASSERT_EQ(inst->Session("<End> <Enter> <Esc> <Enter> <Enter> <Esc> <Esc>", log), 0) << log;
    const std::vector<std::string> screens = Screens(log);
    const std::size_t first = IndexOfScreenWith(screens, "--- KRPEND");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(screens[first + 1].find(PeriodEndItem), std::string::npos) << "Esc at the warnings";
    // The first visit ends before the date is asked, so this prompt comes from the second.
    const std::size_t second = IndexOfScreenWith(screens, "Enter 'AS OF' date", first);
    ASSERT_NE(second, std::string::npos) << log;
    EXPECT_NE(screens[second + 1].find(PeriodEndItem), std::string::npos) << "Esc at the date";
    EXPECT_EQ(inst->Dump("KRDIST"), DumpOf(dist));
    EXPECT_EQ(inst->Dump("KRONE"), control);
}

// Without the numbering record there is nowhere to keep the closing date:
// the run says so and purges nothing.
TEST_F(PeriodEndSession, CompanyWithoutR1IsToldAndNothingIsPurged) {
    const std::string r0 = FixtureRecords("KRONE")[0];
    // KRONE is emptied and gets only R0 back, while KRDIST keeps the four records from SetUp.
    inst->Recreate("KRONE");
    inst->Load("KRONE", {r0});
    ASSERT_EQ(inst->error(), "");
    std::string log;
    ASSERT_EQ(inst->Session("<End> <Enter> <Enter> \"12/31/99\" <Enter> <Esc> <Enter> <Esc>", log), 0) << log;
    const std::vector<std::string> screens = Screens(log);
    const std::size_t told = IndexOfScreenWith(screens, "NUMBERING RECORD \"R1\" NOT FOUND - NOTHING WAS PURGED");
    ASSERT_NE(told, std::string::npos) << log;
    EXPECT_NE(RowOf(screens[told], 25).find("Press <ENTER> to return to menu"), std::string::npos);
    EXPECT_NE(screens[told + 1].find("NOT FOUND"), std::string::npos) << "Esc does not leave";
    EXPECT_NE(screens[told + 2].find(PeriodEndItem), std::string::npos) << screens[told + 2];
    EXPECT_EQ(inst->Dump("KRDIST"), DumpOf(dist));
    EXPECT_EQ(inst->Dump("KRONE"), DumpOf({r0}));
}

}  // namespace
