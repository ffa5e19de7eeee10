// Headless sessions of the field zoom (Alt+Z) on the maintenance screens,
// with the zoom definition files kr-setup compiled: a distribution type and
// a cash account chosen from their files, an account chosen from the
// company's G/L chart, Esc in the window, and the chosen value in the field
// as the record is written.
#include "tests/e2e/maint/maint_session_fixture.h"

namespace kr::mainttest {
namespace {

// The screens of a screen log, one per key wait, in order, each with the
// program that waited.
struct Screen {
    std::string program;
    std::string rows;
};
std::vector<Screen> screensOf(const std::string& log) {
    std::vector<Screen> screens;
    for (std::size_t at = log.find("--- "); at != std::string::npos;) {
        const std::size_t name = at + 4;
        const std::size_t start = log.find('\n', at) + 1;
        const std::size_t next = log.find("\n--- ", start);
        screens.push_back({log.substr(name, log.find(' ', name) - name),
                           log.substr(start, next == std::string::npos ? std::string::npos : next - start)});
        at = next == std::string::npos ? next : next + 1;
    }
    return screens;
}

// The first screen after the first one that shows `text`.
std::string screenAfter(const std::string& log, const std::string& text) {
    const std::vector<Screen> screens = screensOf(log);
    for (std::size_t i = 0; i + 1 < screens.size(); ++i)
        if (screens[i].rows.find(text) != std::string::npos) return screens[i + 1].rows;
    return {};
}

// The last screen of maintenance.
std::string lastMaintenanceScreen(const std::string& log) {
    std::string last;
    for (const Screen& s : screensOf(log))
        if (s.program == "KRMAINT") last = s.rows;
    return last;
}

// Row `row` (from 1) of a screen.
std::string rowOf(const std::string& screen, int row) {
    std::istringstream in(screen);
    std::string line;
    for (int r = 1; r <= row && std::getline(in, line); ++r) {
    }
    return line;
}

class MaintZoomSession : public MaintSession {
protected:
    void SetUp() override {
        MaintSession::SetUp();
        insert("KRTYPE", {pad("01RENT", 32) + "10000000", pad("02SALARIES", 32) + "10000100",
                          pad("03SUPPLIES", 32) + "20000000"});
        const std::string unreconciled = std::string(6, ' ') + kr::rt::encodeMbfDouble(0) + "   ";
        insert("KRACCNT", {"10000000" + pad("OPERATING CASH", 30) + unreconciled,
                           "10000100" + pad("PAYROLL CASH", 30) + unreconciled});
    }
};

TEST_F(MaintZoomSession, TypeChosenOnTheTransactionScreenIsWrittenWithTheRecord) {
    const std::string log = session(openScreen(5) +
                                    // Document and date, then the type from the window: the second one.
                                    "<Alt+A> \"12\" <Enter> \"031524\" <Alt+Z> <Down> <Enter> "
                                    "\"RENT MARCH\" <Enter> <Enter> <Enter> \"100\" <F1> <Esc>" + leaveModule);
    EXPECT_NE(log.find("Distribution Types"), std::string::npos) << log;
    EXPECT_NE(log.find("│ SALARIES"), std::string::npos) << "the window lists the types\n" << log;
    const std::string record =
        "000012" "031524" "02" + pad("RENT MARCH", 30) + std::string(8, ' ') + kr::rt::encodeMbfDouble(100);
    EXPECT_EQ(dump("KRTRAN"), escaped(record) + "\n") << "the chosen type in the record";
}

TEST_F(MaintZoomSession, TypeShownWithItsDescriptionAfterTheWindowAndEscChangesNothing) {
    const std::string log = session(openScreen(5) +
                                    "<Alt+A> \"12\" <Enter> \"031524\" \"01\" <Up> "
                                    // Esc in the window: the typed type stays.
                                    "<Alt+Z> <Esc> <F3> "
                                    // Then the third type: the description beside it.
                                    "<Alt+Z> <Down> <Down> <Enter> <F3> <Esc>" + leaveModule);
    // After Esc in the window the field keeps what was typed.
    const std::string afterEsc = screenAfter(log, "Distribution Types");
    EXPECT_EQ(afterEsc.find("Distribution Types"), std::string::npos) << afterEsc;
    EXPECT_NE(rowOf(afterEsc, 13).find("DIST. TYPE      ║ 01"), std::string::npos) << afterEsc;
    const std::string last = lastMaintenanceScreen(log);
    EXPECT_NE(rowOf(last, 13).find("DIST. TYPE      ║ 03  SUPPLIES"), std::string::npos) << last;
}

TEST_F(MaintZoomSession, CashAccountChosenFillsBothPartsAndIsInquired) {
    const std::string log =
        session(openScreen(2) + "<Alt+Z> <Down> <Enter> <F1> <F3> <Esc>" + leaveModule);
    EXPECT_NE(log.find("Accounts"), std::string::npos) << log;
    EXPECT_NE(log.find("1000 - 0100 │ PAYROLL CASH"), std::string::npos) << "the window's line\n" << log;
    const std::string last = lastMaintenanceScreen(log);
    EXPECT_NE(rowOf(last, 10).find("CASH ACCOUNT         ◄║ 1000 - 0100"), std::string::npos) << last;
    EXPECT_NE(rowOf(last, 12).find("PAYROLL CASH"), std::string::npos) << "the record inquired\n" << last;
}

TEST_F(MaintZoomSession, AccountFromTheFixtureChartWithItsDescription) {
    useFixtureChart();
    const std::string log = session(openScreen(5) +
                                    "<Alt+A> \"13\" <Enter> \"031524\" \"01\" \"PETTY\" <Enter> "
                                    // The account from the chart: the third one, 1010-0000.
                                    "<Alt+Z> <Down> <Down> <Enter> \"5\" <F3> <F1> <Esc>" + leaveModule);
    EXPECT_NE(log.find("G/L Accounts"), std::string::npos) << log;
    EXPECT_NE(log.find("1010 - 0000 │ PETTY CASH"), std::string::npos) << "the chart's accounts listed\n" << log;
    // After the window the account is looked up in the chart: its name
    // beside the field.
    EXPECT_NE(log.find("G/L ACCOUNT     ║ 1010  - 0000 PETTY CASH"), std::string::npos) << log;
    const std::string record =
        "000013" "031524" "01" + pad("PETTY", 30) + "10100000" + kr::rt::encodeMbfDouble(5);
    EXPECT_EQ(dump("KRTRAN"), escaped(record) + "\n");
}

TEST_F(MaintZoomSession, DefaultAccountOfATypeFromTheChart) {
    useFixtureChart();
    const std::string log = session(openScreen(3) + "<Alt+A> \"04\" \"INTEREST\" <Enter> <Alt+Z> <End> <Up> <Up> <Enter> <F1> <Esc>" +
            leaveModule);
    const std::string dumped = dump("KRTYPE");
    EXPECT_EQ(dumped.substr(dumped.rfind('\n', dumped.size() - 2) + 1), escaped(pad("04INTEREST", 32) + "40000000") + "\n")
        << "End goes to the chart's last account, two up is 4000-0000\n" << log;
}

}  // namespace
}  // namespace kr::mainttest
