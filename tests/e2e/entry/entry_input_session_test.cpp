// Headless entry sessions of what the user types: amounts that are not
// numbers refused key by key with the reason on row 23, amounts stored in
// cents as typed, dates with slashes and short parts, and F1 refusing a
// line whose date was never checked, naming it and recording nothing.
#include "tests/e2e/entry/entry_session_fixture.h"

namespace {

using namespace kr::entrytest;

TEST_F(EntrySession, AmountsThatAreNotNumbersAreRefusedAsTypedAndTheRestStoredExactly) {
    // The comma, the letter and the third decimal are refused where typed;
    // what remains is what the totals show and KRTRAN stores.
    std::string keys = "<Enter>\n" + typedLine("01", "1,234.50", "") + typedLine("02", "", "12a4.50") +
                       typedLine("02", "", "99.996") + "<F1> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_EQ(screensWith(log, "NOT A NUMBER"), 3) << log;
    EXPECT_NE(log.find("TOTAL DEBITS:    1,234.50"), std::string::npos) << log;
    EXPECT_NE(log.find("TOTAL CREDITS:      224.49"), std::string::npos) << log;
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000100", "031524", "01", "BANK DEPOSIT", "10000001", 1234.50),
                      transaction("000101", "031524", "02", "SERVICE CHARGE", "20000002", -124.50),
                      transaction("000102", "031524", "02", "SERVICE CHARGE", "20000002", -99.99)}));
}

TEST_F(EntrySession, ReasonIsClearedByTheNextKeyAndTheTotalsStay) {
    const std::string keys = "<Enter>\n<Enter> <Enter> \"01\" <Enter> <Enter> <Enter> \"x\" \"5\" <Enter> <Enter> "
                             "<Esc> \"Y\" <Enter> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    const std::vector<std::string> all = screens(log);
    std::size_t refused = 0;
    while (refused < all.size() && all[refused].find("NOT A NUMBER") == std::string::npos) ++refused;
    ASSERT_LT(refused + 1, all.size()) << log;
    EXPECT_NE(rowOf(all[refused], 23).find("TOTAL DEBITS:"), std::string::npos) << all[refused];
    EXPECT_EQ(all[refused + 1].find("NOT A NUMBER"), std::string::npos) << all[refused + 1];
    EXPECT_NE(all[refused + 1].find("│5 "), std::string::npos) << all[refused + 1];
}

TEST_F(EntrySession, DatesWithSlashesAndShortPartsGiveOneDate) {
    // "12/15/26" as typed (each "/" after a part that moved on by itself is
    // passed over), "5/1/2" padded part by part (the year by Enter),
    // "121526" without slashes.
    const auto line = [](const std::string& date) {
        return "<Enter> " + date + " \"01\" <Enter> <Enter> <Enter> \"1\" <Enter> <Enter>\n";
    };
    const std::string keys = "<Enter>\n" + line("\"12/15/26\"") + line("\"5/1/2\" <Enter>") + line("\"121526\"") +
                             "<F1> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000100", "121526", "01", "BANK DEPOSIT", "10000001", 1),
                      transaction("000101", "050102", "01", "BANK DEPOSIT", "10000001", 1),
                      transaction("000102", "121526", "01", "BANK DEPOSIT", "10000001", 1)}))
        << log;
}

TEST_F(EntrySession, RefusedDateIsShownWithItsReasonAndTheCursorBackOnTheMonth) {
    // 02/30/26 is refused when the date is left; the month is typed again.
    const std::string keys = "<Enter>\n<Enter> \"023026\" \"022826\" \"01\" <Enter> <Enter> <Enter> \"1\" <Enter> "
                             "<Enter> <F1> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_NE(log.find("INVALID DATE"), std::string::npos) << log;
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000100", "022826", "01", "BANK DEPOSIT", "10000001", 1)}))
        << log;
}

TEST_F(EntrySession, F1ChecksTheDateOfEveryLineAndRecordsNothingUntilItIsMended) {
    // Line 2's date 13/45/9 was left with the arrow, which checks nothing.
    // F1 names the line and puts the cursor on its month; the date typed
    // there is checked, and the next F1 records both lines once.
    std::string keys = "<Enter>\n" + typedLine("01", "100", "");
    keys += "<Enter> \"13\" \"45\" \"9\" <Right> \"02\" <Enter> <Enter> <Enter> <Enter> \"5\" <Enter>\n";
    keys += "<F1> \"12\" \"15\" \"26\" <F1> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    const std::string refused = lastScreenWith(log, "INVALID DATE PG 1 LN 2");
    ASSERT_FALSE(refused.empty()) << log;
    EXPECT_NE(rowOf(refused, 6).find("13/45/9 │02│SERVICE CHARGE"), std::string::npos) << refused;
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000100", "031524", "01", "BANK DEPOSIT", "10000001", 100),
                      transaction("000101", "121526", "02", "SERVICE CHARGE", "20000002", -5)}))
        << log;
}

TEST_F(EntrySession, F1WithARefusedDateLeftInTheBatchRecordsNothing) {
    // 02/30/26 refused, and F1 pressed at once from the month it went back
    // to: nothing is recorded; the user leaves without processing.
    const std::string keys = "<Enter>\n<Enter> \"023026\" <F1> <Esc> \"Y\" <Enter> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_NE(log.find("INVALID DATE PG 1 LN 1"), std::string::npos) << log;
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}), "");
}

TEST_F(EntrySession, F1RefusesALoneSignAndNamesItsLine) {
    // A debit of "-" alone is no number: F1 puts the cursor on it and says
    // so; "5" typed there is recorded.
    const std::string keys = "<Enter>\n" + typedLine("01", "-", "") + "<F1> \"5\" <F1> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_NE(log.find("NOT A NUMBER PG 1 LN 1"), std::string::npos) << log;
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000100", "031524", "01", "BANK DEPOSIT", "10000001", 5)}))
        << log;
}

}  // namespace
