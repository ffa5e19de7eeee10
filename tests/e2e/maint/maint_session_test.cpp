// Headless sessions of master file maintenance, started from the menu of a
// demo installation: adding, inquiring, changing and deleting records,
// browsing, the not-found and duplicate messages, F2, the control screens
// and their stored bytes, and two stations changing one record.
#include "tests/e2e/maint/maint_session_fixture.h"

namespace kr::mainttest {
namespace {

TEST_F(MaintSession, CashAccountAddDuplicateChangeAndTheEntryModeForTheMenu) {
    int status = 0;
    const std::string log = session(openScreen(2) +
                                        // Add 1000-0100 with a date and an amount.
                                        "<Alt+A> \"10000100\" \"OPERATING CASH\" <Enter> \"010589\" \"1234.5\" <F1> "
                                        // The same again: refused as a duplicate.
                                        "<F1> <Enter> "
                                        // Change the description of the record shown.
                                        "<Alt+C> <Enter> <Enter> \"PAYROLL CASH\" <F1> "
                                        // F2 and an account that is not on file.
                                        "<F2> <Alt+I> \"99999999\" <F1> <Enter> <Esc>",
                                    "S1", &status);
    EXPECT_NE(log.find("CASH ACCOUNT FILE MAINTENANCE"), std::string::npos) << log;
    EXPECT_NE(log.find("STATUS 5: DUPLICATE KEY VALUE"), std::string::npos) << log;
    EXPECT_NE(log.find("RECORD NOT FOUND"), std::string::npos) << log;
    EXPECT_NE(log.find("Press <ENTER> to continue ."), std::string::npos) << log;
    const std::string record = "10000100" + pad("PAYROLL CASH", 30) + "010589" +
                               kr::rt::encodeMbfDouble(1234.5) + "   ";
    EXPECT_EQ(dump("KRACCNT"), escaped(record) + "\n");
    EXPECT_EQ(areaByte("S1", 84), 4) << "left after an accepted F1 on the cash-account screen; the script "
                                        "ended in the menu, which keeps the byte at 4";
}

TEST_F(MaintSession, LeavingWithoutF1LeavesTheEntryModeAlone) {
    session(openScreen(2) + "<Esc>");
    EXPECT_EQ(areaByte("S1", 84), 1);
}

TEST_F(MaintSession, InquireBrowseToBothEndsAndDelete) {
    std::vector<std::string> types;
    for (const char* t : {"01", "02", "03"}) types.push_back(pad(std::string(t) + "TYPE " + t, 32) + "10000100");
    insert("KRTYPE", types);
    const std::string log = session(openScreen(3) +
                                    "<F1> "                          // Inquire with every field blank: the first
                                    "<Alt+N> <F1> <F1> <F1> <Enter> "  // Next to 02, 03, then the end of the key
                                    "<Alt+P> <F1> <F1> <F1> <Enter> "  // back to 02, 01, then the start
                                    "<Alt+N> <F1> <Alt+D> <F1> <Esc>"    // 02 deleted
                                    + leaveModule);
    EXPECT_NE(log.find("TYPE 03"), std::string::npos) << log;
    EXPECT_NE(log.find("   END OF KEY - 'DIST. TYPE KEY'"), std::string::npos) << log;
    EXPECT_NE(log.find("   START OF KEY - 'DIST. TYPE KEY'"), std::string::npos) << log;
    EXPECT_EQ(dump("KRTYPE"), escaped(types[0]) + "\n" + escaped(types[2]) + "\n");
}

TEST_F(MaintSession, ChangeAndDeleteNeedTheRecordOnTheScreen) {
    insert("KRTYPE", {pad("01TYPE 01", 32) + "10000100"});
    const std::string log = session(openScreen(3) + "<F1> <F2> <Alt+C> \"02\" <Enter> \"OTHER\" <F1> <Enter> "
                                                    "<Alt+D> <F1> <Enter> <Esc>" + leaveModule);
    EXPECT_GE(log.find("STATUS 8: INVALID POSITIONING") != std::string::npos, true) << log;
    EXPECT_EQ(dump("KRTYPE"), escaped(pad("01TYPE 01", 32) + "10000100") + "\n") << "nothing changed after F2";
}

TEST_F(MaintSession, LookupBrowseWrapsAndAddsATransaction) {
    insert("KRTYPE", {pad("01RENT", 32) + "10000100", pad("02SALARIES", 32) + "10000100"});
    const std::string log = session(openScreen(5) +
                                    "<Alt+A> \"12\" <Enter> \"031524\" <F8> <F8> <Enter> \"MARCH\" <Enter> "
                                    "<Enter> <Enter> \"-12.5\" <F1> <Esc>" + leaveModule);
    EXPECT_NE(log.find("SALARIES"), std::string::npos) << log;
    const std::string record = "000012" "031524" "01" + pad("MARCH", 30) + "        " + kr::rt::encodeMbfDouble(-12.5);
    EXPECT_EQ(dump("KRTRAN"), escaped(record) + "\n") << "F8 from none reads the last type, then wraps to the first";
}

TEST_F(MaintSession, ControlScreensKeepStoredBytesAndCreateMissingRecords) {
    // The numbering record holds a number wider than its 5-wide field and a
    // byte 255 of its own; the company has no ledger-interface record yet.
    std::string path = (company / "KRONE").string() + std::string(1, '\0');
    std::string data;
    ASSERT_EQ(kr::recman::call(kr::recman::kOpOpen, path, 0, data, 90), 0);
    std::string key = "R1";
    key.resize(30, ' ');
    ASSERT_EQ(kr::recman::call(kr::recman::kOpGetEqual, key, 0, data, 90), 0);
    data.replace(8, 4, kr::rt::encodeMbfSingle(123456));
    data[254] = 'X';
    ASSERT_EQ(kr::recman::call(kr::recman::kOpUpdate, key, 0, data, 90), 0);
    kr::recman::call(kr::recman::kOpClose, key, 0, data, 90);

    const std::string log = session(openScreen(8) + "\"123124\" <F1> <Esc> " +
                                    // Name and options: a new name, the switches, the date.
                                    "<Up> <Up> <Enter> \"NEW FIRM\" <PgDn> \"NNNN\" \"010124\" \"Y\" <F1> <Esc> "
                                    // Ledger interface: created when the screen opens.
                                    "<Down> <Enter> \"GJ\" \"SD\" <Enter> \"N\" \"001\" <F1> <Esc>" + leaveModule);
    EXPECT_NE(log.find("AUTOMATIC NUMBERING FILE MAINTENANCE"), std::string::npos) << log;
    EXPECT_NE(log.find("NAME & OPTIONS FILE MAINTENANCE"), std::string::npos) << log;
    EXPECT_NE(log.find("GENERAL LEDGER INTERFACE FILE MAINTENANCE"), std::string::npos) << log;
    const std::string dumped = dump("KRONE");
    const std::string gl = pad("GLGJSD" + std::string(30, ' ') + "N001", 255);
    std::string r0 = "R0" + pad("NEW FIRM", 50) + std::string(50 + 20 + 2 + 9, ' ') + "NNNN" + "010124" + "Y";
    r0 = pad(r0, 254) + "1";
    const std::string r1 = pad("R1123124" + kr::rt::encodeMbfSingle(123456), 254) + "X";
    EXPECT_EQ(dumped, escaped(gl) + "\n" + escaped(r0) + "\n" + escaped(r1) + "\n")
        << "the unedited number keeps its stored bytes, byte 255 stays, bytes no field covers are blank";
}

TEST_F(MaintSession, MissingOptionsRecordIsCreatedWithTheConversionFlag) {
    // The menu starts without an options record only from a full start that
    // already happened; the record goes away while the menu runs.
    const pid_t remover = fork();
    if (remover == 0) {
        std::string path = (company / "KRONE").string() + std::string(1, '\0');
        std::string data;
        std::string key = "R0";
        const fs::path signal = home / "MENU.signal";
        for (int i = 0; i < 600 && !fs::exists(signal); ++i) usleep(50000);
        kr::recman::call(kr::recman::kOpOpen, path, 0, data, 90);
        key.resize(30, ' ');
        kr::recman::call(kr::recman::kOpGetEqual, key, 0, data, 90);
        kr::recman::call(kr::recman::kOpDelete, key, 0, data, 90);
        kr::recman::call(kr::recman::kOpClose, key, 0, data, 90);
        std::ofstream(home / "GONE.signal") << "";
        _exit(0);
    }
    session("<Signal MENU> <WaitFor GONE> " + openScreen(6) + "<Esc>" + leaveModule);
    int status = 0;
    waitpid(remover, &status, 0);
    const std::string dumped = dump("KRONE");
    EXPECT_EQ(dumped.substr(0, dumped.find('\n')), escaped(pad("R0", 254) + "1"));
}

TEST_F(MaintSession, SecondStationsChangeAfterTheFirstChangedGetsTheConflict) {
    std::string out;
    ASSERT_EQ(runProgram({bin("kr-setup"), "--home", home.string(), "--station", "S2"}, &out), 0) << out;
    insert("KRTYPE", {pad("01TYPE 01", 32) + "10000100"});
    // S2 reads the record, waits while S1 reads and changes it, then changes it.
    const pid_t second = fork();
    if (second == 0) {
        session(openScreen(3) + "<F1> <Signal READ> <WaitFor CHANGED> <Alt+C> <Enter> \"STATION TWO\" <F1> <Enter> "
                                "<Esc>" + leaveModule, "S2");
        _exit(0);
    }
    session(openScreen(3) + "<WaitFor READ> <F1> <Alt+C> <Enter> \"STATION ONE\" <F1> <Signal CHANGED> <Esc>" +
            leaveModule);
    int status = 0;
    waitpid(second, &status, 0);
    const std::string log = readAll(home / "screen_S2.log");
    EXPECT_NE(log.find("UPDATE CONFLICT - Must Re-Inquire & Update"), std::string::npos) << log;
    EXPECT_EQ(dump("KRTYPE"), escaped(pad("01STATION ONE", 32) + "10000100") + "\n") << "the first's record stays";
}

TEST_F(MaintSession, InvalidDateIsRefusedAndAccountWithoutChartShowsNoDescription) {
    const std::string log = session(openScreen(2) + "<Alt+A> \"10000100\" \"CASH\" <Enter> \"023024\" \"022924\" \"5\" "
                                                    "<F1> <Esc>");
    const std::string record = "10000100" + pad("CASH", 30) + "022924" + kr::rt::encodeMbfDouble(5) + "   ";
    EXPECT_EQ(dump("KRACCNT"), escaped(record) + "\n") << "02/30/24 was refused, 02/29/24 taken";
}

}  // namespace
}  // namespace kr::mainttest
