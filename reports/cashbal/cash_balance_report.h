// KRCSHBAL: prints the cash balance report from the sorted work file
// KRCASHO.TMP on the report output (file 15). Each cash account starts from
// the balance of its last posted reconciliation; a detail run lists the items
// with a running balance, marks the last item of each day and gives the
// account's totals; every run then prints a summary page per account with
// the receipts, payables and payroll disbursements, adjustments and the cash
// balance as of the AS OF date.
#pragma once

#include "frame/program.h"
#include "frame/report_pages.h"
#include "reports/cashbal/cash_work_record.h"

#include <string>

namespace kr::reports {

inline constexpr std::string_view CashDetailHeading =
    "  DATE            DESCRIPTION              DOCUMENT             DEBIT                     CREDIT              "
    "BALANCE";
inline constexpr std::string_view AccountNotFoundTitle = "*** CASH ACCOUNT NOT FOUND ***";

// What one cash account adds up to.
struct CashAccountTotals {
    std::string title;
    std::string reconciledDate;  // MM/DD/YY, empty when the account is not on file
    double reconciled = 0;
    double running = 0;
    double debit = 0, credit = 0;
    double receipts = 0, payables = 0, payroll = 0, adjustments = 0;

    // The item's amount into its totals.
    void Add(const CashWorkItem& item);
};

class CashBalanceReport {
public:
    CashBalanceReport(frame::Program& program, frame::ReportWriter& writer);

    // The report from record 1 to the handed-over count; false when the user
    // aborted the print.
    bool Print();

private:
    void EndWaitingLine(const CashWorkItem& item);
    void BeginAccount(const std::string& account);
    void ReadCashAccountForReport(const std::string& account);
    void PrintDetailLine(const CashWorkItem& item);
    void PrintAccountTotals();
    void PrintSummaryPage();
    const std::string& ReadWorkRecord(long number);

    frame::Program& p_;
    frame::ReportWriter& w_;
    bool detail_ = false;
    std::string asOf_;  // MM/DD/YY
    CashAccountTotals totals_;
    std::string previousAccount_;
    std::string previousDay_;
    bool accountBegun_ = false;
};

}  // namespace kr::reports
