// Headless sessions of transaction entry started from the menu: a batch over
// two pages with automatic document numbers, look-ups, date checks, forced
// balancing, a refused insert, Esc with and without changes, and two
// stations entering at once.
#include "tests/e2e/entry/entry_session_fixture.h"

namespace {

using namespace kr::entrytest;

// The recorded lines must be the same whichever page is shown when F1 is pressed: here it is page
// 1, with the last three lines on page 2.
TEST_F(EntrySession, TwentyLinesOverTwoPagesAreRecordedWithAutomaticNumbers) {
    std::string keys = "<Enter>\n";  // the menu's only item
    for (int i = 1; i <= 17; ++i) keys += typedLine("01", "10", "");
    keys += "<PgDn>\n";
    for (int i = 18; i <= 20; ++i) keys += typedLine("02", "", "5.5");
    // Paging back and forth without typing must neither lose nor repeat a line. After F1 the batch
    // is recorded, so the first Esc leaves the page without a question and the second leaves the
    // menu.
    keys += "<PgUp> <PgDn> <PgUp> <F1> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    // 17 lines of 10 make 170.00 and 3 of 5.5 make 16.50, so the totals cover both pages.
    EXPECT_NE(log.find("TOTAL DEBITS:      170.00"), std::string::npos) << log;
    EXPECT_NE(log.find("TOTAL CREDITS:       16.50"), std::string::npos);
    // Twenty lines from 100 on end at 000119, on page 2.
    EXPECT_NE(lastScreenWith(log, "PAGE  2").find("000119│03/15/24│02│SERVICE CHARGE"), std::string::npos) << log;

    std::vector<std::string> expected;
    for (int i = 0; i < 17; ++i)
        expected.push_back(transaction("000" + std::to_string(100 + i), "031524", "01", "BANK DEPOSIT", "10000001", 10));
    for (int i = 17; i < 20; ++i)
        expected.push_back(
            transaction("000" + std::to_string(100 + i), "031524", "02", "SERVICE CHARGE", "20000002", -5.5));
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}), dumpOf(expected));
    // Numbers 100 to 119 were used, so 120 is stored as the next.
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
    // "09" is none of the three types, and "03" is then typed in the same field. The account typed
    // as 9999 and 9999 replaces the 30000003 brought by the type; with the G/L switch off it is
    // recorded as it stands.
    const std::string keys = "<Enter> <Enter> <Enter> \"09\" \"03\" <Enter> \"9999\" \"9999\" <F1> <Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_NE(log.find("   *** NOT FOUND ***"), std::string::npos) << log;
    EXPECT_EQ(log.find("G/L ACCT:"), std::string::npos) << "no chart: accounts are not checked";
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000100", "031524", "03", "CHECK", "99999999", 0)}));
}

TEST_F(EntrySession, LedgerLookUpWithChart) {
    // Must come before the session starts, since it changes the options record and creates the
    // chart file.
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
    // Both records needed for the balance are typed below; the totals differ by 0.01 at first, so
    // even the smallest difference has to be refused.
    setOptions('N', 'Y');
    std::string keys = "<Enter>\n" + typedLine("01", "100", "") + typedLine("02", "", "99.99");
    keys += "<F1> <Enter>\n";  // refused; Enter acknowledges
    // After the refusal the batch is still on the page, and Left goes back to the credit of the
    // second line. With 100 there both sides agree and F1 records the two lines, the credit as
    // -100.
    keys += "<Left> \"100\" <Enter> <F1> <Esc> <Esc>";  // the credit typed again
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_NE(log.find("Entries DO NOT balance - Press <ENTER> to continue"), std::string::npos) << log;
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000100", "031524", "01", "BANK DEPOSIT", "10000001", 100),
                      transaction("000101", "031524", "02", "SERVICE CHARGE", "20000002", -100)}))
        << log;
}

TEST_F(EntrySession, UnbalancedBatchIsRecordedWhenBalancingIsOff) {
    // A debit of 100 stands without any credit. The second F1 finds an empty batch, so the dump
    // must still show one record.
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
    // F1 is refused and Enter acknowledges it. The line is still unrecorded, so Esc asks before
    // leaving; "Y" drops it and the last Esc leaves the menu.
    std::string keys = "<Enter>\n" + typedLine("01", "10", "4") + "<F1> <Enter> <Esc> \"Y\" <Enter> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_NE(log.find("Line 1 of page 1 has a debit and a credit"), std::string::npos) << log;
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}), "");
}

TEST_F(EntrySession, RefusedInsertRecordsNothingAndKeepsTheBatch) {
    // A KRTRAN whose document number must be unique, already holding 000101.
    create("KRTRAN", "record 60\nkey 0 1/6/text unique modifiable\n");
    // 000101 is the number the second line will get by itself, so the first line, 000100, meets no
    // duplicate and the second does. That shows whether a line inserted before the refusal is
    // taken back.
    const std::string old = transaction("000101", "010124", "01", "OLD", "10000001", 1);
    insert("KRTRAN", {old});
    std::string keys = "<Enter>\n" + typedLine("01", "10", "") + typedLine("01", "20", "");
    // "N" stays on the page and the next Esc must ask again, which shows the batch is kept; "Y"
    // then leaves it.
    keys += "<F1> <Enter> <Esc> \"N\" <Enter> <Esc> \"Y\" <Enter> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;
    EXPECT_NE(log.find("Line 2 of page 1 refused (status 5) - nothing recorded"), std::string::npos) << log;
    EXPECT_NE(log.find("Abort without processing entries (Y/N)?"), std::string::npos) << "the batch is still there";
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}), dumpOf({old})) << "all lines or none";
    // The stored number is unchanged too, so the next batch starts at 100 again.
    EXPECT_EQ(numberingDump(), dumpOf({numbering(100)}));
}

