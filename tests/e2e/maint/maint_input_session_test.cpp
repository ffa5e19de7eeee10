// Headless maintenance sessions of what the user types: amounts and counters
// that are not numbers refused key by key, dates with slashes, a refused
// date named on the legend's row, a lone sign refused at F1, and a fresh
// NAME & OPTIONS screen that says which field it still needs.
#include "tests/e2e/maint/maint_session_fixture.h"

namespace kr::mainttest {
namespace {

TEST_F(MaintSession, DatesWithSlashesAndAmountsAreStoredAsMeant) {
    // "13/45/24" is one date, refused when it is left; "12/15/26" taken;
    // the comma of "1,300.00" refused as it is typed.
    const std::string log = session(openScreen(2) + "<Alt+A> \"10000100\" \"CASH\" <Enter> \"13/45/24\" "
                                                    "\"12/15/26\" \"1,300.00\" <F1> <Esc>" + leaveModule);
    EXPECT_NE(log.find("INVALID DATE"), std::string::npos) << log;
    EXPECT_NE(log.find("NOT A NUMBER"), std::string::npos) << log;
    const std::string record = "10000100" + pad("CASH", 30) + "121526" + kr::rt::encodeMbfDouble(1300) + "   ";
    EXPECT_EQ(dump("KRACCNT"), escaped(record) + "\n") << log;
}

TEST_F(MaintSession, ShortDatePartsArePaddedAndALoneSignIsRefusedAtF1) {
    insert("KRTYPE", {pad("01RENT", 32) + "10000100"});
    // 5/1/2 (the year ended by Enter) is 05/01/02; "12a4.50" loses its
    // letter; the amount "-" alone is no number: F1 names it, "-7" is taken.
    const std::string log = session(openScreen(5) +
                                    "<Alt+A> \"12\" <Enter> \"5/1/2\" <Enter> \"01\" \"MARCH\" <Enter> "
                                    "<Enter> <Enter> \"12a4.50\" <F1> "
                                    // The next one keeps what the screen shows but the amount.
                                    "<Alt+A> \"13\" <Enter> \"031524\" \"01\" <Enter> <Enter> <Enter> "
                                    "\"-\" <F1> \"-7\" <F1> <Esc>" + leaveModule);
    EXPECT_NE(log.find("NOT A NUMBER"), std::string::npos) << log;
    const std::string first = "000012" "050102" "01" + pad("MARCH", 30) + "        " + kr::rt::encodeMbfDouble(124.5);
    const std::string second = "000013" "031524" "01" + pad("MARCH", 30) + "        " + kr::rt::encodeMbfDouble(-7);
    EXPECT_EQ(dump("KRTRAN"), escaped(first) + "\n" + escaped(second) + "\n") << log;
}

TEST_F(MaintSession, NextDocumentNumberTakesDigitsOnly) {
    const std::string log = session(openScreen(8) + "\"123124\" \"1a2.5\" <F1> <Esc>" + leaveModule);
    EXPECT_NE(log.find("NOT A NUMBER"), std::string::npos) << log;
    const std::string dumped = dump("KRONE");
    EXPECT_NE(dumped.find(escaped("R1123124" + kr::rt::encodeMbfSingle(125))), std::string::npos) << dumped;
}

TEST_F(MaintSession, FreshNameAndOptionsSaysWhichFieldItNeedsThenSaves) {
    // A new installation's options hold no interface date: F1 is refused
    // with the field's name and the cursor on its month; typed, it saves.
    const std::string log = session(openScreen(6) + "\"NEW FIRM\" <PgDn> \"NNNN\" <F1> \"010124\" \"Y\" <F1> <Esc>" +
                                    leaveModule);
    const std::size_t refused = log.find("LAST INTERFACE DATE REQUIRED");
    ASSERT_NE(refused, std::string::npos) << log;
    const std::string dumped = dump("KRONE");
    EXPECT_NE(dumped.find(escaped("R0" + pad("NEW FIRM", 50))), std::string::npos) << dumped;
    EXPECT_NE(dumped.find(escaped("NNNN010124Y")), std::string::npos) << dumped;
}

}  // namespace
}  // namespace kr::mainttest
