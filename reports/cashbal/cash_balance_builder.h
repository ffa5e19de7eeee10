// KRCSHBLD: collects for the handed-over range of cash accounts everything
// that makes up their cash balance as of the AS OF date into KRCASHI.TMP
// (an opening record per account, the bank-book items not yet reconciled,
// and the items waiting in the enabled interface files ARKR, APKR and PRKR),
// sorts it by account, date, kind and document into KRCASHO.TMP and chains
// KRCSHBAL with the number of work records in FieldNumber(50). It prints
// nothing and leaves the report output (file 15) open for KRCSHBAL.
#pragma once

#include "frame/program.h"
#include "platform/runtime/values/dates.h"
#include "reports/cashbal/cash_work_record.h"

#include <functional>
#include <string>

namespace kr::reports {

inline constexpr std::string_view CashBalanceTitle = "CASH BALANCE REPORT";
inline constexpr std::string_view NoRecordsText = "NO RECORDS TO REPORT!";
inline constexpr std::string_view SorterErrorText = "SORTER ERROR";

class CashBalanceBuilder {
public:
    // The sort of the work file (host paths); the sort package by default.
    using SortCall = std::function<int(const std::string& input, const std::string& output,
                                       const std::string& command, int& number)>;

    explicit CashBalanceBuilder(frame::Program& program);

    CashBalanceBuilder(const CashBalanceBuilder&) = delete;
    CashBalanceBuilder& operator=(const CashBalanceBuilder&) = delete;

    SortCall Sort;

    // Makes every way out of the program through the exit (its own exit, the
    // fatal window, the run-time error trap, Esc at LOCK ACTIVE) close the
    // interface files it opened, as the exit's leave steps. Called once after
    // StartProgram.
    void Install();

    // The whole run; ends in the exit.
    [[noreturn]] void BuildCashBalanceFile();

    // The builder's exit: the message, the interface and work files closed,
    // the data directory again, and the chain.
    [[noreturn]] void Leave();

    long count() const { return count_; }

private:
    static bool InterfaceEnabled(const frame::CommonBlock& block, CashSource source);
    // `asOfKey`: the AS OF date's order key (rt::yymmddOrderBytes).
    void ScanSource(const CashSourceFile& file, const rt::OrderBytes& asOfKey);
    // An item's own test; `date` is its date when the test got that far.
    bool Taken(const CashSourceFile& file, const std::string& record, const rt::OrderBytes& asOfKey,
               CashDate& date) const;
    void WriteWorkRecord(long number, const std::string& record);
    [[noreturn]] void NothingToReport();
    static void CloseInterfaceFiles(frame::Program& program);

    frame::Program& p_;
    long count_ = 0;
};

}  // namespace kr::reports
