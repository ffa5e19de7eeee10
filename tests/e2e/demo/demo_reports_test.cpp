// The demo installation as a newcomer meets it: kr-setup --demo, then every
// report of REPORTS AND LISTINGS and the reconciliation report chosen on the
// menu and sent to the screen, each shows lines of the demo's bank book in
// the viewer. Without --demo the company's files are empty, and the demo goes
// into a new company only.
#include "tests/support/kr_installation.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

namespace {

using kr::testsupport::IndexOfScreenWith;
using kr::testsupport::KrInstallation;
using kr::testsupport::Screens;

std::string Repeated(const std::string& key, int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += key + " ";
    return keys;
}

struct ReportCase {
    const char* name;
    std::string keys;                // from the main menu to the viewer
    std::vector<std::string> lines;  // lines the viewer shows
};

// Item `item` (from 0) of REPORTS AND LISTINGS, then `parameters` up to the
// output selection, where SCREEN is chosen.
std::string Report(int item, const std::string& parameters) {
    return Repeated("<Down>", 5) + "<Enter> " + Repeated("<Down>", item) + "<Enter> " + parameters +
           " <Down> <Enter>";
}

const std::vector<ReportCase>& Cases() {
    // A listing: the first sequence, the whole range.
    const std::string listing = "<Enter> <F1>";
    static const std::vector<ReportCase> cases = {
        {"cash account listing", Report(0, "<F1>"),
         {"1000-0000      OPERATING CASH                      11/30/26           24,850.75",
          "1000-0100      PAYROLL CASH                        11/30/26            6,000.00"}},
        {"distribution type list", Report(1, "<F1>"),
         {"           TR        TRANSFER BETWEEN ACCOUNTS                     1000-0100"}},
        {"manual transaction listing", Report(2, listing),
         {"000006 12/28/26  DP   DEPOSIT OF CASH RECEIPTS       1000-0000        2780.00",
          "000007 12/29/26  CK   CHEQUE                         1000-0000        -150.00"}},
        {"reconciliation listing", Report(3, listing),
         {"004102     1 - A/P    12/08/26     1000-0000     CITY POWER AND LIGHT                      -386.92"
          "                0.00        N ",
          "020101     3 - A/R    12/05/26     1000-0000     CUSTOMER DEPOSIT HARPER LTD              1,875.40"
          "            1,875.40        N "}},
        {"distribution listing", Report(4, listing),
         {"000004 TR-TRANSFER BETWEEN ACCOUNTS        TRANSFER BETWEEN ACCOUNTS       1000-0100 12/03/26       "
          "4,500.00       4,500.00   000004"}},
        {"cash balance report", Report(5, "<Down> <Down> <Enter> <Enter> \"123126\" \"D\" <F1>"),
         {"12/19/26   STATIONERY WAREHOUSE             004103                                           214.60"
          "                25,768.55   12/19",
          "              CASH BALANCE at 12/31/26                                     $            25,768.55"}},
        {"distribution to G/L", Report(6, "<Down> <Down> \"@\" <Enter> <Enter> <Enter> \"n\" \"n\" <F1>"),
         {"1000-0000  000001   12/01/26  DEPOSIT OF CASH RECEI      3,250.00"}},
        {"reconciliation report",
         Repeated("<Down>", 6) + "<Enter> <Down> <Enter> <Down> <Down> \"10000000\" \"121026\" \"24059.82\" <Enter> "
                                 "\"121026\" \"N\" <F1> <Down> <Enter>",
         {"     CITY POWER AND LIGHT           004102     12/08/26     -386.92 ",
          "Reconciled Balance at 12/10/26                                        23672.90"}},
    };
    return cases;
}

TEST(DemoInstallation, EveryReportToTheScreenShowsTheDemoBankBook) {
    KrInstallation inst("demo", "reports", KrInstallation::Company::Demo);
    ASSERT_EQ(inst.error(), "");
    inst.SetDate("12/30/26");
    for (const ReportCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::string log;
        ASSERT_EQ(inst.Finish(inst.Start("S1", c.keys + " <Esc> <Esc>"), "S1", log), 0) << log;
        const std::vector<std::string> screens = Screens(log);
        const std::size_t shown = IndexOfScreenWith(screens, "--- SXVIEW C:\\SUITE\\WORK001\\SCRN.TMP ---");
        ASSERT_NE(shown, std::string::npos) << log;
        for (const std::string& line : c.lines)
            EXPECT_NE(screens[shown].find("\n" + line + "\n"), std::string::npos) << line << "\n" << screens[shown];
    }
}

TEST(DemoInstallation, WithoutTheDemoOptionTheCompanyIsEmpty) {
    KrInstallation inst("demo", "empty");
    ASSERT_EQ(inst.error(), "");
    for (const char* file : {"KRACCNT", "KRTYPE", "KRTRAN", "KRDIST", "KRRECON", "ARKR", "APKR", "PRKR"})
        EXPECT_EQ(inst.DumpText(file), "") << file;
    EXPECT_NE(inst.DumpText("KRONE").find("R0DEMO COMPANY"), std::string::npos);
}

// The demo's control records carry the new company's firm name; a company
// that exists is not given the demo.
TEST(DemoInstallation, GoesIntoANewCompanyOnlyWithItsFirmName) {
    KrInstallation inst("demo", "second");
    ASSERT_EQ(inst.error(), "");
    const std::string setup = std::string(KR_BIN_DIR) + "/kr-setup";
    using kr::testsupport::Collect;
    using kr::testsupport::RunProgram;
    const auto refused = RunProgram({setup, "--home", inst.home(), "--company", "DEMO", "--station", "S2", "--demo"},
                                    Collect::OutputAndErrors);
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("new company only"), std::string::npos) << refused.output;
    EXPECT_EQ(inst.DumpText("KRRECON"), "");

    const auto made = RunProgram({setup, "--home", inst.home(), "--company", "ACME", "--name", "ACME LTD", "--demo"},
                                 Collect::OutputAndErrors);
    ASSERT_EQ(made.status, 0) << made.output;
    const auto control = RunProgram({std::string(KR_BIN_DIR) + "/kr-db", "dump", inst.suite() + "/ACME", "KRONE"});
    EXPECT_NE(control.output.find("\nR0ACME LTD" + std::string(42, ' ') + std::string(81, ' ') + "YYYN121526N"),
              std::string::npos)
        << control.output;
}

}  // namespace