TEST_F(EntrySession, EscWithoutChangesLeavesAtOnceAndWithChangesAsks) {
    std::string log;
    ASSERT_EQ(session("<Enter> <Esc> <Esc>", log), 0) << log;
    EXPECT_EQ(log.find("Abort without"), std::string::npos);
    // The search starts at the entry page's title, so the menu shown before it does not count. The
    // menu's own item is in mixed case and does not match that title.
    EXPECT_NE(log.find("K/R MAIN MENU", log.find("TRANSACTION ENTRY")), std::string::npos) << "back on the menu";
    // "Q" is neither answer and the question still takes "N" after it. "N" goes back to the page,
    // and only "Y" leaves without recording.
    ASSERT_EQ(session("<Enter> \"X\" <Esc> \"Q\" <Enter> \"N\" <Enter> <Esc> \"Y\" <Enter> <Esc>", log), 0) << log;
    EXPECT_NE(log.find("Abort without processing entries (Y/N)?"), std::string::npos);
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}), "");
}

TEST_F(EntrySession, OneStationAloneNumbersFromItsLastNumberAlsoDownward) {
    // 100 and 101, stored 102; then 50 typed and 51 after it: stored 52.
    std::string keys = "<Enter>\n" + typedLine("01", "1", "") + typedLine("01", "2", "") + "<F1>\n";
    // "50" replaces the automatic number of the first line in the second batch; the line after it
    // continues from there with 51.
    keys += "\"50\" <Enter> <Enter> \"01\" <Enter> <Enter> <Enter> \"3\" <Enter> <Enter>\n";
    keys += typedLine("01", "4", "") + "<Signal FIRST> <WaitFor CHECKED> <F1> <Esc> <Esc>";
    const std::string logPath = (home / "screen.log").string();
    const pid_t pid = start("S1", keys, logPath);
    // The session has recorded its first batch and waits with the second one typed. In this pause
    // the stored number can be read as the first batch left it, 102; CHECKED then lets the session
    // go on.
    ASSERT_TRUE(awaitSignal("FIRST")) << readText(logPath);
    EXPECT_EQ(numberingDump(), dumpOf({numbering(102)}));
    giveSignal("CHECKED");
    ASSERT_EQ(finish(pid), 0) << readText(logPath);
    // The dump is in document number order, not in order of entry, so the second batch stands
    // first.
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000050", "031524", "01", "BANK DEPOSIT", "10000001", 3),
                      transaction("000051", "031524", "01", "BANK DEPOSIT", "10000001", 4),
                      transaction("000100", "031524", "01", "BANK DEPOSIT", "10000001", 1),
                      transaction("000101", "031524", "01", "BANK DEPOSIT", "10000001", 2)}));
    EXPECT_EQ(numberingDump(), dumpOf({numbering(52)}));
}

TEST_F(EntrySession, TwoStationsEnterAtOnce) {
    // Both stations start from next number 100 and record ten lines each; the
    // last writer's number stays.
    std::string keysA = "<Enter>\n", keysB = "<Enter>\n";
    for (int i = 0; i < 10; ++i) {
        keysA += typedLine("01", "1", "");
        keysB += typedLine("02", "", "2");
    }
    // Each station signals before it waits, so neither blocks the other. Both have typed all ten
    // lines before either one records, so both batches are numbered from 100.
    keysA += "<Signal A_READY> <WaitFor B_READY> <F1> <Esc> <Esc>";
    keysB += "<Signal B_READY> <WaitFor A_READY> <F1> <Esc> <Esc>";
    const pid_t a = start("S1", keysA, (home / "a.log").string(), 100);
    // Both must be started before the first finish: station S1 waits for a signal that S2 gives,
    // so finishing S1 first would not end.
    const pid_t b = start("S2", keysB, (home / "b.log").string(), 100);
    EXPECT_EQ(finish(a), 0) << readText((home / "a.log").string());
    EXPECT_EQ(finish(b), 0) << readText((home / "b.log").string());
    const std::string dump = krdb({"dump", company.string(), "KRTRAN"});
    int lines = 0, deposits = 0;
    // A dump has one line per record, so newlines count records. Twenty in all with ten deposits
    // means that neither station's lines replaced the other's, although the document numbers are
    // the same.
    for (std::size_t at = 0; (at = dump.find('\n', at)) != std::string::npos; ++at) ++lines;
    for (std::size_t at = 0; (at = dump.find("BANK DEPOSIT", at)) != std::string::npos; ++at) ++deposits;
    EXPECT_EQ(lines, 20) << dump;
    EXPECT_EQ(deposits, 10);
    // Both handed out 000100 to 000109.
    EXPECT_EQ(numberingDump(), dumpOf({numbering(110)}));
}

}  // namespace
