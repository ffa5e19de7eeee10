// Correction reached through report selection itself (KRRPTMNT): report 7
// chosen on the menu, sequence 2 picked and processed with empty ranges, the
// whole of KRTRAN loaded, one amount changed, F1 replacing the transactions
// and report selection starting afresh on its sequence list.
#include "tests/e2e/entry/entry_session_fixture.h"

#include <algorithm>

namespace {

using namespace kr::entrytest;

TEST_F(EntrySession, CorrectionThroughReportSelectionReplacesAndReturnsToIt) {
    const std::string first = transaction("000200", "030124", "01", "BANK DEPOSIT", "10000001", 10);
    const std::string second = transaction("000201", "020124", "03", "CHECK", "30000003", -25);
    insert("KRTRAN", {first, second});
    // Key 1 order: account 1000-0001 before 3000-0003. The first line's
    // debit becomes 12.5.
    std::string keys = "<Down> <Enter> <Down> <Enter> <F1>\n";
    keys += "<Right> <Right> <Right> <Right> <Right> <Right> <Right> <Right> \"12.5\" <Enter> <F1>\n";
    keys += "<Esc> <Esc>";
    std::string log;
    ASSERT_EQ(session(keys, log), 0) << log;

    const std::size_t correction = log.find("--- KRTRNENT");
    ASSERT_NE(correction, std::string::npos) << log;
    EXPECT_NE(log.rfind("SEQUENCE BY:", correction), std::string::npos) << log;
    EXPECT_NE(log.find("CORRECT TRANSACTIONS", correction), std::string::npos) << log;
    EXPECT_NE(log.find("000201│02/01/24│03│CHECK", correction), std::string::npos) << log;
    EXPECT_NE(log.find("SEQUENCE BY:", log.rfind("--- KRTRNENT")), std::string::npos)
        << "report selection again after F1" << log;
    std::istringstream dump(krdb({"dump", company.string(), "KRTRAN"}));
    std::vector<std::string> lines;
    for (std::string line; std::getline(dump, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> expected{
        kr::tools::escapeRecord(transaction("000200", "030124", "01", "BANK DEPOSIT", "10000001", 12.5)),
        kr::tools::escapeRecord(second)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

}  // namespace
